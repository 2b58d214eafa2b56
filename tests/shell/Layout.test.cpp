// The layout holds every element the game's logic names, on the screens that use it, and names
// no logic element the game does not know.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/Layout.h"
#include "shell/ElementNames.h"

namespace pq {
namespace {

// One entry of names::kUses with its list of screens already split up.
struct Use {
  std::string path;
  std::vector<std::string> screens;
  ElementKind kind;
};

/// The elements the logic names (shell/ElementNames.h, written from the layout tool's table).
std::vector<Use> uses() {
  std::vector<Use> u;
  for (const auto& use : names::kUses) {
    std::vector<std::string> screens;
    // Screens are separated by white space: "start game" gives two entries, and an empty string
    // gives none, so no screen is then checked for that element.
    std::istringstream in(use.screens);
    for (std::string screen; in >> screen;) screens.push_back(screen);
    u.push_back({use.path, std::move(screens), use.kind});
  }
  return u;
}

Layout gameLayout() {
  std::string err;
  auto l = Layout::load(std::string(PICQUIZ_SOURCE_DIR) + "/assets/layout.json", &err);
  EXPECT_TRUE(l) << err;
  // A layout that fails to load is reported above and replaced by an empty one, so the optional is
  // never dereferenced without a value.
  return l ? *l : Layout{};
}

// Screens are checked on the outermost element: "menu_mc.backPlay_btn" looks up "menu_mc". A path
// without a dot is used whole, since substr accepts npos as its length.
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
    // Four plain labels, chara01 to chara04, each with an "_xmas" partner, make the eight looks.
    for (int n = 1; n <= 4; ++n) {
      std::string plain = "chara0" + std::to_string(n);
      EXPECT_TRUE(s->labels.count(plain) && s->labels.count(plain + "_xmas")) << f << " " << plain;
    }
  }
  // These two are lower bounds, so longer runs of steps pass too; award_mc must have exactly two.
  EXPECT_GE(l.find("gameStep1_mc")->steps, 121);
  EXPECT_GE(l.find("menu_mc")->steps, 31);
  EXPECT_EQ(l.find("award_mc")->steps, 2);
}

// Lists each element before its children. The pointers lead into the layout's own vectors, so the
// layout must outlive them and stay unchanged.
void collect(const std::vector<ElementSpec>& list, std::vector<const ElementSpec*>& out) {
  for (const auto& s : list) {
    out.push_back(&s);
    collect(s.children, out);
  }
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test comes first because the unsigned subtraction would wrap round for a string
  // shorter than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(GameLayout, NamesNoLogicElementTheGameDoesNotKnow) {
  Layout l = gameLayout();
  std::set<std::string> known;
  for (const auto& u : uses()) known.insert(u.path);
  // Drawn content that no logic touches, named as the game's artists name it.
  for (auto d : names::kDrawnOnly) known.insert(d);
  std::vector<const ElementSpec*> all;
  collect(l.elements, all);
  for (const auto* s : all) {
    // The ending is tested on the element's own name, but the lookup uses its full path. "_btn2"
    // needs its own test, as such a name does not end in "_btn".
    bool logicName = endsWith(s->name, "_btn") || endsWith(s->name, "_btn2") || endsWith(s->name, "_mc") ||
                     endsWith(s->name, "_text") || endsWith(s->name, "_txt");
    if (logicName) {
      EXPECT_TRUE(known.count(s->path)) << "layout names unknown element " << s->path;
    }
  }
}

}  // namespace
}  // namespace pq
