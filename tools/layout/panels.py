"""What opens over the screens: menu button and panel, ranking panel, the two dialogs."""
from palette import COLOURS as C
from svgkit import cloud, INK, svg, label, button_art, board, cross, plate, speaker
from corner import menu_corner_button
from common import PLAY, text, shape, button, on, dim, icon_play, icon_home, icon_trophy, icon_star, icon_hat


def menu_button():
    # The plate sits inside the game's top bar with a margin; the finger's target stays 44 x 44.
    art = (f'<g transform="translate(8 3)">{plate(32, 28, "#ffffff", C["skyDeep"], r=10, sw=2)}</g>' +
           "".join(f'<rect x="16" y="{y}" width="16" height="3" rx="1.5" fill="{INK}"/>' for y in (9.5, 14.5, 19.5)))
    return on(PLAY, button("menu_btn", 276, 0, 44, 44, svg("menu_btn.svg", 44, 44, art)))


def motion_icon(cx, cy, still=False, colour=INK):
    """A ball flying with three motion lines; still: the ball alone, crossed out."""
    ball = f'<circle cx="{cx + 6}" cy="{cy}" r="7" fill="{C["sun"]}" stroke="{colour}" stroke-width="2.5"/>'
    lines = "".join(f'<path d="M{cx - 14} {cy + dy} h{w}" stroke="{colour}" stroke-width="3" stroke-linecap="round"/>'
                    for dy, w in ((-6, 10), (0, 13), (6, 10)))
    return lines + ball + (cross(cx, cy, 13, C["coralDeep"], 4.5) if still else "")


# The menu's rows, from the top; the home row is left out where home is hidden and the rows below
# it close up (the game moves them by ROW_STEP and shows the short board).
MENU_ROW_Y = [136, 198, 260]
ROW_STEP = 62
TOGGLES_Y = 324


def menu_panel():
    icon = lambda draw, dx=18, dy=14: f'<g transform="translate({dx} {dy})">{draw}</g>'
    tall, short = 300, 300 - ROW_STEP
    on_art = svg("motion_on.svg", 52, 52, plate(52, 52, "#ffffff", C["skyDeep"], r=18) + motion_icon(24, 23))
    off_art = svg("motion_off.svg", 52, 52, plate(52, 52, "#e4e7ee", "#b8bfcc", r=18) + motion_icon(24, 23, still=True, colour="#6b7487"))
    resume = svg("backPlay_btn.svg", 200, 54, plate(200, 54, C["leaf"], C["leafDeep"], r=18))
    kids = [
        shape("alpha_bg", 0, 0, 320, 480, dim("menu_dim.svg", opacity=0.45), solid=True),
        shape("menuBoard_mc", 40, 90, 240, tall, svg("menu_board.svg", 240, tall, board(240, tall) + label(236, tall, "Menu", 24, y=38)),
              solid=True),
        shape("menuBoardShort_mc", 40, 90, 240, short,
              svg("menu_board_short.svg", 240, short, board(240, short) + label(236, short, "Menu", 24, y=38)), solid=True,
              visible=False),
        # What the button says depends on where the menu was opened: "Keep playing" in a game,
        # "Close" where there is nothing to go back to; the game writes it.
        button("backPlay_btn", 60, MENU_ROW_Y[0], 200, 54, resume,
               children=[text("resume_text", 8, 8, 184, 34, "Keep playing", 18, bold=True)]),
        button("menu_home_btn", 60, MENU_ROW_Y[1], 200, 54, button_art("menu_home_btn.svg", 200, 54, "Home", "#ffffff", "#d7dde8", 18,
                                                                      icon=icon(icon_home(0, 0), 40, 14))),
        button("menu_ranking_btn", 60, MENU_ROW_Y[2], 200, 54, button_art("menu_ranking_btn.svg", 200, 54, "Scores", C["sun"],
                                                                         C["sunDeep"], 18, icon=icon(icon_trophy(0, 0), 40, 14))),
        button("menu_sound_On_btn", 66, TOGGLES_Y, 52, 52, "art/sound_on.svg"),
        button("menu_sound_Off_btn", 66, TOGGLES_Y, 52, 52, "art/sound_off.svg"),
        # Reading aloud, beside the sound switch: a speaker for on, the same crossed out for off.
        button("menu_voice_On_btn", 134, TOGGLES_Y, 52, 52,
               svg("voice_on.svg", 52, 52, plate(52, 52, "#ffffff", C["skyDeep"], r=18) + speaker(26, 24, 1.05))),
        button("menu_voice_Off_btn", 134, TOGGLES_Y, 52, 52,
               svg("voice_off.svg", 52, 52, plate(52, 52, "#e4e7ee", "#b8bfcc", r=18) + speaker(26, 24, 1.05, "#6b7487") +
                   cross(26, 24, 13, C["coralDeep"], 4.5)), visible=False),
        button("menu_motion_On_btn", 202, TOGGLES_Y, 52, 52, on_art),
        button("menu_motion_Off_btn", 202, TOGGLES_Y, 52, 52, off_art, visible=False),
        # On the start screen only, where home is hidden and the switches move up a row: it takes
        # their place in the tall board.
        menu_corner_button(TOGGLES_Y),
    ]
    # Opening: falls in from above and settles with a small bounce; closing: rises away and fades.
    tweens = [{"from": 1, "to": 11, "dy": [-480, 12], "alpha": [0, 1]},
              {"from": 12, "to": 15, "dy": [12, 0], "alpha": [1, 1]},
              {"from": 16, "to": 16, "dy": [0, 0]},
              {"from": 17, "to": 20, "dy": [0, 12], "alpha": [1, 1]},
              {"from": 21, "to": 31, "dy": [12, -480], "alpha": [1, 0]}]
    return on(PLAY, {"name": "menu_mc", "kind": "figure", "x": 0, "y": 0, "w": 320, "h": 480, "steps": 31,
                     "solid": False, "visible": False, "children": kids, "tweens": tweens})


def ranking_panel():
    """What a child has really done: the best game, all games together and the hats earned. Below,
    the four scores the store may hold from other games, under names that promise nothing."""
    art = board(260, 404) + label(256, 404, "Scores", 24, y=40)
    icons = [icon_trophy(24, 64), icon_star(24, 112), icon_hat(24, 158, 1.0)]
    for i in range(3):
        art += f'<rect x="14" y="{56 + i * 48}" width="228" height="42" rx="14" fill="{C["sky"] if i % 2 == 0 else C["cream"]}"/>'
    art += "".join(icons)
    art += (f'<rect x="20" y="208" width="216" height="2" fill="{INK}" opacity="0.15"/>' +
            label(256, 404, "Other games", 14, bold=False, y=234))
    for i in range(4):
        col, row = i % 2, i // 2
        art += f'<rect x="{14 + col * 116}" y="{244 + row * 40}" width="112" height="34" rx="12" fill="{C["cream"]}"/>'
    kids = [shape("alpha_bg", 0, 0, 320, 480, dim("ranking_dim.svg", opacity=0.45), solid=True),
            shape("success_bg", 30, 62, 260, 404, svg("ranking_board.svg", 260, 404, art), solid=True)]
    for i, (key, title) in enumerate((("rankingBest_txt", "Best game"), ("rankingTotal_txt", "All games"),
                                      ("rankingHats_txt", "Hats"))):
        y = 122 + i * 48
        kids.append(text(f"ranking_label{i + 1}", 84, y, 110, 28, title, 16, align="left"))
        kids.append(text(key, 180, y - 1, 96, 30, "0", 18, align="right", bold=True))
    for i, k in enumerate(("tennisScore_txt", "NBAScore_txt", "PGAScore_txt", "MLBScore_txt")):
        col, row = i % 2, i // 2
        x, y = 44 + col * 116, 309 + row * 40
        kids.append(text(f"other_label{i + 1}", x + 6, y, 30, 26, str(i + 1), 14, align="left"))
        kids.append(text(k, x + 30, y - 1, 70, 28, "-", 16, align="right", bold=True))
    kids.append(button("close_btn", 95, 400, 130, 52, button_art("ranking_close.svg", 130, 52, "Close", "#ffffff", "#d7dde8", 20)))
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


def small_door(x, y, colour=INK):
    """The way out, on a 24-unit square: a door and an arrow leaving it."""
    return (f'<rect x="{x + 3}" y="{y + 2}" width="11" height="20" rx="2" fill="#ffffff" stroke="{colour}" stroke-width="2.5"/>'
            f'<circle cx="{x + 11}" cy="{y + 12}" r="1.4" fill="{colour}"/>'
            f'<path d="M{x + 13} {y + 12} H{x + 23} M{x + 19} {y + 8} L{x + 23} {y + 12} L{x + 19} {y + 16}" fill="none" '
            f'stroke="{C["coralDeep"]}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round"/>')


def dialog(name, question, yes, no, prefix, icon, yes_icon):
    """A yes/no question. Its buttons lie in the band no screen uses for its own buttons (between the
    result screens' row and the start screen's Play), so the second tap of a double tap on either
    presses nothing underneath. Both dialogs ask to leave something, so "No", which keeps the child
    where they are, is the big green choice with the play mark; "Yes" is a plain white button with
    a small picture of where it goes."""
    b = svg(f"{prefix}_board.svg", 240, 166, board(240, 166))
    green, white = (C["leaf"], C["leafDeep"]), ("#ffffff", "#d7dde8")
    yes_art = svg(f"{yes}.svg", 96, 44, plate(96, 44, *white, r=16) + f'<g transform="translate(10 9)">{yes_icon}</g>' +
                  label(96, 44, "Yes", 20, x=58, y=28))
    no_art = svg(f"{no}.svg", 96, 44, plate(96, 44, *green, r=16) + f'<g transform="translate(11 9)">{icon_play(0, 0)}</g>' +
                 label(96, 44, "No", 20, x=58, y=28))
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
    return [on(["*"], dialog("exit_mc", "Quit the game?", "exit_yes_btn", "exit_no_btn", "exit", door_icon(),
                             small_door(0, 0))),
            on(["*"], dialog("endHint_mc", "Back to the start?", "replay_yes_btn", "replay_no_btn", "replay",
                             house_icon(), icon_home(0, 0)))]


def save_notice(name="saveNotice_mc", art="save_notice.svg", text="Your progress cannot be saved right now"):
    """A quiet strip along the bottom edge, shown while the progress cannot be saved (a full or
    read-only device, a store that cannot be read): the parent can read it, the child plays on.
    It covers no button (on the question screen only the last option's lower rim) and takes no
    presses. The text is the game's own: "Your progress cannot be saved right now"."""
    w, h = 264, 18
    body = (f'<path d="M0 {h} V9 Q0 0 9 0 H{w - 9} Q{w} 0 {w} 9 V{h} Z" fill="{C["paper"]}" '
            f'stroke="{INK}" stroke-width="1.5" opacity="0.94"/>' +
            cloud(16, 11, 0.28, C["skyDeep"]) +
            label(w, h, text, 11.5, bold=False, x=28, y=13.5, anchor="start"))
    return on(["*"], shape(name, (320 - w) // 2, 480 - h, w, h, svg(art, w, h, body),
                           solid=False, visible=False))


def newer_save_notice():
    """The same strip, in its own words, while what is saved was written by a newer version of the
    game: this one reads it and plays on, and saves nothing over it."""
    return save_notice("saveNoticeNewer_mc", "save_notice_newer.svg", "Saved by a newer version: not saved here")
