// Text stays readable: every text colour of the palette reads at 4.5:1 or more on each background
// it is drawn on, and the layout and its drawings use only those text colours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace pq {
namespace {

using nlohmann::json;

// A file that cannot be opened gives an empty string, which json::parse turns into a discarded
// value, so the is_object() checks are what report it.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path assets() { return std::filesystem::path(PICQUIZ_SOURCE_DIR) / "assets"; }

std::string lower(std::string s) {
  // The unsigned char parameter keeps std::tolower defined for bytes above 127, which a signed
  // char would pass as negative numbers.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Relative luminance of "#rrggbb" as WCAG 2 defines it.
double luminance(const std::string& hex) {
  // The index skips the "#", so the pairs start at 1, 3 and 5. In "#767676" each pair is 118; 118
  // / 255 is 0.463, and the power branch makes that about 0.181.
  auto channel = [&](int at) {
    double v = std::stoi(hex.substr(static_cast<std::size_t>(at), 2), nullptr, 16) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

// Works in either order of the colours. The 0.05 also keeps black from dividing by zero: white and
// black give 1.05 / 0.05 = 21.
double contrast(const std::string& a, const std::string& b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Palette {
  json colours;
  json pairs;
  std::set<std::string> textColours;  // lower-case hex
};

Palette palette() {
  Palette p;
  json j = json::parse(slurp(assets() / "palette.json"), nullptr, false);
  EXPECT_TRUE(j.is_object()) << "assets/palette.json is not JSON";
  // EXPECT_TRUE does not stop the function, and ASSERT_TRUE cannot be used where a value is
  // returned. The empty palette has null pairs, which the pair test refuses first.
  if (!j.is_object()) return p;
  p.colours = j["colours"];
  p.pairs = j["textPairs"];
  // A pair holds the name of a colour, so the name is looked up and the set receives its hex
  // value.
  for (const auto& pair : p.pairs) p.textColours.insert(lower(p.colours.value(pair.value("text", ""), "")));
  return p;
}

void textColours(const json& elements, std::vector<std::pair<std::string, std::string>>& out) {
  for (const auto& e : elements) {
    // A text element without a colour of its own is checked as black.
    if (e.value("kind", "") == "text") out.emplace_back(e.value("name", ""), lower(e.value("color", "#000000")));
    if (e.contains("children")) textColours(e["children"], out);
  }
}

TEST(Palette, ContrastFollowsTheWcagFormula) {
  EXPECT_NEAR(contrast("#000000", "#ffffff"), 21.0, 1e-9);
  EXPECT_NEAR(contrast("#777777", "#777777"), 1.0, 1e-9);
  EXPECT_NEAR(contrast("#767676", "#ffffff"), 4.54, 0.01);  // the lightest grey that passes on white
}

TEST(Palette, EveryTextPairReadsAtLeastFourAndAHalfToOne) {
  Palette p = palette();
  ASSERT_FALSE(p.pairs.empty());
  for (const auto& pair : p.pairs) {
    std::string text = pair.value("text", ""), back = pair.value("background", "");
    // Must come before the lookups below: operator[] would insert a null for an unknown name, and
    // that does not convert to a string.
    ASSERT_TRUE(p.colours.contains(text)) << "unknown colour " << text;
    ASSERT_TRUE(p.colours.contains(back)) << "unknown colour " << back;
    EXPECT_GE(contrast(p.colours[text], p.colours[back]), 4.5) << text << " on " << back << " (" << pair.value("where", "") << ")";
  }
}

TEST(Palette, LayoutTextAndDrawnLabelsUseOnlyPaletteTextColours) {
  Palette p = palette();
  json layout = json::parse(slurp(assets() / "layout.json"), nullptr, false);
  ASSERT_TRUE(layout.is_object());
  std::vector<std::pair<std::string, std::string>> fields;
  textColours(layout["elements"], fields);
  ASSERT_FALSE(fields.empty());
  for (const auto& [name, colour] : fields) EXPECT_TRUE(p.textColours.count(colour)) << name << " is drawn in " << colour;
  // The "re" delimiter is needed because the pattern itself contains )", which would end a plain
  // raw string.
  const std::regex label(R"re(<text[^>]*\sfill="([^"]+)")re");
  int labels = 0;
  for (const auto& file : std::filesystem::directory_iterator(assets() / "art")) {
    // The regex iterators and their matches point into this string, so it has to outlive the loop.
    std::string doc = slurp(file.path());
    for (std::sregex_iterator it(doc.begin(), doc.end(), label), end; it != end; ++it, ++labels)
      EXPECT_TRUE(p.textColours.count(lower((*it)[1]))) << file.path().filename() << " labels in " << (*it)[1];
  }
  // Without a single match the loop above would pass having checked nothing.
  EXPECT_GT(labels, 0);
}

}  // namespace
}  // namespace pq
