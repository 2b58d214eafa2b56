// Reading aloud in the real window under Xvfb: a whole game in which every question is said when
// its options appear and speakers are tapped; the prompts reach the mixer (SDL's dummy audio
// driver), one for each that the game asked for.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include <sstream>

#include "support/WindowRun.h"

namespace pq::test {
namespace {

TEST(WindowReadAloud, TheQuestionsAndTheTappedSpeakersReachTheMixer) {
  if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed";
  std::ostringstream s;
  s << "wait 1050\ntap play_btn\ntap chara01_btn\ntap nextPG_btn\nstate\n"
    << "wait 50\ntap gameStep1_mc.OK_btn\ntap ans2_say_btn\nstate\ntap ans_btn\nwait 50\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait 100\ntap question_say_btn\ntap ans" << (k % 4 + 1) << "_say_btn\nstate\ntap ans" << (k % 4 + 1)
      << "_btn\nwait 50\n";
    if (k < 10) s << "tap next_btn\n";
  }
  s << "wait 2050\nstate\n";
  WindowRun run;
  ASSERT_EQ(run.play(s.str(), "320x480"), 0) << run.err();
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 12u) << run.out();
  ASSERT_TRUE(lines[0]["audio"]["device"].get<bool>()) << "the dummy audio driver opens";
  // "Pick a friend", the friend's name at its tap, and the tutorial's first step on entering the
  // first question.
  EXPECT_EQ(lines[0]["audio"]["prompts"], 3) << lines[0]["audio"];
  EXPECT_EQ(lines[0]["lastPrompt"][0], lines[0]["audio"]["lastPrompt"]);
  // At OK the question (its reading then cut off by the speaker), then the tapped speaker: its
  // option's text.
  EXPECT_EQ(lines[1]["audio"]["prompts"], 5) << lines[1]["audio"];
  for (std::size_t k = 1; k < 11; ++k) {
    const auto& l = lines[k];
    ASSERT_EQ(l["screen"], "game");
    ASSERT_EQ(l["lastPrompt"].size(), 1u) << l["lastPrompt"];
    EXPECT_EQ(l["audio"]["lastPrompt"], l["lastPrompt"][0]) << "heard what was asked for";
    EXPECT_EQ(l["audio"]["level"], 128);
    // Every prompt asked for reached the mixer: none is missing its file.
    EXPECT_EQ(l["audio"]["prompts"], l["promptsAsked"]) << k;
  }
  // Question k (2..10): said when its options appeared, and two speakers tapped, each cutting
  // off what was being read.
  EXPECT_EQ(lines[10]["promptsAsked"], 5 + 9 * 3);
  const auto& end = lines[11];
  EXPECT_EQ(end["screen"], "end");
  // The end screen's points are being said, and heard: the number words have their files.
  EXPECT_GT(end["promptsAsked"], lines[10]["promptsAsked"]);
  EXPECT_EQ(end["audio"]["prompts"], end["promptsAsked"]);
  EXPECT_EQ(end["questionNo"], 11);
  int sum = 0;
  for (const auto& points : end["addScoreList"]) sum += points.get<int>();
  EXPECT_EQ(end["score"], sum);
  EXPECT_EQ(end["addScoreList"][0], 250);
}

}  // namespace
}  // namespace pq::test
#endif
