"""The game screen: top bar, picture band, four options, loading sign and the first-game tutorial."""
import math

from palette import COLOURS as C, OPTION_FILLS, OPTION_EDGES
from svgkit import INK, CANVAS, svg, vgrad, plate, rounded, label, option_shape, star, board, speaker, check_mark, cross
from characters import looks_figure
from common import text, shape, button, on, icon_star, icon_trophy

SHAPES = ["circle", "square", "triangle", "star"]
LETTERS = "ABCD"
OPTION_Y = [270 + k * 52 for k in range(4)]


def clock_badge(cx, cy):
    """An alarm clock: bells, feet and a white face for the seconds."""
    bell = f'fill="{C["coral"]}" stroke="{INK}" stroke-width="2"'
    return (f'<path d="M{cx - 16} {cy - 6} a7 7 0 0 1 9 -9 z" {bell}/><path d="M{cx + 16} {cy - 6} a7 7 0 0 0 -9 -9 z" {bell}/>'
            f'<path d="M{cx - 9} {cy + 12} l-4 4 M{cx + 9} {cy + 12} l4 4" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="14.5" fill="{C["coral"]}" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="11.5" fill="#ffffff"/>')


def shapes_pattern(top):
    """The options' four shapes, faint, in rows across the warm paper from row top down: below the
    design, what a tall phone shows between the picture and the options (which lie on their own
    rows of the paper there)."""
    x0, _, w, h = CANVAS
    out = ""
    for row, y in enumerate(range(top, h, 52)):
        for col, x in enumerate(range(x0 + 14 + (row % 2) * 26, x0 + w, 52)):
            k = (row + col) % 4
            turn = ((row * 7 + col * 11) % 5 - 2) * 9
            out += (f'<g transform="rotate({turn} {x} {y})" opacity="0.18">' +
                    option_shape(SHAPES[k], x, y, 9, OPTION_FILLS[k], OPTION_EDGES[k]) + '</g>')
    return out


def top_bar():
    pill = lambda x, w: rounded(w, 26, "#ffffff", INK, 13, 2, x=x, y=3)
    x0, _, w, h = CANVAS
    # Each band runs on past the design to the window's edges: the bar, the picture's band, the
    # options' warm paper, which goes on down on tall screens. The paper is one colour, so that a
    # tall phone can show the options on their own rows of it and the space above them on the
    # shapes below the design without a seam.
    body = (f'<rect x="{x0}" width="{w}" height="{h}" fill="{C["paper"]}"/>'
            f'<rect x="{x0}" width="{w}" height="33" fill="url(#bar)"/>'
            f'<rect x="{x0}" y="32" width="{w}" height="2" fill="{INK}" opacity="0.25"/>'
            f'<rect x="{x0}" y="34" width="{w}" height="232" fill="{C["pictureBand"]}"/>' +
            shapes_pattern(480 + 30) + pill(4, 60) + pill(68, 76) + pill(148, 76) + clock_badge(250, 17))
    grad = lambda gid, top, bottom, y1, y2: (f'<linearGradient id="{gid}" x1="0" y1="{y1}" x2="0" y2="{y2}" '
                                             f'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="{top}"/>'
                                             f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    defs = grad("bar", C["sky"], C["skyDeep"], 0, 33)
    return svg("bg_game.svg", 320, 480, body, defs, canvas=CANVAS)


def options():
    els = []
    for n in range(1, 5):
        y, edge = OPTION_Y[n - 1], OPTION_EDGES[n - 1]
        face = plate(304, 48, OPTION_FILLS[n - 1], edge, r=16, sw=2.5)
        els.append(button(f"ans{n}_btn", 8, y, 304, 48, svg(f"ans{n}_btn.svg", 304, 48, face),
                          children=[reading_glow(n)]))
        letter_y = 29 if SHAPES[n - 1] != "triangle" else 32
        badge = svg(f"ans{n}_btn2.svg", 44, 44, option_shape(SHAPES[n - 1], 22, 21, 17, edge) +
                    label(44, 44, LETTERS[n - 1], 17, fill="#ffffff", y=letter_y))
        els.append(button(f"ans{n}_btn2", 10, y + 1, 44, 44, badge, sound="", solid=False))
        els.append(text(f"ans{n}_text", 58, y + 1, 204, 42, "", 14, align="left", multiline=True))
    return els


def reading_glow(n):
    """Over an option while the voice reads it: a thick ring of deep blue round the option, a
    little outside it, unlike the tutorial's sun-yellow glow with stars. Part of the option's
    button (so it shows and hides with it), drawn over its plate and under its letter and text;
    presses go through it."""
    ring = (f'<rect x="3" y="3" width="310" height="50" rx="19" fill="#ffffff" fill-opacity="0.3" '
            f'stroke="{C["teal"]}" stroke-width="5"/>'
            f'<rect x="6.5" y="6.5" width="303" height="43" rx="15.5" fill="none" stroke="#ffffff" stroke-width="2"/>')
    return shape("reading_mc", -6, -4, 316, 56, svg(f"reading{n}.svg", 316, 56, ring), visible=False)


def speaker_off(name):
    """Over a speaker while sound is off: the same speaker in grey, crossed out (as the menu's
    reading-aloud switch looks off), so that a child does not tap a silent speaker."""
    art = (f'<circle cx="22" cy="22" r="20.5" fill="#e4e7ee" stroke="#b8bfcc" stroke-width="2.5"/>' +
           speaker(21, 22, 0.8, "#6b7487") + cross(22, 22, 10, C["coralDeep"], 4))
    return shape("off_mc", 0, 0, 44, 44, svg(name, 44, 44, art), visible=False)


# Speakers: one at the right end of each option says that option, one at the left end of the
# picture's caption says the question again (the pictures keep both corners on the left clear:
# this one, and the lower one for the tutorial's OK). They lie above the options and the
# tutorial's highlight, so a press on a speaker only speaks; they make no tap sound, which would
# cut into the speech.
SAY_X = 266
SAY_QUESTION = (5, 37)  # over the card's top left corner, where the caption begins


def speakers():
    els = []
    for n in range(1, 5):
        y, edge = OPTION_Y[n - 1], OPTION_EDGES[n - 1]
        art = svg(f"ans{n}_say_btn.svg", 44, 44, f'<circle cx="22" cy="22" r="17" fill="#ffffff" stroke="{edge}" '
                  f'stroke-width="2.5"/>' + speaker(21, 22, 0.8, edge))
        els.append(button(f"ans{n}_say_btn", SAY_X, y + 2, 44, 44, art, sound="", visible=False,
                          children=[speaker_off(f"ans{n}_say_off.svg")]))
    art = svg("question_say_btn.svg", 44, 44, f'<circle cx="22" cy="22" r="19" fill="#ffffff" stroke="{C["skyDeep"]}" '
              f'stroke-width="3"/>' + speaker(21, 22, 0.95, INK))
    els.append(button("question_say_btn", SAY_QUESTION[0], SAY_QUESTION[1], 44, 44, art, sound="", visible=False,
                      children=[speaker_off("question_say_off.svg")]))
    return els


def hand(x, y, tap=False, turn=0):
    """A pointing hand, fingertip at (x, y); turn rotates it about the fingertip (-90: points left)."""
    skin = f'fill="#ffd7b5" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"'
    ripple = (f'<circle cx="{x}" cy="{y}" r="9" fill="none" stroke="{C["coral"]}" stroke-width="2.5" opacity="0.8"/>'
              f'<circle cx="{x}" cy="{y}" r="15" fill="none" stroke="{C["coral"]}" stroke-width="2" opacity="0.4"/>') if tap else ""
    body = (f'<rect x="{x - 5}" y="{y - 1}" width="10" height="26" rx="5" {skin}/>'
            f'<rect x="{x - 7}" y="{y + 14}" width="28" height="24" rx="10" {skin}/>'
            f'<path d="M{x + 5} {y + 20} h10 M{x + 5} {y + 27} h11" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
            f'<ellipse cx="{x - 8}" cy="{y + 24}" rx="5" ry="8" {skin}/>')
    if turn:
        body = f'<g transform="rotate({turn} {x} {y})">{body}</g>'
    return ripple + body


# The first-game tutorial lies below the picture, where the options will appear, so the picture
# it asks the child to look at stays in view. Its OK stands in the picture's lower left corner,
# right above the board's pointer to it, where the pictures draw nothing: clear of the friend in
# the other corner, and of every control of step 2, so a second tap on OK answers nothing.
STEP1 = (8, 270, 304, 204)
OK_AT = (4, 194, 46, 60)


def eye(cx, cy):
    return (f'<path d="M{cx - 16} {cy} Q{cx} {cy - 14} {cx + 16} {cy} Q{cx} {cy + 14} {cx - 16} {cy} Z" fill="#ffffff" '
            f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="5.5" fill="{C["teal"]}" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="{cx + 1.5}" cy="{cy - 1.5}" r="1.6" fill="#ffffff"/>')


def tutorial_frame(k, bob):
    w, h = STEP1[2], STEP1[3]
    body = (board(w, h, C["paper"]) + eye(46, 40) +
            label(w - 4, h, "Look at the picture,", 18, x=76, y=47, anchor="start") +
            f'<g transform="translate(30 76)">{plate(170, 40, OPTION_FILLS[0], OPTION_EDGES[0], r=14, sw=2)}</g>' +
            option_shape("circle", 52, 95, 13, OPTION_EDGES[0]) + label(104, 200, "A", 14, fill="#ffffff", x=52, y=100) +
            f'<rect x="74" y="90" width="96" height="9" rx="4.5" fill="{INK}" opacity="0.3"/>' +
            hand(150, 98 + bob, tap=bob < 1.5) +
            label(w - 4, h, "then tap the right answer!", 18, y=168))
    return svg(f"step1_{k:02d}.svg", w, h, body)


# The step-1 board's two arrows, drawn pointing up: one to the picture, over the middle of the line
# that asks to look at it, one (dotted, in OK's green) to the OK right above the board's left end.
# Where the window draws the picture or the OK beside the board instead of above it (two columns),
# each turns toward what it points at: the picture's from the board's left margin beside the eye,
# the OK's from right beside the OK, which is far from the board then.
PICTURE_BOX = {"x": 0, "y": 32, "w": 320, "h": 232}  # where the game lays the question's picture


def tutorial_pointers():
    arrow_w, arrow_h = 18, 21
    head = (f'<path d="M2 11 L9 3 L16 11" fill="none" stroke="{{colour}}" stroke-width="3.5" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')
    look = svg("step1_look.svg", arrow_w, arrow_h,
               f'<path d="M9 19 V5" fill="none" stroke="{C["coralDeep"]}" stroke-width="3.5" stroke-linecap="round"/>' +
               head.format(colour=C["coralDeep"]))
    ok_h = 30
    ok = svg("step1_ok.svg", arrow_w, ok_h,
             f'<path d="M9 28 V13" fill="none" stroke="{C["leafDeep"]}" stroke-width="3.5" stroke-linecap="round" '
             f'stroke-dasharray="1 7"/>' + head.format(colour=C["leafDeep"]))
    ok_x = OK_AT[0] + OK_AT[2] / 2 - STEP1[0] + 3
    return [shape("look_arrow", STEP1[2] / 2 - arrow_w / 2, 3, arrow_w, arrow_h, look,
                  pointsAt=PICTURE_BOX, aside={"x": 22, "y": 40}),
            shape("ok_arrow", ok_x - arrow_w / 2, 6, arrow_w, ok_h, ok,
                  pointsAt={"x": OK_AT[0], "y": OK_AT[1], "w": OK_AT[2], "h": OK_AT[3]},
                  aside={"x": OK_AT[2] + ok_h - 2, "y": OK_AT[3] / 2, "from": "target"})]


def tutorial():
    frames = {}
    for k in range(12):
        step = 1 + k * 10
        bob = 8 * (1 - math.cos(2 * math.pi * k / 12)) / 2
        frames[str(step)] = tutorial_frame(k, bob)
    x, y, w, h = STEP1
    ow, oh = OK_AT[2], OK_AT[3]
    ok_art = svg("OK_btn.svg", ow, oh, plate(ow, oh, C["leaf"], C["leafDeep"], r=18) + check_mark(ow / 2 - 1, 20, 8, INK, 4.5) +
                 label(ow, oh, "OK", 20, y=oh - 16))
    ok = button("OK_btn", OK_AT[0] - x, OK_AT[1] - y, ow, oh, ok_art)
    step1 = {"name": "gameStep1_mc", "kind": "figure", "x": x, "y": y, "w": w, "h": h, "steps": 121,
             "stepArt": frames, "solid": True, "children": [ok] + tutorial_pointers()}
    # Step 2 points at the highlight from the right end of its row, between the longest answer's
    # text and the row's speaker: a pointing hand, which a child who cannot read yet takes in (the
    # voice says "Tap the glowing answer!"). The game moves it to the row the highlight is on.
    # Presses go through it to the highlight under it.
    tag = (f'<path d="M2 20 L14 10 V30 Z" fill="#ffffff" stroke="{C["coral"]}" stroke-width="3" stroke-linejoin="round"/>' +
           rounded(STEP2_W - 12, 40, "#ffffff", C["coral"], 14, 3, x=12) +
           f'<rect x="12.5" y="13" width="4" height="14" fill="#ffffff"/>' +
           f'<g transform="translate(17 21) scale(0.7) translate(-17 -21)">{hand(17, 21, turn=-90)}</g>')
    step2 = shape("gameStep2_mc", STEP2_DX + 8, 270 + STEP2_DY, STEP2_W, 40, svg("gameStep2.svg", STEP2_W, 40, tag),
                  solid=False, kind="figure")
    glow = (f'<rect x="2.5" y="2.5" width="299" height="43" rx="16" fill="{C["sun"]}" fill-opacity="0.3" '
            f'stroke="{C["sun"]}" stroke-width="5"/>'
            f'<rect x="0.5" y="0.5" width="303" height="47" rx="17" fill="none" stroke="{C["coralDeep"]}" stroke-width="1.5"/>' +
            star(292, 8, 8, "#ffffff", C["sunDeep"], 1.5) + star(14, 42, 6, "#ffffff", C["sunDeep"], 1.5))
    # The highlight glows brighter and softer, about once a second.
    mark = shape("ans_mc", 8, 270, 304, 48, svg("ans_mc.svg", 304, 48, glow), motion={"kind": "pulse", "period": 1000, "amount": 0.6})
    return [step1, step2, mark]


# Where step 2 stands relative to the highlighted option's button.
STEP2_DX, STEP2_DY, STEP2_W = 206, 4, 50  # ends just left of the option's speaker


def loading():
    frames = {}
    for k in range(8):
        dots = ""
        for i in range(8):
            a = 2 * math.pi * i / 8
            o = 0.25 + 0.75 * (((i - k) % 8) / 7)
            dots += (f'<circle cx="{30 + 20 * math.sin(a):.1f}" cy="{30 - 20 * math.cos(a):.1f}" r="5.5" '
                     f'fill="{C["teal"]}" opacity="{o:.2f}"/>')
        frames[str(1 + k * 3)] = svg(f"loading_{k}.svg", 60, 60, f'<circle cx="30" cy="30" r="29" fill="#ffffff" opacity="0.8"/>' + dots)
    return {"name": "loading_mc", "kind": "figure", "x": 130, "y": 120, "w": 60, "h": 60, "steps": 24,
            "stepArt": frames, "solid": False}


def game():
    g = ["game"]
    els = [on(g, shape("bg_game", 0, 0, 320, 480, top_bar()))]
    els.append(on(g, text("questionNo_text", 4, 1, 60, 26, "1 / 10", 15, bold=True)))
    # The score and best carry a star and a cup instead of words.
    els.append(on(g, shape("score_icon", 73, 6, 20, 20, svg("score_icon.svg", 24, 24, icon_star(0, 0)))))
    els.append(on(g, text("score1_text", 92, 1, 52, 26, "0", 15, bold=True)))
    els.append(on(g, shape("best_icon", 153, 6, 20, 20, svg("best_icon.svg", 24, 24, icon_trophy(0, 0)))))
    els.append(on(g, text("highscore_text", 172, 1, 52, 26, "0", 15, bold=True)))
    els.append(on(g, text("time_text", 234, 3, 32, 24, "15", 14, colour=C["clockRed"], bold=True)))
    els += [on(g, e) for e in options()]
    els.append(on(g, looks_figure("chara_1_mc", 250, 200, 66, 66)))
    els.append(on(g, loading()))
    els.append(on(g, shape("unclickable_mc", 0, 266, 320, 214, "", solid=True)))
    tut = tutorial()
    els.append(on(g, tut[2]))
    els.append(on(g, button("ans_btn", 8, 270, 304, 48, "", visible=False)))
    els += [on(g, e) for e in speakers()]
    els.append(on(g, tut[1]))
    els.append(on(g, tut[0]))
    return els
