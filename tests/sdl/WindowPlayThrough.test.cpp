// A whole game in the real window under Xvfb, by taps (by name, routed by hit testing, and by
// coordinates), once with the sound switched off on the start screen and once with it on. The
// mixer runs on SDL's dummy audio driver, so what reaches it can be seen in the `state` line.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include <sstream>

#include "support/WindowRun.h"

namespace pq::test {
namespace {

struct Sound {
  bool on;
  const char* windowSize;
};
void PrintTo(const Sound& s, std::ostream* os) { *os << (s.on ? "sound on, " : "sound off, ") << s.windowSize; }

class WindowPlayThroughTest : public ::testing::TestWithParam<Sound> {
 protected:
  void SetUp() override {
    if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed";
  }
};

std::string at(const Box& b) {
  std::ostringstream s;
  s << b.cx() << " " << b.cy();
  return s.str();
}

TEST_P(WindowPlayThroughTest, PlaysTenQuestionsToTheEndScreen) {
  const Sound sound = GetParam();
  std::ostringstream s;
  s << "wait 1050\n";
  if (!sound.on) s << "tap sound_On_btn\n";
  s << "state\n"
    << "tap play_btn\n"
    << "tap " << at(layoutBox("chara03_btn")) << "\n"
    << "tap nextPG_btn\n"
    << "# the first game of a fresh store starts with the tutorial: OK, then the glowing answer\n"
    << "wait 50\ntap gameStep1_mc.OK_btn\ntap ans_btn\nwait 50\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait 100\n";
    if (k % 3 == 0) s << "tap " << at(layoutBox("ans" + std::to_string(k % 4 + 1) + "_btn")) << "\n";
    else s << "tap ans" << (k % 4 + 1) << "_btn\n";
    s << "wait 50\n";
    if (k == 5) s << "tap " << at(layoutBox("next_btn")) << "\n";
    else if (k < 10) s << "tap next_btn\n";
  }
  s << "wait 2050\nstate\n";

  WindowRun run;
  ASSERT_EQ(run.play(s.str(), sound.windowSize), 0) << run.err();
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 2u) << run.out();
  const auto &before = lines[0], &end = lines[1];
  ASSERT_TRUE(end.is_object()) << run.out();

  EXPECT_EQ(end["screen"], "end");
  EXPECT_EQ(end["questionNo"], 11);
  EXPECT_EQ(end["charactor"], 3);
  EXPECT_EQ(end["firstGame"], false);
  EXPECT_EQ(end["volume"], sound.on ? 1 : 0);
  EXPECT_EQ(end["soundOn"], sound.on);
  ASSERT_EQ(end["addScoreList"].size(), 10u);
  EXPECT_EQ(end["addScoreList"][0], 250);  // the tutorial's highlighted answer, before any tick
  int sum = 0;
  for (const auto& points : end["addScoreList"]) sum += points.get<int>();
  EXPECT_EQ(end["score"], sum);
  EXPECT_EQ(end["store"]["totalScore"], sum);
  EXPECT_EQ(end["store"]["played"], 1);

  // Sounds were asked for all game long; with the sound on they reached the mixer at full volume,
  // with it off none did after the sound button's own tap.
  ASSERT_TRUE(end["audio"]["device"].get<bool>()) << "the dummy audio driver opens";
  EXPECT_NE(end["lastSound"], "");
  if (sound.on) {
    EXPECT_GT(end["audio"]["played"].get<int>(), 20) << end["audio"];
    EXPECT_EQ(end["audio"]["level"], 128);
    EXPECT_EQ(end["audio"]["lastPlayed"], end["lastSound"]);
  } else {
    EXPECT_EQ(before["volume"], 0);
    EXPECT_EQ(before["audio"]["played"], 1) << "the sound button's tap sounds before it mutes";
    EXPECT_EQ(end["audio"]["played"], 1) << end["audio"];
  }
}

INSTANTIATE_TEST_SUITE_P(Sound, WindowPlayThroughTest,
                         ::testing::Values(Sound{false, "320x480"}, Sound{true, "800x960"}),
                         [](const auto& info) { return std::string(info.param.on ? "On" : "Off"); });

}  // namespace
}  // namespace pq::test
#endif
