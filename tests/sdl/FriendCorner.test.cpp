// The friend figure stands over the lower right of the question picture: nothing a question
// depends on may lie under it. Every built picture holds one plain colour there, the friend's seat.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/display/Layout.h"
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

TEST(FriendCorner, EveryPictureIsOnePlainColourUnderTheFriend) {
  const Area area = friendOverPicture();
  ASSERT_GT(area.right, area.left);
  ASSERT_GT(area.bottom, area.top);
  int pictures = 0;
  for (const char* bank : {"food", "life", "Tavimo"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(PICQUIZ_DATA_DIR) / "examBase" / bank)) {
      if (entry.path().extension() != ".jpg") continue;
      Image picture(entry.path());
      ASSERT_TRUE(picture.ok()) << entry.path();
      ++pictures;
      EXPECT_LE(spread(picture, area), 6) << entry.path() << " shows something under the friend";
    }
  }
  EXPECT_EQ(pictures, 297 + 496 + 369);
}

}  // namespace
}  // namespace pq::test
#endif
