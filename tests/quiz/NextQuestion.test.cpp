// The question after the one on screen, told to the platform ahead (so a browser can fetch its
// picture and prompts meanwhile): read off the game's own random stream without drawing from it.
#include <nlohmann/json.hpp>

#include "quiz/QuestionCaptions.h"
#include "support/GameFixture.h"
#include "support/QuizSupport.h"

namespace pq::test {
namespace {

class NextQuestionTest : public GameFixture {
 protected:
  /// What a question drew: its record and what the game asked for it.
  struct Drawn {
    int record = -1;
    std::string picture;
    std::vector<std::string> texts;  ///< caption, then the four options
    bool operator==(const Drawn&) const = default;
  };

  Drawn drawnNow() {
    Drawn d;
    d.record = tc().getQu;
    const auto j = nlohmann::json::parse(*tc().qa->getQuestion(d.record));
    d.picture = "examBase/" + tc().category + "/" + j["pic"].get<std::string>();
    d.texts.emplace_back(questionCaption(tc().category, d.record));
    for (const auto& o : j["options"]) d.texts.push_back(o.get<std::string>());
    return d;
  }

  /// Plays `games` whole games from the start screen (the next from the end screen's restart),
  /// answering each question after its own wait; returns every question's draw in order.
  std::vector<Drawn> play(int games) {
    std::vector<Drawn> drawn;
    beginGame(1 + int(seed % 4));
    for (int g = 0; g < games; ++g) {
      for (int q = 1; q <= 10; ++q) {
        EXPECT_EQ(tc().screen(), "game") << "game " << g + 1 << ", question " << q << " (" << tc().questionNo << ")";
        drawn.push_back(drawnNow());
        wait(200 + 300 * ((q + g) % 5));  // the picture comes, the countdown runs a while
        answer(q % 3 != 0);
        if (q < 10) {
          wait(600);
          tap("next_btn");
        }
      }
      wait(2050);  // the end screen, before a hat's notice would cover it
      EXPECT_EQ(tc().screen(), "end");
      if (g + 1 < games) tap("restart_btn");
    }
    return drawn;
  }
};

TEST_F(NextQuestionTest, EachQuestionIsToldAheadAsItThenComes) {
  for (std::uint64_t s : {1u, 7u, 19u, 23u, 101u, 6502u}) {
    SCOPED_TRACE("seed " + std::to_string(s));
    seed = s;
    launchToStart();
    platform().setLookAhead(true);
    const std::vector<Drawn> drawn = play(3);
    const auto& ahead = platform().aheadAsked;
    // Questions 1 to 9 of each game tell the next; the tenth has none (the end screen follows).
    ASSERT_EQ(ahead.size(), 27u);
    for (int g = 0; g < 3; ++g)
      for (int q = 1; q <= 9; ++q) {
        const Drawn& next = drawn[std::size_t(g * 10 + q)];
        const auto& told = ahead[std::size_t(g * 9 + q - 1)];
        EXPECT_EQ(told.picture, next.picture) << "game " << g + 1 << ", question " << q + 1;
        EXPECT_EQ(told.texts, next.texts) << "game " << g + 1 << ", question " << q + 1;
      }
  }
}

TEST_F(NextQuestionTest, LookingAheadChangesNoDraw) {
  // The same games with the look-ahead off and on: the same records in the same order, the same
  // store, and the random stream where it was.
  for (std::uint64_t s : {2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u}) {
    SCOPED_TRACE("seed " + std::to_string(s));
    seed = s;
    std::vector<Drawn> drawn[2];
    std::map<std::string, double> stored[2];
    double nextRandom[2] = {0, 0};
    for (int on = 0; on < 2; ++on) {
      launchToStart();
      platform().setLookAhead(on == 1);
      drawn[on] = play(2);
      EXPECT_EQ(platform().aheadAsked.size(), on ? 18u : 0u);
      stored[on] = store().contents();
      nextRandom[on] = platform().random();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_EQ(nextRandom[0], nextRandom[1]);
  }
}

TEST_F(NextQuestionTest, ReadingAheadLeavesTheStreamAsItWas) {
  launchToStart();
  platform().setLookAhead(true);
  std::vector<double> ahead;
  for (std::size_t k = 0; k < 5; ++k) ahead.push_back(*platform().randomAhead(k));
  EXPECT_EQ(*platform().randomAhead(0), ahead[0]) << "a second look sees the same";
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(platform().random(), ahead[k]) << k;
  platform().setLookAhead(false);
  EXPECT_FALSE(platform().randomAhead(0));
}

TEST_F(NextQuestionTest, NothingIsToldWhenNothingIsLeftToDraw) {
  initialStore = {{"played", 1}};
  launchToStart();
  platform().setLookAhead(true);
  onlyDrawable(tc(), 5);
  beginGame();
  EXPECT_EQ(tc().getQu, 5);
  EXPECT_FALSE(gameScreen().nextDraw());
  EXPECT_TRUE(platform().aheadAsked.empty());
}

}  // namespace
}  // namespace pq::test
