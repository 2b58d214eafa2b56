// A child's double tap must not fall through: a control that changes the screen (or, like the
// tutorial's OK, brings up new controls) lies over no pressable control of what it leads to.
// Otherwise the second tap of "Next, Next" answers the new question before it was seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Layout.h"

namespace pq {
namespace {

struct Rect {
  std::string path;
  double x, y, w, h;  // design units, from the top left of the screen
};

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

const Layout& layout() {
  static const Layout l = [] {
    std::string err;
    auto loaded = Layout::load(std::string(PICQUIZ_SOURCE_DIR) + "/assets/layout.json", &err);
    EXPECT_TRUE(loaded) << err;
    return loaded ? *loaded : Layout{};
  }();
  return l;
}

// Overlays that only a press opens: nothing of theirs can take the second tap of a double tap.
const std::set<std::string> kOpenedByAPress = {"menu_mc", "ranking_mc", "exit_mc", "endHint_mc"};

bool isLetterBadge(const std::string& name) {
  return name.size() > 5 && name.compare(name.size() - 5, 5, "_btn2") == 0;
}

void pressables(const std::vector<ElementSpec>& list, double ox, double oy, const std::string& skipPanel,
                std::vector<Rect>& out) {
  for (const auto& s : list) {
    if (s.path == skipPanel || kOpenedByAPress.count(s.path)) continue;
    if (s.kind == ElementKind::Button && !isLetterBadge(s.name)) out.push_back({s.path, ox + s.x, oy + s.y, s.w, s.h});
    pressables(s.children, ox + s.x, oy + s.y, skipPanel, out);
  }
}

/// Every control a finger can press on the screen (hidden ones too: the game shows them), apart
/// from the panel the control itself belongs to, which closes as it is pressed.
std::vector<Rect> pressablesOf(const std::string& screen, const std::string& skipPanel) {
  std::vector<Rect> out;
  for (const auto& top : layout().elements) {
    if (!Layout::holds(top, screen) || top.path == skipPanel || kOpenedByAPress.count(top.path)) continue;
    if (top.kind == ElementKind::Button && !isLetterBadge(top.name)) out.push_back({top.path, top.x, top.y, top.w, top.h});
    pressables(top.children, top.x, top.y, skipPanel, out);
  }
  return out;
}

std::optional<Rect> rectOf(const std::string& path) {
  const ElementSpec* spec = layout().find(path);
  if (!spec) return std::nullopt;
  double x = 0, y = 0;
  std::string prefix;
  for (size_t at = 0;;) {
    size_t dot = path.find('.', at);
    prefix = path.substr(0, dot);
    const ElementSpec* part = layout().find(prefix);
    x += part->x;
    y += part->y;
    if (dot == std::string::npos) break;
    at = dot + 1;
  }
  return Rect{path, x, y, spec->w, spec->h};
}

struct Change {
  std::string control;  // dotted path
  std::string to;       // the screen shown after the press
};

// Every control whose press moves to another screen, and the tutorial's OK, which shows the options.
const std::vector<Change> kChanges = {
    {"play_btn", "charactor"},
    {"award_btn", "award"},
    {"close_btn", "start"},
    {"back_btn", "start"},
    {"nextPG_btn", "game"},
    {"ans1_btn", "success"}, {"ans2_btn", "success"}, {"ans3_btn", "success"}, {"ans4_btn", "success"},
    {"ans1_btn", "failure"}, {"ans2_btn", "failure"}, {"ans3_btn", "failure"}, {"ans4_btn", "failure"},
    {"ans_btn", "success"},
    {"gameStep1_mc.OK_btn", "game"},
    {"next_btn", "game"},
    {"restart_btn", "game"},
    {"endHint_mc.replay_yes_btn", "start"},
    {"award_hat_notice_mc.award_notice_OK_btn", "end"},
};

std::string topOf(const std::string& path) { return path.substr(0, path.find('.')); }

TEST(FallThrough, NoScreenChangingControlLiesOverAControlOfTheScreenItLeadsTo) {
  for (const auto& c : kChanges) {
    auto from = rectOf(c.control);
    ASSERT_TRUE(from) << c.control << " is not in the layout";
    // The highlight is laid over whichever option is right: it may stand on any of the four.
    std::vector<Rect> places{*from};
    if (c.control == "ans_btn")
      for (int n = 1; n <= 4; ++n) places.push_back(*rectOf("ans" + std::to_string(n) + "_btn"));
    std::string ownPanel = c.control.find('.') == std::string::npos ? "" : topOf(c.control);
    for (const auto& target : pressablesOf(c.to, ownPanel)) {
      if (target.path == c.control) continue;
      for (const auto& at : places)
        EXPECT_FALSE(overlap(at, target)) << c.control << " (" << at.x << "," << at.y << " " << at.w << "x" << at.h
                                          << ") lies over " << target.path << " of \"" << c.to << "\" (" << target.x
                                          << "," << target.y << " " << target.w << "x" << target.h << ")";
    }
  }
}

// The same for the controls that close a dialog or a panel and so uncover what lies beneath: the
// second tap must not press a control of the screen or panel that shows again.
TEST(FallThrough, NoControlThatClosesADialogOrPanelLiesOverWhatItUncovers) {
  struct Uncover {
    std::string control;
    std::vector<std::string> beneath;  // screens, or "menu_mc" for the open menu's controls
  };
  const std::vector<Uncover> closers = {
      {"endHint_mc.replay_no_btn", {"award", "charactor", "game", "success", "failure", "end"}},
      {"exit_mc.exit_no_btn", {"start"}},
      {"ranking_mc.close_btn", {"menu_mc"}},
  };
  for (const auto& c : closers) {
    auto at = rectOf(c.control);
    ASSERT_TRUE(at) << c.control;
    for (const auto& under : c.beneath) {
      std::vector<Rect> targets;
      if (under == "menu_mc") {
        const ElementSpec* menu = layout().find("menu_mc");
        ASSERT_TRUE(menu);
        for (const auto& part : menu->children)
          if (part.kind == ElementKind::Button) targets.push_back({part.path, menu->x + part.x, menu->y + part.y, part.w, part.h});
        ASSERT_FALSE(targets.empty());
      } else {
        targets = pressablesOf(under, "");
      }
      for (const auto& target : targets)
        EXPECT_FALSE(overlap(*at, target)) << c.control << " lies over " << target.path << " of " << under;
    }
  }
}

TEST(FallThrough, TheCheckSeesTheControlsOfEveryScreen) {
  // Guards the check itself: a screen it found no controls on would pass whatever the layout says.
  for (const char* screen : {"start", "award", "charactor", "game", "success", "failure", "end"})
    EXPECT_FALSE(pressablesOf(screen, "").empty()) << screen;
  auto game = pressablesOf("game", "");
  for (const char* path : {"ans1_btn", "ans4_btn", "gameStep1_mc.OK_btn", "menu_btn"})
    EXPECT_TRUE(std::any_of(game.begin(), game.end(), [&](const Rect& r) { return r.path == path; })) << path;
  Rect a{"a", 0, 0, 10, 10}, touching{"b", 10, 0, 10, 10}, inside{"c", 9, 9, 5, 5};
  EXPECT_FALSE(overlap(a, touching));
  EXPECT_TRUE(overlap(a, inside));
}

}  // namespace
}  // namespace pq
