// The menu panel: opened by menu_btn, resting open at step 16, closing to step 31; home, ranking
// and the sound switch; its controls wired once however often it opens.
#include <functional>

#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

class MenuPanelTest : public GameFixture {
 protected:
  std::shared_ptr<Figure> menu() { return game->stage().get<Figure>("menu_mc"); }
  void openMenu() {
    tap("menu_btn");
    wait(600);  // fifteen frames of opening
    ASSERT_EQ(menu()->currentStep(), 16);
    ASSERT_TRUE(shown("menu_mc"));
  }
};

TEST_F(MenuPanelTest, MenuButtonOpensThePanelFromItsFirstStepToRestAtSixteen) {
  launchToStart();
  wait(1000);
  ASSERT_FALSE(shown("menu_mc"));
  tap("menu_btn");
  EXPECT_TRUE(shown("menu_mc"));
  EXPECT_EQ(menu()->currentStep(), 1);
  EXPECT_TRUE(menu()->playing());
  wait(2000);
  EXPECT_EQ(menu()->currentStep(), 16);
  EXPECT_FALSE(menu()->playing());
  EXPECT_TRUE(shown("menu_mc"));
}

TEST_F(MenuPanelTest, ResumePlaysTheClosingAnimationToStepThirtyOneHidden) {
  launchToStart();
  openMenu();
  tap("menu_mc.backPlay_btn");
  EXPECT_TRUE(shown("menu_mc"));
  EXPECT_TRUE(menu()->playing());
  wait(2000);
  EXPECT_EQ(menu()->currentStep(), 31);
  EXPECT_FALSE(menu()->playing());
  EXPECT_FALSE(shown("menu_mc"));
  openMenu();  // the menu button runs the steps from the first again
}

TEST_F(MenuPanelTest, HomeAtTheStartHidesThePanelAtOnceAndLeavesItsStep) {
  launchToStart();
  tap("play_btn");
  openMenu();
  tc().atStart = true;  // the home control was shown by a refresh while atStart was clear
  tc().countOn = true;
  tap("menu_mc.menu_home_btn");
  EXPECT_FALSE(shown("menu_mc"));
  EXPECT_EQ(menu()->currentStep(), 16);
  EXPECT_FALSE(tc().countOn);
  EXPECT_FALSE(shown("endHint_mc"));
  wait(2000);
  EXPECT_EQ(menu()->currentStep(), 16);
}

TEST_F(MenuPanelTest, HomeAwayFromTheStartAsksToReturnAndKeepsTheMenuOpen) {
  launchToStart();
  tap("play_btn");
  openMenu();
  tc().countOn = true;
  tap("menu_mc.menu_home_btn");
  EXPECT_TRUE(shown("endHint_mc"));
  EXPECT_FALSE(tc().countOn);
  EXPECT_TRUE(shown("menu_mc"));
  EXPECT_EQ(tc().screen(), "charactor");

  tap("endHint_mc.replay_no_btn");
  EXPECT_FALSE(shown("endHint_mc"));
  EXPECT_TRUE(shown("menu_mc"));
  EXPECT_EQ(menu()->currentStep(), 16);
  EXPECT_FALSE(tc().countOn);

  tap("menu_mc.menu_home_btn");
  tap("endHint_mc.replay_yes_btn");
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_FALSE(shown("menu_mc"));
}

TEST_F(MenuPanelTest, HomeControlIsHiddenWhileAtTheStartOrInAGame) {
  struct Case {
    bool atStart, gaming, homeShown;
  };
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}, Case{true, true, false}}) {
    SCOPED_TRACE(testing::Message() << "atStart " << c.atStart << " gaming " << c.gaming);
    launchToStart();
    tap("play_btn");
    tc().atStart = c.atStart;
    tc().gaming = c.gaming;
    openMenu();
    EXPECT_EQ(shown("menu_mc.menu_home_btn"), c.homeShown);
  }
  // The start screen itself, and the refresh at step 31 after the flags changed while open.
  launchToStart();
  openMenu();
  EXPECT_FALSE(shown("menu_mc.menu_home_btn"));
  tap("menu_mc.backPlay_btn");
  wait(1000);
  tap("play_btn");
  openMenu();
  ASSERT_TRUE(shown("menu_mc.menu_home_btn"));
  tc().gaming = true;
  EXPECT_TRUE(shown("menu_mc.menu_home_btn")) << "no refresh while it rests open";
  tap("menu_mc.backPlay_btn");
  wait(1000);
  EXPECT_FALSE(el("menu_mc.menu_home_btn")->visible);
}

TEST_F(MenuPanelTest, SoundSwitchTogglesVolumeAndTheOffControls) {
  launchToStart();
  openMenu();
  tap("menu_mc.menu_sound_On_btn");
  EXPECT_EQ(platform().volume(), 0);
  EXPECT_FALSE(tc().soundOn);
  EXPECT_TRUE(shown("menu_mc.menu_sound_Off_btn"));
  EXPECT_TRUE(el("sound_Off_btn")->visible);
  tap("menu_mc.menu_sound_Off_btn");
  EXPECT_EQ(platform().volume(), 1);
  EXPECT_TRUE(tc().soundOn);
  EXPECT_FALSE(shown("menu_mc.menu_sound_Off_btn"));
  EXPECT_FALSE(el("sound_Off_btn")->visible);

  // Away from the start screen the switch works the same on the menu's own controls, and the start
  // screen's control is left as it was.
  auto startOff = el("sound_Off_btn");
  tap("menu_mc.backPlay_btn");
  wait(1000);
  tap("play_btn");
  openMenu();
  tap("menu_mc.menu_sound_On_btn");
  EXPECT_EQ(platform().volume(), 0);
  EXPECT_FALSE(tc().soundOn);
  EXPECT_TRUE(shown("menu_mc.menu_sound_Off_btn"));
  EXPECT_FALSE(startOff->visible);
}

TEST_F(MenuPanelTest, StartScreenSwitchLeavesTheMenuOffControlAndARefreshNeverShowsIt) {
  launchToStart();
  tap("sound_On_btn");  // off through the start screen's own switch
  ASSERT_FALSE(tc().soundOn);
  openMenu();
  EXPECT_FALSE(shown("menu_mc.menu_sound_Off_btn"));
  tap("menu_mc.menu_sound_On_btn");  // the pair does not show the state; one press still switches
  EXPECT_TRUE(tc().soundOn);
  EXPECT_EQ(platform().volume(), 1);
}

TEST_F(MenuPanelTest, RankingControlOpensTheRankingPanelOverTheOpenMenu) {
  launchToStart();
  openMenu();
  ASSERT_FALSE(shown("ranking_mc"));
  tap("menu_mc.menu_ranking_btn");
  EXPECT_TRUE(shown("ranking_mc"));
  EXPECT_TRUE(shown("menu_mc"));
  EXPECT_EQ(menu()->currentStep(), 16);
}

TEST_F(MenuPanelTest, ControlsRunOnceHoweverOftenThePanelPassedStepSixteen) {
  for (int opens : {1, 2, 3}) {
    SCOPED_TRACE(opens);
    launchToStart();
    for (int i = 1; i < opens; ++i) {
      openMenu();
      tap("menu_mc.backPlay_btn");
      wait(1000);
    }
    openMenu();
    tap("menu_mc.menu_sound_On_btn");
    EXPECT_FALSE(tc().soundOn);
    EXPECT_EQ(platform().volume(), 0);
    tap("menu_mc.backPlay_btn");
    wait(1000);
    EXPECT_EQ(menu()->currentStep(), 31);
  }
}

TEST_F(MenuPanelTest, MenuButtonWithoutAMenuOnTheDisplayDoesNothing) {
  launchToStart();
  auto button = el("menu_btn");
  auto panel = menu();
  tc().enter("");  // the splash screen holds neither
  ASSERT_FALSE(panel->onDisplay());
  PointerEvent ev;
  button->notify(ev);
  EXPECT_FALSE(el("menu_mc"));
  EXPECT_EQ(tc().screen(), "splash");
}

// Where home is hidden the rows below it close up (no hole) on the shorter board, and the resume
// control says what it does there: "Close" before a game, "Keep playing" once one has begun.
TEST_F(MenuPanelTest, RowsCloseUpWhereHomeIsHiddenAndResumeSaysWhatItDoes) {
  launchToStart();
  const Layout& l = game->stage().layout();
  const double homeY = l.find("menu_mc.menu_home_btn")->y, rankingY = l.find("menu_mc.menu_ranking_btn")->y;
  const double soundY = l.find("menu_mc.menu_sound_On_btn")->y;
  struct Case {
    const char* where;
    std::function<void()> reach;
    bool home;
    const char* resume;
    bool grownUps;  // the corner's way in, on the start screen only, in the row home leaves
  };
  const Case cases[] = {
      {"start", [] {}, false, "Close", true},
      {"charactor", [this] { tap("play_btn"); }, true, "Close", false},
      {"game", [this] { beginGame(1); }, false, "Keep playing", false},
      {"success", [this] { beginGame(1); answer(true); }, false, "Keep playing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    launchToStart();
    c.reach();
    openMenu();
    EXPECT_EQ(shown("menu_mc.menu_home_btn"), c.home);
    EXPECT_EQ(el("menu_mc.menu_ranking_btn")->y, c.home ? rankingY : homeY);
    EXPECT_EQ(el("menu_mc.menu_sound_On_btn")->y, soundY - (c.home ? 0 : rankingY - homeY));
    EXPECT_EQ(shown("menu_mc.menuBoard_mc"), c.home || c.grownUps);
    EXPECT_EQ(shown("menu_mc.menuBoardShort_mc"), !c.home && !c.grownUps);
    EXPECT_EQ(textOf("menu_mc.backPlay_btn.resume_text"), c.resume);
    EXPECT_EQ(shown("menu_mc.menu_corner_btn"), c.grownUps);
    if (c.grownUps) {
      EXPECT_GE(el("menu_mc.menu_corner_btn")->y, el("menu_mc.menu_sound_On_btn")->y + 52);
    }
  }
}

// Less movement: the switch stands every motion still at once, is kept in the store under its own
// key, and holds in the next run; the design's own keys are untouched.
TEST_F(MenuPanelTest, TheMotionSwitchIsRememberedInItsOwnStoreKey) {
  TempDir dir;
  storeDir = dir.path();
  launchToStart();
  EXPECT_FALSE(game->stage().reducedMotion);
  openMenu();
  EXPECT_FALSE(shown("menu_mc.menu_motion_Off_btn"));
  tap("menu_mc.menu_motion_On_btn");
  EXPECT_TRUE(game->stage().reducedMotion);
  EXPECT_TRUE(shown("menu_mc.menu_motion_Off_btn"));
  EXPECT_EQ(flushed("reducedMotion"), 1) << "saved at once: a game closed now keeps the choice";
  for (const char* key : {"played", "highscore", "totalScore", "tennisScore"}) EXPECT_FALSE(flushed(key)) << key;

  launchToStart();  // the next run, on the same files
  EXPECT_TRUE(game->stage().reducedMotion) << "from the first frame of the next run";
  openMenu();
  EXPECT_TRUE(shown("menu_mc.menu_motion_Off_btn"));
  tap("menu_mc.menu_motion_Off_btn");
  EXPECT_FALSE(game->stage().reducedMotion);
  EXPECT_EQ(flushed("reducedMotion"), 0);
  EXPECT_FALSE(shown("menu_mc.menu_motion_Off_btn"));
}

// A device that asks for less movement gets it until the player chooses; once set, the stored
// switch wins either way.
TEST_F(MenuPanelTest, TheDevicesLessMotionIsTheDefaultUntilTheSwitchIsSet) {
  struct Case {
    std::optional<double> stored;
    bool deviceAsks, still;
  };
  for (const Case c : {Case{std::nullopt, true, true}, Case{std::nullopt, false, false}, Case{0, true, false},
                       Case{1, false, true}, Case{1, true, true}}) {
    SCOPED_TRACE(std::string("stored ") + (c.stored ? std::to_string(*c.stored) : "nothing") + ", device " +
                 (c.deviceAsks ? "asks" : "does not ask"));
    initialStore.clear();
    if (c.stored) initialStore = {{"reducedMotion", *c.stored}};
    deviceAsksLessMotion = c.deviceAsks;
    launch();
    EXPECT_EQ(game->stage().reducedMotion, c.still) << "from the splash on";
    wait(1000);
    openMenu();
    EXPECT_EQ(shown("menu_mc.menu_motion_Off_btn"), c.still) << "the switch shows what is in force";
    EXPECT_EQ(stored("reducedMotion"), c.stored) << "the default is not written";
  }
  // The player turns motion back on where the device asked for less: that holds in the next run.
  initialStore.clear();
  TempDir dir;
  storeDir = dir.path();
  deviceAsksLessMotion = true;
  launchToStart();
  openMenu();
  tap("menu_mc.menu_motion_Off_btn");
  EXPECT_FALSE(game->stage().reducedMotion);
  EXPECT_EQ(flushed("reducedMotion"), 0);
  launchToStart();
  EXPECT_FALSE(game->stage().reducedMotion);
}

}  // namespace
}  // namespace pq::test
