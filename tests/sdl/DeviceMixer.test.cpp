// The window's mixer on a real SDL audio device (SDL's "disk" driver, which writes what the
// device would play into a file): a prompt mixed with a sound, both at the mixer's level, a mono
// clip on both sides, a new prompt cutting off the last, and a clip handed over before its
// samples are there starting once they are.
#ifdef PICQUIZ_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "platform/sdl/Mixer.h"
#include "support/TempDir.h"

namespace pq {
namespace {

std::shared_ptr<Pcm> clip(int channels, std::size_t frames, std::int16_t left, std::int16_t right = 0) {
  auto pcm = std::make_shared<Pcm>();
  pcm->channels = channels;
  for (std::size_t i = 0; i < frames; ++i) {
    pcm->samples.push_back(left);
    if (channels == 2) pcm->samples.push_back(right);
  }
  return pcm;
}

class DeviceMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer a millisecond: 21 times as fast as playing
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    mixer_ = openMixer();
    ASSERT_TRUE(mixer_) << SDL_GetError();
  }
  void TearDown() override {
    mixer_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void waitSilent() {
    while (mixer_->speaking()) std::this_thread::yield();
  }
  /// What the device played: stereo frames, the silence before the first sound left out.
  std::vector<std::pair<int, int>> played() {
    mixer_.reset();  // the device closes and its file is complete
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::pair<int, int>> out;
    const auto* s = reinterpret_cast<const std::int16_t*>(bytes.data());
    bool started = false;
    for (std::size_t i = 0; i + 1 < bytes.size() / 2; i += 2) {
      started = started || s[i] != 0 || s[i + 1] != 0;
      if (started) out.emplace_back(s[i], s[i + 1]);
    }
    return out;
  }
  test::TempDir dir_;
  std::string file_ = (dir_.path() / "played.raw").string();
  std::unique_ptr<Mixer> mixer_;
};

TEST_F(DeviceMixerTest, APromptAndASoundMixAtTheLevelAndMonoPlaysOnBothSides) {
  EXPECT_EQ(mixer_->rate(), 48000);
  mixer_->setLevel(Mixer::kFullLevel / 2);
  ASSERT_TRUE(mixer_->speak({clip(1, 4800, 1000), clip(1, 4800, 3000)}));
  ASSERT_TRUE(mixer_->play(clip(2, 2400, 200, -200)));
  EXPECT_TRUE(mixer_->speaking());
  waitSilent();
  const auto out = played();
  ASSERT_GE(out.size(), 9600u);
  int both = 0, prompt = 0, second = 0;
  for (const auto& [l, r] : out) {
    both += l == 600 && r == 400;          // (1000 + 200) / 2, (1000 - 200) / 2
    prompt += l == 500 && r == 500;        // the first clip alone
    second += l == 1500 && r == 1500;      // then the second, one after the other
  }
  EXPECT_GT(both + prompt, 4700) << "the first clip, with the sound or without";
  EXPECT_GE(second, 4800 - 1024) << "the second clip follows";
  EXPECT_EQ(out.back(), (std::pair<int, int>{0, 0})) << "and then silence";
}

TEST_F(DeviceMixerTest, ANewPromptCutsOffTheLastAndAClipNotReadyStartsWhenItIs) {
  auto waiting = clip(1, 4800, 2000);
  waiting->ready.store(false);
  ASSERT_TRUE(mixer_->speak({clip(1, 2400000, 100)}));  // fifty seconds: cut off long before
  ASSERT_TRUE(mixer_->speak({waiting}));
  EXPECT_TRUE(mixer_->speaking()) << "waiting for its samples";
  waiting->ready.store(true);
  waitSilent();
  const auto out = played();
  std::size_t first = 0, cut = 0;
  for (const auto& [l, r] : out) {
    first += l == 100;
    cut += l == 2000 && r == 2000;
  }
  EXPECT_LT(first, 1200000u) << "the long prompt was cut off";
  EXPECT_EQ(cut, 4800u) << "the clip played whole once ready";
}

}  // namespace
}  // namespace pq
#endif
