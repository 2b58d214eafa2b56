"""What opens over the screens: menu button and panel, ranking panel, the two dialogs."""
from palette import COLOURS as C
from svgkit import cloud, INK, svg, label, button_art, board, check_mark, cross, plate, speaker
from common import PLAY, text, shape, button, on, dim, icon_play, icon_home, icon_trophy


def menu_button():
    # The plate sits inside the game's top bar with a margin; the finger's target stays 44 x 44.
    art = (f'<g transform="translate(8 3)">{plate(32, 28, "#ffffff", C["skyDeep"], r=10, sw=2)}</g>' +
           "".join(f'<rect x="16" y="{y}" width="16" height="3" rx="1.5" fill="{INK}"/>' for y in (9.5, 14.5, 19.5)))
    return on(PLAY, button("menu_btn", 276, 0, 44, 44, svg("menu_btn.svg", 44, 44, art)))


def menu_panel():
    icon = lambda draw, dx=18, dy=14: f'<g transform="translate({dx} {dy})">{draw}</g>'
    kids = [
        shape("alpha_bg", 0, 0, 320, 480, dim("menu_dim.svg", opacity=0.45), solid=True),
        shape("menu_board", 40, 90, 240, 300, svg("menu_board.svg", 240, 300, board(240, 300) + label(236, 300, "Menu", 24, y=38)),
              solid=True),
        button("backPlay_btn", 60, 136, 200, 54, button_art("backPlay_btn.svg", 200, 54, "Keep playing", C["leaf"], C["leafDeep"], 18,
                                                            icon=icon(icon_play(0, 0), 14, 14))),
        button("menu_home_btn", 60, 198, 200, 54, button_art("menu_home_btn.svg", 200, 54, "Home", "#ffffff", "#d7dde8", 18,
                                                             icon=icon(icon_home(0, 0), 40, 14))),
        button("menu_ranking_btn", 60, 260, 200, 54, button_art("menu_ranking_btn.svg", 200, 54, "Scores", C["sun"], C["sunDeep"], 18,
                                                                icon=icon(icon_trophy(0, 0), 40, 14))),
        button("menu_sound_On_btn", 102, 324, 52, 52, "art/sound_on.svg"),
        button("menu_sound_Off_btn", 102, 324, 52, 52, "art/sound_off.svg"),
        # Reading aloud, beside the sound switch: a speaker for on, the same crossed out for off.
        button("menu_voice_On_btn", 166, 324, 52, 52,
               svg("voice_on.svg", 52, 52, plate(52, 52, "#ffffff", C["skyDeep"], r=18) + speaker(26, 24, 1.05))),
        button("menu_voice_Off_btn", 166, 324, 52, 52,
               svg("voice_off.svg", 52, 52, plate(52, 52, "#e4e7ee", "#b8bfcc", r=18) + speaker(26, 24, 1.05, "#6b7487") +
                   cross(26, 24, 13, C["coralDeep"], 4.5)), visible=False),
    ]
    # Opening: falls in from above and settles with a small bounce; closing: rises away and fades.
    tweens = [{"from": 1, "to": 11, "dy": [-480, 12], "alpha": [0, 1]},
              {"from": 12, "to": 15, "dy": [12, 0], "alpha": [1, 1]},
              {"from": 16, "to": 16, "dy": [0, 0]},
              {"from": 17, "to": 20, "dy": [0, 12], "alpha": [1, 1]},
              {"from": 21, "to": 31, "dy": [12, -480], "alpha": [1, 0]}]
    return on(PLAY, {"name": "menu_mc", "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "steps": 31,
                     "solid": False, "visible": False, "children": kids, "tweens": tweens})


def ball(kind, cx, cy):
    if kind == "tennis":
        return (f'<circle cx="{cx}" cy="{cy}" r="9" fill="#d4e83a" stroke="{INK}" stroke-width="2"/>'
                f'<path d="M{cx - 8} {cy - 4} q6 4 0 9 M{cx + 8} {cy - 4} q-6 4 0 9" fill="none" stroke="#ffffff" stroke-width="1.8"/>')
    if kind == "basket":
        return (f'<circle cx="{cx}" cy="{cy}" r="9" fill="#f28c28" stroke="{INK}" stroke-width="2"/>'
                f'<path d="M{cx - 9} {cy} h18 M{cx} {cy - 9} v18" stroke="{INK}" stroke-width="1.5"/>')
    if kind == "golf":
        return (f'<circle cx="{cx}" cy="{cy}" r="8" fill="#ffffff" stroke="{INK}" stroke-width="2"/>'
                f'<circle cx="{cx - 2}" cy="{cy - 2}" r="1.2" fill="{INK}" opacity="0.4"/><circle cx="{cx + 2.5}" cy="{cy + 1}" r="1.2" fill="{INK}" opacity="0.4"/>')
    return (f'<circle cx="{cx}" cy="{cy}" r="9" fill="#ffffff" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M{cx - 5} {cy - 7} q4 7 0 14 M{cx + 5} {cy - 7} q-4 7 0 14" fill="none" stroke="{C["coralDeep"]}" stroke-width="1.6"/>')


def ranking_panel():
    rows = [("tennisScore_txt", "Tennis", "tennis"), ("NBAScore_txt", "Basketball", "basket"),
            ("PGAScore_txt", "Golf", "golf"), ("MLBScore_txt", "Baseball", "base")]
    art = board(240, 290) + label(236, 290, "Scores", 24, y=38)
    for i, (_, _, kind) in enumerate(rows):
        y = 58 + i * 42
        art += f'<rect x="14" y="{y}" width="208" height="36" rx="12" fill="{C["sky"] if i % 2 == 0 else C["cream"]}"/>' + ball(kind, 34, y + 18)
    kids = [shape("alpha_bg", 0, 0, 320, 480, dim("ranking_dim.svg", opacity=0.45), solid=True),
            shape("success_bg", 40, 96, 240, 290, svg("ranking_board.svg", 240, 290, art), solid=True)]
    for i, (k, title, _) in enumerate(rows):
        y = 158 + i * 42
        kids.append(text(f"{k}_label", 88, y, 110, 28, title, 16, align="left"))
        kids.append(text(k, 190, y - 1, 70, 30, "-", 18, align="right", bold=True))
    kids.append(button("close_btn", 95, 322, 130, 52, button_art("ranking_close.svg", 130, 52, "Close", "#ffffff", "#d7dde8", 20)))
    return on(PLAY, {"name": "ranking_mc", "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "steps": 2,
                     "solid": False, "visible": False, "children": kids})


def door_icon():
    return (f'<circle cx="28" cy="28" r="26" fill="{C["sun"]}" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="15" y="13" width="19" height="30" rx="3" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>'
            f'<circle cx="29" cy="29" r="2" fill="{INK}"/>'
            f'<path d="M32 28 H46 M40 22 L46 28 L40 34" fill="none" stroke="{C["coralDeep"]}" stroke-width="3.5" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def house_icon():
    return (f'<circle cx="28" cy="28" r="26" fill="{C["sky"]}" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M12 29 L28 14 L44 29" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M17 27 V42 H39 V27 L28 17 Z" fill="#ffffff" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<rect x="25" y="32" width="7" height="10" fill="{C["coral"]}"/>')


def dialog(name, question, yes, no, prefix, icon, stay_first=False):
    """A yes/no question. Its buttons lie in the band no screen uses for its own buttons (between the
    result screens' row and the start screen's Play), so the second tap of a double tap on either
    presses nothing underneath. stay_first: "No" is the big green choice."""
    b = svg(f"{prefix}_board.svg", 240, 166, board(240, 166))
    green, white = (C["leaf"], C["leafDeep"]), ("#ffffff", "#d7dde8")
    yes_face, no_face = (white, green) if stay_first else (green, white)
    yes_mark = (cross(22, 21, 6, C["coralDeep"], 4) if stay_first else check_mark(22, 21, 8, INK, 4))
    no_mark = (f'<g transform="translate(11 9)">{icon_play(0, 0)}</g>' if stay_first else cross(22, 21, 6, C["coralDeep"], 4))
    yes_art = svg(f"{yes}.svg", 96, 44, plate(96, 44, *yes_face, r=16) + yes_mark + label(96, 44, "Yes", 20, x=58, y=28))
    no_art = svg(f"{no}.svg", 96, 44, plate(96, 44, *no_face, r=16) + no_mark + label(96, 44, "No", 20, x=58, y=28))
    return {
        "name": name, "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "steps": 2, "solid": True,
        "children": [
            shape("alpha_bg", 0, 0, 320, 480, dim(f"{prefix}_dim.svg"), solid=True),
            shape(f"{prefix}_board", 40, 96, 240, 166, b, solid=True),
            shape(f"{prefix}_check_mc", 132, 106, 56, 56, svg(f"{prefix}_check.svg", 56, 56, icon)),
            {"name": f"{prefix}_text_mc", "kind": "figure", "x": 50, "y": 164, "w": 220, "h": 40,
             "art": svg(f"{prefix}_text.svg", 220, 40, label(220, 40, question, 22)), "solid": False},
            button(yes, 58, 208, 96, 44, yes_art),
            button(no, 166, 208, 96, 44, no_art),
        ],
    }


def dialogs():
    return [on(["*"], dialog("exit_mc", "Quit the game?", "exit_yes_btn", "exit_no_btn", "exit", door_icon(), stay_first=True)),
            on(["*"], dialog("endHint_mc", "Back to the start?", "replay_yes_btn", "replay_no_btn", "replay", house_icon()))]


def save_notice():
    """A quiet strip along the bottom edge, shown while the progress cannot be saved (a full or
    read-only device, a store that cannot be read): the parent can read it, the child plays on.
    It covers no button (on the question screen only the last option's lower rim) and takes no
    presses. The text is the game's own: "Your progress cannot be saved right now"."""
    w, h = 264, 18
    body = (f'<path d="M0 {h} V9 Q0 0 9 0 H{w - 9} Q{w} 0 {w} 9 V{h} Z" fill="{C["paper"]}" '
            f'stroke="{INK}" stroke-width="1.5" opacity="0.94"/>' +
            cloud(16, 11, 0.28, C["skyDeep"]) +
            label(w, h, "Your progress cannot be saved right now", 11.5, bold=False, x=28, y=13.5, anchor="start"))
    return on(["*"], shape("saveNotice_mc", (320 - w) // 2, 480 - h, w, h, svg("save_notice.svg", w, h, body),
                           solid=False, visible=False))
