#!/usr/bin/env python3
"""Builds bench/run's table from the figures its programs left in WORK_DIR.

Every figure is a row: its value (the median where there are several samples) with the smallest
and largest sample, the floor taken in the same run (also median, min and max), their ratio, the
goal and whether it is met. Rows can also come from other benchmark programs as JSON lines (the
web build's figures): one object per line with these keys, the floor ones null when there is none:

  {"figure": "...", "unit": "ms", "value": 1.0, "min": 1.0, "max": 1.0,
   "floor": 1.0, "floor_min": 1.0, "floor_max": 1.0, "goal": "<= 1.3x floor", "met": true}

"met" is true, false, or null for a figure that is only reported. Prints the table, and with
--rows FILE also writes every row as JSON lines to FILE.

usage: table.py WORK_DIR INSTALLED_KB [--rows FILE] [EXTRA_ROWS.jsonl...]
"""
import csv
import glob
import json
import os
import re
import statistics
import sys

FRAME_BUDGET_MS = 1000 / 60
# Start-up to the first present against the minimal window's, by renderer.
STARTUP_GOAL = {"software": 1.15, "default": 1.2}


def spread(samples):
    s = sorted(samples)
    return statistics.median(s), s[0], s[-1]


def quantile(samples, q):
    s = sorted(samples)
    return s[min(len(s) - 1, int(q * len(s)))]


rows = []


def row(figure, unit, value, goal="report", met=None, lo=None, hi=None, floor=None, floor_lo=None, floor_hi=None):
    rows.append({"figure": figure, "unit": unit, "value": value, "min": lo, "max": hi, "floor": floor,
                 "floor_min": floor_lo, "floor_max": floor_hi, "goal": goal, "met": met})


def sampled(figure, unit, samples, floor_samples=None, goal="report", met=None):
    v, lo, hi = spread(samples)
    f = spread(floor_samples) if floor_samples else (None, None, None)
    row(figure, unit, v, goal, met(v, f[0]) if callable(met) else met, lo, hi, *f)


def in_process(work):
    """Google Benchmark runs: every repetition's time, by benchmark name, in ns."""
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    out = {}
    for b in json.load(open(f"{work}/bench.json"))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        out.setdefault(b["name"], []).append(b["real_time"] * scale[b["time_unit"]])
    return out


def callgrind_games(folder):
    """Instructions of each dumped game: {k: Ir}."""
    out = {}
    for f in glob.glob(f"{folder}/cg.out.*"):
        text = open(f).read()
        m, t = re.search(r"^desc: Trigger: Client Request: game (\d+)", text, re.M), re.search(r"^totals: (\d+)", text, re.M)
        if m and t:
            out[int(m.group(1))] = int(t.group(1))
    return out


def main():
    work, installed_kb = sys.argv[1], int(sys.argv[2])
    args = sys.argv[3:]
    rows_out = None
    if args[:1] == ["--rows"]:
        rows_out, args = args[1], args[2:]

    b = in_process(work)
    for bank in ("QA_food", "QA_Tavimo", "QA_life"):
        sampled(f"1. build bank {bank} (floor: copy its text)", "ns", b[f"BM_BuildBank<pq::{bank}>"],
                b[f"BM_CopyBankText<pq::{bank}>"], "<= 1x floor", lambda v, f: v <= f)
    sampled("2. question draw + presentation (floor: decode record)", "us", [x / 1e3 for x in b["BM_QuestionDraw"]],
            [x / 1e3 for x in b["BM_QuestionDrawFloor_DecodeRecord"]])
    game = [x / 1e3 for x in b["BM_WholeGame"]]
    sampled("3. whole headless game (floor: bare clock, same time)", "us", game,
            [x / 1e3 for x in b["BM_WholeGameFloor_BareClock"]], "<= 100 us", lambda v, f: v <= 100)
    sampled("3. = games per second", "/s", [1e6 / x for x in game], None, ">= 10000", lambda v, f: v >= 1e4)

    series = {}
    for line in open(f"{work}/series.txt"):
        _, k, ns = line.split()
        series[int(k)] = int(ns) / 1e3
    last = max(series)
    early, late = [series[k] for k in range(2, 12)], [series[k] for k in range(last - 9, last + 1)]
    sampled(f"3. game {last - 9}-{last} of one process (floor: games 2-11)", "us", late, early, "<= 1.1x floor",
            lambda v, f: v <= 1.1 * f)
    ir = callgrind_games(f"{work}/callgrind")
    if ir:
        e, l = [ir[k] for k in sorted(ir) if k <= 11], [ir[k] for k in sorted(ir) if k > 11]
        sampled("3. instructions per game, games 2-11 (callgrind)", "M", [x / 1e6 for x in e])
        sampled(f"3. instructions, games {last - 9}-{last} (floor: games 2-11)", "M", [x / 1e6 for x in l],
                [x / 1e6 for x in e], "<= 1.01x floor", lambda v, f: v <= 1.01 * f)

    frames = list(csv.DictReader(open(f"{work}/frames.tsv"), delimiter="\t"))
    own = lambda r: float(r["update_ms"]) + float(r["draw_ms"])
    floor = [float(r["draw_ms"]) + float(r["present_ms"]) for r in frames if r["phase"] == "floor"]
    floor_present = [float(r["present_ms"]) for r in frames if r["phase"] == "floor"]
    game_frames = [r for r in frames if r["phase"] not in ("floor", "resize")]
    by_phase = {}
    for r in game_frames:
        by_phase.setdefault(r["phase"], []).append(r)
    for phase, label in (("question", "game screen, iris reveal"), ("award-drag", "award screen, list dragged"),
                         ("menu", "menu opening and closing")):
        s = [own(r) for r in by_phase[phase]]
        row(f"4. frame {label}, own p50 (floor: clear+present p50)", "ms", quantile(s, 0.5), floor=quantile(floor, 0.5))
        row(f"4. frame {label}, own p99 (floor: p99)", "ms", quantile(s, 0.99), floor=quantile(floor, 0.99))
        row(f"4. frame {label}, own max", "ms", max(s))
    whole = [own(r) for r in game_frames]
    over = [r for r in game_frames if own(r) >= FRAME_BUDGET_MS]
    row(f"4. frames of the whole log ({len(whole)}), own max", "ms", max(whole))
    row("4. = frames over 16.7 ms of own update + draw", "frames", len(over))
    entries = [own(r) for i, r in enumerate(game_frames) if i == 0 or r["screen"] != game_frames[i - 1]["screen"]]
    row("4. frame entering a screen, own max", "ms", max(entries))
    present = [float(r["present_ms"]) for r in game_frames]
    row("4. present p50 (floor: present of clear+present)", "ms", quantile(present, 0.5), floor=quantile(floor_present, 0.5))
    resize = [own(r) for r in frames if r["phase"] == "resize"]
    row("4. frame while the window is resized, own max", "ms", max(resize))
    cold = [r for r in csv.DictReader(open(f"{work}/frames-cold.tsv"), delimiter="\t")
            if r["phase"] not in ("floor", "resize")]
    row("4. first launch ever (no drawings on disk): frames over 16.7 ms", "frames",
        sum(own(r) >= FRAME_BUDGET_MS for r in cold))
    row("4. first launch ever: its first frame, own", "ms", own(cold[0]))

    start = json.load(open(f"{work}/startup.json"))
    for renderer, s in start.items():
        most = STARTUP_GOAL[renderer]
        sampled(f"5. start-up to first present, {renderer} renderer (floor: minimal SDL2)", "ms", s["game"], s["floor"],
                f"<= {most}x floor", lambda v, f, most=most: v <= most * f)
        sampled(f"5. first launch ever ({renderer}, no art cache)", "ms", s["game_cold"])

    # games-K.txt: "game N peak rss textures anon file shmem heap_used heap_free mapped" (kB) after each game.
    runs = []
    for name in sorted(glob.glob(f"{work}/games-*.txt")):
        games = {int(g[1]): [int(x) / 1024 for x in g[2:]] for g in
                 (line.split() for line in open(name) if line.startswith("game "))}
        if games:
            runs.append(games)
    n = min(max(g) for g in runs)
    last, first = [g[n] for g in runs], [g[1] for g in runs]
    worst = max(l[0] / f[0] for l, f in zip(last, first))
    sampled(f"6. peak memory after {n} games in one window, in-process bench (floor: after 1)", "MiB",
            [l[0] for l in last], [f[0] for f in first])
    row(f"6. = the largest ratio of one run's game {n} to its game 1", "x", worst)
    sampled(f"6. = of which textures after {n} games (floor: after 1)", "MiB", [l[2] for l in last],
            [f[2] for f in first])
    if all(len(l) >= 9 for l in last):
        sampled(f"6. = resident in mapped files (libraries, fonts) after {n} games", "MiB", [l[4] for l in last])
        sampled(f"6. = heap blocks under 128 KiB in use after {n} games", "MiB", [l[6] for l in last])
        sampled(f"6. = heap kept free after {n} games", "MiB", [l[7] for l in last])
    v, f = ([int(x) / 1024 for x in open(f"{work}/{x}").read().split()] for x in ("rss_game.txt", "rss_floor.txt"))
    sampled("6. peak memory, a scripted game in the window (floor: minimal SDL2)", "MiB", v, f, "<= 40 MiB",
            lambda vm, fm: vm <= 40)
    row("6. installed size with all pictures", "MiB", installed_kb / 1024, "< 25 MiB", installed_kb / 1024 < 25)

    pictures = {}
    for line in open(f"{work}/pictures.txt"):
        name, *samples = line.split()
        pictures[name] = [float(x) for x in samples]
    sampled("7. picture load to texture (floor: libjpeg-turbo decode alone)", "ms", pictures["picture_to_texture"],
            pictures["picture_floor_decode"], "<= 1.5x floor", lambda v, f: v <= 1.5 * f)
    sampled("7. the same through SDL_image, as before (floor: decode alone)", "ms", pictures["picture_sdl_image"],
            pictures["picture_floor_decode"])

    window_rows(work)

    for extra in args:
        if os.path.exists(extra):
            rows.extend(json.loads(line) for line in open(extra) if line.strip())

    if rows_out:
        with open(rows_out, "w") as f:
            for r in rows:
                f.write(json.dumps(r) + "\n")
    print_table()
    print_smaps(work)


def turns(game):
    """The frame logger's lines of a window.py run: (t_ms, call, own_ms, own_cpu_ms, call_ms)."""
    with open(game["log"]) as f:
        return [(float(r[0]), r[1], float(r[2]), float(r[3]), float(r[4])) for r in
                (line.split("\t") for line in f.read().splitlines()[1:])]


def between(game, a, b):
    """Start and end of the stretch from mark a to mark b: (t0, t1, CPU seconds in it)."""
    marks = {m[1]: m for m in game["marks"]}
    return marks[a][0], marks[b][0], marks[b][2] - marks[a][2]


def most_in_a_second(times):
    """The most events in any one second (a half-open second: events a second apart are in two)."""
    most, j = 0, 0
    for i, t in enumerate(times):
        while times[j] <= t - 1000:
            j += 1
        most = max(most, i - j + 1)
    return most


def libraries(memory):
    return len({k for k in memory if ".so" in os.path.basename(k)})


def window_rows(work):
    """The shipped program in its window (bench/window.py, the frame logger preloaded)."""
    path = f"{work}/window-game.json"
    if not os.path.exists(path):
        return
    game = json.load(open(path))
    floor = json.load(open(f"{work}/window-floor.json"))
    log = turns(game)
    g0, g1, _ = between(game, "question", "still")
    played = [t for t in log if g0 <= t[0] < g1]
    own = [t[2] for t in played]
    over = [t for t in played if t[2] >= FRAME_BUDGET_MS]
    row("W1. shipped game, sound on: turns over 16.7 ms of own time (game, award list, menu)", "turns", len(over), "0",
        len(over) == 0)
    row("W1. = the largest turn's own time", "ms", max(own), f"< {FRAME_BUDGET_MS:.1f} ms", max(own) < FRAME_BUDGET_MS)
    frames = [t[2] for t in played if t[1] == "present"]
    row(f"W1. = own time of its {len(frames)} frames, p50 (p50..p99)", "ms", quantile(frames, 0.5),
        lo=quantile(frames, 0.5), hi=quantile(frames, 0.99))
    cpu = max(t[3] for t in played)
    row("W1. = the largest turn's own CPU time (the loop's thread)", "ms", cpu, f"< {FRAME_BUDGET_MS:.1f} ms",
        cpu < FRAME_BUDGET_MS)
    most = most_in_a_second([t[0] for t in log if t[1] == "present"])
    row("W2. presents in any one second, software renderer (the display's rate: 60)", "/s", most, "<= 60", most <= 60)
    default = f"{work}/window-default.json"
    if os.path.exists(default):
        most = most_in_a_second([t[0] for t in turns(json.load(open(default))) if t[1] == "present"])
        row("W2. presents in any one second, default renderer", "/s", most, "<= 60", most <= 60)
    start = f"{work}/prompt-start.txt"
    if os.path.exists(start):
        got = {line.split()[0]: [float(x) for x in line.split()[1:]] for line in open(start) if line.strip()}
        ready, buffer = got["prompt_ready_ms"], got["buffer_ms"][0]
        worst = max(ready) + buffer
        sampled("W2. a prompt asked for unprepared, a question's five decoding: ms until it can play", "ms", ready,
                None, f"+ {buffer:.0f} ms buffer < 100", worst < 100)
    for a, b, what, still in (("idle", "start", "the start screen is left alone, its friends bobbing", False),
                              ("still", "done", "the start screen is left alone, movement off", True)):
        t0, t1, spent = between(game, a, b)
        n = sum(1 for t in log if t[1] == "present" and t0 <= t[0] < t1)
        row(f"W3. presents a second while {what}", "/s", n / ((t1 - t0) / 1000), "0" if still else "report",
            n == 0 if still else None)
        pct = 100 * spent / ((t1 - t0) / 1000)
        row(f"W3. CPU while {what} (/proc)", "%", pct, "<= 2 %", pct <= 2)
    t0, t1, spent = between(game, "question", "end")
    game_pct = 100 * spent / ((t1 - t0) / 1000)
    floor_pct = 100 * floor["cpu_s"] / floor["seconds"]
    row("W3. CPU over a whole game, every thread (floor: a bare window presenting at 60/s)", "%", game_pct,
        "<= 1.3x floor", game_pct <= 1.3 * floor_pct, floor=floor_pct)
    row("W5. libraries the game loads (floor: the minimal window's)", "files", libraries(game["smaps"]),
        floor=libraries(floor["smaps"]))
    peak = game["hwm_kb"] / 1024
    row("W6. peak memory of the whole windowed game, sound on (floor: the minimal window)", "MiB", peak, "<= 40 MiB",
        peak <= 40, floor=floor["hwm_kb"] / 1024)
    games = f"{work}/window-games.json"
    if os.path.exists(games):
        marks = json.load(open(games))["marks"]
        after = [m[3] / 1024 for m in marks if m[1].startswith("after game")]
        worst = max(after) / after[0]
        row(f"W6. peak after {len(after)} games in one window (floor: after game 1)", "MiB", after[-1],
            "<= 1.03x floor", worst <= 1.03, floor=after[0])


def print_smaps(work):
    """Where the whole game's memory is, at its end and at its largest."""
    path = f"{work}/window-game.json"
    if not os.path.exists(path):
        return
    game = json.load(open(path))
    memory = game["smaps"]
    print()
    print(f"Where the whole windowed game's memory is at its end (/proc/PID/smaps, resident MiB; peak "
          f"{game['hwm_kb'] / 1024:.1f}):")
    files = sorted(((v, k) for k, v in memory.items() if k.startswith("/")), reverse=True)
    parts = [(v, k) for k, v in memory.items() if not k.startswith("/")]
    parts.append((sum(v for v, _ in files), f"mapped files: {libraries(memory)} libraries, the program, fonts' caches"))
    for v, k in sorted(parts, reverse=True):
        print(f"  {v / 1024:6.1f}  {k}")
    for v, k in files[:8]:
        print(f"  {'':6s}  {v / 1024:5.1f}  {k}")
    p = game.get("peak")
    if p:
        print(f"  at the largest sample (every 5 ms): {p['VmRSS'] / 1024:.1f} MiB, of which its own memory "
              f"{p['RssAnon'] / 1024:.1f}, mapped files {p['RssFile'] / 1024:.1f}, shared with the X server "
              f"{p['RssShmem'] / 1024:.1f}")


def fmt(x):
    return "-" if x is None else f"{x:.4g}"


def print_table():
    head = ("figure", "value", "min..max", "floor", "floor min..max", "ratio", "goal", "met?")
    lines = []
    for r in rows:
        ratio = r["value"] / r["floor"] if r["floor"] else None
        rng = lambda lo, hi: "-" if lo is None else f"{lo:.4g}..{hi:.4g}"
        lines.append((r["figure"], f"{fmt(r['value'])} {r['unit']}", rng(r["min"], r["max"]),
                      "-" if r["floor"] is None else f"{fmt(r['floor'])} {r['unit']}", rng(r["floor_min"], r["floor_max"]),
                      "-" if ratio is None else f"{ratio:.3g}x", r["goal"],
                      "report" if r["met"] is None else ("yes" if r["met"] else "NO")))
    widths = [max(len(str(x[i])) for x in lines + [head]) for i in range(len(head))]
    f = " | ".join(f"{{:{'<' if i == 0 else '>'}{w}}}" for i, w in enumerate(widths))
    print(f.format(*head))
    print("-+-".join("-" * w for w in widths))
    for x in lines:
        print(f.format(*x))


if __name__ == "__main__":
    main()
