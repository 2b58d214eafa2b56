// The real window under Xvfb: a script plays launch, start, character selection and the first
// question, and the screenshots are probed at known points.
#ifdef PICQUIZ_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

/// A screenshot, probed at design coordinates through the window's show-all transform.
class Shot {
 public:
  explicit Shot(const fs::path& file) : s_(IMG_Load(file.c_str()), SDL_FreeSurface) {
    if (s_) s_.reset(SDL_ConvertSurfaceFormat(s_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }
  bool ok() const { return s_ != nullptr; }
  int w() const { return s_->w; }
  int h() const { return s_->h; }
  Rgb pixel(int px, int py) const {
    auto* row = static_cast<const Uint8*>(s_->pixels) + py * s_->pitch;
    Uint32 v = reinterpret_cast<const Uint32*>(row)[px];
    return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
  }
  /// Pixel at a design point (320 x 480 design, scaled to fit, top-aligned, centred across).
  Rgb at(double x, double y) const {
    double scale = std::min(w() / 320.0, h() / 480.0);
    double off = std::floor((w() - 320 * scale) / 2);
    return pixel(int(off + x * scale), int(y * scale));
  }

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s_;
};

bool near(Rgb a, Rgb b, int tol = 6) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string str(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    char tmpl[] = "/tmp/picquiz-window-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  /// Runs the game's window on a script; returns its exit status.
  int play(const std::string& script, const std::string& windowSize) {
    std::ofstream(dir_ / "script.txt") << script;
    // Leak checking is for our own tests; the X and audio libraries keep their caches to the end.
    std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1600x1400x24' '" +
                      std::string(PICQUIZ_EXE) + "' --data-dir '" + (dir_ / "data").string() + "' --window-size " +
                      windowSize + " --script '" + (dir_ / "script.txt").string() + "' >'" +
                      (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  fs::path shot(const std::string& name) const { return dir_ / name; }
  std::string errors() const {
    std::ifstream in(dir_ / "err.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

const Rgb kStartSky{0xcf, 0xe8, 0xff};
const Rgb kSoundOn{0xff, 0xff, 0xff};
const Rgb kSoundOff{0xe4, 0xe7, 0xee};  // the sound-off plate of assets/art/sound_off.svg
const Rgb kBars{0x2b, 0x3a, 0x67};
const Rgb kPictureArea{0xee, 0xf2, 0xf7};

TEST_F(WindowTest, PlaysToTheFirstQuestionAndDrawsWhatIsShown) {
  std::string s = dir_.string();
  ASSERT_EQ(play("wait 1100\n"
                 "screenshot " + s + "/start.png\n"
                 "tap sound_On_btn\n"
                 "wait 100\n"
                 "screenshot " + s + "/start_off.png\n"
                 "tap sound_Off_btn\n"
                 "tap play_btn\n"
                 "tap chara02_btn\n"
                 "tap nextPG_btn\n"
                 "wait 1000\n"
                 "screenshot " + s + "/iris.png\n"
                 "wait 1300\n"
                 "screenshot " + s + "/revealed.png\n"
                 "state\n",
                 "800x960"),
            0)
      << errors();
  Shot start(shot("start.png")), off(shot("start_off.png"));
  ASSERT_TRUE(start.ok() && off.ok());
  ASSERT_EQ(start.w(), 800);
  ASSERT_EQ(start.h(), 960);

  // 800 x 960 shows the design at 2x with an 80-pixel bar on each side.
  EXPECT_TRUE(near(start.pixel(10, 500), kBars)) << str(start.pixel(10, 500));
  EXPECT_TRUE(near(start.pixel(790, 500), kBars)) << str(start.pixel(790, 500));
  EXPECT_TRUE(near(start.at(160, 225), kStartSky)) << str(start.at(160, 225));

  // The hidden sound-off button is not drawn over the sound-on button, and the other way round.
  EXPECT_TRUE(near(start.at(30, 436), kSoundOn)) << str(start.at(30, 436));
  EXPECT_TRUE(near(off.at(30, 436), kSoundOff)) << str(off.at(30, 436));

  Shot iris(shot("iris.png")), revealed(shot("revealed.png"));
  ASSERT_TRUE(iris.ok() && revealed.ok());
  // The picture's lower corners and top centre; drawn only when the content's pictures exist.
  bool pictureShown = !near(revealed.at(160, 36), kPictureArea, 2);
  if (!pictureShown) return;
  EXPECT_TRUE(near(iris.at(160, 36), revealed.at(160, 36))) << "top centre: " << str(iris.at(160, 36));
  EXPECT_TRUE(near(iris.at(3, 261), kPictureArea, 2)) << "lower left: " << str(iris.at(3, 261));
  EXPECT_TRUE(near(iris.at(317, 261), kPictureArea, 2)) << "lower right: " << str(iris.at(317, 261));
}

}  // namespace
#endif
