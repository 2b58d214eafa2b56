#!/usr/bin/env python3
"""The names of the layout elements the game's logic uses, in one place.

Each entry is a dotted path from the stage, the element's kind and the screens that hold it. The
layout generator checks every layout it writes against this table (make_layout.py), and writes
src/shell/ElementNames.h from it: the constants the game's code names elements by, and the table
the layout test checks the layout against. Run this file alone to write only the header.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER = os.path.join(ROOT, "src", "shell", "ElementNames.h")

ALL = ["splash", "start", "award", "charactor", "game", "success", "failure", "end"]
PLAY = ["start", "award", "charactor", "game", "success", "failure", "end"]


def _table():
    t = []

    def add(path, screens, kind):
        t.append((path, kind, list(screens)))

    for d in ("exit_mc", "endHint_mc"):
        add(d, ALL, "figure")
    for b in ("exit_mc.exit_yes_btn", "exit_mc.exit_no_btn"):
        add(b, ALL, "button")
    for b in ("endHint_mc.replay_yes_btn", "endHint_mc.replay_no_btn"):
        add(b, ALL, "button")
    add("saveNotice_mc", ALL, "shape")
    add("menu_mc", PLAY, "figure")
    add("ranking_mc", PLAY, "figure")
    add("menu_btn", PLAY, "button")
    for b in ("backPlay_btn", "menu_home_btn", "menu_ranking_btn", "menu_sound_On_btn", "menu_sound_Off_btn",
              "menu_voice_On_btn", "menu_voice_Off_btn"):
        add("menu_mc." + b, PLAY, "button")
    for x in ("tennisScore_txt", "NBAScore_txt", "PGAScore_txt", "MLBScore_txt"):
        add("ranking_mc." + x, PLAY, "text")
    add("ranking_mc.close_btn", PLAY, "button")
    add("alpha_bg", ["award"], "shape")
    for b in ("play_btn", "award_btn", "sound_On_btn", "sound_Off_btn"):
        add(b, ["start"], "button")
    for n in range(1, 5):
        nn = f"0{n}"
        add(f"start_chara{nn}_mc", ["start"], "figure")
        add(f"start_chara{nn}_mc.cup_mc", ["start"], "shape")
        add(f"chara{nn}_btn", ["charactor"], "button")
        bar = f"award_mc.Masked.award_bar_chara{nn}Hat_mc"
        add(bar, ["award"], "figure")
        add(bar + ".hatScore_text", ["award"], "text")
        add(f"{bar}.king{nn}_mc", ["award"], "figure")
        add(f"{bar}.king{nn}_mc.cup_mc", ["award"], "shape")
        add(f"ans{n}_btn", ["game"], "button")
        add(f"ans{n}_btn2", ["game"], "button")
        add(f"ans{n}_text", ["game"], "text")
        add(f"ans{n}_say_btn", ["game"], "button")
    add("close_btn", ["award"], "button")
    add("award_totalScore_text", ["award"], "text")
    add("award_mc", ["award"], "figure")
    add("award_mc.Masked", ["award"], "container")
    add("award_mc.Mask", ["award"], "shape")
    add("award_mc.bnt_left", ["award"], "button")
    add("award_mc.bnt_right", ["award"], "button")
    add("charactor_selector", ["charactor"], "shape")
    add("chara_mc", ["charactor"], "figure")
    add("back_btn", ["charactor"], "button")
    add("nextPG_btn", ["charactor"], "button")
    for x in ("questionNo_text", "score1_text", "highscore_text", "time_text"):
        add(x, ["game"], "text")
    for f in ("loading_mc", "chara_1_mc", "gameStep1_mc", "gameStep2_mc"):
        add(f, ["game"], "figure")
    add("unclickable_mc", ["game"], "shape")
    add("ans_mc", ["game"], "shape")
    add("ans_btn", ["game"], "button")
    add("question_say_btn", ["game"], "button")
    add("gameStep1_mc.OK_btn", ["game"], "button")
    add("chara_2_mc", ["success"], "figure")
    add("chara_3_mc", ["failure"], "figure")
    add("time2_text", ["success"], "text")
    for x in ("score2_text", "msgTxt", "msgTxt2"):
        add(x, ["success", "failure"], "text")
    add("next_btn", ["success", "failure"], "button")
    add("home_btn", ["success", "failure", "end"], "button")
    for k in range(1, 11):
        add(f"No{k}score_text", ["end"], "text")
    for x in ("no1_10Score_text", "totalScore_text"):
        add(x, ["end"], "text")
    for f in ("highScore_mc", "chara_4normal_mc", "chara_4highScore_mc", "award_hat_notice_mc"):
        add(f, ["end"], "figure")
    add("notice_bg", ["end"], "shape")
    add("award_hat_notice_mc.award_notice_OK_btn", ["end"], "button")
    add("restart_btn", ["end"], "button")
    # Beyond the design's own elements: what the game adds for its players.
    add("rightAnswer_mc", ["failure"], "figure")
    add("rightAnswer_mc.rightAnswer_text", ["failure"], "text")
    for b in ("menu_motion_On_btn", "menu_motion_Off_btn"):
        add("menu_mc." + b, PLAY, "button")
    add("menu_mc.backPlay_btn.resume_text", PLAY, "text")
    for x in ("menuBoard_mc", "menuBoardShort_mc"):
        add("menu_mc." + x, PLAY, "shape")
    for x in ("rankingBest_txt", "rankingTotal_txt", "rankingHats_txt"):
        add("ranking_mc." + x, PLAY, "text")
    for n in range(1, 5):
        king = f"award_mc.Masked.award_bar_chara0{n}Hat_mc.king0{n}_mc"
        add(king + ".hat_mc", ["award"], "shape")
        add(king + ".hatGoal_mc", ["award"], "shape")
    add("award_mc.scrollThumb_mc", ["award"], "shape")
    add("award_mc.track", ["award"], "shape")
    # Reading aloud: the glow of the option being read, the speakers' look while sound is off,
    # and the question's picture on the failure card.
    for n in range(1, 5):
        add(f"ans{n}_btn.reading_mc", ["game"], "shape")
        add(f"ans{n}_say_btn.off_mc", ["game"], "shape")
    add("question_say_btn.off_mc", ["game"], "shape")
    add("rightAnswer_mc.answerPicture", ["failure"], "container")
    add("saveNoticeNewer_mc", ALL, "shape")
    _corner(add)
    return t


def _corner(add):
    """The grown-ups' corner (on no screen: the game makes it when it opens), the start screen's note
    of whose turn it is and the menu's way into the corner."""
    add("menu_mc.menu_corner_btn", PLAY, "button")
    add("turn_mc", ["start"], "figure")
    add("turn_mc.turn_face_mc", ["start"], "figure")
    add("turn_mc.turn_name_text", ["start"], "text")
    g = "gate_mc"
    add(g, [], "figure")
    for x, kind in (("gate_close_btn", "button"), ("gate_hold_mc", "container"), ("gate_pad_mc", "container"),
                    ("gate_title_text", "text"), ("gate_hold_mc.gate_hold_btn", "button"),
                    ("gate_hold_mc.gate_ask_text", "text"), ("gate_hold_mc.gate_note_text", "text"),
                    ("gate_hold_mc.gate_hold_btn.label_text", "text"),
                    ("gate_pad_mc.gate_task_text", "text"), ("gate_pad_mc.gate_typed_text", "text")):
        add(f"{g}.{x}", [], kind)
    for k in GATE_KEYS:
        add(f"{g}.gate_pad_mc.gate_key{k}_btn", [], "button")
    c = "corner_mc"
    add(c, [], "figure")
    for x, kind in (("corner_title_text", "text"), ("corner_back_btn", "button"), ("corner_close_btn", "button")):
        add(f"{c}.{x}", [], kind)
    for p in ("home_mc", "player_mc", "edit_mc", "progress_mc", "settings_mc", "confirm_mc"):
        add(f"{c}.{p}", [], "container")
    for i in range(1, 7):
        row = f"{c}.home_mc.player{i}_btn"
        add(row, [], "button")
        add(row + ".face_mc", [], "figure")
        add(row + ".name_text", [], "text")
        add(row + ".turn_text", [], "text")
    for b in ("add_btn", "settings_btn"):
        add(f"{c}.home_mc.{b}", [], "button")
    pl = f"{c}.player_mc"
    add(pl + ".face_mc", [], "figure")
    for x in ("name_text", "turn_text", "status_text", "playAs_btn.label_text"):
        add(f"{pl}.{x}", [], "text")
    for b in PLAYER_BUTTONS:
        add(f"{pl}.{b}", [], "button")
    ed = f"{c}.edit_mc"
    add(ed + ".typed_text", [], "text")
    add(ed + ".friend_text", [], "text")
    for k in NAME_KEYS:
        add(f"{ed}.key{k}_btn", [], "button")
    for n in range(1, 5):
        add(f"{ed}.friend{n}_btn", [], "button")
    add(ed + ".friendRing_mc", [], "shape")
    for b in ("cancel_btn", "done_btn"):
        add(f"{ed}.{b}", [], "button")
    pr = f"{c}.progress_mc"
    for b in ("tabDays_btn", "tabKinds_btn", "tabMissed_btn"):
        add(f"{pr}.{b}", [], "button")
    add(pr + ".tabMark_mc", [], "shape")
    for p in ("days_mc", "kinds_mc", "missed_mc"):
        add(f"{pr}.{p}", [], "container")
    d = pr + ".days_mc"
    for x in ("summary_text", "hats_text", "firstDay_text", "lastDay_text"):
        add(f"{d}.{x}", [], "text")
    for n in range(1, 5):
        add(f"{d}.hat{n}_mc", [], "figure")
    for chart in ("games", "points"):
        add(f"{d}.{chart}Title_text", [], "text")
        add(f"{d}.{chart}Max_text", [], "text")
        add(f"{d}.{chart}Area_mc", [], "shape")
        for day in range(1, 31):
            add(f"{d}.{chart}{day}_mc", [], "shape")
    k = pr + ".kinds_mc"
    add(k + ".kindsNone_text", [], "text")
    add(k + ".kindsArea_mc", [], "shape")
    for n in range(1, KIND_ROWS + 1):
        add(f"{k}.kind{n}_mc", [], "container")
        add(f"{k}.kind{n}_mc.label_text", [], "text")
        add(f"{k}.kind{n}_mc.bar_mc", [], "shape")
        add(f"{k}.kind{n}_mc.count_text", [], "text")
    m = pr + ".missed_mc"
    add(m + ".missedNone_text", [], "text")
    for n in range(1, MISSED + 1):
        add(f"{m}.miss{n}_mc", [], "container")
        add(f"{m}.miss{n}_mc.pic_mc", [], "container")
        add(f"{m}.miss{n}_mc.answer_text", [], "text")
        add(f"{m}.miss{n}_mc.count_text", [], "text")
    st = f"{c}.settings_mc"
    for b in ("voice", "motion", "sound"):
        add(f"{st}.{b}_btn", [], "button")
        add(f"{st}.{b}_btn.label_text", [], "text")
        add(f"{st}.{b}Label_text", [], "text")
    add(st + ".settings_note_text", [], "text")
    cf = f"{c}.confirm_mc"
    add(cf + ".question_text", [], "text")
    for b in ("yes_btn", "no_btn"):
        add(f"{cf}.{b}", [], "button")


GATE_KEYS = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "del", "ok"]
NAME_KEYS = [chr(c) for c in range(ord("A"), ord("Z") + 1)] + ["Space", "Del"]
PLAYER_BUTTONS = ["playAs_btn", "progress_btn", "rename_btn", "export_btn", "remove_btn", "reset_btn", "bringBack_btn"]
KIND_ROWS = 9
MISSED = 10


# (path, kind, screens) of every element the logic uses.
ELEMENTS = _table()
# Drawn content that no logic touches, named as the game's artists name it (its names end as a
# logic element's would).
DRAWN = ["exit_mc.exit_text_mc", "exit_mc.exit_check_mc", "endHint_mc.replay_text_mc", "endHint_mc.replay_check_mc"]

# Numbered elements the code picks by number: family name -> paths, number 1 first.
FAMILIES = {
    "ans_btns": [f"ans{n}_btn" for n in range(1, 5)],
    "ans_btn2s": [f"ans{n}_btn2" for n in range(1, 5)],
    "ans_texts": [f"ans{n}_text" for n in range(1, 5)],
    "ans_say_btns": [f"ans{n}_say_btn" for n in range(1, 5)],
    "ans_say_offs": [f"ans{n}_say_btn.off_mc" for n in range(1, 5)],
    "ans_readings": [f"ans{n}_btn.reading_mc" for n in range(1, 5)],
    "chara_btns": [f"chara0{n}_btn" for n in range(1, 5)],
    "start_chara_cups": [f"start_chara0{n}_mc.cup_mc" for n in range(1, 5)],
    "award_bars": [f"award_mc.Masked.award_bar_chara0{n}Hat_mc" for n in range(1, 5)],
    "award_bar_hatScore_texts": [f"award_mc.Masked.award_bar_chara0{n}Hat_mc.hatScore_text" for n in range(1, 5)],
    "king_mcs": [f"award_mc.Masked.award_bar_chara0{n}Hat_mc.king0{n}_mc" for n in range(1, 5)],
    "king_cups": [f"award_mc.Masked.award_bar_chara0{n}Hat_mc.king0{n}_mc.cup_mc" for n in range(1, 5)],
    "king_hats": [f"award_mc.Masked.award_bar_chara0{n}Hat_mc.king0{n}_mc.hat_mc" for n in range(1, 5)],
    "king_hat_goals": [f"award_mc.Masked.award_bar_chara0{n}Hat_mc.king0{n}_mc.hatGoal_mc" for n in range(1, 5)],
    "No_score_texts": [f"No{k}score_text" for k in range(1, 11)],
    "gate_keys": [f"gate_mc.gate_pad_mc.gate_key{k}_btn" for k in GATE_KEYS],
    "corner_player_rows": [f"corner_mc.home_mc.player{i}_btn" for i in range(1, 7)],
    "corner_name_keys": [f"corner_mc.edit_mc.key{k}_btn" for k in NAME_KEYS],
    "corner_friends": [f"corner_mc.edit_mc.friend{n}_btn" for n in range(1, 5)],
    "corner_hats": [f"corner_mc.progress_mc.days_mc.hat{n}_mc" for n in range(1, 5)],
    "corner_games_bars": [f"corner_mc.progress_mc.days_mc.games{d}_mc" for d in range(1, 31)],
    "corner_points_bars": [f"corner_mc.progress_mc.days_mc.points{d}_mc" for d in range(1, 31)],
    "corner_kind_rows": [f"corner_mc.progress_mc.kinds_mc.kind{n}_mc" for n in range(1, KIND_ROWS + 1)],
    "corner_missed": [f"corner_mc.progress_mc.missed_mc.miss{n}_mc" for n in range(1, MISSED + 1)],
}

LOGIC_ENDINGS = ("_btn", "_btn2", "_mc", "_text", "_txt")


def _walk(elements, parent=""):
    for e in elements:
        path = parent + "." + e["name"] if parent else e["name"]
        yield path, e
        yield from _walk(e.get("children", []), path)


def check(layout):
    """The problems of a layout against the table: a missing element, a wrong kind or screen, or a
    logic-looking name the table does not know. Empty when there are none."""
    found = dict(_walk(layout["elements"]))
    problems = []
    for path, kind, screens in ELEMENTS:
        e = found.get(path)
        if e is None:
            problems.append(f"{path}: missing")
            continue
        if e.get("kind") != kind:
            problems.append(f"{path}: kind {e.get('kind')}, the logic needs {kind}")
        top = found[path.split(".")[0]].get("screens", [])
        for s in screens:
            if s not in top and "*" not in top:
                problems.append(f"{path}: not on {s}")
    known = {p for p, _, _ in ELEMENTS} | set(DRAWN)
    for path, e in found.items():
        if e["name"].endswith(LOGIC_ENDINGS) and path not in known:
            problems.append(f"{path}: a logic name the game does not know (add it to tools/layout/names.py)")
    return problems


def identifier(path):
    """The C++ name of a path: dots become underscores (menu_mc.backPlay_btn -> menu_mc_backPlay_btn)."""
    return path.replace(".", "_")


def header():
    kinds = {"shape": "Shape", "container": "Container", "figure": "Figure", "button": "Button", "text": "Text"}
    out = ["#pragma once",
           "/// The names of the layout elements the game's logic uses: one constant per element (its dotted",
           "/// path from the stage, its dots written as underscores) and the table the layout is checked",
           "/// against. Generated by tools/layout/names.py from its table; edit that table, not this file.",
           "",
           "#include <string_view>",
           "",
           "#include \"engine/Element.h\"",
           "#include \"engine/ElementName.h\"",
           "",
           "namespace pq::names {",
           ""]
    idents = [identifier(p) for p, _, _ in ELEMENTS]
    assert len(set(idents)) == len(idents), "two paths give one C++ name"
    # Each name's slot is its place in the table: a stage remembers an element by it.
    for slot, (path, _, _) in enumerate(ELEMENTS):
        out.append(f'inline constexpr ElementName {identifier(path)}{{"{path}", {slot}}};')
    out.append("/// How many slots the names above take.")
    out.append(f"inline constexpr int kSlots = {len(ELEMENTS)};")
    out += ["", "/// Every name above, by slot.",
            "inline constexpr ElementName kAll[] = {" + ", ".join(idents) + "};"]
    out += ["", "// Numbered elements, number 1 first."]
    known = {p for p, _, _ in ELEMENTS}
    for family, paths in FAMILIES.items():
        assert all(p in known for p in paths) and family not in idents, family
        out.append(f"inline constexpr ElementName {family}[] = {{{', '.join(identifier(p) for p in paths)}}};")
    out += ["",
            "/// What the logic needs of one element: its kind, and the screens that hold it (space separated).",
            "struct Use {",
            "  const char* path;",
            "  ElementKind kind;",
            "  const char* screens;",
            "};",
            "",
            "inline constexpr Use kUses[] = {"]
    for path, kind, screens in ELEMENTS:
        out.append(f'    {{"{path}", ElementKind::{kinds[kind]}, "{" ".join(screens)}"}},')
    out += ["};",
            "",
            "/// Drawn content that no logic touches, though its names end as a logic element's would.",
            "inline constexpr const char* kDrawnOnly[] = {" + ", ".join(f'"{d}"' for d in DRAWN) + "};",
            "",
            "/// The name of a part within its figure: what follows \"parent.\" in path.",
            "constexpr std::string_view part(std::string_view parent, std::string_view path) {",
            "  return path.substr(parent.size() + 1);",
            "}",
            "",
            "}  // namespace pq::names",
            ""]
    return "\n".join(out)


def write_header(root=ROOT):
    """Writes the header into root's src/shell/ (the source tree's, or a folder to compare with it)."""
    path = os.path.join(root, os.path.relpath(HEADER, ROOT))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(header())


if __name__ == "__main__":
    write_header()
    with open(os.path.join(ROOT, "assets", "layout.json"), encoding="utf-8") as f:
        problems = check(json.load(f))
    for p in problems:
        print("assets/layout.json:", p, file=sys.stderr)
    print(f"wrote {os.path.relpath(HEADER, ROOT)}: {len(ELEMENTS)} names")
    sys.exit(1 if problems else 0)
