// Sounds and prompts decoded away from the loop: what is asked for ahead is decoded by the worker
// before it is needed; what is asked for at once is handed over at once and decoded before
// anything else; a prompt asked for ahead replaces the ones before it (but those kept); a missing
// file is silence, never decoded.
#ifdef PICQUIZ_HAVE_SDL
#include "platform/sdl/DecodedSounds.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "support/TempDir.h"

namespace pq {
namespace {

/// A mixer that only decodes: each file into one sample, its length; a file named in `held` waits
/// until let go, so a test can see what the worker does meanwhile.
class DecodingMixer final : public Mixer {
 public:
  int rate() const override { return 48000; }
  Clip decode(const std::string& file) const override {
    std::unique_lock<std::mutex> lock(mutex_);
    decoded_.push_back(file);
    changed_.notify_all();
    changed_.wait(lock, [&] { return held_ != file; });
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.push_back(std::int16_t(file.size()));
    return pcm;
  }
  bool decodesOnAnyThread() const override { return true; }
  bool play(Clip) override { return true; }
  bool speak(std::vector<Clip>) override { return true; }
  void stopSpeaking() override {}
  bool speaking() const override { return false; }
  void setLevel(int) override {}
  int level() const override { return kFullLevel; }

  void hold(const std::string& file) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = file;
  }
  void letGo() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.clear();
    changed_.notify_all();
  }
  /// Waits until n files have been decoded (or started); what they were.
  std::vector<std::string> decoded(std::size_t n) const {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return decoded_.size() >= n; });
    return decoded_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable std::vector<std::string> decoded_;
  std::string held_;
};

class DecodedSoundsTest : public ::testing::Test {
 protected:
  /// A prompt whose file exists.
  DecodedSounds::Named prompt(const std::string& text) {
    const std::string file = (dir_.path() / (text + ".ogg")).string();
    std::ofstream(file) << text;
    return {text, file};
  }
  static void waitReady(const Clip& c) {
    while (!c->ready.load()) std::this_thread::yield();
  }
  test::TempDir dir_;
  DecodingMixer mixer_;
};

TEST_F(DecodedSoundsTest, PromptsAskedForAheadAreDecodedByTheWorkerOnce) {
  DecodedSounds sounds(mixer_);
  std::vector<DecodedSounds::Named> question;
  for (const char* t : {"question", "one", "two", "three", "four", "step"}) question.push_back(prompt(t));
  sounds.preparePrompts(question, {});
  EXPECT_EQ(mixer_.decoded(6).size(), 6u) << "six prompts a question, all decoded without being asked";
  for (const auto& p : question) {
    Clip c = sounds.get(DecodedSounds::Kind::Prompt, p);
    ASSERT_TRUE(c);
    waitReady(c);
    EXPECT_EQ(c->samples.at(0), std::int16_t(p.file.size()));
  }
  sounds.preparePrompts(question, {});  // asked again: nothing decoded again
  Clip last = sounds.get(DecodedSounds::Kind::Prompt, question.back());
  waitReady(last);
  EXPECT_TRUE(sounds.idle());
  EXPECT_EQ(mixer_.decoded(0).size(), 6u);
}

TEST_F(DecodedSoundsTest, APromptAskedForAtOnceIsHandedOverAtOnceAndDecodedFirst) {
  DecodedSounds sounds(mixer_);
  const auto first = prompt("first"), now = prompt("now");
  mixer_.hold(first.file);  // the worker is busy with the first prompt asked for ahead
  std::vector<DecodedSounds::Named> ahead{first};
  for (const char* t : {"a", "b", "c"}) ahead.push_back(prompt(t));
  sounds.preparePrompts(ahead, {});
  mixer_.decoded(1);
  Clip c = sounds.get(DecodedSounds::Kind::Prompt, now);
  ASSERT_TRUE(c) << "handed over at once, to be filled";
  EXPECT_FALSE(c->ready.load()) << "the worker is still on the first";
  mixer_.letGo();
  waitReady(c);
  const auto order = mixer_.decoded(5);
  EXPECT_EQ(order[1], now.file) << "before the other prompts asked for ahead";
}

TEST_F(DecodedSoundsTest, AQuestionsPromptsReplaceTheLastOnesButThoseKept) {
  DecodedSounds sounds(mixer_);
  sounds.preparePrompts({prompt("old"), prompt("spoken"), prompt("gone")}, {});
  sounds.preparePrompts({prompt("new")}, {"spoken"});
  EXPECT_EQ(sounds.prompts(), 2u) << "the new one, and the one still being spoken";
  // Sounds stay whatever prompts come and go.
  sounds.keepSounds({prompt("tap")});
  sounds.preparePrompts({prompt("newer")}, {});
  EXPECT_EQ(sounds.prompts(), 1u);
  Clip tap = sounds.get(DecodedSounds::Kind::Sound, {"tap", (dir_.path() / "tap.ogg").string()});
  ASSERT_TRUE(tap);
  waitReady(tap);
  // A prompt let go is read from its file again when next asked for.
  const auto again = prompt("again");
  waitReady(sounds.get(DecodedSounds::Kind::Prompt, again));
  sounds.forgetPrompt("again");
  waitReady(sounds.get(DecodedSounds::Kind::Prompt, again));
  const auto all = mixer_.decoded(0);
  EXPECT_EQ(std::count(all.begin(), all.end(), again.file), 2);
}

TEST_F(DecodedSoundsTest, AMissingFileIsSilenceAndNeverDecoded) {
  DecodedSounds sounds(mixer_);
  const DecodedSounds::Named missing{"missing", (dir_.path() / "missing.ogg").string()}, none{"none", ""};
  sounds.preparePrompts({missing}, {});
  EXPECT_FALSE(sounds.get(DecodedSounds::Kind::Prompt, missing));
  EXPECT_FALSE(sounds.get(DecodedSounds::Kind::Prompt, none));
  EXPECT_FALSE(sounds.get(DecodedSounds::Kind::Sound, missing));
  EXPECT_TRUE(sounds.idle());
  EXPECT_TRUE(mixer_.decoded(0).empty());
}

}  // namespace
}  // namespace pq
#endif
