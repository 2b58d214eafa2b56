"""Where things stand in a question picture: layouts that place emoji and text badges.

Everything is in design units of the 320 x 232 picture band. The card's lower right corner is cut
away where the friend figure stands in the game (its bounds come from assets/layout.json); the
picture drawer runs the card's frame round that niche, which shows the plain background, and no
layout places anything there.
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
BAND_TOP = 32          # the picture band's top in the game's design area
ASPECT = 136 / 128     # emoji bitmaps are wider than tall
LEFT, RIGHT = 20, 298  # the card's inner area
TOP, BOTTOM = 56, 220
NOTCH_RADIUS = 12      # the cut-out's rounded corner
GAP = 4                # nothing is drawn closer than this to the cut-out
BLOCK = 16             # a JPEG's colour block, in pixels of a picture at scale 1 (and more at 2)


def friend_box():
    """The friend figure's box in picture units: (left, top, right, bottom)."""
    layout = json.load(open(os.path.join(ROOT, 'assets', 'layout.json'), encoding='utf-8'))
    chara = next(e for e in layout['elements'] if e['name'] == 'chara_1_mc')
    return (chara['x'], chara['y'] - BAND_TOP, chara['x'] + chara['w'], chara['y'] + chara['h'] - BAND_TOP)


def buttons_over_picture():
    """Boxes (picture units) of the game screen's buttons over the picture band, grown by GAP:
    no layout places anything a question depends on under them. The buttons of the game screen's
    own panels count too (the tutorial's OK); the overlays it shares with other screens (menu,
    dialogs) dim the whole screen and do not."""
    layout = json.load(open(os.path.join(ROOT, 'assets', 'layout.json'), encoding='utf-8'))
    boxes = []

    def visit(e, ox, oy):
        x, y = ox + e['x'], oy + e['y']
        if e.get('kind') == 'button':
            l, t, r, b = x, y - BAND_TOP, x + e['w'], y + e['h'] - BAND_TOP
            if b > 0 and t < 232:
                boxes.append((max(0, l - GAP), max(0, t - GAP), min(320, r + GAP), min(232, b + GAP)))
        for c in e.get('children', []):
            visit(c, x, y)

    for e in layout['elements']:
        screens = e.get('screens', [])
        if screens == ['game'] or (e.get('kind') == 'button' and set(screens) & {'game', '*'}):
            visit(e, 0, 0)
    return boxes


def clean_corner(friend):
    """Where the cut-out's rounded corner is centred: on the JPEG block grid, at least half a
    block before the friend, so that every block under the friend holds nothing but background
    (a JPEG edge rings through its block, never into the next)."""
    snap = lambda v: (v - BLOCK // 2) // BLOCK * BLOCK
    return snap(friend[0]), snap(friend[1])




FRIEND = friend_box()
CORNER = clean_corner(FRIEND)
NOTCH = (CORNER[0] - NOTCH_RADIUS, CORNER[1] - NOTCH_RADIUS)
CLEAR = (NOTCH[0] - GAP, NOTCH[1] - GAP)  # boxes must stay left of or above this corner
KEEP_OUT = buttons_over_picture()         # and out of these


def hexcodes(text):
    return '-'.join(f'{ord(c):X}' for c in text)


class Placed:
    """An emoji (codes as in the emoji list) or a text, centred at (x, y), h tall."""

    def __init__(self, codes, x, y, h, flip=False, text=None, badge=False):
        self.codes, self.x, self.y, self.h = codes, x, y, h
        self.flip, self.text, self.badge = flip, text, badge

    def box(self):
        if self.text is None:
            w, h = self.h * ASPECT, self.h
        elif self.badge:
            h = self.h * 1.25
            w = max(h, self.h * 0.6 * len(self.text) + self.h * 0.5)  # a generous estimate
        else:
            w, h = self.h * 0.6 * len(self.text), self.h
        return (self.x - w / 2, self.y - h / 2, self.x + w / 2, self.y + h / 2)

    def clear(self):
        l, t, r, b = self.box()
        if any(l < k[2] and r > k[0] and t < k[3] and b > k[1] for k in KEEP_OUT):
            return False
        return (r <= CLEAR[0] or b <= CLEAR[1]) and l >= 10 and r <= 310 and t >= TOP - 4 and b <= 224

    def spec(self):
        x, y, h = round(self.x, 1), round(self.y, 1), round(self.h, 1)
        num = lambda v: str(int(v)) if v == int(v) else str(v)
        if self.text is not None:
            return f'T{hexcodes(self.text)}@{num(x)},{num(y)},{num(h)}' + (',b' if self.badge else '')
        return f'E{self.codes}@{num(x)},{num(y)},{num(h)}' + (',f' if self.flip else '')


def text(t, x, y, h, badge=False):
    return Placed(None, x, y, h, text=t, badge=badge)


def check(items):
    for it in items:
        if not it.clear():
            raise SystemExit(f'picture item outside its room: {it.spec()}')
    return items


def single(codes, h=140):
    """One big thing a little left of the middle, as big as clears the friend's corner."""
    x = 150
    h = min(h, (CLEAR[0] - 2 - x) * 2 / ASPECT)
    return check([Placed(codes, x, 138, h)])


def rows_for(n):
    """How n things are split into rows for counting: at most five a row, the longer row first."""
    return [n] if n <= 5 else [(n + 1) // 2, n // 2]


def grid(codes_list, rows=None, max_h=86, top=TOP, bottom=BOTTOM):
    """Things in centred rows, as large as fits; a row that would reach the friend's corner moves left."""
    n = len(codes_list)
    rows = rows or rows_for(n)
    for h in range(int(max_h), 12, -1):
        gx, gy = max(6, h * 0.18), max(5, h * 0.12)
        w = h * ASPECT
        block = len(rows) * h + (len(rows) - 1) * gy
        if block > bottom - top:
            continue
        widest = max(rows) * w + (max(rows) - 1) * gx
        if widest > RIGHT - LEFT:
            continue
        items, k = [], 0
        y = top + (bottom - top - block) / 2 + h / 2
        ok = True
        for count in rows:
            row_w = count * w + (count - 1) * gx
            x0 = 159 - row_w / 2
            if y + h / 2 > CLEAR[1] and x0 + row_w > CLEAR[0]:
                x0 = CLEAR[0] - 2 - row_w
                if x0 < LEFT:
                    ok = False
                    break
            for c in range(count):
                items.append(Placed(codes_list[k], x0 + w / 2 + c * (w + gx), y, h))
                k += 1
            y += h + gy
        if ok and all(i.clear() for i in items):
            return items
    raise SystemExit(f'cannot lay out {n} things in rows {rows}')


def scatter(codes_list, rng, h=40, tries=4000):
    """Things strewn over the card without touching one another: a small scene to count."""
    for size in range(int(h), 18, -2):
        items = []
        w = size * ASPECT
        for codes in codes_list:
            for _ in range(tries):
                x = rng.uniform(LEFT + w / 2, RIGHT - w / 2)
                y = rng.uniform(TOP + size / 2, BOTTOM - size / 2)
                p = Placed(codes, x, y, size)
                if not p.clear():
                    continue
                if all(abs(x - q.x) > w + 4 or abs(y - q.y) > size + 4 for q in items):
                    items.append(p)
                    break
            else:
                break
        if len(items) == len(codes_list):
            return items
    raise SystemExit('cannot strew the things')


def row(codes_list, y=118, max_h=60, gap=None):
    """Things side by side in one row across the card (above the friend's corner)."""
    n = len(codes_list)
    for h in range(int(max_h), 12, -1):
        gx = gap if gap is not None else max(6, h * 0.2)
        w = h * ASPECT
        total = n * w + (n - 1) * gx
        if total <= RIGHT - LEFT and y + h / 2 <= CLEAR[1]:
            x0 = 159 - total / 2
            return check([Placed(c, x0 + w / 2 + i * (w + gx), y, h) for i, c in enumerate(codes_list)])
    raise SystemExit('row too long')


def numbered(items, h=20):
    """Number badges 1 to n under the things of a row, left to right, on one line."""
    tags = []
    line = max(it.box()[3] for it in items) + h * 0.9
    for i, it in enumerate(sorted(items, key=lambda p: p.x)):
        tags.append(text(str(i + 1), it.x, line, h, badge=True))
    return check(items + tags)
