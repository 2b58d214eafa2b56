#!/usr/bin/env python3
"""The real game against a device that fails: every call of one kind fails in turn.

  scripts/store_syscall_sweep.py [--exe build/bin/picquiz] [--ops open,pread,pwrite,fdatasync]

A shim preloaded into `picquiz --headless` (tests/support/syscall_faults.c, built here with cc)
fails open, pread, pwrite or fdatasync with EIO on the store folder's files (the folder itself
included, which SQLite opens to sync it), from the Nth such call of a three-game run: that call
alone, five in a row from it, or every one from then on; N runs over every call the run makes.
The folder holds one whole game's progress before each run. After each run a
launch on a well device reads the store: a run fails when any value stored before is gone or
lower, or anything is set aside. Prints one line per kind and a summary; exit status 1 when a run
failed. Runs in a folder in memory (tmpfs) where there is one.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STORE_FILES = {"saveDava.sqlite", "saveDava.sqlite-journal", "saveDava.sqlite.copy", "saveDava.sqlite.copy-journal"}


def game_lines(first):
    lines = (["wait 1000", "tap play_btn", "tap nextPG_btn", "wait 100", "tap gameStep1_mc.OK_btn", "tap ans_btn",
              "wait 100", "tap next_btn"] if first else ["tap restart_btn", "wait 100", "tap ans1_btn", "wait 100",
                                                         "tap next_btn"])
    for k in range(2, 11):
        lines += [f"wait {300 + 100 * (k % 5)}", f"tap ans{1 + k % 4}_btn"]
        if k < 10:
            lines += ["wait 100", "tap next_btn"]
    return lines + ["wait 2400", "tap award_hat_notice_mc.award_notice_OK_btn"]


def run_game(exe, folder, script, env=None):
    return subprocess.run([exe, "--headless", "--script", script, "--seed", "3", "--arch", "desktop", "--data-dir",
                           folder], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                          env=dict(os.environ, **(env or {})))


def stored(exe, folder, work):
    script = os.path.join(work, "state.script")
    with open(script, "w") as f:
        f.write("state\n")
    out = run_game(exe, folder, script).stdout
    for line in out.splitlines():
        if line.startswith("{"):
            return json.loads(line).get("store", {})
    return {}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "bin", "picquiz"))
    parser.add_argument("--ops", default="open,pread,pwrite,fdatasync")
    args = parser.parse_args()
    base = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
    work = tempfile.mkdtemp(prefix="picquiz-sweep-", dir=base)
    try:
        shim = os.path.join(work, "syscall_faults.so")
        subprocess.run(["cc", "-shared", "-fPIC", "-O1", "-o", shim, os.path.join(ROOT, "tests", "support", "syscall_faults.c"),
                        "-ldl"], check=True)
        three = os.path.join(work, "three.script")
        with open(three, "w") as f:
            for g in range(3):
                f.write("\n".join(game_lines(g == 0)) + "\n")
        # The progress each run starts from: one whole game's, written by the game itself.
        seed = os.path.join(work, "seed")
        prep = os.path.join(work, "prep.script")
        with open(prep, "w") as f:
            f.write("\n".join(game_lines(True)) + "\n")
        run_game(args.exe, seed, prep)
        before = stored(args.exe, seed, work)
        if not before.get("totalScore"):
            print("store_syscall_sweep.py: the setup game stored nothing", file=sys.stderr)
            return 2

        failed = runs = whole = 0
        for op in args.ops.split(","):
            counted = os.path.join(work, "calls")
            clean = os.path.join(work, "clean")
            shutil.copytree(seed, clean)
            env = {"LD_PRELOAD": shim, "PICQUIZ_FAULT_DIR": clean, "PICQUIZ_FAULT_OP": op, "PICQUIZ_FAULT_FROM": "0",
                   "PICQUIZ_FAULT_CALLS": counted}
            run_game(args.exe, clean, three, env)
            calls = int(open(counted).read())
            after_clean = stored(args.exe, clean, work)
            shutil.rmtree(clean)
            op_failed = op_runs = op_whole = 0
            for n in range(1, calls + 1):
                for mode, count in (("once", 1), ("five in a row", 5), ("from then on", 0)):
                    folder = os.path.join(work, "run")
                    shutil.rmtree(folder, ignore_errors=True)
                    shutil.copytree(seed, folder)
                    env = {"LD_PRELOAD": shim, "PICQUIZ_FAULT_DIR": folder, "PICQUIZ_FAULT_OP": op,
                           "PICQUIZ_FAULT_FROM": str(n), "PICQUIZ_FAULT_COUNT": str(count)}
                    run_game(args.exe, folder, three, env)
                    now = stored(args.exe, folder, work)
                    problems = [f"{k} {v} -> {now.get(k)}" for k, v in before.items()
                                if k != "highscoreCharactor" and (k not in now or now[k] < v)]
                    problems += [f"left {name}" for name in os.listdir(folder) if name not in STORE_FILES]
                    op_runs += 1
                    if now == after_clean:
                        op_whole += 1
                    if problems:
                        op_failed += 1
                        print(f"{op} {n}/{calls} {mode}: " + "; ".join(problems))
            print(f"{op}: {calls} calls in three games, {op_runs} runs, {op_failed} lost or set aside something, "
                  f"{op_whole} saved the three games too")
            runs, failed, whole = runs + op_runs, failed + op_failed, whole + op_whole
        print(f"{runs} runs: {failed} failed, {whole} saved the three games too; the progress before: {before}")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
