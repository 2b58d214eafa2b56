"""Success, failure, the end of a game and the award (hats) screen."""
import math
import random

from palette import COLOURS as C, OPTION_FILLS, OPTION_EDGES
from svgkit import INK, svg, rounded, label, button_art, star, board, cloud, arrow, plate, option_shape
from characters import NAMES, looks_figure, king_figure
from common import text, shape, button, on, backdrop, dim, icon_home, icon_play, icon_hat, title_plate


def confetti_tile(name, w, h, seed, count, clear=None):
    """Bits of confetti that wrap round top to bottom, so the drawing can fall for ever; clear is a
    box (x0, y0, x1, y1) left empty (the friend's face)."""
    rnd = random.Random(seed)
    colours = [C["coral"], C["sun"], C["leaf"], C["teal"], C["plum"]]
    bits = ""
    for i in range(count):
        x, y = rnd.uniform(6, w - 6), rnd.uniform(0, h)
        if clear and clear[0] < x < clear[2] and clear[1] < y < clear[3]:
            continue
        col = colours[i % 5]
        for yy in (y - h, y, y + h):  # drawn again a tile away so it shows whole as it wraps
            if i % 3 == 0:
                bits += star(x, yy, rnd.uniform(5, 8) if yy == y else 6.5, col, None)
            elif i % 3 == 1:
                bits += f'<circle cx="{x:.1f}" cy="{yy:.1f}" r="3.5" fill="{col}"/>'
            else:
                bits += (f'<rect x="{x:.1f}" y="{yy:.1f}" width="10" height="5" rx="2" fill="{col}" '
                         f'transform="rotate({(i * 37) % 180} {x:.1f} {yy:.1f})"/>')
    return svg(name, w, h, bits)


def confetti():
    return confetti_tile("confetti.svg", 300, 256, 7, 40, clear=(80, 60, 220, 200))


def rain_cloud():
    drops = "".join(f'<path d="M{x} {y} q-4 6 0 9 q4 -3 0 -9 z" fill="{C["teal"]}" opacity="0.55"/>'
                    for x, y in ((46, 62), (66, 72), (86, 60), (106, 70)))
    face = (f'<circle cx="64" cy="36" r="2.5" fill="{INK}"/><circle cx="88" cy="36" r="2.5" fill="{INK}"/>'
            f'<path d="M70 46 q6 -4 12 0" fill="none" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"/>')
    return svg("rain_cloud.svg", 150, 84, drops + cloud(72, 46, 1.1, "#ffffff", C["teal"]) + face)


def right_answer():
    """After a wrong answer or none in time: the question's picture, small, beside the right option
    as it looked, letter, shape and text.

    One look per option (A to D); the game picks the look, writes the text, puts the question's
    picture in answerPicture and shows it.
    """
    from screens_game import SHAPES, LETTERS
    w, h = 288, 98  # the board is 6 less high: its shadow
    frames, labels = {}, {}
    for n in range(1, 5):
        fill, edge = OPTION_FILLS[n - 1], OPTION_EDGES[n - 1]
        cy = 59.5
        letter_y = cy + 5 if SHAPES[n - 1] != "triangle" else cy + 8
        body = (board(w, h) + label(w - 4, h, "The right answer is", 15, bold=False, y=22) +
                # The picture's frame, the picture in it (put there by the game).
                f'<rect x="8.5" y="29.5" width="84" height="60" rx="8" fill="{C["pictureBand"]}" stroke="{INK}" stroke-width="2"/>' +
                f'<g transform="translate(98 30)">{plate(180, 59, fill, edge, r=16, sw=2.5)}</g>' +
                option_shape(SHAPES[n - 1], 122, cy, 17, edge) +
                label(244, h, LETTERS[n - 1], 17, fill="#ffffff", x=122, y=letter_y - 2))
        frames[str(n)] = svg(f"right_answer_{LETTERS[n - 1]}.svg", w, h, body)
        labels[LETTERS[n - 1]] = n
    return {"name": "rightAnswer_mc", "kind": "figure", "x": 16, "y": 214, "w": w, "h": h, "steps": 4, "play": False,
            "labels": labels, "stepArt": frames, "solid": False, "visible": False,
            "children": [text("rightAnswer_text", 146, 32, 128, 54, "", 14, align="left", multiline=True),
                         {"name": "answerPicture", "kind": "container", "x": 11, "y": 32, "w": 78, "h": 55,
                          "solid": False}]}


# Result screens and the end keep their buttons in the upper half, above the band where the
# game's options lie (from y 270) and clear of the tutorial's OK (x 262, y 218): a second tap on
# Next or Again lands on no answer of the next question. The friend reacts in the lower half.
RESULT_BUTTONS_Y = 156


def result_screens():
    both = ["success", "failure"]
    rays = ""
    for k in range(11):
        a, b = k * 0.6, k * 0.6 + 0.25
        rays += (f'<path d="M160 330 L{160 + 1500 * math.cos(a):.0f} {330 + 1500 * math.sin(a):.0f} '
                 f'L{160 + 1500 * math.cos(b):.0f} {330 + 1500 * math.sin(b):.0f} Z" fill="#ffffff" opacity="0.35"/>')
    els = [on(["success"], shape("bg_success", 0, 0, 320, 480, backdrop("bg_success.svg", "#ffe9a8", C["cream"], C["grassDeep"],
                                                                       C["grass"], clouds=False, extra=rays)))]
    els.append(on(["failure"], shape("bg_failure", 0, 0, 320, 480, backdrop("bg_failure.svg", "#d9e2f3", C["mist"], "#b9c7e0",
                                                                           "#d3dcee"))))
    els.append(on(["success"], shape("confetti", 10, 214, 300, 256, confetti(), solid=False,
                                     motion={"kind": "fall", "period": 1000, "amount": 36})))
    els.append(on(["success"], shape("success_title", 40, 8, 228, 50, title_plate("success_title.svg", 228, 50, "Well done!", 28,
                                                                               edge=C["leafDeep"]))))
    els.append(on(["failure"], shape("failure_title", 40, 8, 228, 50, title_plate("failure_title.svg", 228, 50, "Not quite!", 28,
                                                                               edge=C["teal"]))))
    els.append(on(["success"], looks_figure("chara_2_mc", 80, 240, 160, 160, motion={"kind": "cheer", "period": 2400, "amount": 14})))
    els.append(on(["failure"], right_answer()))
    els.append(on(["failure"], looks_figure("chara_3_mc", 84, 322, 124, 124, motion={"kind": "droop", "period": 3200, "amount": 8})))
    els.append(on(["failure"], shape("rain_cloud", 178, 312, 130, 73, rain_cloud(), solid=False)))
    divider = f'<rect x="18" y="52" width="252" height="2" rx="1" fill="{INK}" opacity="0.15"/>'
    els.append(on(["success"], shape("result_board", 16, 60, 288, 92, svg("result_board.svg", 288, 92, board(288, 92)))))
    els.append(on(["failure"], shape("failure_board", 16, 60, 288, 92, svg("failure_board.svg", 288, 92, board(288, 92) + divider))))
    els.append(on(both, text("score2_label", 36, 67, 140, 28, "Score", 17, align="left")))
    els.append(on(both, text("score2_text", 176, 64, 108, 32, "", 24, bold=True, align="right")))
    els.append(on(["success"], text("time2_label", 36, 94, 140, 24, "Time left", 15, align="left")))
    els.append(on(["success"], text("time2_text", 176, 92, 108, 26, "", 18, bold=True, align="right")))
    els.append(on(both, text("msgTxt", 22, 118, 276, 24, "", 15, bold=True)))
    # Always emptied by the game; kept under the board's last line.
    els.append(on(both, text("msgTxt2", 22, 118, 276, 24, "", 14)))
    y = RESULT_BUTTONS_Y
    els.append(on(both, button("next_btn", 170, y, 130, 52, button_art("next_btn.svg", 130, 52, "Next", C["leaf"], C["leafDeep"], 22,
                                                                        icon=f'<g transform="translate(14 14)">{icon_play(0, 0)}</g>'))))
    els.append(on(["success", "failure", "end"],
                  button("home_btn", 20, y, 130, 52, button_art("home_btn.svg", 130, 52, "Home", "#ffffff", "#d7dde8", 22,
                                                                icon=f'<g transform="translate(12 12)">{icon_home(0, 0)}</g>'))))
    return els


def end_screen():
    e = ["end"]
    els = [on(e, shape("bg_end", 0, 0, 320, 480, backdrop("bg_end.svg", "#ffe3c2", C["cream"], C["grassDeep"], C["grass"],
                                                         clouds=False)))]
    ribbon = (f'<path d="M6 6 H226 L214 20 L226 34 H6 L18 20 Z" fill="{C["coralDeep"]}" stroke="{INK}" stroke-width="2.5" '
              f'stroke-linejoin="round"/>' + label(232, 40, "Your points", 19, fill="#ffffff", y=27))
    els.append(on(e, shape("end_banner", 40, 4, 232, 40, svg("end_banner.svg", 232, 40, ribbon))))
    # The game's score and the total first, then what to do, then each question's points.
    score_board = board(300, 104) + f'<rect x="16" y="60" width="264" height="2" fill="{INK}" opacity="0.2"/>'
    els.append(on(e, shape("end_score_board", 10, 46, 300, 104, svg("end_score_board.svg", 300, 104, score_board))))
    els.append(on(e, text("end_score_label", 28, 58, 130, 30, "This game", 18, align="left")))
    els.append(on(e, text("no1_10Score_text", 144, 52, 146, 40, "0", 30, align="right", bold=True)))
    els.append(on(e, text("end_total_label", 28, 112, 130, 26, "All games", 15, align="left")))
    els.append(on(e, text("totalScore_text", 144, 109, 146, 30, "0", 19, align="right", bold=True)))
    rows = "".join(f'<rect x="14" y="{10 + r * 24}" width="268" height="22" rx="8" fill="{C["cream"]}"/>' for r in range(0, 5, 2))
    els.append(on(e, shape("end_board", 10, 214, 300, 138, svg("end_board.svg", 300, 138, board(300, 138) + rows))))
    for k in range(1, 11):
        col, row = (k - 1) // 5, (k - 1) % 5
        x, y = 28 + col * 140, 223 + row * 24
        els.append(on(e, text(f"no{k}_label", x, y, 56, 22, f"Q{k}", 14, align="left")))
        els.append(on(e, text(f"No{k}score_text", x + 46, y - 1, 74, 24, "0", 15, align="right", bold=True)))
    # The friend stands behind the kind word: on a hop the hat's tip goes behind the banner
    # instead of over its words.
    cheer = {"kind": "celebrate", "period": 2000, "amount": 10}
    els.append(on(e, looks_figure("chara_4normal_mc", 120, 396, 80, 80, motion=cheer)))
    els.append(on(e, looks_figure("chara_4highScore_mc", 120, 396, 80, 80, motion=cheer)))
    # A kind word for every end; the best-score banner covers it exactly when the game set a best.
    kind = (rounded(240, 38, "#ffffff", INK, 19, 2.5) + star(22, 19, 9, C["leaf"], INK, 1.8) +
            star(218, 19, 9, C["leaf"], INK, 1.8) + label(240, 38, "Good try!", 18))
    els.append(on(e, shape("goodTry", 40, 356, 240, 38, svg("goodTry.svg", 240, 38, kind), solid=False)))
    best = (rounded(240, 38, C["sun"], INK, 19, 2.5) + star(22, 19, 10, "#ffffff", INK, 1.8) + star(218, 19, 10, "#ffffff", INK, 1.8) +
            label(240, 38, "New best score!", 18))
    els.append(on(e, {"name": "highScore_mc", "kind": "figure", "x": 40, "y": 356, "w": 240, "h": 38,
                      "art": svg("highScore.svg", 240, 38, best), "solid": False}))
    y = RESULT_BUTTONS_Y
    els.append(on(e, button("restart_btn", 170, y, 130, 52, button_art("restart_btn.svg", 130, 52, "Again", C["leaf"], C["leafDeep"], 22,
                                                                        icon=f'<g transform="translate(12 14)">{icon_play(0, 0)}</g>'))))
    return els


def hat_notice():
    e = ["end"]
    art = (board(260, 250, C["paper"], edge=C["coralDeep"]) + label(256, 250, "You earned a hat!", 22, y=42) +
           star(50, 100, 12, C["sun"]) + star(210, 80, 9, C["leaf"]) + star(206, 146, 11, C["sun"]) +
           label(256, 250, "Your friend wears it now.", 15, bold=False, y=176))
    # The hat's outline reaches a unit past its 24-unit square: drawn a little smaller, in the
    # middle of its box, so that no edge of it is cut off, however it wiggles.
    hat_art = svg("notice_hat.svg", 96, 96, f'<g transform="translate(3 4.8) scale(3.6)">{icon_hat(0, 0)}</g>')
    return [on(e, shape("notice_bg", 0, 0, 320, 480, dim("notice_dim.svg"), solid=True, visible=False)),
            on(e, {"name": "award_hat_notice_mc", "kind": "figure", "x": 30, "y": 110, "w": 260, "h": 250, "steps": 2,
                   "solid": True, "visible": False, "art": svg("hat_notice.svg", 260, 250, art),
                   "children": [shape("notice_confetti", 10, 50, 240, 110, confetti_tile("notice_confetti.svg", 240, 110, 11, 18),
                                      solid=False, motion={"kind": "fall", "period": 1000, "amount": 30}),
                                shape("notice_hat", 82, 60, 96, 96, hat_art, solid=False,
                                      motion={"kind": "wiggle", "period": 1400, "amount": 8}),
                                button("award_notice_OK_btn", 80, 190, 100, 50,
                                       button_art("notice_ok.svg", 100, 50, "OK", C["leaf"], C["leafDeep"], 22))]})]


# The list window is 280 high over 470 of bars; the thumb is that share of the 180-unit track.
THUMB_H = round(180 * 280 / 470)


def award_screen():
    a = ["award"]
    night = "".join(star(x, y, r, "#ffffff", None, inner=0.45) for x, y, r in ((30, 120, 4), (60, 380, 3), (-60, 90, 4), (-200, 200, 5), (-380, 130, 3), (-120, 330, 3),
                                                                (380, 110, 5), (520, 220, 3), (700, 90, 4), (450, 340, 3)))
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
    thumb = svg("scroll_thumb.svg", 16, THUMB_H, rounded(16, THUMB_H, C["sun"], INK, 8, 2.5))
    track = svg("scroll_track.svg", 12, 180, rounded(12, 180, "#ffffff", None, 6) + f'<rect width="12" height="180" rx="6" fill="{INK}" opacity="0.12"/>')
    up = svg("bnt_up.svg", 44, 44, plate(44, 44, C["sun"], C["sunDeep"], r=14) + arrow(22, 21, 9, True))
    down = svg("bnt_down.svg", 44, 44, plate(44, 44, C["sun"], C["sunDeep"], r=14) + arrow(22, 19, 9, False))
    els.append(on(a, {"name": "award_mc", "kind": "figure", "x": 16, "y": 112, "w": 288, "h": 280, "steps": 2, "solid": False,
                      "children": [shape("Mask", 0, 0, 236, 280, ""),
                                   {"name": "Masked", "kind": "container", "x": 0, "y": 0, "w": 236, "h": 470, "solid": True,
                                    "children": bars},
                                   shape("track", 258, 50, 12, 180, track),
                                   # Shows where the list is: as tall as the share of the list in view,
                                   # moved by the game as the list scrolls.
                                   shape("scrollThumb_mc", 256, 50, 16, THUMB_H, thumb, solid=False),
                                   button("bnt_right", 242, 0, 44, 44, up),
                                   button("bnt_left", 242, 236, 44, 44, down)]}))
    els.append(on(a, button("close_btn", 95, 408, 130, 56, button_art("close_btn.svg", 130, 56, "Close", "#ffffff", "#d7dde8", 22))))
    return els
