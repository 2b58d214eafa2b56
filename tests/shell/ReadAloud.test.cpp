// Reading aloud: the question said when the options appear, the speakers, the tutorial's words, and
// what keeps the game silent (the read-aloud switch, the sound switch, the background). The
// headless platform reports every prompt the game asks for, heard or not.
#include <fstream>

#include "quiz/TutorialWords.h"
#include "shell/ReadAloud.h"
#include "support/GameFixture.h"

namespace pq::test {
namespace {

using Texts = std::vector<std::string>;

/// The caption printed on a record's picture, read from the picture list itself.
std::string captionInPictureList(const std::string& bank, const std::string& pic) {
  std::ifstream in(std::string(PICQUIZ_SOURCE_DIR) + "/content/pictures.tsv");
  for (std::string line; std::getline(in, line);) {
    const auto a = line.find('\t'), b = line.find('\t', a + 1);
    if (b != std::string::npos && line.substr(0, a) == pic && line.substr(a + 1, b - a - 1) == bank)
      return line.substr(b + 1, line.find('\t', b + 1) - b - 1);
  }
  return "<no caption for " + pic + ">";
}

class ReadAloudTest : public GameFixture {
 protected:
  /// A player who has played before: no tutorial once the character screen is entered.
  void startPlayed() {
    initialStore["played"] = 1;
    launchToStart();
    beginGame();
  }
  std::string question() {
    auto record = nlohmann::json::parse(*tc().qa->getQuestion(tc().getQu));
    return captionInPictureList(tc().category, record.at("pic").get<std::string>());
  }
  Texts said() { return platform().lastPrompt(); }
  int asked() { return platform().promptsAsked(); }
  void openMenu() {
    tap("menu_btn");
    wait(600);
  }
  void closeMenu() {
    tap("menu_mc.backPlay_btn");
    wait(600);
  }
  bool speakersShown() {
    bool all = shown("question_say_btn");
    for (int n = 1; n <= 4; ++n) all = all && shown("ans" + std::to_string(n) + "_say_btn");
    return all;
  }
  bool anySpeakerShown() {
    bool any = shown("question_say_btn");
    for (int n = 1; n <= 4; ++n) any = any || shown("ans" + std::to_string(n) + "_say_btn");
    return any;
  }
};

TEST_F(ReadAloudTest, EachQuestionIsSaidOnceWhenItsOptionsAppear) {
  startPlayed();
  EXPECT_EQ(said(), Texts{question()});
  EXPECT_EQ(asked(), 1);
  EXPECT_TRUE(speakersShown());
  wait(5000);  // the countdown runs; nothing more is said
  EXPECT_EQ(asked(), 1);
  const int stops = platform().promptStops();
  answer(true);
  EXPECT_EQ(tc().screen(), "success");
  EXPECT_GT(platform().promptStops(), stops);  // the answer cuts off what was being said
  EXPECT_EQ(asked(), 1);
  tap("next_btn");
  ASSERT_EQ(tc().screen(), "game");
  EXPECT_EQ(said(), Texts{question()});
  EXPECT_EQ(asked(), 2);
}

TEST_F(ReadAloudTest, ASpeakerSaysItsOptionOrTheQuestionAndAnswersNothing) {
  startPlayed();
  wait(2500);
  const std::string time = textOf("time_text");
  for (int n = 1; n <= 4; ++n) {
    const std::string n_ = std::to_string(n);
    const int before = asked();
    tap("ans" + n_ + "_say_btn");
    EXPECT_EQ(said(), Texts{textOf("ans" + n_ + "_text")}) << n;
    EXPECT_EQ(asked(), before + 1);
  }
  tap("question_say_btn");
  EXPECT_EQ(said(), Texts{question()});
  // Still the same question, its countdown going on, nothing judged, no points.
  EXPECT_EQ(tc().screen(), "game");
  EXPECT_TRUE(tc().countOn);
  EXPECT_EQ(textOf("time_text"), time);
  EXPECT_FALSE(tc().userAns);
  EXPECT_EQ(tc().score, 0);
  EXPECT_FALSE(tc().addScoreList[0]);
  // And an option still answers at once.
  answer(false);
  EXPECT_EQ(tc().screen(), "failure");
}

TEST_F(ReadAloudTest, TheTutorialSaysItsStepsAndTheQuestionAtOk) {
  launchToStart();
  beginGame();
  ASSERT_TRUE(shown("gameStep1_mc"));
  EXPECT_EQ(said(), Texts{std::string(kTutorialStep1Words)});
  EXPECT_FALSE(anySpeakerShown());  // no options yet, nothing to say again
  wait(100);
  tap("gameStep1_mc.OK_btn");
  EXPECT_EQ(said(), (Texts{question(), std::string(kTutorialStep2Words)}));
  EXPECT_TRUE(speakersShown());
  // The highlighted option's speaker lies above the highlight: it speaks and answers nothing.
  const std::string right = std::to_string(correctOption());
  tap("ans" + right + "_say_btn");
  EXPECT_EQ(said(), Texts{textOf("ans" + right + "_text")});
  EXPECT_EQ(tc().screen(), "game");
  EXPECT_TRUE(tc().firstGame);
  tap("ans_btn");
  EXPECT_EQ(tc().screen(), "success");
}

TEST_F(ReadAloudTest, TheSoundSwitchSilencesEverything) {
  startPlayed();
  openMenu();
  tap("menu_mc.menu_sound_On_btn");
  ASSERT_FALSE(tc().soundOn);
  closeMenu();
  const int before = asked();
  tap("ans1_say_btn");
  tap("question_say_btn");
  answer(true);
  tap("next_btn");
  EXPECT_EQ(asked(), before);  // neither the speakers nor the next question
  openMenu();
  tap("menu_mc.menu_sound_Off_btn");
  ASSERT_TRUE(tc().soundOn);
  closeMenu();
  tap("ans2_say_btn");
  EXPECT_EQ(said(), Texts{textOf("ans2_text")});
}

TEST_F(ReadAloudTest, NothingIsSaidInTheBackgroundOnAnyDevice) {
  for (const char* device : {"ARM", "x86_64"}) {
    SCOPED_TRACE(device);
    arch = device;
    startPlayed();
    const int stops = platform().promptStops();
    platform().deliverDeactivate();
    EXPECT_GT(platform().promptStops(), stops);  // what was being said is cut off
    const int before = asked();
    tap("ans1_say_btn");
    tap("question_say_btn");
    EXPECT_EQ(asked(), before);
    platform().deliverActivate();
    tap("ans1_say_btn");
    EXPECT_EQ(said(), Texts{textOf("ans1_text")});
    game.reset();
    initialStore.clear();
  }
}

TEST_F(ReadAloudTest, TheReadAloudSwitchIsOnByDefaultAndRemembered) {
  startPlayed();
  EXPECT_FALSE(stored("readAloud"));  // on while nothing is stored
  openMenu();
  EXPECT_TRUE(shown("menu_mc.menu_voice_On_btn"));
  EXPECT_FALSE(shown("menu_mc.menu_voice_Off_btn"));
  storeLog->events.clear();
  tap("menu_mc.menu_voice_On_btn");
  EXPECT_EQ(stored("readAloud"), 0.0);
  EXPECT_EQ(storeLog->joined(), "write readAloud=0 flush");
  EXPECT_TRUE(shown("menu_mc.menu_voice_Off_btn"));
  EXPECT_FALSE(tc().voice().on());
  closeMenu();
  EXPECT_FALSE(anySpeakerShown());  // switched off under the open menu, the speakers went at once
  const int before = asked();
  answer(true);
  tap("next_btn");
  EXPECT_EQ(asked(), before);  // the next question is not said
  EXPECT_FALSE(anySpeakerShown());
  // The specified progress keys are untouched by the switch.
  EXPECT_EQ(stored("played"), 1.0);

  // A later run finds it off, shows it off, and switching it on says the next question again.
  game.reset();
  initialStore = {{"played", 1}, {"readAloud", 0}};
  launchToStart();
  beginGame();
  EXPECT_EQ(asked(), 0);
  openMenu();
  EXPECT_TRUE(shown("menu_mc.menu_voice_Off_btn"));
  tap("menu_mc.menu_voice_Off_btn");
  EXPECT_EQ(stored("readAloud"), 1.0);
  EXPECT_FALSE(shown("menu_mc.menu_voice_Off_btn"));
  closeMenu();
  EXPECT_TRUE(speakersShown());
  answer(true);
  tap("next_btn");
  EXPECT_EQ(said(), Texts{question()});
}

TEST_F(ReadAloudTest, SpeakersChangeNoCountdownPointsOrScreenOfAWholeGame) {
  // The same game (same seed, same times) twice: once answering only, once tapping every speaker
  // on the way. Everything but the prompts is the same after each answer and at the end.
  const auto play = [&](bool speakers) {
    std::vector<nlohmann::json> states;
    launchToStart();
    beginGame(2);
    for (int k = 1; k <= 10; ++k) {
      if (shown("gameStep1_mc")) {
        wait(100);
        tap("gameStep1_mc.OK_btn");
      }
      wait(1300 * k % 4000);
      if (speakers) {
        tap("question_say_btn");
        for (int n = 1; n <= 4; ++n) tap("ans" + std::to_string(n) + "_say_btn");
      }
      answer(k % 3 != 0);
      wait(700);
      states.push_back(stateJson(*game));  // every game field and the store; the prompts are not in it
      if (k < 10) tap("next_btn");
    }
    wait(2100);
    states.push_back(stateJson(*game));
    EXPECT_EQ(states.back()["screen"], "end");
    game.reset();
    return states;
  };
  const auto plain = play(false);
  const auto spoken = play(true);
  ASSERT_EQ(plain.size(), spoken.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i], spoken[i]) << "after answer " << i + 1;
  EXPECT_GT(plain.back()["score"].get<int>(), 0);
}

}  // namespace
}  // namespace pq::test
