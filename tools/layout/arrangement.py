"""How each screen's design is cut into bands for windows of other shapes, and which elements are
panels and dialogs drawn over a screen (overlays).

A band is a run of design rows drawn together. On a tall window the thumb bands ("tall": "bottom":
answers, buttons) go to the bottom; on a wide one the bands make two columns, the picture's on
the left and the answers', cards' and buttons' on the right. Positions inside a band never change.
Every element of a screen, and every control in it, must lie inside one band; check() says which
do not. An overlay carries the box of its board, which a window fits as a whole.
"""

# screen -> (name, first row, end row, where on a tall window, which column on a wide one[, "own"])
# "own": a bottom band whose scenery is plain where the other rows meet it, so that on a tall
# window it lies on its own rows and the gap above it shows what the scenery has below the design.
BANDS = {
    "splash": [("title", 0, 260, "top", "left"), ("friends", 260, 480, "bottom", "right")],
    "start": [("friends", 0, 240, "top", "left"), ("buttons", 240, 480, "bottom", "right")],
    "charactor": [("picker", 0, 156, "top", "right"), ("buttons", 156, 214, "bottom", "right"),
                  ("friend", 214, 480, "top", "left")],
    "game": [("picture", 0, 266, "top", "left"), ("answers", 266, 480, "bottom", "right", "own")],
    "award": [("total", 0, 108, "top", "right"), ("hats", 108, 400, "top", "left"),
              ("close", 400, 480, "bottom", "right")],
}
for _result in ("success", "failure", "end"):
    BANDS[_result] = [("card", 0, 156, "top", "right"), ("buttons", 156, 214, "bottom", "right"),
                      ("friend", 214, 480, "top", "left")]

# overlay -> the element whose box it shows (None: its own board: its box when it has a drawing of
# its own, else the union of its parts' boxes but the dimming's)
OVERLAYS = {"menu_mc": None, "ranking_mc": None, "exit_mc": None, "endHint_mc": None,
            "award_hat_notice_mc": None, "notice_bg": "award_hat_notice_mc",
            # The grown-ups' corner, over the start screen: its gate, and its pages as a whole.
            "gate_mc": None, "corner_mc": None}


def _board(e):
    parts = [c for c in e.get("children", []) if not c.get("bleed")]
    if e.get("art") or not parts:
        return {"x": e["x"], "y": e["y"], "w": e["w"], "h": e["h"]}
    x0 = min(c["x"] for c in parts)
    y0 = min(c["y"] for c in parts)
    x1 = max(c["x"] + c["w"] for c in parts)
    y1 = max(c["y"] + c["h"] for c in parts)
    return {"x": e["x"] + x0, "y": e["y"] + y0, "w": x1 - x0, "h": y1 - y0}


def mark_overlays(els):
    by_name = {e["name"]: e for e in els}
    for name, shown in OVERLAYS.items():
        by_name[name]["overlay"] = _board(by_name[shown or name])


def arrangement():
    def entry(name, y0, y1, tall, wide, scenery=None):
        e = {"name": name, "y": y0, "h": y1 - y0, "tall": tall, "wide": wide}
        if scenery:
            e["scenery"] = scenery
        return e
    return {screen: [entry(*b) for b in bands] for screen, bands in BANDS.items()}


def _holds(e, screen):
    return "*" in e["screens"] or screen in e["screens"]


def check(layout):
    """Elements of a screen (and their controls) that do not lie inside one band of it."""
    problems = []
    for screen, bands in BANDS.items():
        def band_of(y):
            return next((b for b in bands if b[1] <= y < b[2]), None)

        def inside(e, oy, path):
            y = oy + e["y"]
            b = band_of(y + e["h"] / 2)
            if b is None or y < b[1] - 0.01 or y + e["h"] > b[2] + 0.01:
                problems.append(f"{screen}: {path} ({y:g} to {y + e['h']:g}) is not inside one band")
            controls(e, y, path)

        def controls(e, oy, path):
            for c in e.get("children", []):
                if c["kind"] == "button":
                    inside(c, oy, path + "." + c["name"])
                else:
                    controls(c, oy + c["y"], path + "." + c["name"])

        for e in layout["elements"]:
            if _holds(e, screen) and "overlay" not in e and not e.get("bleed"):
                inside(e, 0, e["name"])
    return problems
