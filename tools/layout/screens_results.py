"""Success, failure, the end of a game and the award (hats) screen."""
import math
import random

from palette import COLOURS as C
from svgkit import INK, svg, rounded, label, button_art, star, board, cloud, arrow, plate
from characters import NAMES, looks_figure, king_figure
from common import text, shape, button, on, backdrop, dim, icon_home, icon_play, icon_hat, title_plate


def confetti():
    rnd = random.Random(7)
    colours = [C["coral"], C["sun"], C["leaf"], C["teal"], C["plum"]]
    bits = ""
    for i in range(34):
        x, y = rnd.uniform(6, 274), rnd.uniform(4, 176)
        if 70 < x < 210 and 30 < y < 170:
            continue  # leave the friend's face clear
        col = colours[i % 5]
        if i % 3 == 0:
            bits += star(x, y, rnd.uniform(5, 8), col, None)
        elif i % 3 == 1:
            bits += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rnd.uniform(2.5, 4.5):.1f}" fill="{col}"/>'
        else:
            bits += (f'<rect x="{x:.1f}" y="{y:.1f}" width="10" height="5" rx="2" fill="{col}" '
                     f'transform="rotate({rnd.randint(0, 180)} {x:.1f} {y:.1f})"/>')
    return svg("confetti.svg", 280, 180, bits)


def rain_cloud():
    drops = "".join(f'<path d="M{x} {y} q-4 6 0 9 q4 -3 0 -9 z" fill="{C["teal"]}" opacity="0.55"/>'
                    for x, y in ((46, 62), (66, 72), (86, 60), (106, 70)))
    face = (f'<circle cx="64" cy="36" r="2.5" fill="{INK}"/><circle cx="88" cy="36" r="2.5" fill="{INK}"/>'
            f'<path d="M70 46 q6 -4 12 0" fill="none" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"/>')
    return svg("rain_cloud.svg", 150, 84, drops + cloud(72, 46, 1.1, "#ffffff", C["teal"]) + face)


def result_screens():
    both = ["success", "failure"]
    rays = ""
    for k in range(11):
        a, b = k * 0.6, k * 0.6 + 0.25
        rays += (f'<path d="M160 170 L{160 + 400 * math.cos(a):.0f} {170 + 400 * math.sin(a):.0f} '
                 f'L{160 + 400 * math.cos(b):.0f} {170 + 400 * math.sin(b):.0f} Z" fill="#ffffff" opacity="0.35"/>')
    els = [on(["success"], shape("bg_success", 0, 0, 320, 480, backdrop("bg_success.svg", "#ffe9a8", C["cream"], C["grassDeep"],
                                                                       C["grass"], clouds=False, extra=rays)))]
    els.append(on(["failure"], shape("bg_failure", 0, 0, 320, 480, backdrop("bg_failure.svg", "#d9e2f3", C["mist"], "#b9c7e0",
                                                                           "#d3dcee"))))
    els.append(on(["success"], shape("success_title", 40, 16, 228, 58, title_plate("success_title.svg", 228, 58, "Well done!", 28,
                                                                               edge=C["leafDeep"]))))
    els.append(on(["failure"], shape("failure_title", 40, 16, 228, 58, title_plate("failure_title.svg", 228, 58, "Not quite!", 28,
                                                                               edge=C["teal"]))))
    els.append(on(["success"], shape("confetti", 20, 74, 280, 180, confetti())))
    els.append(on(["success"], looks_figure("chara_2_mc", 90, 96, 140, 140)))
    els.append(on(["failure"], looks_figure("chara_3_mc", 90, 104, 132, 132)))
    els.append(on(["failure"], shape("rain_cloud", 150, 78, 150, 84, rain_cloud())))
    els.append(on(both, shape("result_board", 16, 242, 288, 128, svg("result_board.svg", 288, 128, board(288, 128)))))
    els.append(on(["success"], text("time2_label", 36, 250, 140, 26, "Time left", 17, align="left")))
    els.append(on(["success"], text("time2_text", 176, 247, 108, 30, "", 22, bold=True, align="right")))
    els.append(on(both, text("score2_label", 36, 280, 140, 26, "Score", 17, align="left")))
    els.append(on(both, text("score2_text", 176, 276, 108, 32, "", 24, bold=True, align="right")))
    els.append(on(both, text("msgTxt", 22, 312, 276, 26, "", 16, bold=True)))
    els.append(on(both, text("msgTxt2", 22, 338, 276, 24, "", 14)))
    els.append(on(both, button("next_btn", 170, 400, 130, 56, button_art("next_btn.svg", 130, 56, "Next", C["leaf"], C["leafDeep"], 22,
                                                                          icon=f'<g transform="translate(14 16)">{icon_play(0, 0)}</g>'))))
    els.append(on(["success", "failure", "end"],
                  button("home_btn", 20, 400, 130, 56, button_art("home_btn.svg", 130, 56, "Home", "#ffffff", "#d7dde8", 22,
                                                                  icon=f'<g transform="translate(12 14)">{icon_home(0, 0)}</g>'))))
    return els


def end_screen():
    e = ["end"]
    els = [on(e, shape("bg_end", 0, 0, 320, 480, backdrop("bg_end.svg", "#ffe3c2", C["cream"], C["grassDeep"], C["grass"],
                                                         clouds=False)))]
    ribbon = (f'<path d="M6 8 H226 L214 22 L226 36 H6 L18 22 Z" fill="{C["coralDeep"]}" stroke="{INK}" stroke-width="2.5" '
              f'stroke-linejoin="round"/>' + label(232, 44, "Your points", 19, fill="#ffffff", y=29))
    els.append(on(e, shape("end_banner", 40, 2, 232, 44, svg("end_banner.svg", 232, 44, ribbon))))
    rows = "".join(f'<rect x="14" y="{12 + r * 26}" width="272" height="24" rx="8" fill="{C["cream"]}"/>' for r in range(0, 5, 2))
    rows += f'<rect x="14" y="148" width="272" height="2" fill="{INK}" opacity="0.3"/>'
    els.append(on(e, shape("end_board", 10, 48, 300, 224, svg("end_board.svg", 300, 224, board(300, 224) + rows))))
    for k in range(1, 11):
        col, row = (k - 1) // 5, (k - 1) % 5
        x, y = 26 + col * 140, 59 + row * 26
        els.append(on(e, text(f"no{k}_label", x, y, 56, 24, f"Q{k}", 15, align="left")))
        els.append(on(e, text(f"No{k}score_text", x + 46, y - 1, 74, 26, "0", 16, align="right", bold=True)))
    els.append(on(e, text("end_score_label", 26, 204, 130, 28, "This game", 17, align="left")))
    els.append(on(e, text("no1_10Score_text", 150, 198, 146, 34, "0", 26, align="right", bold=True)))
    els.append(on(e, text("end_total_label", 26, 236, 130, 26, "All games", 15, align="left")))
    els.append(on(e, text("totalScore_text", 150, 233, 146, 30, "0", 19, align="right", bold=True)))
    best = (rounded(240, 38, C["sun"], INK, 19, 2.5) + star(22, 19, 10, "#ffffff", INK, 1.8) + star(218, 19, 10, "#ffffff", INK, 1.8) +
            label(240, 38, "New best score!", 18))
    els.append(on(e, {"name": "highScore_mc", "kind": "figure", "x": 40, "y": 276, "w": 240, "h": 38,
                      "art": svg("highScore.svg", 240, 38, best), "solid": False}))
    els.append(on(e, looks_figure("chara_4normal_mc", 116, 314, 88, 88)))
    els.append(on(e, looks_figure("chara_4highScore_mc", 116, 314, 88, 88)))
    els.append(on(e, button("restart_btn", 170, 400, 130, 56, button_art("restart_btn.svg", 130, 56, "Again", C["leaf"], C["leafDeep"], 22,
                                                                          icon=f'<g transform="translate(12 16)">{icon_play(0, 0)}</g>'))))
    return els


def hat_notice():
    e = ["end"]
    art = (board(260, 250, C["paper"], edge=C["coralDeep"]) + label(256, 250, "You earned a hat!", 22, y=42) +
           f'<g transform="translate(82 60) scale(4)">{icon_hat(0, 0)}</g>' +
           star(50, 100, 12, C["sun"]) + star(210, 80, 9, C["leaf"]) + star(206, 146, 11, C["sun"]) +
           label(256, 250, "Your friend wears it now.", 15, bold=False, y=176))
    return [on(e, shape("notice_bg", 0, 0, 320, 480, dim("notice_dim.svg"), solid=True, visible=False)),
            on(e, {"name": "award_hat_notice_mc", "kind": "figure", "x": 30, "y": 110, "w": 260, "h": 250, "steps": 2,
                   "solid": True, "visible": False, "art": svg("hat_notice.svg", 260, 250, art),
                   "children": [button("award_notice_OK_btn", 80, 190, 100, 50,
                                       button_art("notice_ok.svg", 100, 50, "OK", C["leaf"], C["leafDeep"], 22))]})]


def award_screen():
    a = ["award"]
    night = "".join(star(x, y, r, "#ffffff", None, inner=0.45) for x, y, r in ((30, 120, 4), (290, 200, 5), (60, 380, 3), (280, 420, 4)))
    els = [on(a, shape("bg_award", 0, 0, 320, 480, backdrop("bg_award.svg", "#e2cffb", C["lilac"], "#c9b3f0", "#dccbf7",
                                                           clouds=False, extra=night)))]
    els.append(on(a, shape("alpha_bg", 0, 0, 320, 480, dim("award_dim.svg", opacity=0.06), alpha=0.7)))
    els.append(on(a, shape("award_title", 16, 8, 252, 48, title_plate("award_title.svg", 252, 48, "My hats", 24))))
    els.append(on(a, shape("award_total_plate", 16, 62, 288, 40, svg("award_total.svg", 288, 40, rounded(288, 40, C["paper"], INK, 20, 2.5)))))
    els.append(on(a, text("award_total_label", 30, 68, 140, 28, "All games", 17, align="left")))
    els.append(on(a, text("award_totalScore_text", 150, 65, 140, 32, "0", 22, align="right", bold=True)))
    plain = svg("bar_plain.svg", 236, 110, plate(236, 110, "#ffffff", "#d7dde8", r=20) +
                label(236, 110, "1200 points in one game", 12, bold=False, x=84, y=96, anchor="start"))
    earned = svg("bar_earned.svg", 236, 110, plate(236, 110, C["cream"], C["sunDeep"], r=20) +
                 f'<path d="M140 82 H230 L224 93 L230 104 H140 Z" fill="{C["coralDeep"]}"/>' +
                 label(236, 110, "Earned!", 14, fill="#ffffff", x=186, y=98))
    bars = []
    for n in range(1, 5):
        bars.append({"name": f"award_bar_chara0{n}Hat_mc", "kind": "figure", "x": 0, "y": (n - 1) * 120, "w": 236, "h": 110,
                     "steps": 2, "play": False, "solid": False, "stepArt": {"1": plain, "2": earned},
                     "children": [text("goal_label", 84, 12, 146, 26, f"{NAMES[n - 1]}'s hat", 17, align="left", bold=True),
                                  text("hatScore_text", 84, 42, 146, 32, "", 22, align="left", bold=True),
                                  king_figure(n)]})
    track = svg("scroll_track.svg", 12, 180, rounded(12, 180, "#ffffff", None, 6) + f'<rect width="12" height="180" rx="6" fill="{INK}" opacity="0.12"/>')
    up = svg("bnt_up.svg", 44, 44, plate(44, 44, C["sun"], C["sunDeep"], r=14) + arrow(22, 21, 9, True))
    down = svg("bnt_down.svg", 44, 44, plate(44, 44, C["sun"], C["sunDeep"], r=14) + arrow(22, 19, 9, False))
    els.append(on(a, {"name": "award_mc", "kind": "figure", "x": 16, "y": 112, "w": 288, "h": 280, "steps": 2, "solid": False,
                      "children": [shape("Mask", 0, 0, 236, 280, ""),
                                   {"name": "Masked", "kind": "container", "x": 0, "y": 0, "w": 236, "h": 470, "solid": True,
                                    "children": bars},
                                   shape("track", 258, 50, 12, 180, track),
                                   button("bnt_right", 242, 0, 44, 44, up),
                                   button("bnt_left", 242, 236, 44, 44, down)]}))
    els.append(on(a, button("close_btn", 95, 408, 130, 56, button_art("close_btn.svg", 130, 56, "Close", "#ffffff", "#d7dde8", 22))))
    return els
