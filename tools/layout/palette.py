"""The game's palette and the text/background pairs that must stay readable (4.5:1 or more).

make_layout.py draws with these colours and writes them to assets/palette.json, which the
contrast test reads.
"""
import json

COLOURS = {
    "ink": "#1f2a44",         # all text and outlines: dark navy
    "paper": "#fffaf0",       # boards and title plates: warm white
    "white": "#ffffff",
    "sky": "#cfe8ff",         # start, splash backdrops, the game's top bar
    "skyDeep": "#9fd0ff",
    "grass": "#c8f0c0",       # character selection
    "grassDeep": "#8fdc86",
    "sun": "#ffd166",         # secondary buttons, badges
    "sunDeep": "#e0a92e",
    "leaf": "#06d6a0",        # the main "go" buttons
    "leafDeep": "#04a47a",
    "coral": "#ef476f",       # hats, highlights
    "coralDeep": "#c22a52",
    "teal": "#118ab2",
    "plum": "#8e5ad7",
    "cream": "#fff3c4",       # success, end and earned bars
    "mist": "#e8ecf5",        # failure
    "lilac": "#f3e6ff",       # award
    "pictureBand": "#eef2f7",
    "clockRed": "#b00020",    # the countdown's seconds
    # the four options: a light tint to read on, a strong edge for the shape and its letter
    "optionA": "#ffe1e8", "optionEdgeA": "#c2185b",
    "optionB": "#dff3ff", "optionEdgeB": "#0b6e99",
    "optionC": "#e6f8de", "optionEdgeC": "#2e7d32",
    "optionD": "#f3e6ff", "optionEdgeD": "#6a1b9a",
}

# Every text colour on every background it is drawn on, with where that happens.
TEXT_PAIRS = [
    ("ink", "paper", "titles, boards, dialogs, panels"),
    ("ink", "white", "white buttons, the clock face"),
    ("ink", "sky", "top bar, start and splash backdrops"),
    ("ink", "grass", "character names"),
    ("ink", "sun", "yellow buttons and badges"),
    ("ink", "leaf", "green buttons"),
    ("ink", "cream", "success, end, earned bars"),
    ("ink", "mist", "failure screen"),
    ("ink", "lilac", "award screen"),
    ("ink", "optionA", "option A text"),
    ("ink", "optionB", "option B text"),
    ("ink", "optionC", "option C text"),
    ("ink", "optionD", "option D text"),
    ("white", "optionEdgeA", "letter A on its badge"),
    ("white", "optionEdgeB", "letter B on its badge"),
    ("white", "optionEdgeC", "letter C on its badge"),
    ("white", "optionEdgeD", "letter D on its badge"),
    ("clockRed", "white", "countdown seconds on the clock face"),
    ("white", "coralDeep", "ribbon lettering"),
]

OPTION_FILLS = [COLOURS["optionA"], COLOURS["optionB"], COLOURS["optionC"], COLOURS["optionD"]]
OPTION_EDGES = [COLOURS["optionEdgeA"], COLOURS["optionEdgeB"], COLOURS["optionEdgeC"], COLOURS["optionEdgeD"]]


def write(path):
    data = {"colours": COLOURS,
            "textPairs": [{"text": t, "background": b, "where": w} for t, b, w in TEXT_PAIRS]}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def _lum(hex_colour):
    def chan(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * chan(r) + 0.7152 * chan(g) + 0.0722 * chan(b)


def contrast(a, b):
    la, lb = sorted((_lum(COLOURS[a]), _lum(COLOURS[b])), reverse=True)
    return (la + 0.05) / (lb + 0.05)


if __name__ == "__main__":
    for t, b, w in TEXT_PAIRS:
        print(f"{contrast(t, b):5.2f}  {t} on {b}  ({w})")
