#!/usr/bin/env python3
"""Plays through every screen in the window and saves a PNG of each, at one or more window sizes.

  tools/screenshots.py OUT_DIR [WxH ...]        (default sizes: 360x800, 412x915, 915x412, 1280x720)

Runs build/bin/picquiz under xvfb-run with a fresh data folder, drives it line by line through
the script language (it reads the answers from content/Tavimo.jsonl, so it can win a hat), and
writes OUT_DIR/<size>/<screen>.png. A developer tool for the README's pictures and for looking at
every screen after a visual change; not part of the build or the tests.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXE = os.path.join(ROOT, "build", "bin", "picquiz")
REVEAL_MS = 2300  # the picture's iris takes 2 s


class Game:
    def __init__(self, size, data_dir):
        w, h = size.split("x")
        screen = f"{max(int(w), 1280) + 64}x{max(int(h), 1280) + 64}x24"
        self.p = subprocess.Popen(["xvfb-run", "-a", "-s", f"-screen 0 {screen}", EXE, "--script", "-",
                                   "--window-size", size, "--data-dir", data_dir, "--seed", "7", "--arch", "ARM"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        with open(os.path.join(ROOT, "content", "Tavimo.jsonl"), encoding="utf-8") as f:
            self.bank = [json.loads(line) for line in f]

    def do(self, *lines):
        for line in lines:
            self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def ask(self, line):
        self.do(line)
        out = self.p.stdout.readline()
        if not out:
            raise SystemExit(f"the game stopped at '{line}'")
        return json.loads(out)

    def right_option(self):
        """The option (1-4) whose text is the current question's answer."""
        answer = self.bank[self.ask("state")["getQu"]]["answer"]
        for n in range(1, 5):
            if self.ask(f"element ans{n}_text").get("text") == answer:
                return n
        return 1

    def wrong_option(self):
        return 1 if self.right_option() != 1 else 2

    def close(self):
        self.p.stdin.close()
        self.p.wait(timeout=60)


def shoot(size, out):
    os.makedirs(out, exist_ok=True)
    data = tempfile.mkdtemp(prefix="picquiz-shots-")
    g = Game(size, data)
    snap = lambda name: g.do(f"screenshot {os.path.join(out, name + '.png')}")
    try:
        g.do("wait 400"); snap("splash")
        g.do("wait 900"); snap("start")
        g.do("tap play_btn", "wait 300", "tap chara02_btn", "wait 300"); snap("charactor")
        # The first question teaches: step 1, then the highlight; a wrong answer first.
        g.do("tap nextPG_btn", f"wait {REVEAL_MS}"); snap("tutorial_step1")
        g.do("tap gameStep1_mc.OK_btn", "wait 1200"); snap("tutorial_step2")
        g.do(f"tap ans{g.wrong_option()}_btn", "wait 700"); snap("failure")
        g.do("tap next_btn", "wait 600", "tap gameStep1_mc.OK_btn", "wait 600", "tap ans_btn", "wait 900"); snap("success")
        g.do("tap next_btn", f"wait {REVEAL_MS}"); snap("game")
        g.do("tap menu_btn", "wait 900"); snap("menu")
        g.do("tap menu_mc.menu_ranking_btn", "wait 400"); snap("ranking")
        g.do("tap ranking_mc.close_btn", "tap menu_mc.backPlay_btn", "wait 900")
        # Sound switched off in the menu: the speakers look off; then on again.
        g.do("tap menu_btn", "wait 900", "tap menu_mc.menu_sound_On_btn", "tap menu_mc.backPlay_btn", "wait 900")
        snap("game_sound_off")
        g.do("tap menu_btn", "wait 900", "tap menu_mc.menu_sound_Off_btn", "tap menu_mc.backPlay_btn", "wait 900")
        # Eight right answers make the hat.
        for q in range(3, 11):
            g.do(f"tap ans{g.right_option()}_btn", "wait 300")
            if q < 10:
                g.do("tap next_btn", "wait 200")
        g.do("wait 2600"); snap("end_hat_notice")
        g.do("tap award_hat_notice_mc.award_notice_OK_btn", "wait 400"); snap("end")
        # A second game, all wrong: an end with no new best.
        g.do("tap restart_btn", "wait 300")
        for q in range(1, 11):
            g.do(f"tap ans{g.wrong_option()}_btn", "wait 200")
            if q < 10:
                g.do("tap next_btn", "wait 200")
        g.do("wait 2600"); snap("end_no_best")
        g.do("tap home_btn", "wait 300"); snap("dialog_back_to_start")
        g.do("tap endHint_mc.replay_yes_btn", "wait 300", "tap award_btn", "wait 1200"); snap("award")
        g.do("tap close_btn", "wait 300", "key back", "wait 300"); snap("dialog_quit")
        g.do("tap exit_mc.exit_no_btn", "wait 300")
        grown_ups(g, snap)
        g.close()
    finally:
        if g.p.poll() is None:
            g.p.kill()
        shutil.rmtree(data, ignore_errors=True)


def number_of(words):
    """The gate's number in words ("forty-two") as digits."""
    ones = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
            "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"]
    tens = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]
    first, _, second = words.partition("-")
    if first in ones:
        return ones.index(first)
    return tens.index(first) * 10 + (ones.index(second) if second else 0)


def grown_ups(g, snap):
    """The grown-ups' corner, after the two games above: its gate, every page, and the start screen
    with two players."""
    g.do("tap menu_btn", "wait 900"); snap("menu_start")
    g.do("tap menu_mc.menu_corner_btn", "wait 400"); snap("corner_gate")
    hold = g.ask("element gate_mc.gate_hold_mc.gate_hold_btn")
    x, y = hold["x"] + 90, hold["y"] + 40  # its centre: the gate and its page lie at the origin
    g.do(f"down {x} {y}", "wait 2100", f"up {x} {y}", "wait 300")
    task = g.ask("element gate_mc.gate_pad_mc.gate_task_text")["text"]
    for d in str(number_of(task.replace("Type the number ", ""))):
        g.do(f"tap gate_mc.gate_pad_mc.gate_key{d}_btn")
    g.do("wait 300"); snap("corner_gate_pad")
    g.do("tap gate_mc.gate_pad_mc.gate_keyok_btn", "wait 400"); snap("corner_home")
    g.do("tap corner_mc.home_mc.player1_btn", "tap corner_mc.player_mc.export_btn", "wait 300"); snap("corner_player")
    g.do("tap corner_mc.player_mc.progress_btn", "wait 500"); snap("corner_progress_days")
    g.do("tap corner_mc.progress_mc.tabKinds_btn", "wait 300"); snap("corner_progress_kinds")
    g.do("tap corner_mc.progress_mc.tabMissed_btn", "wait 800"); snap("corner_progress_missed")
    g.do("tap corner_mc.corner_back_btn", "tap corner_mc.corner_back_btn", "tap corner_mc.home_mc.add_btn")
    for k in "ANN":
        g.do(f"tap corner_mc.edit_mc.key{k}_btn")
    g.do("tap corner_mc.edit_mc.friend3_btn", "wait 300"); snap("corner_edit")
    g.do("tap corner_mc.edit_mc.done_btn", "tap corner_mc.player_mc.playAs_btn", "tap corner_mc.player_mc.remove_btn",
         "wait 300"); snap("corner_confirm")
    g.do("tap corner_mc.confirm_mc.no_btn", "tap corner_mc.corner_back_btn", "tap corner_mc.home_mc.settings_btn",
         "wait 300"); snap("corner_settings")
    g.do("tap corner_mc.corner_close_btn", "wait 600"); snap("start_two_players")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    sizes = sys.argv[2:] or ["360x800", "412x915", "915x412", "1280x720"]
    for size in sizes:
        shoot(size, os.path.join(sys.argv[1], size))
        print("wrote", os.path.join(sys.argv[1], size))


if __name__ == "__main__":
    main()
