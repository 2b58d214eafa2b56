// Device hooks: the back, menu and search keys, going to the background and coming back, and that
// none of it is observed on any architecture but "ARM".
#include <functional>

#include "support/GameFixture.h"
#include "support/Snapshot.h"

namespace pq::test {
namespace {

// Runs the device hooks on "ARM", the one architecture they act on. Keys and background events are
// delivered through the platform, and the tests read the outcome from the stage, the screen name
// and the platform's own state.
class DeviceHooksTest : public GameFixture {
 protected:
  // The architecture has to be set before a launch. A test that needs another one overwrites arch
  // and launches again.
  void SetUp() override { arch = "ARM"; }
  /// Delivers a key; true when its default action was suppressed.
  bool press(Key k) { return platform().deliverKey(k); }
  // Taken from the root of the stage, so comparing two of these also covers elements that a test
  // does not name.
  std::string seen() { return snapshot(game->stage().root()); }
};

TEST_F(DeviceHooksTest, BackOnSplashAndStartShowsTheExitDialogAndStaysShown) {
  launch();
  // The second press comes with the dialog already open: it must neither close it nor leave the
  // game.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(press(Key::Back));
    EXPECT_TRUE(shown("exit_mc"));
    EXPECT_FALSE(shown("endHint_mc"));
    EXPECT_EQ(tc().screen(), "splash");
  }
  wait(1000);  // the start screen still follows, under the dialog
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_TRUE(shown("exit_mc"));

  // Without closing the dialog left from the splash screen, the loop below would find exit_mc
  // shown even if Back did nothing here.
  tap("exit_mc.exit_no_btn");
  ASSERT_FALSE(shown("exit_mc"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(press(Key::Back));
    EXPECT_TRUE(shown("exit_mc"));
    EXPECT_FALSE(shown("endHint_mc"));
    EXPECT_EQ(tc().screen(), "start");
  }
  EXPECT_FALSE(platform().exited());
}

TEST_F(DeviceHooksTest, BackOnEveryOtherScreenShowsTheReturnDialog) {
  struct Case {
    const char* screen;
    std::function<void()> reach;
  };
  const Case cases[] = {
      {"charactor", [this] { tap("play_btn"); }},
      {"award", [this] { tap("award_btn"); }},
      {"game", [this] { beginGame(2); }},
      {"success", [this] { beginGame(2); tc().enter("success"); }},
      {"failure", [this] { beginGame(2); tc().enter("failure"); }},
      {"end", [this] { beginGame(2); tc().enter("end"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // A fresh launch for each case keeps a return dialog opened in one round from satisfying the
    // next. The last three screens are entered directly instead of being played to.
    launchToStart();
    c.reach();
    ASSERT_EQ(tc().screen(), c.screen);
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(press(Key::Back));
      EXPECT_TRUE(shown("endHint_mc"));
      EXPECT_FALSE(shown("exit_mc"));
      EXPECT_EQ(tc().screen(), c.screen);
    }
    EXPECT_FALSE(platform().exited());
  }
}

TEST_F(DeviceHooksTest, MenuAndSearchAreSuppressedAndChangeNothingAnOtherKeyKeepsItsDefault) {
  launchToStart();
  wait(1000);  // let the panels settle at their resting steps
  for (const char* where : {"start", "charactor"}) {
    SCOPED_TRACE(where);
    // The second round carries on from the start screen of the first, so "start" must stay ahead
    // of "charactor" in the list.
    if (std::string(where) == "charactor") tap("play_btn");
    const std::string before = seen();
    const auto state = stateJson(*game);
    EXPECT_TRUE(press(Key::Menu));
    EXPECT_TRUE(press(Key::Search));
    EXPECT_FALSE(press(Key::Other));
    // Gives an effect that comes late, such as a panel sliding in, time to show up in the
    // comparison.
    wait(1000);
    EXPECT_EQ(seen(), before);
    EXPECT_EQ(stateJson(*game), state);
    EXPECT_FALSE(shown("menu_mc"));
  }
}

TEST_F(DeviceHooksTest, BackgroundSilencesAndPausesComingBackRestoresTheChosenSound) {
  launchToStart();
  // Keep-awake is off after launch; the first return from the background switches it on, and it
  // then stays on.
  EXPECT_FALSE(platform().keepAwake());

  platform().deliverDeactivate();
  EXPECT_EQ(platform().volume(), 0);
  EXPECT_TRUE(tc().timePause);
  platform().deliverActivate();
  EXPECT_EQ(platform().volume(), 1);
  EXPECT_FALSE(tc().timePause);
  EXPECT_TRUE(platform().keepAwake());

  tap("sound_On_btn");  // sound off on the start screen
  ASSERT_FALSE(tc().soundOn);
  platform().deliverDeactivate();
  EXPECT_EQ(platform().volume(), 0);
  EXPECT_TRUE(platform().keepAwake()) << "going to the background leaves keep-awake on";
  platform().deliverActivate();
  EXPECT_EQ(platform().volume(), 0) << "sound switched off stays off";
  EXPECT_FALSE(tc().timePause);
}

TEST_F(DeviceHooksTest, AQuestionInTheBackgroundIsPaused) {
  launchToStart();
  beginGame(1);
  tc().countOn = true;  // a question's countdown may run
  platform().deliverDeactivate();
  EXPECT_TRUE(tc().timePause);
  EXPECT_EQ(platform().volume(), 0);
  wait(3000);
  EXPECT_TRUE(tc().timePause);
  platform().deliverActivate();
  EXPECT_FALSE(tc().timePause);
  EXPECT_EQ(tc().screen(), "game");
}

TEST_F(DeviceHooksTest, NoHookActsOnAnyArchitectureButExactlyArm) {
  // The near misses show that the match is exact: "arm" differs only in case, and "ARM64" merely
  // begins with the right letters.
  for (const char* a : {"x86_64", "arm", "ARM64", "aarch64", "armv7l", ""}) {
    SCOPED_TRACE(a);
    arch = a;
    launchToStart();
    // On this screen Back would open endHint_mc on "ARM", so finding it hidden means the key was
    // ignored.
    tap("play_btn");
    for (Key k : {Key::Back, Key::Menu, Key::Search, Key::Other}) EXPECT_FALSE(press(k));
    EXPECT_FALSE(shown("endHint_mc"));
    EXPECT_FALSE(shown("exit_mc"));
    platform().deliverDeactivate();
    EXPECT_FALSE(tc().timePause);
    EXPECT_EQ(platform().volume(), 1);
    platform().deliverActivate();
    EXPECT_FALSE(platform().keepAwake());
  }
}

}  // namespace
}  // namespace pq::test
