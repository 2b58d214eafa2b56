"""The four friends, each its own animal, drawn on a 120-unit grid, plain or in the festive hat.

1 Pip the fox, 2 Bo the penguin, 3 Kiki the frog, 4 Momo the bunny.
"""
from palette import COLOURS as C
from svgkit import INK, svg, cup

NAMES = ["Pip", "Bo", "Kiki", "Momo"]
KINDS = ["fox", "penguin", "frog", "bunny"]
FUR = ["#ff8a5b", "#4cc9f0", "#80d86b", "#c77dff"]
O = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"'
BLUSH = "#ff7aa2"


def eyes(lx, rx, y, r=5.5, blink=False):
    if blink:
        return "".join(f'<path d="M{x - r} {y} q{r} {r * 0.9} {2 * r} 0" fill="none" stroke="{INK}" stroke-width="3" '
                       f'stroke-linecap="round"/>' for x in (lx, rx))
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{INK}"/>'
                   f'<circle cx="{x + r * 0.35}" cy="{y - r * 0.4}" r="{r * 0.38}" fill="#ffffff"/>' for x in (lx, rx))


def cheeks(lx, rx, y):
    return "".join(f'<ellipse cx="{x}" cy="{y}" rx="6" ry="3.5" fill="{BLUSH}" opacity="0.55"/>' for x in (lx, rx))


def feet(y, colour, gap=16):
    return "".join(f'<ellipse cx="{60 + d}" cy="{y}" rx="11" ry="6" fill="{colour}" {O}/>' for d in (-gap, gap))


# Where each friend wears its hat on the 120 grid: centre, brim line, width, tilt.
HAT_AT = [(58, 38, 40, 8), (60, 30, 42, 8), (60, 42, 30, 4), (60, 42, 40, -6)]


def hat_goal(cx, base, w, tilt=8):
    """The hat still to be earned: its outline, dashed, with a small lock on the brim."""
    h = w * 0.9
    tipx, tipy = cx + w * 0.45, base - h
    line = f'fill="#ffffff" fill-opacity="0.55" stroke="{INK}" stroke-width="2.5" stroke-dasharray="5 4" stroke-linejoin="round"'
    lock = (f'<rect x="{cx - 7}" y="{base - 6}" width="14" height="11" rx="2.5" fill="{C["sun"]}" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M{cx - 4} {base - 6} v-3 a4 4 0 0 1 8 0 v3" fill="none" stroke="{INK}" stroke-width="2"/>')
    return (f'<g transform="rotate({tilt} {cx} {base})">'
            f'<path d="M{cx - w / 2} {base} C{cx - w * 0.35} {base - h * 0.6} {cx} {base - h * 1.05} {tipx} {tipy} '
            f'C{cx + w * 0.25} {base - h * 0.55} {cx + w * 0.45} {base - h * 0.3} {cx + w / 2} {base} Z" {line}/>'
            f'<circle cx="{tipx}" cy="{tipy}" r="{w * 0.13}" {line}/></g>' + lock)


def hat(cx, base, w, tilt=8):
    """The festive hat: a soft red cone with a white brim and a pompom."""
    h = w * 0.9
    tipx, tipy = cx + w * 0.45, base - h
    return (f'<g transform="rotate({tilt} {cx} {base})">'
            f'<path d="M{cx - w / 2} {base} C{cx - w * 0.35} {base - h * 0.6} {cx} {base - h * 1.05} {tipx} {tipy} '
            f'C{cx + w * 0.25} {base - h * 0.55} {cx + w * 0.45} {base - h * 0.3} {cx + w / 2} {base} Z" '
            f'fill="{C["coral"]}" {O}/>'
            f'<path d="M{cx - w * 0.2} {base - h * 0.25} q{w * 0.1} {-h * 0.3} {w * 0.3} {-h * 0.5}" fill="none" '
            f'stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>'
            f'<rect x="{cx - w * 0.6}" y="{base - w * 0.14}" width="{w * 1.2}" height="{w * 0.28}" rx="{w * 0.14}" '
            f'fill="#ffffff" {O}/>'
            f'<circle cx="{tipx}" cy="{tipy}" r="{w * 0.13}" fill="#ffffff" {O}/></g>')


def fox(hat_on, blink):
    c = FUR[0]
    s = (f'<path d="M84 96 C112 96 118 64 104 50 C100 70 90 78 80 80 Z" fill="{c}" {O}/>'
         f'<path d="M104 50 C112 60 111 72 106 80 C101 74 100 62 104 50 Z" fill="#ffffff" {O}/>'
         f'<path d="M26 52 L34 12 L56 38 Z" fill="{c}" {O}/><path d="M94 52 L86 12 L64 38 Z" fill="{c}" {O}/>'
         f'<path d="M33 40 L36 22 L47 36 Z" fill="#ffe0c8"/><path d="M87 40 L84 22 L73 36 Z" fill="#ffe0c8"/>'
         + feet(106, c) +
         f'<ellipse cx="60" cy="72" rx="40" ry="36" fill="{c}" {O}/>'
         f'<path d="M34 80 C40 100 80 100 86 80 C78 74 68 76 60 84 C52 76 42 74 34 80 Z" fill="#ffffff"/>'
         + eyes(45, 75, 66, blink=blink) + cheeks(38, 82, 78) +
         f'<ellipse cx="60" cy="82" rx="5.5" ry="4" fill="{INK}"/>'
         f'<path d="M54 89 q3 3 6 0 q3 3 6 0" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
    return s + (hat(*HAT_AT[0]) if hat_on else "")


def penguin(hat_on, blink):
    c, beak = FUR[1], "#ffb347"
    s = (f'<ellipse cx="22" cy="76" rx="9" ry="20" fill="{c}" {O} transform="rotate(20 22 76)"/>'
         f'<ellipse cx="98" cy="76" rx="9" ry="20" fill="{c}" {O} transform="rotate(-20 98 76)"/>'
         + feet(108, beak, 14) +
         f'<ellipse cx="60" cy="68" rx="38" ry="42" fill="{c}" {O}/>'
         f'<path d="M60 48 C52 38 30 42 32 62 C32 74 36 92 60 104 C84 92 88 74 88 62 C90 42 68 38 60 48 Z" fill="#ffffff"/>'
         + eyes(48, 72, 58, blink=blink) + cheeks(40, 80, 70) +
         f'<path d="M52 66 Q60 62 68 66 Q62 76 60 76 Q58 76 52 66 Z" fill="{beak}" {O}/>')
    return s + (hat(*HAT_AT[1]) if hat_on else "")


def frog(hat_on, blink):
    c, belly = FUR[2], "#c9f5b8"
    s = (feet(106, c, 22) +
         f'<ellipse cx="60" cy="76" rx="46" ry="33" fill="{c}" {O}/>'
         f'<ellipse cx="60" cy="90" rx="27" ry="15" fill="{belly}"/>'
         f'<circle cx="36" cy="46" r="16" fill="{c}" {O}/><circle cx="84" cy="46" r="16" fill="{c}" {O}/>'
         f'<circle cx="36" cy="46" r="10.5" fill="#ffffff"/><circle cx="84" cy="46" r="10.5" fill="#ffffff"/>'
         + eyes(37, 83, 47, r=5.8, blink=blink) + cheeks(28, 92, 70) +
         f'<path d="M36 72 Q60 94 84 72" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
         f'<circle cx="54" cy="60" r="1.8" fill="{INK}"/><circle cx="66" cy="60" r="1.8" fill="{INK}"/>')
    return s + (hat(*HAT_AT[2]) if hat_on else "")


def bunny(hat_on, blink):
    c, pink = FUR[3], "#ffc2dc"
    s = (f'<ellipse cx="44" cy="26" rx="10" ry="25" fill="{c}" {O} transform="rotate(-12 44 26)"/>'
         f'<ellipse cx="76" cy="26" rx="10" ry="25" fill="{c}" {O} transform="rotate(12 76 26)"/>'
         f'<ellipse cx="44" cy="28" rx="4.5" ry="17" fill="{pink}" transform="rotate(-12 44 28)"/>'
         f'<ellipse cx="76" cy="28" rx="4.5" ry="17" fill="{pink}" transform="rotate(12 76 28)"/>'
         + feet(106, c) +
         f'<ellipse cx="60" cy="74" rx="38" ry="35" fill="{c}" {O}/>'
         f'<ellipse cx="60" cy="90" rx="20" ry="14" fill="#f1e2ff"/>'
         + eyes(46, 74, 68, blink=blink) + cheeks(38, 82, 80) +
         f'<path d="M56 78 L64 78 L60 83 Z" fill="{BLUSH}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
         f'<path d="M60 83 v4 M52 86 q8 6 16 0" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
         f'<rect x="56.5" y="87" width="7" height="6" rx="1.5" fill="#ffffff" stroke="{INK}" stroke-width="1.8"/>')
    return s + (hat(*HAT_AT[3]) if hat_on else "")


DRAW = [fox, penguin, frog, bunny]


def chara_body(n, hat_on, blink=False):
    """Character n (1-4) on the 120-unit grid."""
    return DRAW[n - 1](hat_on, blink)


def in_box(n, hat_on, size, blink=False, dx=0, dy=0):
    k = size / 120
    return f'<g transform="translate({dx} {dy}) scale({k:.4f})">{chara_body(n, hat_on, blink)}</g>'


def chara_art(n, hat_on):
    return svg(f"chara0{n}{'_xmas' if hat_on else ''}.svg", 120, 120, chara_body(n, hat_on))


def looks_figure(name, x, y, w, h, **extra):
    """A figure with the eight looks: chara01..04 at steps 1..4, their hat looks at 5..8."""
    labels, step_art = {}, {}
    for n in range(1, 5):
        labels[f"chara0{n}"] = n
        labels[f"chara0{n}_xmas"] = n + 4
        step_art[str(n)] = chara_art(n, False)
        step_art[str(n + 4)] = chara_art(n, True)
    e = {"name": name, "kind": "figure", "x": x, "y": y, "w": w, "h": h, "steps": 8, "play": False,
         "labels": labels, "stepArt": step_art, "solid": False}
    e.update(extra)
    return e


def king_figure(n):
    """Character n bobbing and blinking over 60 steps, with its cup; its hat is drawn over it when
    earned, and the hat's dashed outline with a lock while it is still to be earned (the game shows
    the one that fits)."""
    frames = {"1": svg(f"king0{n}.svg", 64, 64, in_box(n, False, 64)),
              "40": svg(f"king0{n}_blink.svg", 64, 64, in_box(n, False, 64, blink=True)),
              "44": "art/" + f"king0{n}.svg"}
    k = 64 / 120
    on_head = lambda body: f'<g transform="scale({k:.4f})">{body}</g>'
    return {"name": f"king0{n}_mc", "kind": "figure", "x": 10, "y": 20, "w": 64, "h": 64, "steps": 60,
            "stepArt": frames, "tweens": [{"from": 1, "to": 30, "dy": [0, -5]}, {"from": 31, "to": 60, "dy": [-5, 0]}],
            "solid": False,
            "children": [{"name": "hat_mc", "kind": "shape", "x": 0, "y": 0, "w": 64, "h": 64, "solid": False, "visible": False,
                          "art": svg(f"king0{n}_hat.svg", 64, 64, on_head(hat(*HAT_AT[n - 1])))},
                         {"name": "hatGoal_mc", "kind": "shape", "x": 0, "y": 0, "w": 64, "h": 64, "solid": False,
                          "art": svg(f"king0{n}_hat_goal.svg", 64, 64, on_head(hat_goal(*HAT_AT[n - 1])))},
                         {"name": "cup_mc", "kind": "shape", "x": 44, "y": 34, "w": 26, "h": 26, "art": cup_art(),
                          "solid": False}]}


def cup_art():
    return svg("cup.svg", 28, 28, cup())
