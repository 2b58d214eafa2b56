#!/usr/bin/env python3
"""The shipped headless program against the in-process game, for bench/run's table.

  bench/headless_shipped.py BIN_DIR DATA_ROOT WORK_DIR ROWS_FILE

Plays GAMES whole games in one `picquiz --headless --script` process on a store folder in memory
(tmpfs, /dev/shm; the folder the tests use otherwise), five times, each run paired with
`picquiz_game_series` playing as many in-process games on the in-memory store (the floor); then
counts the instructions of a game of each under callgrind (the shipped program: a script of 101
games less one of 1, so its start-up cancels out; the in-process game: games 2-11 of the series)
and, when strace is there, the fdatasync calls of a shipped game. Writes the rows as JSON lines
(bench/table.py's form) to ROWS_FILE.
"""
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GAMES = 1000


def game_lines(first):
    """One whole game: the first with its tutorial, the next ones restarted from the end screen."""
    lines = (["wait 1000", "tap play_btn", "tap nextPG_btn", "wait 100", "tap gameStep1_mc.OK_btn", "tap ans_btn",
              "wait 100", "tap next_btn"] if first else ["tap restart_btn", "wait 100", "tap ans1_btn", "wait 100",
                                                         "tap next_btn"])
    for k in range(2, 11):
        lines += ["wait 1500", "tap ans1_btn"]
        if k < 10:
            lines += ["wait 100", "tap next_btn"]
    return lines + ["wait 2000"]


def script(work, games):
    path = os.path.join(work, f"games-{games}.script")
    with open(path, "w") as f:
        for g in range(games):
            f.write("\n".join(game_lines(g == 0)) + "\n")
    return path


def memory_folder():
    return "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else tempfile.gettempdir()


def shipped(bin_dir, data_root, script_path, extra=()):
    folder = tempfile.mkdtemp(prefix="picquiz-bench-store-", dir=memory_folder())
    env = dict(os.environ, PICQUIZ_DATA_ROOT=data_root)
    try:
        start = time.perf_counter()
        subprocess.run([*extra, os.path.join(bin_dir, "picquiz"), "--headless", "--script", script_path, "--seed", "11",
                        "--data-dir", folder], check=True, stdout=subprocess.DEVNULL, env=env)
        return time.perf_counter() - start
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def in_process(bin_dir, data_root, games):
    start = time.perf_counter()
    subprocess.run([os.path.join(bin_dir, "picquiz_game_series"), data_root, str(games)], check=True,
                   stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def callgrind_total(args, out):
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *args], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return int(re.search(r"^totals: (\d+)", open(out).read(), re.M).group(1))


def row(figure, unit, samples, floor_samples, goal, met):
    v, f = statistics.median(samples), statistics.median(floor_samples) if floor_samples else None
    return {"figure": figure, "unit": unit, "value": v, "min": min(samples) if len(samples) > 1 else None,
            "max": max(samples) if len(samples) > 1 else None, "floor": f,
            "floor_min": min(floor_samples) if floor_samples and len(floor_samples) > 1 else None,
            "floor_max": max(floor_samples) if floor_samples and len(floor_samples) > 1 else None,
            "goal": goal, "met": met(v, f)}


def main():
    bin_dir, data_root, work, rows_file = sys.argv[1:5]
    many = script(work, GAMES + 1)
    shipped_rate, floor_rate = [], []
    for _ in range(5):  # pairs, so a change in the machine's load reaches both
        # The first game of a script is its start-up: GAMES + 1 games, GAMES counted.
        shipped_rate.append(GAMES / (shipped(bin_dir, data_root, many) - shipped(bin_dir, data_root, script(work, 1))))
        floor_rate.append(GAMES / in_process(bin_dir, data_root, GAMES))

    cg = os.path.join(work, "cg-shipped")
    os.makedirs(cg, exist_ok=True)
    folder = tempfile.mkdtemp(prefix="picquiz-bench-store-", dir=memory_folder())
    exe = [os.path.join(bin_dir, "picquiz"), "--headless", "--seed", "11", "--script"]
    os.environ["PICQUIZ_DATA_ROOT"] = data_root
    one = callgrind_total(exe + [script(work, 1), "--data-dir", folder + "/one"], f"{cg}/one.out")
    hundred = callgrind_total(exe + [script(work, 101), "--data-dir", folder + "/hundred"], f"{cg}/hundred.out")
    shutil.rmtree(folder, ignore_errors=True)
    shipped_ir = (hundred - one) / 100 / 1e6
    subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={cg}/series.out",
                    os.path.join(bin_dir, "picquiz_game_series"), data_root, "11"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    series = []
    for f in glob.glob(f"{cg}/series.out.*"):
        text = open(f).read()
        if re.search(r"^desc: Trigger: Client Request: game (\d+)", text, re.M):
            series.append(int(re.search(r"^totals: (\d+)", text, re.M).group(1)) / 1e6)

    rows = [row("3. shipped picquiz --headless, games per second on tmpfs (floor: in-process game)", "/s",
                shipped_rate, floor_rate, ">= 5000", lambda v, f: v >= 5000),
            row("3. shipped picquiz --headless, instructions a game (floor: in-process game)", "M", [shipped_ir],
                series, "<= 1.5x floor", lambda v, f: f is not None and v <= 1.5 * f)]
    if shutil.which("strace"):
        counts = []
        for games in (1, 101):
            log = os.path.join(work, f"strace-{games}.txt")
            shipped(bin_dir, data_root, script(work, games), ["strace", "-f", "-c", "-e", "trace=fdatasync,fsync",
                                                              "-o", log])
            # "% time, seconds, usecs/call, calls[, errors], syscall"
            calls = [int(line.split()[3]) for line in open(log) if line.split()[-1:] in (["fdatasync"], ["fsync"])]
            counts.append(sum(calls))
        rows.append(row("3. shipped picquiz --headless, fdatasync a game (strace)", "calls",
                        [(counts[1] - counts[0]) / 100], None, "report", lambda v, f: None))
    with open(rows_file, "w") as f:
        for r in rows:
            f.write(json.dumps(r) + "\n")


if __name__ == "__main__":
    main()
