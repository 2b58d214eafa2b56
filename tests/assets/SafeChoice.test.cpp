// Both yes/no dialogs ask whether to leave something ("Quit the game?", "Back to the start?"): a
// child who taps the button that stands out must stay where they are. So in each dialog "No" wears
// the green of the go buttons and "Yes" does not.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/Layout.h"

namespace pq {
namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path assets() { return std::filesystem::path(PICQUIZ_SOURCE_DIR) / "assets"; }

/// The colour of a plate's face: the fill of its second rectangle (the first is the outlined lip).
std::string faceOf(const std::string& art) {
  const std::string svg = slurp(assets() / art);
  static const std::regex rect(R"re(<rect[^>]*\bfill="(#[0-9a-fA-F]{6})")re");
  auto it = std::sregex_iterator(svg.begin(), svg.end(), rect);
  if (it == std::sregex_iterator() || ++it == std::sregex_iterator()) return "";
  return (*it)[1].str();
}

TEST(SafeChoice, NoIsTheGreenButtonOfEveryDialog) {
  std::string error;
  auto layout = Layout::load((assets() / "layout.json").string(), &error);
  ASSERT_TRUE(layout) << error;
  const auto palette = nlohmann::json::parse(slurp(assets() / "palette.json"), nullptr, false);
  ASSERT_TRUE(palette.is_object());
  const std::string go = palette["colours"].value("leaf", "");
  ASSERT_FALSE(go.empty());
  for (const auto& [yes, no] : {std::pair{"exit_mc.exit_yes_btn", "exit_mc.exit_no_btn"},
                                std::pair{"endHint_mc.replay_yes_btn", "endHint_mc.replay_no_btn"}}) {
    const ElementSpec* yesSpec = layout->find(yes);
    const ElementSpec* noSpec = layout->find(no);
    ASSERT_TRUE(yesSpec && noSpec) << yes;
    EXPECT_EQ(faceOf(noSpec->art), go) << no << " should stand out";
    EXPECT_NE(faceOf(yesSpec->art), go) << yes << " should not stand out";
    EXPECT_FALSE(faceOf(yesSpec->art).empty()) << yesSpec->art << " has no plate";
  }
}

}  // namespace
}  // namespace pq
