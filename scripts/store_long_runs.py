#!/usr/bin/env python3
"""Long runs of the saved progress on the real game program (docs/reliability.md has the figures).

  scripts/store_long_runs.py two-instances [ROUNDS] [--exe build/bin/picquiz] [--seed N]
  scripts/store_long_runs.py lock-at-start [ROUNDS] [--exe build/bin/picquiz] [--seed N] [--window-ms 12]

two-instances: each round makes a data folder holding progress (total 6440, best 2300 by
character 2, character 2's hat, "played"), then starts two `picquiz --headless --script -`
processes on it 0 to 3 s apart. Each plays two whole games at a pace of its own: real pauses of
20 to 200 ms between its steps, so the two interleave in real time as two windows would; it
answers right 85 times in 100. A third process reads the store four times a second. A round
fails when any stored value goes backwards, when anything is set aside, or when the store does not
end with the total of every finished game, the best game and its character, and the hats earned.

lock-at-start: each round makes a data folder holding progress, starts the game, and from a random
moment 0 to 12 ms later (--window-ms) another process holds the store's file locked (BEGIN
EXCLUSIVE) for 3 s: the game opens its store within about 10 ms of its start, so over the rounds
the lock falls on every step of that opening, and now and then just after it. The game
then plays one whole game. A round fails when the store does not end with every value it held plus
that game. When the lock falls on a flush rather than on the opening, the flush gives up after the
2 s busy timeout, the game says on stderr that it cannot save for the moment, and its next flush
saves everything: such rounds are counted, not failed.

Both print one line per round and a summary; the exit status is 1 when a round failed.
"""
import argparse
import json
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEFORE = {"played": 1, "totalScore": 6440, "highscore": 2300, "highscoreCharactor": 2, "chara02_clear": 1}


def bank():
    with open(os.path.join(ROOT, "content", "Tavimo.jsonl"), encoding="utf-8") as f:
        return [json.loads(line) for line in f]


RECORDS = bank()


class Instance:
    """One game process driven line by line through its script driver."""

    def __init__(self, exe, folder, seed):
        self.p = subprocess.Popen([exe, "--headless", "--data-dir", folder, "--seed", str(seed), "--script", "-"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True, bufsize=1)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def ask(self, line):
        self.send(line)
        answer = self.p.stdout.readline()
        if not answer:
            raise RuntimeError("the game stopped: " + self.p.stderr.read())
        return json.loads(answer)

    def close(self):
        """Ends the game; returns how many lines said the progress could not be saved for a moment
        (a flush that met another process's lock): anything else on stderr is a failure."""
        self.p.stdin.close()
        self.p.wait(timeout=60)
        lines = self.p.stderr.read().splitlines()
        saving = [line for line in lines if line.startswith("picquiz: your progress cannot be saved right now: ")]
        if self.p.returncode != 0 or len(saving) != len(lines):
            raise RuntimeError(f"the game ended with status {self.p.returncode}: {lines}")
        return len(saving)


def play_games(inst, games, rng, pause, character):
    """Plays whole games from the start screen; returns [(character, score)] of each finished one."""
    finished = []
    inst.send("wait 1000")
    pause()
    inst.send("tap play_btn")
    inst.send(f"tap chara0{character}_btn")
    inst.send("tap nextPG_btn")
    pause()
    for g in range(games):
        if g > 0:
            inst.send("tap restart_btn")
            pause()
        for q in range(1, 11):
            if inst.ask("element gameStep1_mc").get("shown"):
                inst.send("wait 100")
                inst.send("tap gameStep1_mc.OK_btn")
            inst.send(f"wait {rng.randint(0, 9000)}")
            state = inst.ask("state")
            answer = RECORDS[state["getQu"]]["answer"]
            texts = [inst.ask(f"element ans{k}_text").get("text") for k in range(1, 5)]
            right = [k for k in range(1, 5) if texts[k - 1] == answer]
            wrong = [k for k in range(1, 5) if texts[k - 1] != answer]
            pick = right[0] if right and (rng.random() < 0.85 or not wrong) else rng.choice(wrong)
            inst.send(f"tap ans{pick}_btn")
            pause()
            if q < 10:
                inst.send("wait 100")
                inst.send("tap next_btn")
                pause()
        inst.send("wait 2000")
        state = inst.ask("state")
        if state["screen"] != "end":
            raise RuntimeError("no end screen after ten answers: " + state["screen"])
        finished.append((state["charactor"], state["score"]))
        pause()
    return finished


def read_store(exe, folder):
    """The store as a third instance of the game reads it now."""
    out = subprocess.run([exe, "--headless", "--data-dir", folder, "--script", "-"], input="state\n",
                         capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise RuntimeError("the reading game failed: " + out.stderr)
    return json.loads(out.stdout.splitlines()[0])["store"]


def make_store(exe, folder):
    """A store holding BEFORE: the game makes the file (its character screen stores the first
    total), the values go in with SQLite under the seal the game computes, and the game must then
    read exactly them back (a wrong seal would have the file set aside)."""
    os.makedirs(folder, exist_ok=True)
    inst = Instance(exe, folder, 1)
    inst.send("wait 1000")
    inst.send("tap play_btn")
    inst.close()
    path = os.path.join(folder, "saveDava.sqlite")
    con = sqlite3.connect(path, isolation_level=None)
    con.execute("BEGIN IMMEDIATE")
    con.execute("DELETE FROM progress")
    for key, value in BEFORE.items():
        con.execute("INSERT INTO progress(key, value) VALUES(?, ?)", (key, float(value)))
    con.execute("DELETE FROM seal")
    con.execute("INSERT INTO seal(rowid, digest) VALUES(1, ?)", (digest(BEFORE),))
    con.execute("COMMIT")
    con.close()
    got = read_store(exe, folder)
    if got != BEFORE:
        raise RuntimeError(f"the prepared store reads as {got}")


def digest(values):
    """The store's seal: FNV-1a over each key (length, bytes) and value (IEEE bits), in key order."""
    import struct
    h = 0xcbf29ce484222325
    def mix(data):
        nonlocal h
        for b in data:
            h ^= b
            h = (h * 0x100000001b3) & 0xffffffffffffffff
    for key in sorted(values):
        k = key.encode()
        mix(struct.pack("<Q", len(k)))
        mix(k)
        v = float(values[key])
        mix(struct.pack("<d", 0.0 if v == 0 else v))
    return h - (1 << 64) if h >= 1 << 63 else h


def expected_after(games):
    total = BEFORE["totalScore"] + sum(score for _, score in games)
    best = max([BEFORE["highscore"]] + [score for _, score in games])
    hats = {2} | {c for c, score in games if score >= 1200}
    return total, best, hats


def check_final(store, games):
    total, best, hats = expected_after(games)
    problems = []
    if store.get("totalScore") != total:
        problems.append(f"total {store.get('totalScore')} is not {total}")
    if store.get("highscore") != best:
        problems.append(f"best {store.get('highscore')} is not {best}")
    holders = {c for c, score in games if score == best} or {2}
    if store.get("highscoreCharactor") not in holders:
        problems.append(f"best's character {store.get('highscoreCharactor')} is not one of {sorted(holders)}")
    for n in range(1, 5):
        if (store.get(f"chara0{n}_clear") == 1) != (n in hats):
            problems.append(f"hat of character {n} stored wrongly")
    return problems


def backwards(last, now):
    return [f"{k} {v} -> {now.get(k)}" for k, v in last.items()
            if k != "highscoreCharactor" and (k not in now or now[k] < v)]


# The store's file and its second copy, and a journal of either that is no longer hot.
STORE_FILES = ("saveDava.sqlite", "saveDava.sqlite-journal", "saveDava.sqlite.copy", "saveDava.sqlite.copy-journal")


def leftovers(folder):
    return [n for n in os.listdir(folder) if n not in STORE_FILES]


def two_instances(args):
    rng = random.Random(args.seed)
    failed = overlapped = games_played = readings = 0
    for rnd in range(args.rounds):
        with tempfile.TemporaryDirectory(prefix="picquiz-two-") as folder:
            make_store(args.exe, folder)
            stagger = rng.uniform(0, 3)
            results, errors = [], []
            done = [False, False]

            def run(i, delay, seed):
                r = random.Random(seed)
                try:
                    time.sleep(delay)
                    inst = Instance(args.exe, folder, seed)
                    results.extend(play_games(inst, 2, r, lambda: time.sleep(r.uniform(0.02, 0.2)), r.randint(1, 4)))
                    if inst.close():
                        errors.append(f"instance {i} could not save for a moment")
                except Exception as e:  # noqa: BLE001 - reported with the round
                    errors.append(f"instance {i}: {e}")
                done[i] = True

            threads = [threading.Thread(target=run, args=(i, 0 if i == 0 else stagger, rng.randrange(1 << 30)))
                       for i in range(2)]
            start = time.monotonic()
            for t in threads:
                t.start()
            last = dict(BEFORE)
            problems = []
            second_started_early = False
            while not all(done):
                time.sleep(0.25)
                if time.monotonic() - start >= stagger and not done[0]:
                    second_started_early = True
                now = read_store(args.exe, folder)
                readings += 1
                problems += backwards(last, now)
                problems += [f"left {n}" for n in leftovers(folder)]
                last = now
            for t in threads:
                t.join()
            final = read_store(args.exe, folder)
            problems += errors + backwards(last, final) + check_final(final, results)
            problems += [f"left {n}" for n in os.listdir(folder) if n not in STORE_FILES[::2]]
            overlapped += second_started_early
            games_played += len(results)
            failed += bool(problems)
            print(f"round {rnd + 1}: second started after {stagger:.2f} s, {len(results)} games, total "
                  f"{final.get('totalScore')}" + ("" if not problems else " FAILED: " + "; ".join(problems)), flush=True)
    print(f"two-instances: {args.rounds} rounds, {overlapped} with both playing at once, {games_played} games, "
          f"{readings} readings by a third instance, {failed} failed (seed {args.seed})")
    return failed == 0


def lock_at_start(args):
    rng = random.Random(args.seed)
    failed = 0
    notices = 0
    waits = []
    for rnd in range(args.rounds):
        with tempfile.TemporaryDirectory(prefix="picquiz-lock-") as folder:
            make_store(args.exe, folder)
            path = os.path.join(folder, "saveDava.sqlite")
            delay = rng.uniform(0, args.window_ms / 1000)
            held = threading.Event()

            def hold():
                time.sleep(delay)
                con = sqlite3.connect(path, timeout=0, isolation_level=None)
                while True:
                    try:
                        con.execute("BEGIN EXCLUSIVE")
                        break
                    except sqlite3.OperationalError:
                        time.sleep(0.0005)  # the game holds a read lock this very moment
                held.set()
                time.sleep(3)
                con.execute("ROLLBACK")
                con.close()

            locker = threading.Thread(target=hold)
            problems = []
            started = time.monotonic()
            inst = Instance(args.exe, folder, rng.randrange(1 << 30))
            locker.start()
            first = inst.ask("state")  # answered once the game has opened its store
            waited = time.monotonic() - started
            waits.append(waited)
            if first.get("store") != BEFORE:
                problems.append(f"opened as {first.get('store')}")
            try:
                games = play_games(inst, 1, random.Random(rnd), lambda: None, rng.randint(1, 4))
                told = inst.close()
                notices += told
            except Exception as e:  # noqa: BLE001
                problems.append(str(e))
                games = []
                told = 0
            locker.join()
            final = read_store(args.exe, folder)
            problems += check_final(final, games)
            problems += [f"left {n}" for n in os.listdir(folder) if n not in STORE_FILES[::2]]
            failed += bool(problems)
            print(f"round {rnd + 1}: lock from {delay * 1000:.0f} ms, game's first answer after {waited:.2f} s, "
                  f"total {final.get('totalScore')}" + (", a flush met the lock and said so" if told else "") +
                  ("" if not problems else " FAILED: " + "; ".join(problems)), flush=True)
    waits.sort()
    print(f"lock-at-start: {args.rounds} rounds, {failed} failed, {sum(w > 2 for w in waits)} where the lock held the "
          f"opening, {notices} where a flush met it and the game said it could not save for the moment; the game's first answer came after "
          f"{waits[0]:.2f} s at least, {waits[len(waits) // 2]:.2f} s mid, {waits[-1]:.2f} s at most (seed {args.seed})")
    return failed == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("run", choices=["two-instances", "lock-at-start"])
    parser.add_argument("rounds", type=int, nargs="?", default=200)
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "bin", "picquiz"))
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--window-ms", type=float, default=12, help="lock-at-start: the lock's latest onset")
    args = parser.parse_args()
    ok = two_instances(args) if args.run == "two-instances" else lock_at_start(args)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
