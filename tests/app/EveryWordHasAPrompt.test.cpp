// A walk through every screen, dialog and panel, letting every reading run to its end, with every
// text the game asks to be said checked against the prompts the build made (prompts.tsv): a text
// without a prompt would be silence where a child waits for a word.
#ifdef PICQUIZ_HAVE_SDL
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/PromptPath.h"
#include "quiz/TutorialWords.h"
#include "shell/GameWords.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

/// The texts the build made prompts for, from its list (file, text), each with its file there.
std::set<std::string> promptedTexts() {
  std::set<std::string> texts;
  const std::filesystem::path data = PICQUIZ_DATA_DIR;
  std::ifstream in(data / kPromptFolder / "prompts.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto tab = line.find('\t');
    const std::string file = line.substr(0, tab), text = line.substr(tab + 1);
    EXPECT_EQ(file, promptPath(text));
    EXPECT_TRUE(std::filesystem::exists(data / file)) << file;
    texts.insert(text);
  }
  return texts;
}

class EveryWordHasAPrompt : public GameFixture {
 protected:
  void SetUp() override { arch = "ARM"; }  // the back key opens the dialogs
  /// Lets a reading run to its end, keeping what was said.
  void listen(long long ms = 12000) {
    wait(ms);
    for (auto& t : platform().takeSaid()) said.insert(std::move(t));
  }
  /// A question read to its end (8 s: 160 points when right), perhaps its speakers, then
  /// answered and what that brings said.
  void question(bool right, bool speakers = false) {
    listen(8000);
    if (speakers) {
      tap("question_say_btn");
      listen(3000);
      for (int n = 1; n <= 4; ++n) {
        tap("ans" + std::to_string(n) + "_say_btn");
        listen(3000);
      }
    }
    answer(right);
    listen(4000);
  }
  std::set<std::string> said;
};

TEST_F(EveryWordHasAPrompt, EveryTextSaidOnEveryScreenHasItsPrompt) {
  const std::set<std::string> prompted = promptedTexts();
  ASSERT_GT(prompted.size(), 600u) << "the build's prompts were not found in " << PICQUIZ_DATA_DIR;

  // Start: the exit dialog, the sound switch; the friends; back and again.
  launchToStart();
  platform().deliverKey(Key::Back);
  listen();
  tap("exit_mc.exit_no_btn");
  tap("sound_On_btn");
  tap("sound_Off_btn");
  tap("play_btn");
  listen();
  for (int n = 1; n <= 4; ++n) {
    tap("chara0" + std::to_string(n) + "_btn");
    listen(3000);
  }
  tap("back_btn");
  tap("play_btn");
  tap("chara02_btn");
  tap("nextPG_btn");
  // The tutorial's question missed, then the tutorial again and its highlight.
  listen();
  wait(100);
  tap("gameStep1_mc.OK_btn");
  listen();
  answer(false);
  listen(4000);
  tap("next_btn");
  listen();
  tap("gameStep1_mc.OK_btn");
  listen(8000);
  tap("ans_btn");
  listen(4000);
  // Eight questions read to their end, right but one (enough for the hat), the speakers on one,
  // the dialog on two result screens, by the home button and by the back key.
  for (int k = 3; k <= 10; ++k) {
    tap("next_btn");
    question(k != 4, k == 3);
    if (k == 5) {
      tap("home_btn");
      listen();
      tap("endHint_mc.replay_no_btn");
    }
    if (k == 6) {
      platform().deliverKey(Key::Back);
      listen();
      tap("endHint_mc.replay_no_btn");
    }
  }
  // The end: the points, the best score, the hat notice.
  listen(3000);
  ASSERT_EQ(tc().screen(), "end");
  listen();
  ASSERT_TRUE(shown("award_hat_notice_mc"));
  tap("award_hat_notice_mc.award_notice_OK_btn");
  // A game of misses, its last answer's screen left through the dialog, which waits over the end.
  tap("restart_btn");
  for (int k = 1; k <= 10; ++k) {
    answer(false);
    listen(100);
    if (k < 10) tap("next_btn");
  }
  platform().deliverKey(Key::Back);
  listen();
  ASSERT_EQ(tc().screen(), "end");
  tap("endHint_mc.replay_yes_btn");
  // The hats: every bar's line, the list scrolled for the last two.
  tap("award_btn");
  wait(200);
  for (int n = 1; n <= 4; ++n) {
    if (n == 3) {
      tap("award_mc.bnt_left");
      tap("award_mc.bnt_left");
      wait(2000);
    }
    tap("award_mc.Masked.award_bar_chara0" + std::to_string(n) + "Hat_mc");
    listen(4000);
  }

  for (const auto& t : said) EXPECT_TRUE(prompted.count(t)) << "no prompt for \"" << t << "\"";
  // The walk heard each kind of thing the game says.
  for (std::string_view w : {words::kPickAFriend, words::kFriendNames[0], words::kFriendNames[3], words::kBackToTheStart,
                             words::kQuitTheGame, words::kRightAnswerIs, words::kPoints, words::kNewBestScore,
                             words::kHatNotice[1], words::kHatOf[0], words::kHatOf[3], words::kHatGoal, words::kHatEarned,
                             kTutorialStep1Words, kTutorialStep2Words})
    EXPECT_TRUE(said.count(std::string(w))) << "the walk never heard \"" << w << "\"";
  int praise = 0;
  for (auto p : words::kPraise) praise += int(said.count(std::string(p)));
  EXPECT_GE(praise, 2);
  EXPECT_GT(said.size(), 60u);
  std::cout << said.size() << " distinct texts said, each with its prompt\n";
}

TEST_F(EveryWordHasAPrompt, EveryScoreFromZeroTo2500CanBeSaid) {
  const std::set<std::string> prompted = promptedTexts();
  ASSERT_GT(prompted.size(), 600u);
  for (int score = 0; score <= 2500; ++score)
    for (const auto& t : words::endOfGame(score, true)) ASSERT_TRUE(prompted.count(t)) << score << ": \"" << t << "\"";
}

}  // namespace
}  // namespace pq::test
#endif
