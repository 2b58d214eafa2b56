"""Element builders and the shared backdrops, icons and buttons of every screen."""
from palette import COLOURS as C
import math
import random

from svgkit import INK, CANVAS, svg, vgrad, plate, rounded, label, cloud, note, cross, star, smooth_path

PLAY = ["start", "award", "charactor", "game", "success", "failure", "end"]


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


def hill_line(base, waves, step=20):
    """Points of a rolling hill across the whole scenery canvas: base plus a few gentle waves."""
    x0, _, w, _ = CANVAS
    pts = []
    for i in range(int(w / step) + 1):
        x = x0 + i * step
        pts.append((x, base + sum(a * math.sin(2 * math.pi * x / length + phase) for a, length, phase in waves)))
    return pts


def meadow(hill, seed):
    """What a tall screen shows below the design: more of the front hill, a few tufts and flowers."""
    rnd = random.Random(seed)
    x0, _, w, h = CANVAS
    out = f'<rect x="{x0}" y="470" width="{w}" height="{h - 470}" fill="{hill}"/>'
    for _ in range(70):
        x, y = rnd.uniform(x0, x0 + w), rnd.uniform(500, h - 20)
        if 0 <= x <= 320 and y < 480:
            continue
        if rnd.random() < 0.6:
            out += (f'<path d="M{x:.0f} {y:.0f} q-3 -9 -7 -11 M{x:.0f} {y:.0f} q0 -10 1 -14 M{x:.0f} {y:.0f} q3 -9 8 -11" '
                    f'fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round" opacity="0.18"/>')
        else:
            col = rnd.choice([C["sun"], "#ffffff", C["coral"]])
            out += (f'<circle cx="{x:.0f}" cy="{y:.0f}" r="4" fill="{col}" opacity="0.8"/>'
                    f'<circle cx="{x:.0f}" cy="{y:.0f}" r="1.6" fill="{C["sunDeep"]}" opacity="0.8"/>')
    return out


def backdrop(name, top, bottom, hill, hill2, clouds=True, extra=""):
    """Sky fading down to rolling hills, a few soft clouds: the one scenery of every screen. It
    goes on left, right and below the design (CANVAS), for tall and wide screens."""
    x0, _, w, h = CANVAS
    more_clouds = [(-130, 110, 0.8), (-340, 60, 0.9), (430, 80, 0.85), (640, 150, 0.7), (-250, 230, 0.6), (560, 260, 0.6)]
    body = (f'<rect x="{x0}" width="{w}" height="480" fill="url(#g)"/>' +
            ((cloud(70, 70, 0.9, "#ffffff", opacity=0.8) + cloud(250, 130, 0.7, "#ffffff", opacity=0.7) +
              "".join(cloud(cx, cy, s, "#ffffff", opacity=0.7) for cx, cy, s in more_clouds)) if clouds else "") +
            extra + meadow(hill, len(name)) +
            f'<path d="{smooth_path(hill_line(392, [(16, 330, 0.6), (7, 170, 2.1)]), 480)}" fill="{hill2}"/>'
            f'<path d="{smooth_path(hill_line(434, [(12, 260, 1.9), (5, 140, 0.4)]), 480)}" fill="{hill}"/>')
    grad = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="480" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return svg(name, 320, 480, body, grad, canvas=CANVAS)


def dim(name, w=320, h=480, opacity=0.55):
    x0, y0, cw, ch = CANVAS
    return svg(name, w, h, f'<rect x="{x0}" y="{y0}" width="{cw}" height="{ch}" fill="{INK}" opacity="{opacity}"/>',
               canvas=CANVAS)


def sun(cx, cy, r):
    rays = "".join(f'<rect x="{cx - 3}" y="{cy - r - 14}" width="6" height="10" rx="3" fill="{C["sun"]}" '
                   f'transform="rotate({a} {cx} {cy})"/>' for a in range(0, 360, 45))
    return rays + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{C["sun"]}" stroke="{C["sunDeep"]}" stroke-width="3"/>'


# --- icons, drawn on a 24-unit square at (x, y) -------------------------------------------------

def icon_play(x, y, colour=INK):
    return f'<path d="M{x + 6} {y + 3} L{x + 21} {y + 12} L{x + 6} {y + 21} Z" fill="{colour}" stroke="{colour}" stroke-width="3" stroke-linejoin="round"/>'


def icon_home(x, y, colour=INK):
    return (f'<path d="M{x + 2} {y + 12} L{x + 12} {y + 3} L{x + 22} {y + 12}" fill="none" stroke="{colour}" stroke-width="3" '
            f'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{x + 5} {y + 11} V{y + 21} H{x + 19} V{y + 11}" fill="none" stroke="{colour}" stroke-width="3" stroke-linejoin="round"/>'
            f'<rect x="{x + 10}" y="{y + 14}" width="4.5" height="7" fill="{colour}"/>')


def icon_trophy(x, y):
    return (f'<g transform="translate({x} {y}) scale(0.86)">'
            f'<path d="M6 6 q-5 0 -4 5 q1 4 6 5 M22 6 q5 0 4 5 q-1 4 -6 5" fill="none" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M5 3h18v7a9 9 0 0 1-18 0z" fill="{C["sun"]}" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="11" y="18" width="6" height="5" fill="{C["sunDeep"]}" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="7" y="22.5" width="14" height="4" rx="1.5" fill="{C["sun"]}" stroke="{INK}" stroke-width="1.5"/></g>')


def icon_hat(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M3 20 C6 10 12 3 21 2 C17 8 19 14 21 20 Z" fill="{C["coral"]}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
            f'<rect x="1" y="18" width="22" height="6" rx="3" fill="#ffffff" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="21" cy="3" r="3" fill="#ffffff" stroke="{INK}" stroke-width="2"/></g>')


def icon_star(x, y, fill=None):
    return star(x + 12, y + 13, 11, fill or C["sun"], INK, 2, 0.5)


def sound_buttons():
    on_art = svg("sound_on.svg", 52, 52, plate(52, 52, "#ffffff", C["skyDeep"], r=18) + note(27, 24, 1.05))
    off_art = svg("sound_off.svg", 52, 52, plate(52, 52, "#e4e7ee", "#b8bfcc", r=18) + note(27, 24, 1.05, "#6b7487") +
                  cross(26, 24, 13, C["coralDeep"], 4.5))
    return on_art, off_art


def title_plate(name, w, h, text, size, fill=C["paper"], edge=INK, sub=None):
    body = (f'<rect x="3" y="6" width="{w - 6}" height="{h - 7}" rx="{min(h / 2, 22)}" fill="{INK}" opacity="0.15"/>' +
            rounded(w - 2, h - 4, fill, edge, min(h / 2, 22), 3))
    if sub:
        body += label(w - 2, h, text, size, y=h * 0.52) + label(w - 2, h, sub, 14, bold=False, y=h * 0.82)
    else:
        body += label(w - 2, h - 4, text, size)
    return svg(name, w, h, body)
