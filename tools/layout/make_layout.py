#!/usr/bin/env python3
"""Writes assets/layout.json, assets/palette.json and the SVG art the layout names.

A developer tool, not part of the build: run it after changing a position, a colour or a drawing
(or build the target `regenerate`), and commit what it writes. With --out DIR it writes the same
files under DIR instead of the source tree (the test that the committed files are up to date). It refuses a layout that does not hold what the logic names (names.py),
and writes the logic's element names as src/shell/ElementNames.h. Design area 320 x 480, origin top left. The art direction is in
assets/README.md; the drawing is split by screen: screens_front (splash, start, character
selection), screens_game, screens_results (success, failure, end, award), panels (menu, ranking,
dialogs); corner the grown-ups' corner; characters draws the four friends.
"""
import argparse
import glob
import json
import os

import arrangement
import names
import palette
from svgkit import art_files, scenery_art
import screens_front
import screens_game
import screens_results
import panels
import corner

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ASSETS, "art")


def build():
    els = []
    els += screens_front.splash()
    els += screens_front.start()
    els += screens_front.charactor()
    els += screens_game.game()
    els += screens_results.result_screens()
    els += screens_results.end_screen()
    els += screens_results.award_screen()
    els.append(panels.menu_button())
    els += screens_results.hat_notice()
    els.append(panels.menu_panel())
    els.append(panels.ranking_panel())
    els += panels.dialogs()
    els.append(corner.turn_note())
    els.append(panels.save_notice())  # above everything, the dialogs' dimming included
    els.append(panels.newer_save_notice())
    # Made by the game when a grown-up opens them, on top of everything then.
    els.append(corner.gate())
    els.append(corner.corner())
    # Backdrops first: an element shared by several screens (home_btn) must stay above each of them.
    els.sort(key=lambda e: not e["name"].startswith("bg_"))
    mark_scenery(els)
    arrangement.mark_overlays(els)
    return {
        "design": {"width": 320, "height": 480},
        "frameRate": 30,
        "background": "#2b3a67",
        "font": "Andika",
        "screens": ["splash", "start", "award", "charactor", "game", "success", "failure", "end"],
        "sounds": {"tap": "sounds/tap.wav", "correct": "sounds/correct.wav", "wrong": "sounds/wrong.wav",
                   "count": "sounds/count.wav", "fanfare": "sounds/fanfare.wav"},
        "screenSounds": {"success": "correct", "failure": "wrong"},
        "arrangement": arrangement.arrangement(),
        "elements": els,
    }


def mark_scenery(els):
    """Elements that draw scenery art fill the window past the design area."""
    for e in els:
        if e.get("art") in scenery_art:
            e["bleed"] = True
        mark_scenery(e.get("children", []))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=ROOT, help="folder to write assets/ and src/ into (the source tree)")
    out = ap.parse_args().out
    assets = os.path.join(out, os.path.relpath(ASSETS, ROOT))
    art = os.path.join(out, os.path.relpath(ART, ROOT))
    layout = build()
    problems = names.check(layout)
    if problems:
        raise SystemExit("the layout does not hold what the logic names:\n  " + "\n  ".join(problems))
    problems = arrangement.check(layout)
    if problems:
        raise SystemExit("the layout does not fit its bands:\n  " + "\n  ".join(problems))
    os.makedirs(art, exist_ok=True)
    for old in glob.glob(os.path.join(art, "*.svg")):
        os.remove(old)
    for name, body in art_files.items():
        with open(os.path.join(art, name), "w", encoding="utf-8") as f:
            f.write(body)
    with open(os.path.join(assets, "layout.json"), "w", encoding="utf-8") as f:
        json.dump(layout, f, ensure_ascii=False, indent=1)
        f.write("\n")
    palette.write(os.path.join(assets, "palette.json"))
    names.write_header(out)
    print(f"wrote layout.json, palette.json, src/shell/ElementNames.h and {len(art_files)} drawings")


if __name__ == "__main__":
    main()
