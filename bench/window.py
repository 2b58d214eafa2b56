#!/usr/bin/env python3
"""Plays the shipped game in its window, as a pupil would, and records what it costs.

Runs `picquiz --script -` (sound opened as the game opens it: bench/run names SDL's dummy audio
driver) with the frame logger preloaded (bench/frames/FrameLog.cpp), feeding it the script line
by line. A `state` line is the driver's sync point: once its answer is back, every line before it
has run, so the phase marks below are the moments a phase began on CLOCK_MONOTONIC, the logger's
clock. Modes:

  game   launch, the start screen left alone for IDLE_S seconds, a whole first game (tutorial
         question, ten questions with their reveal watched, the end screen), the award list dragged
         by a finger for 600 moves, the menu opened and closed (its switch turning the game's
         movement off on the way), the start screen left alone again, nothing moving
  games  N games in one window, one after another
  short  launch, the start screen left alone, one question (for the other renderer)
  floor  the bare window (picquiz_minimal_window) presenting at 60/s for N seconds: its CPU time

The process's CPU time (utime + stime of /proc/PID/stat, every thread's) is read at every mark,
its peak resident size (VmHWM) after every game and at the end, and /proc/PID/smaps at the end.
Prints one JSON object: {"marks": [[t_ms, phase, cpu_s, hwm_kb]...], "smaps": {...}, "peak": {...},
"hwm_kb": N, "log": FILE} ("peak": the status fields at the largest resident size sampled).

usage: window.py BIN_DIR FRAME_LOG_SO WORK_DIR MODE [N] [--size WxH] [--idle S] [--store DIR]
       window.py BIN_DIR - WORK_DIR floor SECONDS

--store: the folder the game's data folder is made in (WORK_DIR by default).
"""
import json
import os
import subprocess
import sys
import threading
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_s(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return -1


def smaps(pid):
    """Resident kB by where it is mapped: each file by name, the heap, anonymous memory, shared
    memory (the window's pixels shared with the X server), stacks."""
    out = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
                path = parts[5] if len(parts) > 5 else ""
                if path.startswith("/SYSV") or "(deleted)" in line or path.startswith("/dev/shm") or path.startswith("/memfd:"):
                    name = "shared memory (window pixels)"
                elif path.startswith("/"):
                    name = path
                elif path == "[heap]":
                    name = "[heap]"
                elif path.startswith("[stack"):
                    name = "[stack]"
                elif path == "":
                    name = "anonymous (threads' heaps, large blocks, textures)"
                else:
                    name = path
            elif parts[0] == "Rss:":
                out[name] = out.get(name, 0) + int(parts[1])
    return out


class Sampler(threading.Thread):
    """Reads /proc/PID/status every few milliseconds: the resident set's parts at its largest."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid, self.stop, self.peak = pid, False, {}

    def run(self):
        while not self.stop:
            try:
                now = {k: status_kb(self.pid, k) for k in ("VmRSS", "RssAnon", "RssFile", "RssShmem")}
            except OSError:
                return
            if now["VmRSS"] > self.peak.get("VmRSS", -1):
                self.peak = now
            time.sleep(0.005)


class Game:
    def __init__(self, bin_dir, log_so, work, size, log_file, store):
        env = dict(os.environ, LD_PRELOAD=log_so, PICQUIZ_FRAME_LOG=log_file)
        data = os.path.join(store or work, f"store-window-{os.getpid()}")
        subprocess.run(["rm", "-rf", data], check=True)
        self.data = data
        self.p = subprocess.Popen([os.path.join(bin_dir, "picquiz"), "--script", "-", "--window-size", size,
                                   "--data-dir", data, "--seed", "11"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env,
                                  text=True, bufsize=1)
        self.marks = []
        self.sampler = Sampler(self.p.pid)
        self.sampler.start()

    def do(self, *lines):
        for line in lines:
            self.p.stdin.write(line + "\n")

    def sync(self):
        self.p.stdin.write("state\n")
        self.p.stdin.flush()
        out = self.p.stdout.readline()
        if not out:
            raise SystemExit("window.py: the game stopped")
        return json.loads(out)

    def mark(self, phase):
        state = self.sync()
        self.marks.append([time.clock_gettime(time.CLOCK_MONOTONIC) * 1e3, phase, cpu_s(self.p.pid),
                           status_kb(self.p.pid, "VmHWM")])
        return state

    def expect(self, screen):
        got = self.sync().get("screen")
        if got != screen:
            raise SystemExit(f"window.py: expected screen {screen}, on {got}")

    def game(self, first):
        if first:
            self.do("wait 300", "tap gameStep1_mc.OK_btn", "tap ans_btn", "wait 300", "tap next_btn")
        for k in range(2 if first else 1, 11):
            self.do("wait 2100", "tap ans1_btn", "wait 300")
            if k < 10:
                self.do("tap next_btn")
        self.do("wait 2200")
        self.expect("end")

    def close(self):
        self.p.stdin.close()
        self.p.wait(timeout=60)


def floor(bin_dir, seconds):
    """The bare window presenting at 60 frames a second: its CPU time over the seconds after its
    start-up (the first second left out), and what it maps."""
    p = subprocess.Popen([os.path.join(bin_dir, "picquiz_minimal_window"), str(seconds + 1.5)])
    time.sleep(1.0)
    c0, t0 = cpu_s(p.pid), time.clock_gettime(time.CLOCK_MONOTONIC)
    time.sleep(seconds)
    c1, t1 = cpu_s(p.pid), time.clock_gettime(time.CLOCK_MONOTONIC)
    memory = smaps(p.pid)
    hwm = status_kb(p.pid, "VmHWM")
    p.wait(timeout=60)
    return {"cpu_s": c1 - c0, "seconds": t1 - t0, "smaps": memory, "hwm_kb": hwm}


def play(g, mode, n, idle_s):
    g.do("wait 1300")
    g.expect("start")
    if mode in ("game", "short"):
        # The start screen left alone, its entrance over: only the friends bob.
        g.do("wait 3000")
        g.mark("idle")
        g.do(f"wait {int(idle_s * 1000)}")
        g.mark("start")
        g.do("tap play_btn", "wait 500")
        g.expect("charactor")
        g.do("tap nextPG_btn")
        g.mark("question")
    if mode == "short":
        g.do("wait 300", "tap gameStep1_mc.OK_btn", "tap ans_btn", "wait 300")
        g.mark("end")
    elif mode == "game":
        g.game(True)
        g.mark("end")
        g.do("wait 1000", "tap home_btn", "wait 300", "tap endHint_mc.replay_yes_btn", "wait 500")
        g.expect("start")
        g.do("tap award_btn", "wait 300")
        g.expect("award")
        g.mark("award-drag")
        y = 300.0
        g.do(f"down 160 {y}")
        for i in range(600):
            y += (1 if i % 120 < 60 else -1) * 4.0
            g.do(f"move 160 {y}", "wait 16")
        g.do(f"up 160 {y}")
        g.mark("award")
        g.do("wait 500", "tap close_btn", "wait 500")
        g.expect("start")
        g.mark("menu")
        # The menu opened and closed; on the way its switch turns the game's movement off.
        g.do("tap menu_btn", "wait 1000", "tap menu_mc.menu_motion_On_btn", "tap menu_mc.backPlay_btn", "wait 1000")
        g.mark("start")
        g.do("wait 2000")
        # The start screen left alone with nothing moving.
        g.mark("still")
        g.do(f"wait {int(idle_s * 1000)}")
        g.mark("done")
    elif mode == "games":
        g.do("wait 500", "tap play_btn", "wait 500", "tap nextPG_btn")
        g.mark("game 1")
        for k in range(1, n + 1):
            g.game(k == 1)
            g.do("wait 1000")
            g.mark(f"after game {k}")
            if k < n:
                g.do("tap restart_btn")


def main():
    args = sys.argv[1:]
    opts = {"--size": "640x960", "--idle": "10", "--store": ""}
    for k in list(opts):
        if k in args:
            i = args.index(k)
            opts[k] = args[i + 1]
            del args[i:i + 2]
    bin_dir, log_so, work, mode = args[:4]
    if mode == "floor":
        json.dump(floor(bin_dir, float(args[4])), sys.stdout)
        return
    n = int(args[4]) if len(args) > 4 else 8
    log_file = os.path.join(work, f"frames-{mode}-{os.getpid()}.tsv")
    g = Game(bin_dir, log_so, work, opts["--size"], log_file, opts["--store"])
    play(g, mode, n, float(opts["--idle"]))
    memory = smaps(g.p.pid)
    hwm = status_kb(g.p.pid, "VmHWM")
    g.sampler.stop = True
    g.close()
    subprocess.run(["rm", "-rf", g.data], check=True)
    json.dump({"marks": g.marks, "smaps": memory, "peak": g.sampler.peak, "hwm_kb": hwm, "log": log_file}, sys.stdout)


if __name__ == "__main__":
    main()
