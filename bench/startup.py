#!/usr/bin/env python3
"""Start-up to the first present, the game against its floor, in interleaved pairs.

Runs inside one X server (bench/run starts it). Each launch has the first-present probe preloaded:
the probe stamps the monotonic clock when the first SDL_RenderPresent returns and ends the process
there, so neither program's teardown is timed. Pairs alternate their order (game then floor, floor
then game) so that a change in the machine's load reaches both alike. Prints one JSON object:
{renderer: {"game": [ms...], "floor": [ms...], "game_cold": [ms...]}}.

usage: startup.py BIN_DIR PROBE_SO WORK_DIR PAIRS RENDERER...   (RENDERER: software | default)
"""
import json
import os
import shutil
import subprocess
import sys
import time


def launch(argv, env, stamp):
    if os.path.exists(stamp):
        os.remove(stamp)
    t0 = time.monotonic_ns()
    subprocess.run(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    try:
        with open(stamp) as f:
            t1 = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        raise SystemExit(f"startup: {argv[0]} never presented a frame")
    return (t1 - t0) / 1e6


def main():
    bin_dir, probe, work, pairs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    renderers = sys.argv[5:]
    stamp = os.path.join(work, "present.stamp")
    out = {}
    for renderer in renderers:
        env = dict(os.environ, LD_PRELOAD=probe, PICQUIZ_PRESENT_STAMP=stamp, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_RENDER_DRIVER", None)
        if renderer == "software":
            env["SDL_RENDER_DRIVER"] = "software"
        store = os.path.join(work, f"store-{renderer}")
        cache = os.path.join(work, f"cache-{renderer}")
        env["XDG_CACHE_HOME"] = cache
        game = [os.path.join(bin_dir, "picquiz"), "--data-dir", store]
        floor = [os.path.join(bin_dir, "picquiz_minimal_window")]
        # A first launch with no cache folder, a few times: what a pupil's very first start costs.
        cold = []
        for _ in range(3):
            shutil.rmtree(cache, ignore_errors=True)
            cold.append(launch(game, env, stamp))
        # One launch of each to warm the file cache, the store and the art cache; not counted.
        launch(game, env, stamp)
        launch(floor, env, stamp)
        g, f = [], []
        for i in range(pairs):
            if i % 2 == 0:
                g.append(launch(game, env, stamp))
                f.append(launch(floor, env, stamp))
            else:
                f.append(launch(floor, env, stamp))
                g.append(launch(game, env, stamp))
        out[renderer] = {"game": g, "floor": f, "game_cold": cold}
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
