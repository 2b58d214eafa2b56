// The friend figure stands over the lower right of the question picture and the read-aloud button
// over its lower left: nothing a question depends on may lie under them. Every built picture holds
// one plain colour under the friend, and the picture list places nothing under a button. The card
// is notched round the friend, so what the friend stands on is the picture's own background (a
// block of another shade reads as a drawing fault).
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Layout.h"
#include "support/WindowRun.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

struct Area {
  double left, top, right, bottom;
};

/// The part of the picture band (in design units from the band's top-left) that the friend covers.
Area friendOverPicture() {
  std::string error;
  auto layout = Layout::load(std::string(PICQUIZ_DATA_DIR) + "/assets/layout.json", &error);
  EXPECT_TRUE(layout) << error;
  const ElementSpec* friendSpec = layout ? layout->find("chara_1_mc") : nullptr;
  EXPECT_TRUE(friendSpec);
  if (!friendSpec) return {0, 0, 0, 0};
  EXPECT_TRUE(Layout::holds(*friendSpec, "game"));
  return {std::max(friendSpec->x, kPictureX) - kPictureX, std::max(friendSpec->y, kPictureY) - kPictureY,
          std::min(friendSpec->x + friendSpec->w, kPictureX + kPictureW) - kPictureX,
          std::min(friendSpec->y + friendSpec->h, kPictureY + kPictureH) - kPictureY};
}

/// The largest spread of a colour channel over the area: 0 for one plain colour, a few levels of
/// JPEG noise at most, far more where anything is drawn.
int spread(const Image& picture, const Area& area) {
  const double sx = picture.w() / kPictureW, sy = picture.h() / kPictureH;
  Rgb lo{255, 255, 255}, hi{0, 0, 0};
  for (int y = static_cast<int>(area.top * sy); y < static_cast<int>(area.bottom * sy); ++y) {
    for (int x = static_cast<int>(area.left * sx); x < static_cast<int>(area.right * sx); ++x) {
      const Rgb c = picture.pixel(x, y);
      lo = {std::min(lo.r, c.r), std::min(lo.g, c.g), std::min(lo.b, c.b)};
      hi = {std::max(hi.r, c.r), std::max(hi.g, c.g), std::max(hi.b, c.b)};
    }
  }
  return distance(lo, hi);
}

TEST(FriendCorner, TheFriendCoversPartOfThePicture) {
  const Area a = friendOverPicture();
  // Were it moved clear of the picture, the check below would look at nothing.
  EXPECT_GT(a.right - a.left, 30);
  EXPECT_GT(a.bottom - a.top, 30);
}

/// The rows of the picture list (comments and "@" lines left out), each split into its cells.
std::vector<std::vector<std::string>> pictureList() {
  std::vector<std::vector<std::string>> rows;
  std::ifstream list(std::string(PICQUIZ_SOURCE_DIR) + "/content/pictures.tsv");
  EXPECT_TRUE(list);
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    std::vector<std::string> cells;
    std::istringstream cellsIn(line);
    for (std::string c; std::getline(cellsIn, c, '\t');) cells.push_back(c);
    EXPECT_EQ(cells.size(), 6u) << line;
    if (cells.size() == 6) rows.push_back(std::move(cells));
  }
  return rows;
}

TEST(FriendCorner, EveryPictureIsItsPlainBackgroundUnderTheFriend) {
  const Area area = friendOverPicture();
  ASSERT_GT(area.right, area.left);
  ASSERT_GT(area.bottom, area.top);
  int pictures = 0;
  for (const auto& row : pictureList()) {
    const fs::path file = fs::path(PICQUIZ_DATA_DIR) / "examBase" / row[1] / row[0];
    Image picture(file);
    ASSERT_TRUE(picture.ok()) << file;
    ++pictures;
    EXPECT_LE(spread(picture, area), 6) << file << " shows something under the friend";
    const unsigned long rgb = std::stoul(row[3], nullptr, 16);
    const Rgb background{static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
    const double sx = picture.w() / kPictureW, sy = picture.h() / kPictureH;
    const Rgb under = picture.pixel(static_cast<int>((area.left + area.right) / 2 * sx),
                                    static_cast<int>((area.top + area.bottom) / 2 * sy));
    EXPECT_LE(distance(under, background), 6) << file << ": the friend stands on another colour than the background";
  }
  EXPECT_EQ(pictures, 297 + 496 + 369);
}

/// What the picture list draws, each as the box it takes in picture units ("E1F436@120,80,60,f" is
/// an emoji 60 tall at (120, 80); a "T" text on a badge is at least as wide as it is tall).
std::vector<Area> drawnBoxes(const std::string& items) {
  std::vector<Area> boxes;
  std::istringstream in(items);
  for (std::string item; in >> item;) {
    const auto at = item.find('@');
    double x = 0, y = 0, h = 0;
    char flags[8] = {};
    if (at == std::string::npos || std::sscanf(item.c_str() + at + 1, "%lf,%lf,%lf,%7s", &x, &y, &h, flags) < 3) {
      ADD_FAILURE() << "cannot read the item " << item;
      continue;
    }
    const auto characters = static_cast<double>(std::count(item.begin(), item.begin() + static_cast<long>(at), '-') + 1);
    double w = h * 136 / 128, tall = h;
    if (item[0] == 'T') {
      const bool badge = std::string(flags).find('b') != std::string::npos;
      tall = badge ? h * 1.25 : h;
      w = badge ? std::max(tall, h * 0.6 * characters + h * 0.5) : h * 0.6 * characters;
    }
    boxes.push_back({x - w / 2, y - tall / 2, x + w / 2, y + tall / 2});
  }
  return boxes;
}

TEST(FriendCorner, NothingIsDrawnUnderAButtonOfTheGameScreen) {
  std::string error;
  auto layout = Layout::load(std::string(PICQUIZ_DATA_DIR) + "/assets/layout.json", &error);
  ASSERT_TRUE(layout) << error;
  // The game screen's buttons, those of its own panels too (the tutorial's OK); the overlays it
  // shares with the other screens dim the whole picture.
  std::vector<std::pair<std::string, Area>> buttons;
  const auto visit = [&](const auto& self, const ElementSpec& e, double ox, double oy) -> void {
    const double x = ox + e.x, y = oy + e.y;
    const Area a{x - kPictureX, y - kPictureY, x + e.w - kPictureX, y + e.h - kPictureY};
    if (e.kind == ElementKind::Button && a.bottom > 0 && a.top < kPictureH) buttons.emplace_back(e.path, a);
    for (const ElementSpec& c : e.children) self(self, c, x, y);
  };
  for (const ElementSpec& e : layout->elements) {
    if (e.screens == std::vector<std::string>{"game"}) visit(visit, e, 0, 0);
    else if (e.kind == ElementKind::Button && Layout::holds(e, "game")) visit(visit, e, 0, 0);
  }
  for (const char* path : {"question_say_btn", "gameStep1_mc.OK_btn"})
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](const auto& b) { return b.first == path; }))
        << path << " is not over the picture: the check would not look at it";
  int pictures = 0;
  for (const auto& cells : pictureList()) {
    ++pictures;
    for (const Area& d : drawnBoxes(cells[4]))
      for (const auto& [name, b] : buttons)
        EXPECT_FALSE(d.left < b.right && d.right > b.left && d.top < b.bottom && d.bottom > b.top)
            << cells[1] << "/" << cells[0] << " draws under " << name;
  }
  EXPECT_EQ(pictures, 297 + 496 + 369);
}

}  // namespace
}  // namespace pq::test
#endif
