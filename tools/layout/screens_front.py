"""Splash, start and character selection."""
from palette import COLOURS as C
from svgkit import INK, svg, plate, label, button_art, star, rounded
from characters import NAMES, in_box, chara_art, looks_figure, cup_art
from common import (text, shape, button, on, backdrop, sun, icon_play, icon_hat, sound_buttons, title_plate)


def splash():
    els = [on(["splash"], shape("bg_splash", 0, 0, 320, 480, backdrop("bg_splash.svg", C["skyDeep"], C["sky"],
                                                                     C["grassDeep"], C["grass"], extra=sun(268, 70, 26))))]
    title = (f'<rect x="4" y="8" width="276" height="124" rx="30" fill="{INK}" opacity="0.15"/>' +
             rounded(280, 128, C["paper"], INK, 30, 3.5) +
             star(34, 34, 12, C["sun"]) + star(250, 100, 10, C["coral"]) + star(252, 30, 7, C["leaf"]) +
             label(280, 128, "Picture Quiz", 36, y=72) + label(280, 128, "look, think, tap!", 17, bold=False, y=106))
    els.append(on(["splash"], shape("splash_title", 20, 120, 280, 132, svg("splash_title.svg", 280, 132, title))))
    friends = "".join(in_box(n, False, 66, dx=4 + (n - 1) * 70, dy=2) for n in range(1, 5))
    els.append(on(["splash"], shape("splash_friends", 10, 300, 290, 72, svg("splash_friends.svg", 290, 72, friends))))
    return els


def start():
    s = ["start"]
    els = [on(s, shape("bg_start", 0, 0, 320, 480, backdrop("bg_start.svg", C["skyDeep"], C["sky"], C["grassDeep"],
                                                           C["grass"], extra=sun(40, 40, 18))))]
    els.append(on(s, shape("start_title", 24, 52, 272, 78, title_plate("start_title.svg", 272, 78, "Picture Quiz", 32))))
    for n in range(1, 5):
        x = 12 + (n - 1) * 76
        els.append(on(s, {"name": f"start_chara0{n}_mc", "kind": "figure", "x": x, "y": 146, "w": 68, "h": 68,
                          "art": chara_art(n, False), "solid": False,
                          "motion": {"kind": "bob", "period": 2400, "amount": 4, "phase": 600 * (n - 1)},
                          "children": [shape("cup_mc", 44, -4, 28, 28, cup_art())]}))
        els.append(on(s, text(f"start_name{n}", x - 4, 214, 76, 22, NAMES[n - 1], 15, bold=True)))
    els.append(on(s, button("play_btn", 60, 252, 200, 72, button_art("play_btn.svg", 200, 72, "Play", C["leaf"], C["leafDeep"], 30,
                                                                     icon=f'<g transform="translate(42 20) scale(1.3)">{icon_play(0, 0)}</g>'))))
    els.append(on(s, button("award_btn", 70, 338, 180, 56, button_art("award_btn.svg", 180, 56, "My hats", C["sun"], C["sunDeep"], 22,
                                                                      icon=icon_hat(28, 14)))))
    on_art, off_art = sound_buttons()
    els.append(on(s, button("sound_On_btn", 16, 412, 52, 52, on_art)))
    els.append(on(s, button("sound_Off_btn", 16, 412, 52, 52, off_art)))
    return els


def charactor():
    s = ["charactor"]
    els = [on(s, shape("bg_charactor", 0, 0, 320, 480, backdrop("bg_charactor.svg", "#e6f7df", C["grass"], C["grassDeep"],
                                                               "#aee6a4", clouds=False)))]
    els.append(on(s, shape("charactor_title", 16, 8, 252, 46, title_plate("charactor_title.svg", 252, 46, "Pick a friend", 22))))
    for n in range(1, 5):
        x = 14 + (n - 1) * 76
        art = svg(f"chara0{n}_btn.svg", 64, 64, plate(64, 64, "#ffffff", "#d7dde8", r=16) + in_box(n, False, 54, dx=5, dy=3))
        els.append(on(s, button(f"chara0{n}_btn", x, 62, 64, 64, art)))
        els.append(on(s, text(f"pick_name{n}", x - 6, 127, 76, 22, NAMES[n - 1], 15, bold=True)))
    ring = (f'<rect x="2.5" y="2.5" width="59" height="59" rx="17" fill="none" stroke="{C["coral"]}" stroke-width="5"/>' +
            star(58, 7, 8, C["sun"], INK, 1.8))
    els.append(on(s, shape("charactor_selector", 14, 62, 64, 64, svg("selector.svg", 64, 64, ring))))
    # Back and Go sit above the band where the next screen's buttons lie (the start screen's Play
    # from y 252, the game's options from y 270): a second tap on either presses nothing there.
    els.append(on(s, button("back_btn", 20, 156, 120, 52, button_art("back_btn.svg", 120, 52, "Back", "#ffffff", "#d7dde8", 22))))
    els.append(on(s, button("nextPG_btn", 180, 156, 120, 52, button_art("nextPG_btn.svg", 120, 52, "Go!", C["leaf"], C["leafDeep"], 24))))
    stage = (f'<ellipse cx="100" cy="180" rx="92" ry="16" fill="{C["grassDeep"]}" opacity="0.7"/>'
             f'<circle cx="100" cy="100" r="94" fill="#ffffff" opacity="0.55"/>')
    els.append(on(s, shape("spotlight", 60, 222, 200, 200, svg("spotlight.svg", 200, 200, stage), solid=False)))
    els.append(on(s, looks_figure("chara_mc", 70, 230, 180, 180, motion={"kind": "bob", "period": 2600, "amount": 4})))
    return els
