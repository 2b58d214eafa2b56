"""The grown-ups' corner: its gate, its pages (players, one player, the name keyboard, progress,
settings) and the confirmation, all drawn in the 320 x 480 design; the start screen's note of
whose turn it is; the menu's way in.

The gate and the corner are on no screen: the game makes them when a grown-up opens them and
drops them when they close, so that no screen carries them. Their art is a few plates shared by
many controls (each control's words are a text of its own), and each chart's bars share one
drawing, drawn at the chart's full height and shown only as far as its value reaches (the game
moves a bar down behind its chart's edge)."""
from palette import COLOURS as C
from svgkit import INK, CANVAS, svg, plate, board, label, cross, check_mark, rounded
from characters import in_box, looks_figure
from common import text, shape, button, on, dim, icon_play

# Where the corner's controls may lie: inside the design, every one at least 44 x 44.
KEY = 44
FACES = 4


def plate_art(w, h, kind="white"):
    """A raised plate of one size and colour, shared by every control of that size and colour."""
    fill, lip = {"white": ("#ffffff", "#d7dde8"), "green": (C["leaf"], C["leafDeep"]),
                 "sun": (C["sun"], C["sunDeep"]), "coral": ("#ffe1e8", C["coral"]),
                 "sky": (C["sky"], C["skyDeep"])}[kind]
    return svg(f"corner_plate_{kind}_{w}x{h}.svg", w, h, plate(w, h, fill, lip, r=min(h / 2 - 2, 14)))


def labelled(name, x, y, w, h, words, kind="white", size=16, changes=False, **extra):
    """A button whose words are a text of its own: "label_text" when the game changes them, else
    "words"."""
    return button(name, x, y, w, h, plate_art(w, h, kind),
                  children=[text("label_text" if changes else "words", 4, 3, w - 8, h - 10, words, size, bold=True,
                                 multiline=True)], **extra)


def face(name, x, y, size):
    """A friend's face with the eight looks (plain and with the hat), as the game's figures have."""
    return looks_figure(name, x, y, size, size)


def page(name, children, visible=False):
    return {"name": name, "kind": "container", "x": 0, "y": 0, "w": 320, "h": 480, "visible": visible,
            "children": children}


def paper_backdrop():
    """The corner's own page, quiet and plain, over the whole window."""
    x0, y0, cw, ch = CANVAS
    return svg("corner_bg.svg", 320, 480, f'<rect x="{x0}" y="{y0}" width="{cw}" height="{ch}" fill="{C["paper"]}"/>',
               canvas=CANVAS)


def header_band():
    """The band the title and the page's two ways out stand on; it goes with the page wherever the
    window places it."""
    return svg("corner_header.svg", 320, 52, rounded(316, 50, C["sky"], INK, 14, 1.5, x=2, y=1))


def back_arrow():
    body = plate(KEY, KEY, "#ffffff", "#d7dde8", r=14) + (
        f'<path d="M26 12 L15 21 L26 30" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round" '
        f'stroke-linejoin="round"/>')
    return svg("corner_back.svg", KEY, KEY, body)


def close_cross():
    return svg("corner_cross.svg", KEY, KEY, plate(KEY, KEY, "#ffffff", "#d7dde8", r=14) + cross(22, 20, 8, INK, 4))


# --- the gate ---------------------------------------------------------------------------------

PAD_X, PAD_Y, PAD_W, PAD_H, PAD_STEP_X, PAD_STEP_Y = 56, 236, 64, 48, 72, 54
PAD_KEYS = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "del", "0", "ok"]


def gate():
    """Over the start screen: a press held for two seconds, then a number written in words to type on
    a pad. A pre-reader can pass neither by chance; a wrong number closes it without a word."""
    b = svg("gate_board.svg", 260, 400, board(260, 400))
    kids = [shape("gate_dim", 0, 0, 320, 480, dim("gate_dim.svg", opacity=0.6), solid=True),
            shape("gate_board", 30, 60, 260, 400, b, solid=True),
            text("gate_title_text", 46, 74, 190, 30, "For grown-ups", 20, bold=True, align="left"),
            button("gate_close_btn", 238, 68, KEY, KEY, close_cross())]
    hold = [text("gate_ask_text", 50, 130, 220, 70, "Press and hold the button for two seconds", 16, multiline=True),
            labelled("gate_hold_btn", 70, 236, 180, 80, "Hold", "sky", 24, changes=True),
            text("gate_note_text", 50, 336, 220, 70, "This part of the game is for parents and teachers.", 13,
                 multiline=True)]
    pad = [text("gate_task_text", 46, 116, 228, 56, "", 17, bold=True, multiline=True),
           shape("gate_typed_box", 80, 178, 160, 48,
                 svg("gate_typed_box.svg", 160, 48, rounded(160, 48, "#ffffff", INK, 12, 2.5))),
           text("gate_typed_text", 84, 184, 152, 36, "", 24, bold=True)]
    for i, k in enumerate(PAD_KEYS):
        x, y = PAD_X + (i % 3) * PAD_STEP_X, PAD_Y + (i // 3) * PAD_STEP_Y
        words = {"del": "Delete", "ok": "OK"}.get(k, k)
        kind = "green" if k == "ok" else "white"
        pad.append(labelled(f"gate_key{k}_btn", x, y, PAD_W, PAD_H, words, kind, 22 if len(words) == 1 else 15))
    kids.append({"name": "gate_hold_mc", "kind": "container", "x": 0, "y": 0, "w": 320, "h": 480, "children": hold})
    kids.append({"name": "gate_pad_mc", "kind": "container", "x": 0, "y": 0, "w": 320, "h": 480, "visible": False,
                 "children": pad})
    return on([], {"name": "gate_mc", "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "solid": True,
                   "children": kids})


# --- the corner's pages -------------------------------------------------------------------------

ROW_Y, ROW_STEP, ROW_H = 62, 56, 50
KEY_ROWS = ["ABCDEFG", "HIJKLMN", "OPQRSTU", "VWXYZ"]
KEYS_Y, KEYS_STEP = 112, 48
CHART_X, BAR_W, BAR_STEP = 20, 7, 9.5
GAMES_TOP, GAMES_H = 216, 60
POINTS_TOP, POINTS_H = 310, 100
KIND_ROWS, KIND_Y, KIND_STEP, KIND_BAR_X, KIND_BAR_W = 9, 106, 40, 148, 110
MISSED, MISS_Y, MISS_STEP = 10, 102, 74


def bar_art(name, w, h, colour):
    return svg(name, w, h, f'<rect x="0" y="0" width="{w}" height="{h}" rx="{min(w, h) / 2:.1f}" fill="{colour}" '
                           f'stroke="{INK}" stroke-width="1.2"/>')


def home_page():
    kids = []
    for i in range(6):
        kids.append(button(f"player{i + 1}_btn", 16, ROW_Y + i * ROW_STEP, 288, ROW_H, plate_art(288, ROW_H),
                           children=[face("face_mc", 8, 5, 38),
                                     text("name_text", 54, 10, 150, 28, "", 17, bold=True, align="left"),
                                     text("turn_text", 196, 12, 84, 24, "", 13, align="right")]))
    kids.append(labelled("add_btn", 16, 404, 140, 52, "Add a player", "green", 15))
    kids.append(labelled("settings_btn", 164, 404, 140, 52, "Settings", "white", 15))
    return page("home_mc", kids, visible=True)


def player_page():
    kids = [face("face_mc", 20, 62, 64),
            text("name_text", 96, 64, 204, 32, "", 22, bold=True, align="left"),
            text("turn_text", 96, 98, 204, 24, "", 14, align="left"),
            labelled("playAs_btn", 20, 138, 280, 50, "Play next", "green", 17, changes=True),
            labelled("progress_btn", 20, 196, 136, 50, "Progress", "sun", 16),
            labelled("rename_btn", 164, 196, 136, 50, "Name and friend", "white", 14),
            labelled("export_btn", 20, 254, 136, 50, "Export answers", "white", 14),
            labelled("remove_btn", 164, 254, 136, 50, "Remove", "coral", 15),
            labelled("reset_btn", 20, 312, 136, 50, "Reset progress", "coral", 14),
            labelled("bringBack_btn", 164, 312, 136, 50, "Bring back", "white", 14),
            text("status_text", 20, 372, 280, 100, "", 12, multiline=True, align="left")]
    return page("player_mc", kids)


def edit_page():
    kids = [shape("typed_box", 20, 60, 228, 44, svg("corner_typed_box.svg", 228, 44, rounded(228, 44, "#ffffff", INK, 12, 2.5))),
            text("typed_text", 28, 66, 212, 32, "", 20, bold=True, align="left"),
            labelled("keyDel_btn", 256, 60, KEY, KEY, "Del", "white", 13)]
    for r, row in enumerate(KEY_ROWS):
        for c, letter in enumerate(row):
            kids.append(labelled(f"key{letter}_btn", 2 + c * 45, KEYS_Y + r * KEYS_STEP, KEY, KEY, letter, "white", 18))
    y = KEYS_Y + 3 * KEYS_STEP
    kids.append(labelled("keySpace_btn", 2 + 5 * 45, y, 89, KEY, "space", "white", 14))
    kids.append(text("friend_text", 20, 306, 280, 22, "Their friend", 14, bold=True, align="left"))
    for n in range(1, FACES + 1):
        art = svg(f"corner_friend0{n}.svg", 60, 60, plate(60, 60, "#ffffff", "#d7dde8", r=16) + in_box(n, False, 50, dx=5, dy=3))
        kids.append(button(f"friend{n}_btn", 24 + (n - 1) * 72, 330, 60, 60, art))
    ring = f'<rect x="2.5" y="2.5" width="55" height="55" rx="16" fill="none" stroke="{C["coral"]}" stroke-width="5"/>'
    kids.append(shape("friendRing_mc", 24, 330, 60, 60, svg("corner_friend_ring.svg", 60, 60, ring)))
    kids.append(labelled("cancel_btn", 20, 412, 136, 52, "Cancel", "white", 17))
    kids.append(labelled("done_btn", 164, 412, 136, 52, "Done", "green", 17))
    return page("edit_mc", kids)


def progress_page():
    tabs = [labelled("tabDays_btn", 16, 54, 92, 44, "Days", "white", 14),
            labelled("tabKinds_btn", 114, 54, 92, 44, "Kinds", "white", 14),
            labelled("tabMissed_btn", 212, 54, 92, 44, "Missed", "white", 14),
            shape("tabMark_mc", 22, 96, 80, 4, svg("corner_tab_mark.svg", 80, 4, f'<rect width="80" height="4" rx="2" fill="{C["coral"]}"/>'))]
    days = [text("summary_text", 16, 102, 288, 44, "", 14, multiline=True, align="left")]
    for n in range(1, 5):
        days.append(face(f"hat{n}_mc", 16 + (n - 1) * 40, 150, 36))
    days.append(text("hats_text", 180, 156, 124, 24, "", 14, bold=True, align="left"))
    games_bar = bar_art("corner_bar_games.svg", BAR_W, GAMES_H, C["teal"])
    points_bar = bar_art("corner_bar_points.svg", BAR_W, POINTS_H, C["sun"])
    for chart, top, h, title, bar in (("games", GAMES_TOP, GAMES_H, "Games a day", games_bar),
                                      ("points", POINTS_TOP, POINTS_H, "Points a day", points_bar)):
        days.append(text(f"{chart}Title_text", 16, top - 24, 190, 20, title, 13, bold=True, align="left"))
        days.append(text(f"{chart}Max_text", 200, top - 24, 104, 20, "", 12, align="right"))
        art = svg(f"corner_chart_{chart}.svg", 290, h,
                  f'<rect x="0" y="0" width="290" height="{h}" fill="#ffffff" opacity="0.7"/>'
                  f'<rect x="0" y="{h - 1.5}" width="290" height="1.5" fill="{INK}" opacity="0.5"/>')
        days.append(shape(f"{chart}Area_mc", CHART_X - 4, top, 290, h, art))
        for d in range(30):
            days.append(shape(f"{chart}{d + 1}_mc", round(CHART_X + d * BAR_STEP, 1), top, BAR_W, h, bar))
    days.append(text("firstDay_text", 16, POINTS_TOP + POINTS_H + 6, 140, 20, "", 12, align="left"))
    days.append(text("lastDay_text", 164, POINTS_TOP + POINTS_H + 6, 140, 20, "today", 12, align="right"))
    kinds = [text("kindsNone_text", 16, 110, 288, 60, "No answers yet.", 15, multiline=True)]
    kind_bar = bar_art("corner_bar_kind.svg", KIND_BAR_W, 16, C["leaf"])
    track = bar_art("corner_bar_track.svg", KIND_BAR_W, 16, C["mist"])
    kinds.append(shape("kindsArea_mc", KIND_BAR_X, KIND_Y, KIND_BAR_W, KIND_ROWS * KIND_STEP, ""))
    for k in range(KIND_ROWS):
        y = KIND_Y + k * KIND_STEP
        kinds.append({"name": f"kind{k + 1}_mc", "kind": "container", "x": 0, "y": y, "w": 320, "h": KIND_STEP,
                      "children": [text("label_text", 16, 4, 128, 30, "", 13, bold=True, align="left", multiline=True),
                                   shape("track", KIND_BAR_X, 11, KIND_BAR_W, 16, track),
                                   shape("bar_mc", KIND_BAR_X, 11, KIND_BAR_W, 16, kind_bar),
                                   text("count_text", 260, 8, 48, 22, "", 12, align="right")]})
    missed = [text("missedNone_text", 16, 110, 288, 60, "Nothing missed yet.", 15, multiline=True)]
    for m in range(MISSED):
        x, y = 16 + (m % 2) * 148, MISS_Y + (m // 2) * MISS_STEP
        frame = svg("corner_miss_frame.svg", 142, 70, rounded(142, 70, "#ffffff", INK, 10, 1.5))
        missed.append({"name": f"miss{m + 1}_mc", "kind": "container", "x": x, "y": y, "w": 142, "h": 70,
                       "children": [shape("frame", 0, 0, 142, 70, frame),
                                    {"name": "pic_mc", "kind": "container", "x": 4, "y": 4, "w": 64, "h": 46},
                                    text("answer_text", 70, 2, 70, 48, "", 12, bold=True, multiline=True, align="left"),
                                    text("count_text", 4, 50, 134, 18, "", 12, align="left")]})
    return page("progress_mc", tabs + [page("days_mc", days, visible=True), page("kinds_mc", kinds), page("missed_mc", missed)])


def settings_page():
    kids = []
    for i, (name, words) in enumerate((("voice_btn", "Read questions aloud"), ("motion_btn", "Movement on screen"),
                                       ("sound_btn", "Sound"))):
        y = 72 + i * 72
        kids.append(text(f"{name[:-4]}Label_text", 20, y + 12, 180, 30, words, 16, bold=True, align="left"))
        kids.append(labelled(name, 200, y, 100, 54, "On", "white", 18, changes=True))
    kids.append(text("settings_note_text", 20, 300, 280, 120,
                     "Read aloud and movement are kept for the player who plays now. Sound is for this time the game is open.",
                     13, multiline=True, align="left"))
    return page("settings_mc", kids)


def confirm():
    b = svg("corner_confirm_board.svg", 260, 200, board(260, 200))
    kids = [shape("confirm_dim", 0, 0, 320, 480, dim("corner_confirm_dim.svg", opacity=0.5), solid=True),
            shape("confirm_board", 30, 130, 260, 200, b, solid=True),
            text("question_text", 46, 146, 228, 90, "", 17, bold=True, multiline=True),
            labelled("no_btn", 46, 256, 108, 52, "No", "green", 18),
            labelled("yes_btn", 166, 256, 108, 52, "Yes", "coral", 18)]
    return page("confirm_mc", kids)


def corner():
    kids = [shape("corner_bg", 0, 0, 320, 480, paper_backdrop(), solid=True),
            shape("corner_header", 0, 0, 320, 52, header_band()),
            text("corner_title_text", 58, 10, 124, 32, "Grown-ups", 18, bold=True, align="left"),
            button("corner_back_btn", 8, 4, KEY, KEY, back_arrow(), visible=False),
            labelled("corner_close_btn", 188, 4, 84, KEY, "Close", "white", 15),
            home_page(), player_page(), edit_page(), progress_page(), settings_page(), confirm()]
    return on([], {"name": "corner_mc", "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "solid": True,
                   "children": kids})


# --- on the start screen and in the menu -------------------------------------------------------

def turn_note():
    """Whose turn it is, beside the sound switch: shown only when the device has more than one player."""
    body = (f'<rect x="2" y="5" width="{212 - 4}" height="{44 - 6}" rx="20" fill="{INK}" opacity="0.15"/>' +
            rounded(212, 42, C["paper"], INK, 20, 2.5))
    kids = [face("turn_face_mc", 6, 3, 36),
            text("turn_name_text", 48, 8, 156, 26, "", 16, bold=True, align="left")]
    return on(["start"], {"name": "turn_mc", "kind": "figure", "x": 92, "y": 416, "w": 212, "h": 44,
                          "art": svg("turn_note.svg", 212, 44, body), "solid": False, "visible": False, "children": kids})


def menu_corner_button(y):
    """The menu's way into the corner, shown on the start screen only."""
    art = svg("menu_corner_btn.svg", 200, 44, plate(200, 44, "#ffffff", "#d7dde8", r=16) +
              label(200, 44, "Grown-ups", 16, y=27))
    return button("menu_corner_btn", 60, y, 200, 44, art, visible=False)
