#!/usr/bin/env python3
"""Writes assets/layout.json and the flat SVG art it names.

A developer tool, not part of the build: run it after changing a position, a colour or a drawing,
and commit what it writes. Design area 320 x 480, origin top left.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ASSETS, "art")

# Palette (text on its background keeps at least 4.5:1; see assets/README.md).
INK = "#1f2a44"        # dark navy text
PAPER = "#fffaf0"      # warm white
SKY = "#cfe8ff"
GRASS = "#c8f0c0"
SUN = "#ffd166"
CORAL = "#ef476f"
TEAL = "#118ab2"
LEAF = "#06d6a0"
PLUM = "#8e5ad7"
OPTION_COLOURS = ["#ffe1e8", "#dff3ff", "#e6f8de", "#f3e6ff"]
OPTION_EDGES = ["#c2185b", "#0b6e99", "#2e7d32", "#6a1b9a"]
OPTION_SHAPES = ["circle", "square", "triangle", "star"]
CHARA_COLOURS = ["#ff8a5b", "#4cc9f0", "#80d86b", "#c77dff"]
CHARA_NAMES = ["Pip", "Bo", "Kiki", "Momo"]

art_files = {}


def svg(name, w, h, body):
    art_files[name] = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'
    )
    return "art/" + name


def rounded(w, h, fill, stroke=None, r=12, sw=3):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    i = sw / 2 if stroke else 0
    return f'<rect x="{i}" y="{i}" width="{w - 2 * i}" height="{h - 2 * i}" rx="{r}" fill="{fill}"{s}/>'


def label(w, h, text, size=16, fill=INK, weight="bold", y=None):
    yy = y if y is not None else h / 2 + size * 0.35
    return (f'<text x="{w / 2}" y="{yy}" font-family="Andika" font-size="{size}" font-weight="{weight}" '
            f'text-anchor="middle" fill="{fill}">{text}</text>')


def button_art(name, w, h, text, fill, stroke, size=16):
    return svg(name, w, h, rounded(w, h, fill, stroke, r=min(h / 2, 16)) + label(w, h, text, size))


def shape_path(kind, cx, cy, r, fill, stroke):
    if kind == "circle":
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{stroke}" stroke-width="2"/>'
    if kind == "square":
        return f'<rect x="{cx - r}" y="{cy - r}" width="{2 * r}" height="{2 * r}" rx="3" fill="{fill}" stroke="{stroke}" stroke-width="2"/>'
    if kind == "triangle":
        return f'<polygon points="{cx},{cy - r} {cx + r},{cy + r * 0.85} {cx - r},{cy + r * 0.85}" fill="{fill}" stroke="{stroke}" stroke-width="2"/>'
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width="2"/>'


def chara_art(n, hat, w=120, h=120):
    return svg(f"chara0{n}{'_xmas' if hat else ''}.svg", w, h, chara_body(n, hat, w, h))


def chara_body(n, hat, w, h):
    c = CHARA_COLOURS[n - 1]
    body = (f'<ellipse cx="{w / 2}" cy="{h * 0.62}" rx="{w * 0.36}" ry="{h * 0.34}" fill="{c}" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{w * 0.4}" cy="{h * 0.55}" r="{w * 0.06}" fill="{INK}"/>'
            f'<circle cx="{w * 0.6}" cy="{h * 0.55}" r="{w * 0.06}" fill="{INK}"/>'
            f'<path d="M{w * 0.4} {h * 0.72} Q{w / 2} {h * 0.8} {w * 0.6} {h * 0.72}" stroke="{INK}" stroke-width="3" fill="none"/>')
    if hat:
        body += (f'<polygon points="{w * 0.28},{h * 0.32} {w * 0.72},{h * 0.32} {w * 0.56},{h * 0.04}" fill="{CORAL}" stroke="{INK}" stroke-width="2"/>'
                 f'<rect x="{w * 0.24}" y="{h * 0.29}" width="{w * 0.52}" height="{h * 0.07}" rx="4" fill="#ffffff" stroke="{INK}" stroke-width="2"/>'
                 f'<circle cx="{w * 0.56}" cy="{h * 0.05}" r="{w * 0.05}" fill="#ffffff" stroke="{INK}" stroke-width="2"/>')
    return body


def looks_figure(name, x, y, w, h, **extra):
    labels = {}
    step_art = {}
    for n in range(1, 5):
        labels[f"chara0{n}"] = n
        labels[f"chara0{n}_xmas"] = n + 4
        step_art[str(n)] = chara_art(n, False)
        step_art[str(n + 4)] = chara_art(n, True)
    e = {"name": name, "kind": "figure", "x": x, "y": y, "w": w, "h": h, "steps": 8, "play": False,
         "labels": labels, "stepArt": step_art, "solid": False}
    e.update(extra)
    return e


def text(name, x, y, w, h, value="", size=14, colour=INK, align="center", bold=False, multiline=False):
    e = {"name": name, "kind": "text", "x": x, "y": y, "w": w, "h": h, "text": value, "fontSize": size,
         "color": colour, "align": align}
    if bold:
        e["bold"] = True
    if multiline:
        e["multiline"] = True
    return e


def shape(name, x, y, w, h, art, solid=False, **extra):
    e = {"name": name, "kind": "shape", "x": x, "y": y, "w": w, "h": h, "art": art, "solid": solid}
    e.update(extra)
    return e


def button(name, x, y, w, h, art, sound="tap", **extra):
    e = {"name": name, "kind": "button", "x": x, "y": y, "w": w, "h": h, "art": art, "sound": sound}
    e.update(extra)
    return e


def on(screens, e):
    e["screens"] = screens
    return e


def backdrop(name, fill, accent):
    body = (f'<rect width="320" height="480" fill="{fill}"/>'
            f'<circle cx="40" cy="440" r="90" fill="{accent}" opacity="0.35"/>'
            f'<circle cx="300" cy="60" r="70" fill="{accent}" opacity="0.25"/>')
    return svg(name, 320, 480, body)


def dim(name, w=320, h=480, opacity=0.55):
    return svg(name, w, h, f'<rect width="{w}" height="{h}" fill="{INK}" opacity="{opacity}"/>')


def dialog(name, question, yes, no, prefix):
    board = svg(f"{prefix}_board.svg", 260, 170, rounded(260, 170, PAPER, INK, r=20))
    check = svg(f"{prefix}_check.svg", 48, 48, f'<circle cx="24" cy="24" r="22" fill="{SUN}" stroke="{INK}" stroke-width="2"/>'
                + label(48, 48, "?", 28))
    return {
        "name": name, "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "steps": 2, "solid": True,
        "children": [
            shape("alpha_bg", 0, 0, 320, 480, dim(f"{prefix}_dim.svg"), solid=True),
            shape(f"{prefix}_board", 30, 150, 260, 170, board, solid=True),
            shape(f"{prefix}_check_mc", 136, 160, 48, 48, check),
            {"name": f"{prefix}_text_mc", "kind": "figure", "x": 40, "y": 212, "w": 240, "h": 40,
             "art": svg(f"{prefix}_text.svg", 240, 40, label(240, 40, question, 20)), "solid": False},
            button(yes, 50, 258, 100, 48, button_art(f"{yes}.svg", 100, 48, "Yes", LEAF, INK, 18)),
            button(no, 170, 258, 100, 48, button_art(f"{no}.svg", 100, 48, "No", "#ffffff", INK, 18)),
        ],
    }


def build():
    ALL = "*"
    PLAY = ["start", "award", "charactor", "game", "success", "failure", "end"]
    els = []

    # --- backgrounds -----------------------------------------------------------------------
    els.append(on(["splash"], shape("bg_splash", 0, 0, 320, 480, backdrop("bg_splash.svg", SKY, SUN))))
    els.append(on(["splash"], shape("splash_title", 20, 150, 280, 120, svg("splash_title.svg", 280, 120,
        rounded(280, 120, PAPER, INK, r=28) + label(280, 120, "Picture Quiz", 34, y=68) +
        label(280, 120, "look, think, tap!", 16, weight="normal", y=100)))))
    els.append(on(["start"], shape("bg_start", 0, 0, 320, 480, backdrop("bg_start.svg", SKY, SUN))))
    els.append(on(["charactor"], shape("bg_charactor", 0, 0, 320, 480, backdrop("bg_charactor.svg", GRASS, SUN))))
    els.append(on(["game"], shape("bg_game", 0, 0, 320, 480, svg("bg_game.svg", 320, 480,
        f'<rect width="320" height="480" fill="{PAPER}"/><rect width="320" height="32" fill="{SKY}"/>'
        f'<rect y="32" width="320" height="232" fill="#eef2f7"/>'))))
    els.append(on(["success"], shape("bg_success", 0, 0, 320, 480, backdrop("bg_success.svg", "#fff3c4", LEAF))))
    els.append(on(["failure"], shape("bg_failure", 0, 0, 320, 480, backdrop("bg_failure.svg", "#e8ecf5", TEAL))))
    els.append(on(["end"], shape("bg_end", 0, 0, 320, 480, backdrop("bg_end.svg", "#fff3c4", CORAL))))
    els.append(on(["award"], shape("bg_award", 0, 0, 320, 480, backdrop("bg_award.svg", "#f3e6ff", SUN))))
    els.append(on(["award"], shape("alpha_bg", 0, 0, 320, 480, dim("award_dim.svg", opacity=0.12), alpha=0.7)))

    # --- start ---------------------------------------------------------------------------------
    els.append(on(["start"], shape("start_title", 30, 40, 260, 70, svg("start_title.svg", 260, 70,
        rounded(260, 70, PAPER, INK, r=22) + label(260, 70, "Picture Quiz", 30)))))
    for n in range(1, 5):
        cup = svg("cup.svg", 28, 28, f'<path d="M5 3h18v7a9 9 0 0 1-18 0z" fill="{SUN}" stroke="{INK}" stroke-width="2"/>'
                  f'<rect x="11" y="18" width="6" height="5" fill="{SUN}" stroke="{INK}" stroke-width="1.5"/>'
                  f'<rect x="7" y="23" width="14" height="3" fill="{SUN}" stroke="{INK}" stroke-width="1.5"/>')
        els.append(on(["start"], {"name": f"start_chara0{n}_mc", "kind": "figure", "x": 12 + (n - 1) * 76, "y": 140,
                                  "w": 68, "h": 68, "art": chara_art(n, False), "solid": False,
                                  "children": [shape("cup_mc", 42, 0, 28, 28, cup)]}))
    els.append(on(["start"], button("play_btn", 70, 250, 180, 64, button_art("play_btn.svg", 180, 64, "Play", LEAF, INK, 28))))
    els.append(on(["start"], button("award_btn", 70, 330, 180, 52, button_art("award_btn.svg", 180, 52, "My hats", SUN, INK, 20))))
    els.append(on(["start"], button("sound_On_btn", 20, 410, 52, 52, button_art("sound_on.svg", 52, 52, "♪", "#ffffff", INK, 24))))
    els.append(on(["start"], button("sound_Off_btn", 20, 410, 52, 52, button_art("sound_off.svg", 52, 52, "×", "#dddddd", INK, 24))))

    # --- character selection ---------------------------------------------------------------
    els.append(on(["charactor"], shape("charactor_title", 20, 24, 280, 50, svg("charactor_title.svg", 280, 50,
        rounded(280, 50, PAPER, INK, r=18) + label(280, 50, "Pick a friend", 22)))))
    for n in range(1, 5):
        els.append(on(["charactor"], button(f"chara0{n}_btn", 14 + (n - 1) * 76, 90, 64, 64,
                                           svg(f"chara0{n}_btn.svg", 64, 64, rounded(64, 64, "#ffffff", INK, r=14) +
                                               f'<g transform="translate(4 4)">{chara_body(n, False, 56, 56)}</g>'))))
    els.append(on(["charactor"], shape("charactor_selector", 14, 90, 64, 64, svg("selector.svg", 64, 64,
        f'<rect x="2" y="2" width="60" height="60" rx="14" fill="none" stroke="{CORAL}" stroke-width="4"/>'))))
    els.append(on(["charactor"], looks_figure("chara_mc", 80, 170, 160, 160)))
    els.append(on(["charactor"], button("back_btn", 20, 400, 120, 56, button_art("back_btn.svg", 120, 56, "Back", "#ffffff", INK, 20))))
    els.append(on(["charactor"], button("nextPG_btn", 180, 400, 120, 56, button_art("nextPG_btn.svg", 120, 56, "Go!", LEAF, INK, 22))))

    # --- game --------------------------------------------------------------------------------
    g = ["game"]
    els.append(on(g, text("questionNo_text", 4, 6, 70, 22, "1 / 10", 14, bold=True)))
    els.append(on(g, text("score_label", 76, 8, 40, 20, "Score", 11)))
    els.append(on(g, text("score1_text", 112, 6, 44, 22, "0", 14, bold=True)))
    els.append(on(g, text("best_label", 158, 8, 34, 20, "Best", 11)))
    els.append(on(g, text("highscore_text", 190, 6, 44, 22, "0", 14, bold=True)))
    els.append(on(g, text("time_text", 236, 6, 36, 22, "15", 16, colour="#b00020", bold=True)))
    for n in range(1, 5):
        y = 270 + (n - 1) * 52
        els.append(on(g, button(f"ans{n}_btn", 8, y, 304, 48,
                               svg(f"ans{n}_btn.svg", 304, 48, rounded(304, 48, OPTION_COLOURS[n - 1], OPTION_EDGES[n - 1], r=14)))))
        badge = svg(f"ans{n}_btn2.svg", 44, 44,
                    shape_path(OPTION_SHAPES[n - 1], 22, 22, 19, "#ffffff", OPTION_EDGES[n - 1]) + label(44, 44, "ABCD"[n - 1], 16, fill=INK))
        els.append(on(g, button(f"ans{n}_btn2", 10, y + 2, 44, 44, badge, sound="", solid=False)))
        els.append(on(g, text(f"ans{n}_text", 58, y + 2, 250, 44, "", 14, align="left", multiline=True)))
    els.append(on(g, looks_figure("chara_1_mc", 244, 196, 72, 72)))
    els.append(on(g, {"name": "loading_mc", "kind": "figure", "x": 130, "y": 118, "w": 60, "h": 60,
                      "art": svg("loading.svg", 60, 60, f'<circle cx="30" cy="30" r="24" fill="none" stroke="{TEAL}" stroke-width="6" stroke-dasharray="30 10"/>'),
                      "solid": False}))
    els.append(on(g, shape("unclickable_mc", 0, 266, 320, 214, "", solid=True)))
    els.append(on(g, shape("ans_mc", 8, 270, 304, 48, svg("ans_mc.svg", 304, 48,
        f'<rect x="2" y="2" width="300" height="44" rx="14" fill="{SUN}" fill-opacity="0.35" stroke="{CORAL}" stroke-width="4"/>'))))
    els.append(on(g, button("ans_btn", 8, 270, 304, 48, "", visible=False)))
    els.append(on(g, shape("gameStep2_mc", 20, 226, 200, 36, svg("gameStep2.svg", 200, 36,
        rounded(200, 36, PAPER, CORAL, r=12) + label(200, 36, "Tap the glowing answer", 13)), solid=False, kind="figure")))
    step1_frames = {"1": svg("step1_a.svg", 280, 220, rounded(280, 220, PAPER, INK, r=24) +
                             label(280, 220, "Look at the picture,", 18, y=70) + label(280, 220, "then tap the right answer!", 18, y=100)),
                    "61": svg("step1_b.svg", 280, 220, rounded(280, 220, "#fffbe6", INK, r=24) +
                              label(280, 220, "Look at the picture,", 18, y=70) + label(280, 220, "then tap the right answer!", 18, y=100))}
    els.append(on(g, {"name": "gameStep1_mc", "kind": "figure", "x": 20, "y": 130, "w": 280, "h": 220, "steps": 121,
                      "stepArt": step1_frames, "solid": True,
                      "children": [button("OK_btn", 90, 150, 100, 52, button_art("OK_btn.svg", 100, 52, "OK", LEAF, INK, 22))]}))

    # --- success / failure -------------------------------------------------------------------
    both = ["success", "failure"]
    els.append(on(["success"], shape("success_title", 40, 30, 240, 56, svg("success_title.svg", 240, 56,
        rounded(240, 56, PAPER, LEAF, r=20) + label(240, 56, "Well done!", 26)))))
    els.append(on(["failure"], shape("failure_title", 40, 30, 240, 56, svg("failure_title.svg", 240, 56,
        rounded(240, 56, PAPER, TEAL, r=20) + label(240, 56, "Not quite!", 26)))))
    els.append(on(["success"], looks_figure("chara_2_mc", 90, 96, 140, 140)))
    els.append(on(["failure"], looks_figure("chara_3_mc", 90, 96, 140, 140)))
    els.append(on(["success"], text("time2_label", 40, 246, 140, 24, "Time left", 16)))
    els.append(on(["success"], text("time2_text", 180, 244, 100, 28, "", 22, bold=True)))
    els.append(on(both, text("score2_label", 40, 278, 140, 24, "Score", 16)))
    els.append(on(both, text("score2_text", 180, 274, 100, 30, "", 24, bold=True)))
    els.append(on(both, text("msgTxt", 10, 314, 300, 26, "", 16)))
    els.append(on(both, text("msgTxt2", 10, 340, 300, 22, "", 14)))
    els.append(on(both, button("next_btn", 170, 400, 130, 56, button_art("next_btn.svg", 130, 56, "Next", LEAF, INK, 22))))
    els.append(on(["success", "failure", "end"], button("home_btn", 20, 400, 130, 56, button_art("home_btn.svg", 130, 56, "Home", "#ffffff", INK, 22))))

    # --- end ---------------------------------------------------------------------------------
    e = ["end"]
    els.append(on(e, shape("end_board", 10, 10, 300, 250, svg("end_board.svg", 300, 250, rounded(300, 250, PAPER, INK, r=20)))))
    for k in range(1, 11):
        col, row = (k - 1) // 5, (k - 1) % 5
        x = 20 + col * 150
        y = 20 + row * 30
        els.append(on(e, text(f"no{k}_label", x, y, 70, 26, f"Q{k}", 14, align="left")))
        els.append(on(e, text(f"No{k}score_text", x + 60, y, 70, 26, "0", 16, align="right", bold=True)))
    els.append(on(e, text("end_score_label", 20, 176, 140, 26, "This game", 16, align="left")))
    els.append(on(e, text("no1_10Score_text", 160, 172, 130, 30, "0", 24, align="right", bold=True)))
    els.append(on(e, text("end_total_label", 20, 214, 140, 26, "All games", 16, align="left")))
    els.append(on(e, text("totalScore_text", 160, 210, 130, 30, "0", 20, align="right", bold=True)))
    els.append(on(e, {"name": "highScore_mc", "kind": "figure", "x": 40, "y": 262, "w": 240, "h": 40,
                      "art": svg("highScore.svg", 240, 40, rounded(240, 40, SUN, CORAL, r=20) + label(240, 40, "New best score!", 18)),
                      "solid": False}))
    els.append(on(e, looks_figure("chara_4normal_mc", 110, 300, 100, 100)))
    els.append(on(e, looks_figure("chara_4highScore_mc", 110, 300, 100, 100)))
    els.append(on(e, button("restart_btn", 170, 410, 130, 56, button_art("restart_btn.svg", 130, 56, "Again", LEAF, INK, 22))))

    # --- award -------------------------------------------------------------------------------
    els.append(on(["award"], shape("award_title", 20, 16, 280, 50, svg("award_title.svg", 280, 50,
        rounded(280, 50, PAPER, INK, r=18) + label(280, 50, "My hats", 22)))))
    els.append(on(["award"], text("award_total_label", 20, 76, 150, 26, "All games", 16, align="left")))
    els.append(on(["award"], text("award_totalScore_text", 170, 72, 130, 30, "0", 22, align="right", bold=True)))
    bars = []
    for n in range(1, 5):
        king_frames = {"1": svg(f"king0{n}.svg", 64, 64, chara_body(n, True, 64, 64))}
        bars.append({"name": f"award_bar_chara0{n}Hat_mc", "kind": "figure", "x": 0, "y": (n - 1) * 120, "w": 260, "h": 110,
                     "steps": 2, "play": False, "solid": False,
                     "stepArt": {"1": svg("bar_plain.svg", 260, 110, rounded(260, 110, "#ffffff", INK, r=18)),
                                 "2": svg("bar_earned.svg", 260, 110, rounded(260, 110, "#fff3c4", CORAL, r=18) +
                                          label(260, 110, "Earned!", 14, y=100))},
                     "children": [
                         text("goal_label", 90, 16, 160, 24, f"{CHARA_NAMES[n - 1]}'s hat", 16, align="left"),
                         text("hatScore_text", 90, 46, 160, 30, "", 22, align="left", bold=True),
                         {"name": f"king0{n}_mc", "kind": "figure", "x": 12, "y": 22, "w": 64, "h": 64, "steps": 60,
                          "stepArt": king_frames, "tweens": [{"from": 1, "to": 30, "dy": [0, -4]}, {"from": 31, "to": 60, "dy": [-4, 0]}],
                          "solid": False, "children": [shape("cup_mc", 44, 0, 24, 24, "art/cup.svg")]},
                     ]})
    els.append(on(["award"], {"name": "award_mc", "kind": "figure", "x": 20, "y": 110, "w": 280, "h": 280, "steps": 2,
                              "solid": False,
                              "children": [
                                  shape("Mask", 0, 0, 260, 280, ""),
                                  {"name": "Masked", "kind": "container", "x": 0, "y": 0, "w": 260, "h": 470, "solid": True,
                                   "children": bars},
                                  button("bnt_right", 262, 0, 44, 44, button_art("bnt_up.svg", 44, 44, "▲", SUN, INK, 18)),
                                  button("bnt_left", 262, 236, 44, 44, button_art("bnt_down.svg", 44, 44, "▼", SUN, INK, 18)),
                              ]}))
    els.append(on(["award"], button("close_btn", 95, 410, 130, 56, button_art("close_btn.svg", 130, 56, "Close", "#ffffff", INK, 22))))

    # --- over the screens ----------------------------------------------------------------------
    els.append(on(PLAY, button("menu_btn", 276, 0, 44, 44, svg("menu_btn.svg", 44, 44,
        f'<circle cx="22" cy="22" r="19" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>'
        f'<rect x="12" y="14" width="20" height="3" rx="1.5" fill="{INK}"/><rect x="12" y="21" width="20" height="3" rx="1.5" fill="{INK}"/>'
        f'<rect x="12" y="28" width="20" height="3" rx="1.5" fill="{INK}"/>'))))
    els.append(on(e, shape("notice_bg", 0, 0, 320, 480, dim("notice_dim.svg"), solid=True, visible=False)))
    els.append(on(e, {"name": "award_hat_notice_mc", "kind": "figure", "x": 30, "y": 120, "w": 260, "h": 240, "steps": 2,
                      "solid": True, "visible": False,
                      "art": svg("hat_notice.svg", 260, 240, rounded(260, 240, PAPER, CORAL, r=24) +
                                 label(260, 240, "You earned a hat!", 20, y=40)),
                      "children": [button("award_notice_OK_btn", 80, 172, 100, 52, button_art("notice_ok.svg", 100, 52, "OK", LEAF, INK, 22))]}))

    menu_children = [
        shape("alpha_bg", 0, 0, 320, 480, dim("menu_dim.svg", opacity=0.45), solid=True),
        shape("menu_board", 40, 90, 240, 300, svg("menu_board.svg", 240, 300, rounded(240, 300, PAPER, INK, r=24) +
                                                   label(240, 300, "Menu", 22, y=36)), solid=True),
        button("backPlay_btn", 70, 140, 180, 52, button_art("backPlay_btn.svg", 180, 52, "Keep playing", LEAF, INK, 18)),
        button("menu_home_btn", 70, 200, 180, 52, button_art("menu_home_btn.svg", 180, 52, "Home", "#ffffff", INK, 18)),
        button("menu_ranking_btn", 70, 260, 180, 52, button_art("menu_ranking_btn.svg", 180, 52, "Scores", SUN, INK, 18)),
        button("menu_sound_On_btn", 134, 320, 52, 52, "art/sound_on.svg"),
        button("menu_sound_Off_btn", 134, 320, 52, 52, "art/sound_off.svg"),
    ]
    els.append(on(PLAY, {"name": "menu_mc", "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "steps": 31,
                         "solid": False, "visible": False, "children": menu_children,
                         "tweens": [{"from": 1, "to": 15, "dy": [-480, 0], "alpha": [0, 1]},
                                    {"from": 16, "to": 16, "dy": [0, 0]},
                                    {"from": 17, "to": 31, "dy": [0, -480], "alpha": [1, 0]}]}))
    ranking_children = [
        shape("alpha_bg", 0, 0, 320, 480, dim("ranking_dim.svg", opacity=0.45), solid=True),
        shape("success_bg", 40, 100, 240, 280, svg("ranking_board.svg", 240, 280, rounded(240, 280, PAPER, INK, r=24) +
                                                    label(240, 280, "Scores", 22, y=36)), solid=True),
    ]
    for i, (k, title) in enumerate([("tennisScore_txt", "Tennis"), ("NBAScore_txt", "Basketball"),
                                    ("PGAScore_txt", "Golf"), ("MLBScore_txt", "Baseball")]):
        ranking_children.append(text(f"{k}_label", 60, 150 + i * 40, 110, 26, title, 16, align="left"))
        ranking_children.append(text(k, 170, 150 + i * 40, 90, 26, "-", 18, align="right", bold=True))
    ranking_children.append(button("close_btn", 95, 320, 130, 48, button_art("ranking_close.svg", 130, 48, "Close", "#ffffff", INK, 20)))
    els.append(on(PLAY, {"name": "ranking_mc", "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "steps": 2,
                         "solid": False, "visible": False, "children": ranking_children}))
    els.append(on([ALL], dialog("exit_mc", "Quit the game?", "exit_yes_btn", "exit_no_btn", "exit")))
    els.append(on([ALL], dialog("endHint_mc", "Back to the start?", "replay_yes_btn", "replay_no_btn", "replay")))

    layout = {
        "design": {"width": 320, "height": 480},
        "frameRate": 30,
        "background": "#2b3a67",
        "font": "Andika",
        "screens": ["splash", "start", "award", "charactor", "game", "success", "failure", "end"],
        "sounds": {"tap": "sounds/tap.wav", "correct": "sounds/correct.wav", "wrong": "sounds/wrong.wav",
                   "count": "sounds/count.wav", "fanfare": "sounds/fanfare.wav"},
        "screenSounds": {"success": "correct", "failure": "wrong"},
        "elements": els,
    }
    return layout


def main():
    layout = build()
    os.makedirs(ART, exist_ok=True)
    for name, body in art_files.items():
        with open(os.path.join(ART, name), "w", encoding="utf-8") as f:
            f.write(body)
    with open(os.path.join(ASSETS, "layout.json"), "w", encoding="utf-8") as f:
        json.dump(layout, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(f"wrote layout.json and {len(art_files)} drawings")


if __name__ == "__main__":
    main()
