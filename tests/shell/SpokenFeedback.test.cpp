// What the game says after an answer and around a game, for a child who cannot read: praise on
// "success", the right answer on "failure" (with the question's picture on the card), the end's
// points and best score, the hat notice, the dialogs' questions, the friends' names and the hats'
// lines. The headless platform lists every text the game asked to be said (takeSaid).
#include "engine/Bitmap.h"
#include "shell/GameWords.h"
#include "shell/ReadAloud.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

using Texts = std::vector<std::string>;

Texts plus(Texts a, const Texts& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class SpokenFeedbackTest : public GameFixture {
 protected:
  /// A player who has played before (no tutorial), on the first question.
  void startPlayed(int character = 0) {
    initialStore["played"] = 1;
    launchToStart();
    beginGame(character);
    said();
  }
  /// Everything said since the last call.
  Texts said() { return platform().takeSaid(); }
  /// The right answer's text of the current question.
  std::string rightText() { return textOf("ans" + std::to_string(correctOption()) + "_text"); }
  /// Answers the ten questions of a game at once (250 points each when right), to the end
  /// screen; what was said before it is let go.
  void playToTheEnd(const std::function<bool(int)>& right) {
    for (int k = 1; k <= 10; ++k) {
      answer(right(k));
      wait(100);
      if (k < 10) tap("next_btn");
    }
    wait(1899);
    said();
    wait(1);
    ASSERT_EQ(tc().screen(), "end");
  }
};

TEST_F(SpokenFeedbackTest, SuccessPraisesAfterItsOwnSoundInTurnFromQuestionToQuestion) {
  startPlayed();
  Texts praise;
  for (int k = 1; k <= 4; ++k) {
    answer(true);
    ASSERT_EQ(tc().screen(), "success");
    said();  // what was read of the question
    wait(499);
    EXPECT_EQ(said(), Texts{}) << "the screen's own sound first";
    wait(1);
    const Texts now = said();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0], words::praise(tc().questionsDrawn));
    praise.push_back(now[0]);
    tap("next_btn");
  }
  EXPECT_EQ(std::set<std::string>(praise.begin(), praise.end()).size(), 4u) << "four phrasings, one after another";
}

TEST_F(SpokenFeedbackTest, FailureSaysTheRightAnswerAndShowsTheQuestionsPictureOnTheCard) {
  startPlayed();
  wait(100);  // the picture has come (the headless platform takes 50 ms)
  ASSERT_TRUE(tc().holder && tc().holder->numChildren() == 1);
  const auto picture = tc().holder->children()[0];
  const std::string right = rightText();
  answer(false);
  ASSERT_EQ(tc().screen(), "failure");
  // The game screen took its picture off the display, as it does for every answer.
  EXPECT_FALSE(tc().cloud);
  EXPECT_FALSE(tc().holder->onDisplay());
  // The card: the right option and the same picture, small, in its frame.
  EXPECT_TRUE(shown("rightAnswer_mc"));
  EXPECT_EQ(textOf("rightAnswer_mc.rightAnswer_text"), right);
  auto box = game->stage().get<Container>("rightAnswer_mc.answerPicture");
  ASSERT_TRUE(box);
  ASSERT_EQ(box->numChildren(), 1);
  EXPECT_EQ(box->children()[0], picture);
  EXPECT_TRUE(picture->shownOnStage());
  EXPECT_EQ(picture->width, box->width);
  EXPECT_EQ(picture->height, box->height);
  EXPECT_LT(box->width, 100);
  // Like the card it is part of, it takes no presses.
  EXPECT_NE(game->stage().hitTest(picture->stageX() + picture->width / 2, picture->stageY() + picture->height / 2), picture.get());
  said();
  wait(4000);
  EXPECT_EQ(said(), (Texts{std::string(words::kRightAnswerIs), right}));
}

TEST_F(SpokenFeedbackTest, AnAnswerBeforeThePictureCameLeavesTheCardsFrameEmpty) {
  startPlayed();
  answer(false);  // at once: the picture is still on its way
  ASSERT_EQ(tc().screen(), "failure");
  wait(200);
  auto box = game->stage().get<Container>("rightAnswer_mc.answerPicture");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->numChildren(), 0);
  EXPECT_FALSE(tc().holder->onDisplay());
  EXPECT_EQ(tc().holder->numChildren(), 0) << "a picture that comes late is shown nowhere";
}

TEST_F(SpokenFeedbackTest, TheEndSaysItsPointsTheBestScoreAndTheHat) {
  struct Case {
    const char* what;
    bool right;
    bool newBest;
    bool hat;
  } cases[] = {
      {"every answer right, the first game", true, true, true},
      {"none right, after it", false, false, false},
  };
  startPlayed();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    playToTheEnd([&](int) { return c.right; });
    ASSERT_EQ(shown("highScore_mc"), c.newBest);
    wait(20000);
    Texts want = words::endOfGame(tc().score, c.newBest);
    if (c.hat) want = plus(want, words::texts({words::kHatNotice.begin(), words::kHatNotice.end()}));
    EXPECT_EQ(said(), want);
    EXPECT_EQ(tc().score, c.right ? 2500 : 0);
    if (c.hat) tap("award_hat_notice_mc.award_notice_OK_btn");
    tap("restart_btn");
    said();
  }
}

TEST_F(SpokenFeedbackTest, TheHatNoticeWaitsForThePointsToBeSaid) {
  startPlayed();
  playToTheEnd([](int) { return true; });
  said();  // the points' first word
  wait(300);
  ASSERT_TRUE(shown("award_hat_notice_mc"));
  // Still saying the points: the notice's words follow them.
  EXPECT_TRUE(tc().voice().reading());
  EXPECT_EQ(said(), Texts{});
  wait(20000);
  const Texts all = said();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[all.size() - 2], words::kHatNotice[0]);
  EXPECT_EQ(all.back(), words::kHatNotice[1]);
}

TEST_F(SpokenFeedbackTest, TheDialogsAskTheirQuestionWhenTheyOpenAndNoCutsItOff) {
  arch = "ARM";
  startPlayed();
  answer(true);
  said();
  tap("home_btn");
  EXPECT_EQ(said(), Texts{std::string(words::kBackToTheStart)});
  platform().deliverKey(Key::Back);  // already open: asked once
  EXPECT_EQ(said(), Texts{});
  const int stops = platform().promptStops();
  tap("endHint_mc.replay_no_btn");
  EXPECT_FALSE(shown("endHint_mc"));
  EXPECT_GT(platform().promptStops(), stops);
  EXPECT_FALSE(tc().voice().reading());
  EXPECT_EQ(tc().screen(), "success");
  tap("home_btn");
  tap("endHint_mc.replay_yes_btn");
  ASSERT_EQ(tc().screen(), "start");
  said();
  platform().deliverKey(Key::Back);
  EXPECT_EQ(said(), Texts{std::string(words::kQuitTheGame)});
  tap("exit_mc.exit_no_btn");
  EXPECT_FALSE(shown("exit_mc"));
  EXPECT_FALSE(tc().voice().reading());
}

TEST_F(SpokenFeedbackTest, PickAFriendAndEachFriendsNameOnItsTap) {
  launchToStart();
  said();
  tap("play_btn");
  EXPECT_EQ(said(), Texts{std::string(words::kPickAFriend)});
  for (int n : {3, 1, 4, 2}) {
    tap("chara0" + std::to_string(n) + "_btn");
    EXPECT_EQ(said(), Texts{std::string(words::kFriendNames[std::size_t(n - 1)])}) << n;
  }
}

TEST_F(SpokenFeedbackTest, ATapOnAHatsBarSaysItsLineAndADragSaysNothing) {
  initialStore["chara02_clear"] = 1;
  launchToStart();
  tap("award_btn");
  wait(200);  // the list at its second step, its scroller built
  said();
  tap("award_mc.Masked.award_bar_chara01Hat_mc");
  wait(3000);
  EXPECT_EQ(said(), (Texts{std::string(words::kHatOf[0]), std::string(words::kHatGoal)}));
  tap("award_mc.Masked.award_bar_chara02Hat_mc");
  wait(3000);
  EXPECT_EQ(said(), (Texts{std::string(words::kHatOf[1]), std::string(words::kHatEarned)}));
  // A drag that begins and ends on one bar scrolls and says nothing.
  auto bar = el("award_mc.Masked.award_bar_chara02Hat_mc");
  const double x = bar->stageX() + 40, y = bar->stageY() + 20;
  game->stage().pointerDown(x, y);
  wait(100);
  game->stage().pointerMove(x, y + 60);
  wait(100);
  game->stage().pointerUp(x, y + 60);
  wait(3000);
  EXPECT_EQ(said(), Texts{});
}

}  // namespace
}  // namespace pq::test
