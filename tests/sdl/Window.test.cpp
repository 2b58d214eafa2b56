// The real window under Xvfb: a script plays launch, start, character selection and the first
// question, and the screenshots are probed against each other and against the picture file itself,
// so the checks hold whatever colours the art has.
#ifdef PICQUIZ_HAVE_SDL
#include <gtest/gtest.h>

#include "quiz/QA_Tavimo.h"
#include "support/WindowRun.h"

namespace pq::test {
namespace {

/// Near a design point, the point where a picture and the bare screen differ most, so that "shows
/// the picture" and "shows what is behind it" can be told apart there. The character stands over the
/// picture's lower right and the tutorial's OK over its lower left; points under them are not the
/// picture's.
struct Probe {
  double x = 0, y = 0;
  int contrast = -1;
};
Probe mostContrasted(const Image& picture, const Shot& bare, double x, double y, double reach = 8) {
  Probe best;
  const Box over[] = {layoutBox("chara_1_mc"), layoutBox("gameStep1_mc.OK_btn")};
  const auto covered = [&](double px, double py) {
    for (const Box& b : over)
      if (px > b.x - 2 && px < b.x + b.w + 2 && py > b.y - 2 && py < b.y + b.h + 2) return true;
    return false;
  };
  for (double dy = -reach; dy <= reach; dy += 2)
    for (double dx = -reach; dx <= reach; dx += 2) {
      double px = std::clamp(x + dx, kPictureX + 2, kPictureX + kPictureW - 2);
      double py = std::clamp(y + dy, kPictureY + 2, kPictureY + kPictureH - 2);
      if (covered(px, py)) continue;
      int c = distance(pictureAt(picture, px, py), bare.at(px, py));
      if (c > best.contrast) best = {px, py, c};
    }
  return best;
}

class WindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!WindowRun::available()) GTEST_SKIP() << "Xvfb is not installed";
  }
};

TEST_P(WindowTest, PlaysToTheFirstQuestionAndDrawsWhatIsShown) {
  WindowRun run;
  std::string d = run.dir().string();
  // No audio device at all (the machine's own driver finds none under Xvfb): the game plays on.
  ASSERT_EQ(run.play("wait 1100\n"
                     "screenshot " + d + "/start.png\n"
                     "tap sound_On_btn\n"
                     "wait 100\n"
                     "screenshot " + d + "/start_off.png\n"
                     "tap sound_Off_btn\n"
                     "tap play_btn\n"
                     "tap chara02_btn\n"
                     "tap nextPG_btn\n"
                     "screenshot " + d + "/bare.png\n"
                     "state\n"
                     "wait 100\n"
                     "tap gameStep1_mc.OK_btn\n"
                     "wait 800\n"
                     "screenshot " + d + "/iris.png\n"
                     "wait 1300\n"
                     "screenshot " + d + "/revealed.png\n"
                     "element ans1_btn\nelement ans2_btn\nelement ans3_btn\nelement ans4_btn\n",
                     GetParam(), ""),
            0)
      << run.err();
  auto lines = run.lines();
  ASSERT_EQ(lines.size(), 5u) << run.out();
  const auto& state = lines[0];
  ASSERT_EQ(state["screen"], "game") << state;
  EXPECT_EQ(state["folder"], "examBase/Tavimo/");
  EXPECT_EQ(state["charactor"], 2);
  EXPECT_EQ(state["firstGame"], true);
  // The tutorial's OK shows the options; the answer's own button gives way to its highlight.
  auto record = nlohmann::json::parse(QA_Tavimo().getQuestion(state["getQu"].get<int>()).value_or(""), nullptr, false);
  ASSERT_TRUE(record.is_object());
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(lines[n]["visible"], record["options"][n - 1] != record["answer"]) << lines[n];
  EXPECT_EQ(run.out().find("ALSA"), std::string::npos) << "the audio library's complaints stay on stderr";

  Shot start(run.file("start.png")), off(run.file("start_off.png"));
  ASSERT_TRUE(start.ok() && off.ok());
  int w = 0, h = 0;
  ASSERT_EQ(std::sscanf(GetParam(), "%dx%d", &w, &h), 2);
  ASSERT_EQ(start.w(), w);
  ASSERT_EQ(start.h(), h);
  // Show-all, top-aligned, centred across; on a wider window the scenery goes on at both sides
  // instead of bars: the sky beside the design is the sky at its edge.
  if (start.offsetX() >= 4) {
    int y = int(12 * start.scale()), inL = int(start.offsetX()) + 2, inR = w - int(start.offsetX()) - 3;
    for (int x : {2, w - 3}) {
      SCOPED_TRACE("x " + std::to_string(x));
      EXPECT_FALSE(near(start.pixel(x, y), layoutBackground(), 8)) << str(start.pixel(x, y));
      EXPECT_TRUE(near(start.pixel(x, y), start.pixel(x < w / 2 ? inL : inR, y), 6))
          << str(start.pixel(x, y)) << " edge " << str(start.pixel(x < w / 2 ? inL : inR, y));
    }
  }
  // The hidden sound button is not drawn over the shown one: the two states look different there.
  Box sound = layoutBox("sound_On_btn");
  EXPECT_GT(start.meanDistance(off, sound.x + 4, sound.y + 4, sound.w - 8, sound.h - 8), 8.0);

  Image picture(tavimoPicture(state["getQu"].get<int>()));
  ASSERT_TRUE(picture.ok()) << tavimoPicture(state["getQu"].get<int>());
  Shot bare(run.file("bare.png")), iris(run.file("iris.png")), revealed(run.file("revealed.png"));
  ASSERT_TRUE(bare.ok() && iris.ok() && revealed.ok());

  // About 1 s in, the square from the top centre shows the picture's top centre...
  Probe top = mostContrasted(picture, bare, 160, 40);
  EXPECT_TRUE(near(iris.at(160, 40), pictureAt(picture, 160, 40), 24))
      << "top centre " << str(iris.at(160, 40)) << " picture " << str(pictureAt(picture, 160, 40));
  if (top.contrast > 40) {
    EXPECT_TRUE(near(iris.at(top.x, top.y), pictureAt(picture, top.x, top.y), 24));
  }
  // ...but not its lower left and right, where the screen behind the picture still shows; from
  // 2.2 s on the whole picture does. The probes look along the picture's lower edge beside the OK
  // and the friend (its corners are the picture's plain background, which may be close to the
  // screen's colour), where the card's frame and what is drawn differ from the screen.
  for (auto [cx, cy] : {std::pair{80.0, 250.0}, std::pair{220.0, 250.0}}) {
    Probe p = mostContrasted(picture, bare, cx, cy, 24);
    ASSERT_GT(p.contrast, 40) << "the picture and the screen behind it look alike near " << cx << "," << cy;
    SCOPED_TRACE("corner probe at " + std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_TRUE(near(iris.at(p.x, p.y), bare.at(p.x, p.y), 6)) << str(iris.at(p.x, p.y));
    EXPECT_TRUE(near(revealed.at(p.x, p.y), pictureAt(picture, p.x, p.y), 24))
        << str(revealed.at(p.x, p.y)) << " picture " << str(pictureAt(picture, p.x, p.y));
  }
}

// Design size, twice it with bars across (the default window), and 2.5 times.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowTest, ::testing::Values("320x480", "800x960", "800x1200"));

}  // namespace
}  // namespace pq::test
#endif
