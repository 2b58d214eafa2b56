// The layout holds every element the game's logic names, on the screens that use it, and names
// no logic element the game does not know.
#include <gtest/gtest.h>

#include <set>

#include "platform/display/Layout.h"

namespace pq {
namespace {

struct Use {
  std::string path;
  std::vector<std::string> screens;
  ElementKind kind;
};

std::vector<Use> uses() {
  using K = ElementKind;
  std::vector<Use> u;
  auto add = [&](std::string p, std::vector<std::string> s, K k) { u.push_back({std::move(p), std::move(s), k}); };
  const std::vector<std::string> all = {"splash", "start", "award", "charactor", "game", "success", "failure", "end"};
  const std::vector<std::string> play = {"start", "award", "charactor", "game", "success", "failure", "end"};
  for (auto d : {"exit_mc", "endHint_mc"}) add(d, all, K::Figure);
  for (auto b : {"exit_mc.exit_yes_btn", "exit_mc.exit_no_btn"}) add(b, all, K::Button);
  for (auto b : {"endHint_mc.replay_yes_btn", "endHint_mc.replay_no_btn"}) add(b, all, K::Button);
  add("menu_mc", play, K::Figure);
  add("ranking_mc", play, K::Figure);
  add("menu_btn", play, K::Button);
  for (auto b : {"backPlay_btn", "menu_home_btn", "menu_ranking_btn", "menu_sound_On_btn", "menu_sound_Off_btn",
                 "menu_voice_On_btn", "menu_voice_Off_btn"})
    add(std::string("menu_mc.") + b, play, K::Button);
  for (auto t : {"tennisScore_txt", "NBAScore_txt", "PGAScore_txt", "MLBScore_txt"})
    add(std::string("ranking_mc.") + t, play, K::Text);
  add("ranking_mc.close_btn", play, K::Button);
  add("alpha_bg", {"award"}, K::Shape);
  for (auto b : {"play_btn", "award_btn", "sound_On_btn", "sound_Off_btn"}) add(b, {"start"}, K::Button);
  for (int n = 1; n <= 4; ++n) {
    std::string nn = "0" + std::to_string(n);
    add("start_chara" + nn + "_mc", {"start"}, K::Figure);
    add("start_chara" + nn + "_mc.cup_mc", {"start"}, K::Shape);
    add("chara" + nn + "_btn", {"charactor"}, K::Button);
    add("award_mc.Masked.award_bar_chara" + nn + "Hat_mc", {"award"}, K::Figure);
    add("award_mc.Masked.award_bar_chara" + nn + "Hat_mc.hatScore_text", {"award"}, K::Text);
    add("award_mc.Masked.award_bar_chara" + nn + "Hat_mc.king" + nn + "_mc", {"award"}, K::Figure);
    add("award_mc.Masked.award_bar_chara" + nn + "Hat_mc.king" + nn + "_mc.cup_mc", {"award"}, K::Shape);
    std::string a = "ans" + std::to_string(n);
    add(a + "_btn", {"game"}, K::Button);
    add(a + "_btn2", {"game"}, K::Button);
    add(a + "_text", {"game"}, K::Text);
    add(a + "_say_btn", {"game"}, K::Button);
  }
  add("question_say_btn", {"game"}, K::Button);
  for (auto b : {"close_btn"}) add(b, {"award"}, K::Button);
  add("award_totalScore_text", {"award"}, K::Text);
  add("award_mc", {"award"}, K::Figure);
  add("award_mc.Masked", {"award"}, K::Container);
  add("award_mc.Mask", {"award"}, K::Shape);
  add("award_mc.bnt_left", {"award"}, K::Button);
  add("award_mc.bnt_right", {"award"}, K::Button);
  add("charactor_selector", {"charactor"}, K::Shape);
  add("chara_mc", {"charactor"}, K::Figure);
  add("back_btn", {"charactor"}, K::Button);
  add("nextPG_btn", {"charactor"}, K::Button);
  for (auto t : {"questionNo_text", "score1_text", "highscore_text", "time_text"}) add(t, {"game"}, K::Text);
  for (auto f : {"loading_mc", "chara_1_mc", "gameStep1_mc", "gameStep2_mc"}) add(f, {"game"}, K::Figure);
  add("unclickable_mc", {"game"}, K::Shape);
  add("ans_mc", {"game"}, K::Shape);
  add("ans_btn", {"game"}, K::Button);
  add("gameStep1_mc.OK_btn", {"game"}, K::Button);
  add("chara_2_mc", {"success"}, K::Figure);
  add("chara_3_mc", {"failure"}, K::Figure);
  add("time2_text", {"success"}, K::Text);
  for (auto t : {"score2_text", "msgTxt", "msgTxt2"}) add(t, {"success", "failure"}, K::Text);
  add("next_btn", {"success", "failure"}, K::Button);
  add("home_btn", {"success", "failure", "end"}, K::Button);
  for (int k = 1; k <= 10; ++k) add("No" + std::to_string(k) + "score_text", {"end"}, K::Text);
  for (auto t : {"no1_10Score_text", "totalScore_text"}) add(t, {"end"}, K::Text);
  for (auto f : {"highScore_mc", "chara_4normal_mc", "chara_4highScore_mc", "award_hat_notice_mc"}) add(f, {"end"}, K::Figure);
  add("notice_bg", {"end"}, K::Shape);
  add("award_hat_notice_mc.award_notice_OK_btn", {"end"}, K::Button);
  add("restart_btn", {"end"}, K::Button);
  return u;
}

Layout gameLayout() {
  std::string err;
  auto l = Layout::load(std::string(PICQUIZ_SOURCE_DIR) + "/assets/layout.json", &err);
  EXPECT_TRUE(l) << err;
  return l ? *l : Layout{};
}

const ElementSpec* topOf(const Layout& l, const std::string& path) { return l.find(path.substr(0, path.find('.'))); }

TEST(GameLayout, HoldsEveryElementTheLogicUsesOnItsScreens) {
  Layout l = gameLayout();
  for (const auto& u : uses()) {
    const ElementSpec* s = l.find(u.path);
    ASSERT_NE(s, nullptr) << u.path;
    EXPECT_EQ(s->kind, u.kind) << u.path;
    for (const auto& screen : u.screens) {
      EXPECT_TRUE(Layout::holds(*topOf(l, u.path), screen)) << u.path << " on " << screen;
    }
  }
}

TEST(GameLayout, CharacterFiguresHaveTheEightLooks) {
  Layout l = gameLayout();
  for (auto f : {"chara_mc", "chara_1_mc", "chara_2_mc", "chara_3_mc", "chara_4normal_mc", "chara_4highScore_mc"}) {
    const ElementSpec* s = l.find(f);
    ASSERT_NE(s, nullptr) << f;
    for (int n = 1; n <= 4; ++n) {
      std::string plain = "chara0" + std::to_string(n);
      EXPECT_TRUE(s->labels.count(plain) && s->labels.count(plain + "_xmas")) << f << " " << plain;
    }
  }
  EXPECT_GE(l.find("gameStep1_mc")->steps, 121);
  EXPECT_GE(l.find("menu_mc")->steps, 31);
  EXPECT_EQ(l.find("award_mc")->steps, 2);
}

void collect(const std::vector<ElementSpec>& list, std::vector<const ElementSpec*>& out) {
  for (const auto& s : list) {
    out.push_back(&s);
    collect(s.children, out);
  }
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(GameLayout, NamesNoLogicElementTheGameDoesNotKnow) {
  Layout l = gameLayout();
  std::set<std::string> known;
  for (const auto& u : uses()) known.insert(u.path);
  // Drawn content that no logic touches, named as the game's artists name it.
  for (auto d : {"exit_mc.exit_text_mc", "exit_mc.exit_check_mc", "endHint_mc.replay_text_mc", "endHint_mc.replay_check_mc"})
    known.insert(d);
  std::vector<const ElementSpec*> all;
  collect(l.elements, all);
  for (const auto* s : all) {
    bool logicName = endsWith(s->name, "_btn") || endsWith(s->name, "_btn2") || endsWith(s->name, "_mc") ||
                     endsWith(s->name, "_text") || endsWith(s->name, "_txt");
    if (logicName) {
      EXPECT_TRUE(known.count(s->path)) << "layout names unknown element " << s->path;
    }
  }
}

}  // namespace
}  // namespace pq
