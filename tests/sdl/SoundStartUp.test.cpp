// The window's sound start-up on a machine without a sound card: no screenful of ALSA errors, one
// line saying the game runs silent, and the game plays on. With SDL_AUDIODRIVER named, that driver
// is used and nothing is said.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/WindowRun.h"

namespace pq::test {
namespace {

bool hasPlaybackCard() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
  }
  return false;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SoundStartUp, WithoutACardTheGameSaysOnceThatItRunsSilentAndAlsaSaysNothing) {
  if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed";
  if (hasPlaybackCard()) GTEST_SKIP() << "this machine has a sound card";
  WindowRun run;
  ASSERT_EQ(run.play("wait 1100\ntap play_btn\nstate\n", "320x480", ""), 0) << run.err();
  EXPECT_EQ(count(run.err(), "ALSA"), 0u) << run.err();
  EXPECT_EQ(count(run.err(), "runs silent"), 1u) << run.err();
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 1u) << run.out();
  EXPECT_EQ(lines[0]["screen"], "charactor");
  EXPECT_FALSE(lines[0]["audio"]["device"].get<bool>());
}

TEST(SoundStartUp, ANamedDriverIsUsedAndNothingIsSaid) {
  if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed";
  WindowRun run;
  ASSERT_EQ(run.play("wait 100\nstate\n", "320x480", "dummy"), 0) << run.err();
  EXPECT_EQ(count(run.err(), "runs silent"), 0u) << run.err();
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 1u) << run.out();
  EXPECT_TRUE(lines[0]["audio"]["device"].get<bool>());
}

}  // namespace
}  // namespace pq::test
#endif
