// The exit and return-to-start dialogs: yes and no in each, on the start screen, during a question
// and on the award screen, and that leaving for the start screen takes the abandoned game's
// pending timed moves with it.
#include <functional>

#include "support/GameFixture.h"
#include "support/Snapshot.h"

namespace pq::test {
namespace {

class DialogsTest : public GameFixture {
 protected:
  void SetUp() override { arch = "ARM"; }
  // The whole display as text, so that two moments can be compared with one equality check.
  std::string seen() { return snapshot(game->stage().root()); }

  /// A question in progress: its picture holder on the display and its countdown allowed to run.
  std::shared_ptr<Container> arrangeQuestion() {
    // Sets the state of a question by hand instead of playing one. The holder goes both on the
    // display and into the controller, so a test can check that leaving removes it.
    auto h = std::make_shared<Container>();
    h->setName("holder");
    game->stage().root().addChild(h);
    tc().holder = h;
    tc().cloud = true;
    tc().countOn = true;
    return h;
  }
  void openMenu() {
    tap("menu_btn");
    wait(600);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(shown("menu_mc"));
  }
};

TEST_F(DialogsTest, ControlsAreWiredFromTheSecondStepAndTheDialogRestsThere) {
  launch();
  tc().setVisible("exit_mc", true);
  tap("exit_mc.exit_yes_btn");  // still on its first step: nothing wired yet
  EXPECT_FALSE(platform().exited());
  // Far longer than two steps take, so a dialog that played on past its second step would be
  // caught.
  wait(5000);
  for (const char* d : {"exit_mc", "endHint_mc"}) {
    auto f = game->stage().get<Figure>(d);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->currentStep(), 2) << d;
    EXPECT_FALSE(f->playing()) << d;
  }
  // The same tap that did nothing on the first step now quits, which shows that the wiring came
  // with the second.
  tap("exit_mc.exit_yes_btn");
  EXPECT_TRUE(platform().exited());
}

TEST_F(DialogsTest, ExitYesQuitsAtOnceWithTheDialogStillShown) {
  launchToStart();
  platform().deliverKey(Key::Back);
  tap("exit_mc.exit_yes_btn");
  EXPECT_TRUE(platform().exited());
  // Quitting does no tidying up: the dialog stays and the screen is not changed.
  EXPECT_TRUE(shown("exit_mc"));
  EXPECT_EQ(tc().screen(), "start");
}

TEST_F(DialogsTest, NoInEitherDialogHidesItAndChangesNothingElse) {
  struct Case {
    const char* where;
    const char* dialog;
    const char* no;
    std::function<void()> reach;
  };
  // Each case names the screen, the dialog, its "No" button and the steps that lead there from the
  // start screen.
  const Case cases[] = {
      {"start", "exit_mc", "exit_mc.exit_no_btn", [] {}},
      {"game", "endHint_mc", "endHint_mc.replay_no_btn", [this] { beginGame(3); arrangeQuestion(); }},
      {"award", "endHint_mc", "endHint_mc.replay_no_btn", [this] { tap("award_btn"); tc().atStart = false; }},
      // The back key offers the exit dialog only at the start; shown over another screen it works the same.
      {"game", "exit_mc", "exit_mc.exit_no_btn", [this] { beginGame(3); arrangeQuestion(); }},
      {"award", "exit_mc", "exit_mc.exit_no_btn", [this] { tap("award_btn"); tc().atStart = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + c.dialog);
    launchToStart();
    c.reach();
    // Lets whatever the steps set going settle, so that a later difference can be put down to the
    // dialog.
    wait(1000);
    // Taken before the dialog is shown: after "No" both the display and the game state must equal
    // this moment again.
    const std::string before = seen();
    const auto state = stateJson(*game);
    tc().setVisible(c.dialog, true);
    tap(c.no);
    EXPECT_FALSE(shown(c.dialog));
    EXPECT_EQ(seen(), before);
    EXPECT_EQ(stateJson(*game), state);
    EXPECT_FALSE(platform().exited());
  }
}

TEST_F(DialogsTest, ExitYesQuitsFromAnyScreen) {
  for (const char* where : {"game", "award"}) {
    SCOPED_TRACE(where);
    launchToStart();
    // Wrapped in a string because comparing two const char pointers would compare addresses, not
    // text.
    if (std::string(where) == "game") {
      beginGame(1);
      arrangeQuestion();
    } else {
      tap("award_btn");
    }
    tc().setVisible("exit_mc", true);
    tap("exit_mc.exit_yes_btn");
    EXPECT_TRUE(platform().exited());
    EXPECT_EQ(tc().screen(), where);
  }
}

TEST_F(DialogsTest, ReplayYesDuringAQuestionDropsItAndEntersStart) {
  launchToStart();
  beginGame(2);
  // This reference keeps the holder alive after the controller lets go of it, so onDisplay() can
  // still be asked below.
  auto h = arrangeQuestion();
  openMenu();
  // Away from the start screen the back key brings up the return dialog, here on top of the open
  // menu.
  platform().deliverKey(Key::Back);
  tap("endHint_mc.replay_yes_btn");
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_TRUE(tc().atStart);
  EXPECT_FALSE(h->onDisplay());
  EXPECT_FALSE(tc().cloud);
  EXPECT_FALSE(tc().countOn);
  EXPECT_FALSE(shown("menu_mc"));
  EXPECT_FALSE(shown("endHint_mc"));
  EXPECT_TRUE(shown("play_btn"));
}

TEST_F(DialogsTest, ReplayYesWithNoQuestionShownHidesTheMenuAndEntersStart) {
  struct Case {
    const char* where;
    std::function<void()> reach;
  };
  const Case cases[] = {
      {"award", [this] { tap("award_btn"); tc().atStart = false; }},
      {"charactor", [this] { tap("play_btn"); }},
      {"success", [this] { beginGame(1); answer(true); }},
      {"end", [this] { beginGame(1); tc().enter("end"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    launchToStart();
    c.reach();
    // Makes sure the steps really reached the named screen; otherwise the case would test some
    // other one.
    ASSERT_EQ(tc().screen(), c.where);
    openMenu();
    // Opens the return dialog directly, without the back key or the menu's home control.
    tc().showReplayText();
    tap("endHint_mc.replay_yes_btn");
    EXPECT_EQ(tc().screen(), "start");
    EXPECT_FALSE(shown("menu_mc"));
    EXPECT_FALSE(shown("endHint_mc"));
    EXPECT_FALSE(tc().cloud);
  }
}

TEST_F(DialogsTest, ReplayYesWhileTheEndIsPendingStaysOnStart) {
  launchToStart();
  beginGame(1);
  answer(true);  // as after the tenth answer: "end" is due 2000 ms later
  // The handle is kept in endDelay so that leaving can cancel the call; 0 means that nothing is
  // pending.
  tc().endDelay = platform().clock().delay(2000, [this] { tc().ending(); });
  wait(500);
  platform().deliverKey(Key::Back);
  tap("endHint_mc.replay_yes_btn");
  ASSERT_EQ(tc().screen(), "start");
  // With the 500 ms before the tap this makes 3000 ms, past the 2000 ms at which a surviving call
  // would have run ending().
  wait(2500);
  EXPECT_EQ(tc().screen(), "start");
  EXPECT_EQ(tc().endDelay, 0u);
}

TEST_F(DialogsTest, ReplayYesWhileTheHatNoticeIsPendingDropsIt) {
  launchToStart();
  beginGame(1);
  tc().enter("end");
  bool noticed = false;
  tc().hatNoticeDelay = platform().clock().delay(250, [&] { noticed = true; });
  tc().showReplayText();
  wait(100);
  tap("endHint_mc.replay_yes_btn");
  wait(1000);
  EXPECT_FALSE(noticed);
  EXPECT_EQ(tc().hatNoticeDelay, 0u);
  EXPECT_EQ(tc().screen(), "start");
}

TEST_F(DialogsTest, BackToTheStartOpenedOnTheLastAnswersScreenWaitsForItsAnswer) {
  // Opened on the tenth answer's screen, by the home button or the back key: the end screen comes
  // on time under the dialog, which stays until the player answers; then the answer is done.
  struct Case {
    const char* what;
    bool byKey;
    bool yes;
    const char* then;
  } cases[] = {
      {"home, then no", false, false, "end"},
      {"home, then yes", false, true, "start"},
      {"back key, then no", true, false, "end"},
      {"back key, then yes", true, true, "start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    launchToStart();
    beginGame(1);
    for (int k = 1; k <= 10; ++k) {
      answer(true);
      if (k < 10) tap("next_btn");
    }
    ASSERT_EQ(tc().screen(), "success");
    wait(500);
    if (c.byKey) platform().deliverKey(Key::Back);
    else tap("home_btn");
    ASSERT_TRUE(shown("endHint_mc"));
    wait(1499);
    EXPECT_EQ(tc().screen(), "success");
    wait(1);
    EXPECT_EQ(tc().screen(), "end") << "the end delay runs as it does";
    EXPECT_TRUE(shown("endHint_mc"));
    EXPECT_EQ(stored("totalScore"), 2500.0) << "the end screen's entry ran whole under the dialog";
    wait(5000);
    EXPECT_TRUE(shown("endHint_mc")) << "still waiting for its answer";
    EXPECT_EQ(tc().screen(), "end");
    tap(c.yes ? "endHint_mc.replay_yes_btn" : "endHint_mc.replay_no_btn");
    EXPECT_FALSE(shown("endHint_mc"));
    EXPECT_EQ(tc().screen(), c.then);
    if (!c.yes) {
      // The end screen under it plays on: its hat notice (shown meanwhile), then a restart.
      EXPECT_TRUE(shown("award_hat_notice_mc"));
      tap("award_hat_notice_mc.award_notice_OK_btn");
      tap("restart_btn");
      EXPECT_EQ(tc().screen(), "game");
    }
    game.reset();
  }
}

TEST_F(DialogsTest, AnEndScreenWithoutAnOpenDialogStillHidesIt) {
  launchToStart();
  beginGame(1);
  tc().setVisible("endHint_mc", false);
  tc().enter("end");
  EXPECT_FALSE(shown("endHint_mc"));
  tap("home_btn");
  EXPECT_TRUE(shown("endHint_mc"));
}

}  // namespace
}  // namespace pq::test
