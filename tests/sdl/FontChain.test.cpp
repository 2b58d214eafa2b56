// The text font chain: every character of every record's options is drawn by Andika or the
// fallback font, and wrapped text breaks into lines that fit.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/FontChain.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/TextField.h"
#include "quiz/QA_Tavimo.h"
#include "quiz/QA_food.h"
#include "quiz/QA_life.h"

namespace pq {
namespace {

class FontChainTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
  static void TearDownTestSuite() { TTF_Quit(); }
};

std::string hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
  return buf;
}

template <class Bank>
void expectEveryOptionDrawable(FontChain& fonts, const char* name) {
  Bank bank;
  for (int i = 0; i < bank.getTotalNum(); ++i) {
    auto text = bank.getQuestion(i);
    ASSERT_TRUE(text) << name << " " << i;
    auto record = nlohmann::json::parse(*text, nullptr, false);
    ASSERT_TRUE(record.is_object() && record["options"].is_array()) << name << " " << i;
    for (const auto& option : record["options"]) {
      std::string o = option.template get<std::string>();
      for (char32_t c : fonts.missing(o)) ADD_FAILURE() << name << " record " << i << ": " << hex(c) << " in '" << o << "'";
    }
  }
}

TEST_F(FontChainTest, DrawsEveryCharacterOfEveryRecordsOptions) {
  FontChain fonts;
  ASSERT_TRUE(fonts.ready()) << "Andika or Droid Sans Fallback not found";
  expectEveryOptionDrawable<QA_food>(fonts, "food");
  expectEveryOptionDrawable<QA_life>(fonts, "life");
  expectEveryOptionDrawable<QA_Tavimo>(fonts, "Tavimo");
}

TEST_F(FontChainTest, FallsBackForFullWidthPunctuationAndReportsTheRest) {
  FontChain fonts;
  ASSERT_TRUE(fonts.ready());
  EXPECT_TRUE(fonts.missing("Crème brûlée（flan），café").empty());
  auto missing = fonts.missing("a\xEE\x80\x80 b");  // U+E000, private use: no font has it
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], U'\uE000');
}

TEST_F(FontChainTest, WrapsMultilineTextAtWordsAndKeepsSingleLinesWhole) {
  FontChain fonts;
  ASSERT_TRUE(fonts.ready());
  TextStyle style;
  style.pixelSize = 20;
  const char* text = "Look at the picture, then tap the right answer";
  SDL_Surface* one = fonts.render(text, style, 0, false, TextAlign::Left);
  ASSERT_NE(one, nullptr);
  int skip = fonts.lineSkip(style);
  EXPECT_EQ(one->h, skip);
  SDL_Surface* wrapped = fonts.render(text, style, one->w / 2, true, TextAlign::Center);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_GE(wrapped->h, 2 * skip);
  EXPECT_LE(wrapped->h, 3 * skip);
  EXPECT_EQ(wrapped->w, one->w / 2) << "no line wider than the field";
  SDL_FreeSurface(one);
  SDL_FreeSurface(wrapped);
  EXPECT_EQ(fonts.render("", style, 100, true, TextAlign::Left), nullptr);
}

TEST(Colour, ReadsHexAndFallsBackToBlack) {
  struct Case {
    const char* text;
    int r, g, b;
  } cases[] = {{"#2b3a67", 0x2b, 0x3a, 0x67}, {"#fff", 255, 255, 255}, {"red", 0, 0, 0}, {"#12345g", 0, 0, 0}};
  for (const auto& c : cases) {
    SDL_Color col = parseColor(c.text);
    EXPECT_EQ(col.r, c.r) << c.text;
    EXPECT_EQ(col.g, c.g) << c.text;
    EXPECT_EQ(col.b, c.b) << c.text;
  }
}

}  // namespace
}  // namespace pq
namespace pq {
namespace {

// A window opened after another one closed (tests, tools) builds its fonts again.
TEST_F(FontChainTest, ASecondChainAfterTheFirstIsGoneStillRenders) {
  TextStyle style;
  style.pixelSize = 18;
  for (int round = 0; round < 3; ++round) {
    FontChain fonts;
    ASSERT_TRUE(fonts.ready());
    SDL_Surface* s = fonts.render("Crêpe（thin pancake，France） ♪", style, 0, false, TextAlign::Left);
    ASSERT_NE(s, nullptr) << "round " << round;
    SDL_FreeSurface(s);
  }
}

// A window dragged through many sizes asks for more font sizes than the chain keeps open; the
// fonts of the text being drawn must stay open while it is drawn (a dangling one hung the window).
TEST_F(FontChainTest, ManySizesInARowEachRenderWithItsFallbackRuns) {
  FontChain fonts;
  ASSERT_TRUE(fonts.ready());
  SDL_Surface* small = nullptr;
  for (int px = 8; px < 8 + 100; ++px) {
    TextStyle style;
    style.pixelSize = px;
    style.bold = px % 2 == 0;
    SDL_Surface* s = fonts.render("Crêpe（thin pancake，France） ♪", style, 0, false, TextAlign::Left);
    ASSERT_NE(s, nullptr) << px << " px";
    EXPECT_GE(s->h, px) << px << " px";
    if (px == 8) small = s;
    else SDL_FreeSurface(s);
  }
  // The first size, asked again after the chain has let it go, draws the same line.
  TextStyle first;
  first.pixelSize = 8;
  first.bold = true;
  SDL_Surface* again = fonts.render("Crêpe（thin pancake，France） ♪", first, 0, false, TextAlign::Left);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->w, small->w);
  EXPECT_EQ(again->h, small->h);
  SDL_FreeSurface(again);
  SDL_FreeSurface(small);
}

}  // namespace
}  // namespace pq
#endif
