// The record of art found sound: a launch writes it after checking the drawings; any change to an
// art file (a byte, a file cut short, one missing) is checked again and refused as before, whatever
// the record says; a record that is not this set's own never lets broken art through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameAssets.h"
#include "support/TempDir.h"

namespace pq {
namespace {

namespace fs = std::filesystem;

class SoundArtRecord : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(fs::path(PICQUIZ_SOURCE_DIR) / "assets", root_.path() / "assets", fs::copy_options::recursive); }
  /// A fresh owner's check of the data folder, remembering in the record; the error when refused.
  std::string launch() {
    GameAssets assets;
    assets.rememberSoundArtIn(record_);
    std::string error;
    return assets.layout(root_.path().string(), &error) ? std::string() : error;
  }
  std::string recorded() const {
    std::ifstream in(record_);
    std::string line;
    std::getline(in, line);
    return line;
  }
  void write(const std::string& art, const std::string& text) { std::ofstream(root_.path() / "assets" / art, std::ios::trunc) << text; }

  test::TempDir root_, cache_;
  std::string record_ = (cache_.path() / "picquiz" / "art-checked").string();
};

TEST_F(SoundArtRecord, ASoundLaunchIsRecordedAndAnyChangeIsCheckedAgain) {
  EXPECT_EQ(launch(), "");
  const std::string sound = recorded();
  EXPECT_EQ(sound.rfind("sound ", 0), 0u) << sound;
  EXPECT_EQ(launch(), "") << "unchanged: accepted from the record";
  EXPECT_EQ(recorded(), sound);

  struct Case {
    const char* what;
    std::string art, text;
    const char* says;
  } cases[] = {
      {"garbage", "art/play_btn.svg", "\x89\x01 not a drawing", "broken art file"},
      {"empty", "art/OK_btn.svg", "", "broken art file"},
      {"no size", "art/OK_btn.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>", "broken art file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = root_.path() / "assets" / c.art;
    const std::string before = [&] {
      std::ifstream in(file, std::ios::binary);
      return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    write(c.art, c.text);
    const std::string error = launch();
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_EQ(recorded(), sound) << "a refused set is not recorded";
    write(c.art, before);
    EXPECT_EQ(launch(), "") << "mended";
  }
  fs::remove(root_.path() / "assets" / "art/bg_start.svg");
  EXPECT_NE(launch().find("missing art file"), std::string::npos);
}

TEST_F(SoundArtRecord, ARecordOfAnotherSetLetsNothingThrough) {
  fs::create_directories(cache_.path() / "picquiz");
  std::ofstream(record_) << "sound 0123456789abcdef\n";
  write("art/play_btn.svg", "not a drawing");
  EXPECT_NE(launch().find("broken art file"), std::string::npos);
  EXPECT_EQ(recorded(), "sound 0123456789abcdef");
}

}  // namespace
}  // namespace pq
