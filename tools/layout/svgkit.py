"""Small SVG drawing kit for the game's art: one style everywhere.

Rounded plates with a dark outline and a soft "lip" below, Andika labels. The rasteriser draws
shapes, gradients, strokes and opacity; <text> is drawn by the game through its fonts, so labels
stay plain (x, y, font-size, text-anchor, fill, bold).
"""
import math

from palette import COLOURS as C

INK = C["ink"]
art_files = {}
# Scenery reaches past the design area so that tall and wide windows show more of it instead of
# bars: its canvas spans CANVAS (x, y, width, height) around the 320 x 480 design, and the layout
# marks the elements that draw it "bleed".
CANVAS = (-480, 0, 1280, 1440)
scenery_art = set()


def svg(name, w, h, body, defs="", canvas=None):
    d = f"<defs>{defs}</defs>" if defs else ""
    x, y, cw, ch = canvas or (0, 0, w, h)
    art_files[name] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{cw}" height="{ch}" '
                       f'viewBox="{x} {y} {cw} {ch}">{d}{body}</svg>\n')
    if canvas:
        scenery_art.add("art/" + name)
    return "art/" + name


def smooth_path(points, close_to=None):
    """A smooth curve through points (Catmull-Rom as cubic Beziers); closed down to y close_to."""
    d = f"M{f(points[0][0])} {f(points[0][1])}"
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}"
    if close_to is not None:
        d += f" V{f(close_to)} H{f(points[0][0])} Z"
    return d


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def vgrad(gid, top, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def rounded(w, h, fill, stroke=INK, r=12, sw=3, x=0, y=0, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    i = sw / 2 if stroke else 0
    return (f'<rect x="{f(x + i)}" y="{f(y + i)}" width="{f(w - 2 * i)}" height="{f(h - 2 * i)}" rx="{f(r)}" '
            f'fill="{fill}"{s}{extra}/>')


def plate(w, h, fill, lip, r=16, sw=3):
    """A raised plate: a darker lip under a rounded face, outlined."""
    return (rounded(w, h, lip, INK, r, sw) +
            rounded(w - 6, h - 9, fill, None, max(2, r - 3), x=3, y=3) +
            f'<rect x="{f(w * 0.12)}" y="6" width="{f(w * 0.3)}" height="4" rx="2" fill="#ffffff" opacity="0.55"/>')


def board(w, h, fill=C["paper"], r=22, edge=INK):
    """A panel with a soft shadow."""
    return (f'<rect x="4" y="7" width="{w - 6}" height="{h - 8}" rx="{r}" fill="{INK}" opacity="0.18"/>' +
            rounded(w - 4, h - 6, fill, edge, r, 3))


def label(w, h, text, size=16, fill=INK, bold=True, y=None, x=None, anchor="middle"):
    yy = y if y is not None else h / 2 + size * 0.36
    xx = x if x is not None else w / 2
    weight = ' font-weight="bold"' if bold else ""
    return (f'<text x="{f(xx)}" y="{f(yy)}" font-family="Andika" font-size="{size}"{weight} '
            f'text-anchor="{anchor}" fill="{fill}">{text}</text>')


def button_art(name, w, h, text, fill, lip, size=18, icon=""):
    """A raised button; an icon (already placed) sits left of the label when given."""
    if icon:
        return svg(name, w, h, plate(w, h, fill, lip, r=min(h / 2, 18)) + icon +
                   label(w, h, text, size, x=w / 2 + 12, y=h / 2 + size * 0.36 - 1.5))
    return svg(name, w, h, plate(w, h, fill, lip, r=min(h / 2, 18)) + label(w, h, text, size, y=h / 2 + size * 0.36 - 1.5))


def star_points(cx, cy, r, inner=0.5, n=5, turn=0.0):
    pts = []
    for i in range(2 * n):
        a = -math.pi / 2 + turn + i * math.pi / n
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{f(cx + rr * math.cos(a))},{f(cy + rr * math.sin(a))}")
    return " ".join(pts)


def star(cx, cy, r, fill, stroke=INK, sw=2, inner=0.5, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{star_points(cx, cy, r, inner)}" fill="{fill}"{s}{extra}/>'


def option_shape(kind, cx, cy, r, fill, stroke=INK):
    j = f'fill="{fill}" stroke="{stroke}" stroke-width="2.5" stroke-linejoin="round"'
    if kind == "circle":
        return f'<circle cx="{cx}" cy="{cy}" r="{r}" {j}/>'
    if kind == "square":
        return f'<rect x="{cx - r + 1}" y="{cy - r + 1}" width="{2 * r - 2}" height="{2 * r - 2}" rx="5" {j}/>'
    if kind == "triangle":
        return (f'<path d="M{cx} {f(cy - r - 1)} L{f(cx + r + 2)} {f(cy + r * 0.8)} L{f(cx - r - 2)} {f(cy + r * 0.8)} Z" '
                f'{j}/>')
    return f'<polygon points="{star_points(cx, cy + 1, r + 2, 0.56)}" {j}/>'


def note(cx, cy, s=1.0, fill=INK):
    """A musical note drawn as shapes (the font has no note glyph)."""
    return (f'<ellipse cx="{f(cx - 5 * s)}" cy="{f(cy + 8 * s)}" rx="{f(5.5 * s)}" ry="{f(4.3 * s)}" fill="{fill}" '
            f'transform="rotate(-20 {f(cx - 5 * s)} {f(cy + 8 * s)})"/>'
            f'<rect x="{f(cx - 0.2 * s)}" y="{f(cy - 10 * s)}" width="{f(2.6 * s)}" height="{f(18.5 * s)}" fill="{fill}"/>'
            f'<path d="M{f(cx + 2.4 * s)} {f(cy - 10 * s)} q{f(6 * s)} {f(2 * s)} {f(7 * s)} {f(9 * s)} '
            f'q{f(-2 * s)} {f(-4 * s)} {f(-7 * s)} {f(-4 * s)} z" fill="{fill}"/>')


def speaker(cx, cy, s=1.0, fill=INK, waves=2):
    """A loudspeaker with sound waves to its right, centred on (cx, cy): "this is said aloud"."""
    body = (f'<path d="M{f(cx - 10 * s)} {f(cy - 4 * s)} h{f(5 * s)} l{f(7 * s)} {f(-6 * s)} v{f(20 * s)} '
            f'l{f(-7 * s)} {f(-6 * s)} h{f(-5 * s)} z" fill="{fill}" stroke="{fill}" stroke-width="{f(1.5 * s)}" '
            f'stroke-linejoin="round"/>')
    for k in range(waves):
        r = (5 + 4.5 * k) * s
        body += (f'<path d="M{f(cx + 4 * s)} {f(cy - r * 0.8)} a{f(r)} {f(r)} 0 0 1 0 {f(r * 1.6)}" fill="none" '
                 f'stroke="{fill}" stroke-width="{f(2.4 * s)}" stroke-linecap="round"/>')
    return body


def arrow(cx, cy, s, up, fill=INK):
    """A fat rounded triangle pointing up or down (the font has no arrow triangles)."""
    d = -1 if up else 1
    return (f'<path d="M{f(cx - s)} {f(cy - d * s * 0.45)} L{f(cx + s)} {f(cy - d * s * 0.45)} L{f(cx)} {f(cy + d * s * 0.65)} Z" '
            f'fill="{fill}" stroke="{fill}" stroke-width="4" stroke-linejoin="round"/>')


def check_mark(cx, cy, s, colour=INK, sw=4):
    return (f'<path d="M{f(cx - s)} {f(cy)} L{f(cx - s * 0.3)} {f(cy + s * 0.7)} L{f(cx + s)} {f(cy - s * 0.7)}" '
            f'fill="none" stroke="{colour}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"/>')


def cross(cx, cy, s, colour=INK, sw=4):
    return (f'<path d="M{f(cx - s)} {f(cy - s)} L{f(cx + s)} {f(cy + s)} M{f(cx + s)} {f(cy - s)} L{f(cx - s)} {f(cy + s)}" '
            f'fill="none" stroke="{colour}" stroke-width="{sw}" stroke-linecap="round"/>')


def cloud(cx, cy, s, fill="#ffffff", stroke=None, opacity=1.0):
    st = f' stroke="{stroke}" stroke-width="2.5"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity < 1 else ""
    return (f'<g{o}><path d="M{f(cx - 30 * s)} {f(cy + 10 * s)} '
            f'a{f(12 * s)} {f(12 * s)} 0 0 1 {f(6 * s)} {f(-22 * s)} a{f(15 * s)} {f(15 * s)} 0 0 1 {f(26 * s)} {f(-8 * s)} '
            f'a{f(13 * s)} {f(13 * s)} 0 0 1 {f(24 * s)} {f(6 * s)} a{f(12 * s)} {f(12 * s)} 0 0 1 {f(4 * s)} {f(24 * s)} z" '
            f'fill="{fill}"{st} stroke-linejoin="round"/></g>')


def cup(w=28, h=28):
    """The winner's cup, on a 28-unit grid."""
    k = w / 28
    return (f'<g transform="scale({f(k)} {f(h / 28)})">'
            f'<path d="M6 6 q-5 0 -4 5 q1 4 6 5" fill="none" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M22 6 q5 0 4 5 q-1 4 -6 5" fill="none" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M5 3h18v7a9 9 0 0 1-18 0z" fill="{C["sun"]}" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M9 6 v4 a5 5 0 0 0 3 4" fill="none" stroke="#ffffff" stroke-width="1.6" opacity="0.8"/>'
            f'<rect x="11" y="18" width="6" height="5" fill="{C["sunDeep"]}" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="7" y="22.5" width="14" height="4" rx="1.5" fill="{C["sun"]}" stroke="{INK}" stroke-width="1.5"/></g>')
