// The tutorial's "Tap!" tag stands on the glowing answer's row: drawn with the game's own fonts at
// the sizes the game gives them, no option text of the played bank reaches under it, at any scale
// the window draws at.
#ifdef PICQUIZ_HAVE_SDL
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/Layout.h"
#include "engine/TextField.h"
#include "engine/Utf16.h"
#include "platform/sdl/FontChain.h"
#include "quiz/QA_Tavimo.h"

namespace pq {
namespace {

/// The rightmost column of s holding any ink, plus one; 0 for a blank surface.
int inkRight(SDL_Surface* s) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  int right = 0;
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = argb->w - 1; x >= right; --x)
      if ((row[x] >> 24) > 0) {
        right = x + 1;
        break;
      }
  }
  SDL_FreeSurface(argb);
  return right;
}

TEST(TutorialTag, NoOptionTextOfThePlayedBankReachesUnderTheTag) {
  std::string error;
  auto layout = Layout::load(std::string(PICQUIZ_DATA_DIR) + "/assets/layout.json", &error);
  ASSERT_TRUE(layout) << error;
  const ElementSpec* tag = layout->find("gameStep2_mc");
  const ElementSpec* mark = layout->find("ans_mc");
  ASSERT_TRUE(tag && mark);
  ASSERT_EQ(TTF_Init(), 0);
  {
    FontChain fonts;
    ASSERT_TRUE(fonts.ready());
    QA_Tavimo bank;
    // Every row's text field lies alike on its option, and the tag keeps its place to the
    // highlight on whichever row it stands: one row's measure holds for all four.
    const ElementSpec* field = layout->find("ans1_text");
    const ElementSpec* button = layout->find("ans1_btn");
    ASSERT_TRUE(field && button && field->multiline);
    for (int n = 2; n <= 4; ++n) {
      const ElementSpec* f = layout->find("ans" + std::to_string(n) + "_text");
      const ElementSpec* b = layout->find("ans" + std::to_string(n) + "_btn");
      ASSERT_TRUE(f && b);
      EXPECT_EQ(std::pair(f->x - b->x, f->y - b->y), std::pair(field->x - button->x, field->y - button->y)) << n;
      EXPECT_EQ(std::pair(f->w, f->fontSize), std::pair(field->w, field->fontSize)) << n;
    }
    const double tagLeft = button->x + (tag->x - mark->x);
    const double tagTop = button->y + (tag->y - mark->y);
    ASSERT_TRUE(tagTop < field->y + field->h && field->y < tagTop + tag->h) << "the tag stands beside the text";
    ASSERT_LT(field->x + field->w - 20, tagLeft + tag->w) << "the field reaches towards the tag: the check looks";
    for (const double scale : {1.0, 2.0, 3.0}) {
      // As the renderer draws a text field: a 2-unit margin, lines wrapped at the inner width.
      const double gutter = 2;
      const int widthPx = int((field->w - 2 * gutter) * scale + 0.5);
      double widest = 0;
      std::string widestText;
      for (int i = 0; i < bank.getTotalNum(); ++i) {
        auto record = nlohmann::json::parse(*bank.getQuestion(i));
        for (const auto& option : record["options"]) {
          const std::string text = option.get<std::string>();
          TextStyle style;
          style.pixelSize = int((utf16Length(text) > 20 ? 12 : 14) * scale + 0.5);  // as the game sizes options
          SDL_Surface* drawn = fonts.render(text, style, widthPx, true, TextAlign::Left);
          ASSERT_NE(drawn, nullptr) << text;
          const double right = field->x + gutter + inkRight(drawn) / scale;
          SDL_FreeSurface(drawn);
          if (right > widest) widest = right, widestText = text;
          EXPECT_LE(right, tagLeft) << "'" << text << "' at " << scale << "x ends under the tag";
        }
      }
      std::printf("# widest option at %gx: '%s', ends at %.1f; the tag begins at %.1f\n", scale, widestText.c_str(),
                  widest, tagLeft);
    }
  }
  TTF_Quit();
}

}  // namespace
}  // namespace pq
#endif
