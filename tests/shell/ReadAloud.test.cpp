// Reading aloud: the question and its options A to D read when the options appear, each option
// glowing while it is said, the speakers, the tutorial's words, and what keeps the game silent (the
// read-aloud switch, the sound switch, the background). The headless platform reports every
// prompt the game asks for, heard or not, and ends each after the time it takes to say.
#include <fstream>

#include "quiz/TutorialWords.h"
#include "shell/GameWords.h"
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
  Texts options() {
    Texts out;
    for (int n = 1; n <= 4; ++n) out.push_back(textOf("ans" + std::to_string(n) + "_text"));
    return out;
  }
  /// The option glowing as it is read (1 to 4), 0 for none; -1 when more than one glows.
  int glowing() {
    int at = 0;
    for (int n = 1; n <= 4; ++n)
      if (shown("ans" + std::to_string(n) + "_btn.reading_mc")) at = at ? -1 : n;
    return at;
  }
  struct Heard {
    std::string text;
    int glow;      ///< the option glowing while it was said
    long long at;  ///< ms from the start of listening, to the next 10 ms
    bool operator==(const Heard&) const = default;
    friend void PrintTo(const Heard& h, std::ostream* os) { *os << "\"" << h.text << "\" glow " << h.glow << " at " << h.at; }
  };
  /// Lets time pass until option n glows (at most 10 s); false when it never does.
  bool untilGlowing(int n) {
    for (int t = 0; t < 10000 && glowing() != n; t += 10) wait(10);
    return glowing() == n;
  }
  /// Lets ms pass in steps of 10 ms, noting each prompt as it begins and what glows meanwhile.
  std::vector<Heard> listen(long long ms) {
    std::vector<Heard> heard;
    int lastAsked = asked();
    for (long long t = 0; t <= ms; t += 10) {
      if (asked() != lastAsked) {
        lastAsked = asked();
        heard.push_back({said().at(0), glowing(), t});
      }
      wait(10);
    }
    return heard;
  }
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

TEST_F(ReadAloudTest, EachQuestionIsReadWithItsOptionsAToDEachGlowingWhileItIsSaid) {
  startPlayed();
  const int base = asked();
  EXPECT_EQ(said(), Texts{question()});
  EXPECT_EQ(glowing(), 0);
  EXPECT_TRUE(speakersShown());
  const Texts opts = options();
  const auto heard = listen(8000);
  // Each line begins when the one before has been said and a breath taken (seen within 10 ms).
  const auto length = [](const std::string& t) { return BasicPlatform::promptLengthMs({t}); };
  std::vector<Heard> want;
  long long at = length(question()) + ReadAloud::kBreathMs;
  for (int n = 1; n <= 4; ++n) {
    want.push_back({opts[std::size_t(n - 1)], n, (at + 9) / 10 * 10});
    at += length(opts[std::size_t(n - 1)]) + ReadAloud::kBreathMs;
  }
  EXPECT_EQ(heard, want);
  EXPECT_EQ(glowing(), 0) << "no option glows once the reading is over";
  EXPECT_EQ(asked(), base + 4);
  wait(5000);  // the countdown runs; nothing more is said
  EXPECT_EQ(asked(), base + 4);
  const int stops = platform().promptStops();
  answer(true);
  EXPECT_EQ(tc().screen(), "success");
  EXPECT_GT(platform().promptStops(), stops);  // the answer cuts off what was being said
  tap("next_btn");
  ASSERT_EQ(tc().screen(), "game");
  EXPECT_EQ(said(), Texts{question()});
}

TEST_F(ReadAloudTest, AnEndThePlatformReportsTwiceMovesTheReadingOnOnce) {
  // A browser's speech may report a line's end again (late, after its own); in the breath after
  // the question that second end must not start a line of its own.
  startPlayed();
  const Texts opts = options();
  wait(BasicPlatform::promptLengthMs({question()}) + 10);
  ASSERT_EQ(glowing(), 0) << "in the breath after the question";
  platform().promptEnded().dispatch();
  const auto heard = listen(8000);
  // Each option is said to its end, a breath after the one before: none cut short by the next.
  const auto length = [](const std::string& t) { return BasicPlatform::promptLengthMs({t}); };
  std::vector<Heard> want;
  long long at = ReadAloud::kBreathMs - 10;
  for (int n = 1; n <= 4; ++n) {
    want.push_back({opts[std::size_t(n - 1)], n, (at + 9) / 10 * 10});
    at += length(opts[std::size_t(n - 1)]) + ReadAloud::kBreathMs;
  }
  EXPECT_EQ(heard, want);
}

TEST_F(ReadAloudTest, LinesAddedToAReadingAreCuedByTheirPlaceAfterItsLast) {
  // An empty text is skipped but keeps its place; lines added with then() number on from the
  // reading's last place, and the cue hears -1 once everything has been said.
  launchToStart();
  std::vector<int> cued;
  tc().voice().say({"one", "", "three"}, [&](int index) { cued.push_back(index); });
  tc().voice().then({"four", "", "six"});
  wait(10000);
  EXPECT_EQ(cued, (std::vector<int>{0, 2, 3, 5, -1}));
}

TEST_F(ReadAloudTest, ATapOnAnOptionAnswersAtOnceAndCutsTheReadingOff) {
  startPlayed();
  const Texts opts = options();
  // While the second option is being said.
  ASSERT_TRUE(untilGlowing(2));
  ASSERT_EQ(said(), Texts{opts[1]});
  const int stops = platform().promptStops();
  const int before = asked();
  answer(true);
  EXPECT_TRUE(tc().screen() == "success") << tc().screen();
  EXPECT_GT(platform().promptStops(), stops);
  // The rest of the options is never said; the praise comes after the screen's own sound.
  wait(490);
  EXPECT_EQ(asked(), before);
  wait(10);
  EXPECT_EQ(asked(), before + 1);
  EXPECT_EQ(said(), Texts{std::string(words::praise(tc().questionsDrawn))});
}

TEST_F(ReadAloudTest, ASpeakerTappedDuringTheReadingSaysItsOptionAloneGlowing) {
  startPlayed();
  const Texts opts = options();
  ASSERT_TRUE(untilGlowing(1));
  tap("ans3_say_btn");
  EXPECT_EQ(said(), Texts{opts[2]});
  EXPECT_EQ(glowing(), 3);
  const auto heard = listen(3000);
  EXPECT_TRUE(heard.empty()) << heard.size() << " more said: the reading does not come back";
  EXPECT_EQ(glowing(), 0);
  tap("question_say_btn");
  EXPECT_EQ(said(), Texts{question()});
  EXPECT_EQ(glowing(), 0);
}

TEST_F(ReadAloudTest, TheCountdownRunsAsItDoesSilentWhileTheOptionsAreRead) {
  // The same question with reading aloud on and off: the shown seconds are the same at every
  // moment, and an answer in the middle of the reading scores the same.
  const auto play = [&](bool voice) {
    initialStore = {{"played", 1}};
    if (!voice) initialStore["readAloud"] = 0;
    launchToStart();
    beginGame();
    std::vector<std::string> seconds;
    for (int t = 0; t < 3500; t += 100) {
      seconds.push_back(textOf("time_text"));
      wait(100);
    }
    answer(true);
    seconds.push_back(std::to_string(tc().score));
    game.reset();
    return seconds;
  };
  const auto spoken = play(true);
  const auto silent = play(false);
  EXPECT_EQ(spoken, silent);
  EXPECT_EQ(spoken.back(), "220");  // 3.5 s in: 12 shown, 100 + 10 x 12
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

TEST_F(ReadAloudTest, TheTutorialSaysItsStepsAndReadsTheQuestionAtOk) {
  launchToStart();
  beginGame();
  ASSERT_TRUE(shown("gameStep1_mc"));
  EXPECT_EQ(said(), Texts{std::string(kTutorialStep1Words)});
  EXPECT_FALSE(anySpeakerShown());  // no options yet, nothing to say again
  wait(100);
  tap("gameStep1_mc.OK_btn");
  EXPECT_EQ(said(), Texts{question()});
  EXPECT_TRUE(speakersShown());
  // Then the options and what to do; the highlighted option's own button is hidden under the
  // tutorial's glow, so the reading's glow shows on the other three only.
  const Texts opts = options();
  const int right = correctOption();
  Texts heard;
  for (const auto& h : listen(9000)) {
    heard.push_back(h.text);
    if (h.text != opts[std::size_t(right - 1)] && h.text != std::string(kTutorialStep2Words)) {
      EXPECT_GT(h.glow, 0) << h.text;
    }
  }
  Texts want = opts;
  want.emplace_back(kTutorialStep2Words);
  EXPECT_EQ(heard, want);
  // The highlighted option's speaker lies above the highlight: it speaks and answers nothing.
  tap("ans" + std::to_string(right) + "_say_btn");
  EXPECT_EQ(said(), Texts{textOf("ans" + std::to_string(right) + "_text")});
  EXPECT_EQ(tc().screen(), "game");
  EXPECT_TRUE(tc().firstGame);
  tap("ans_btn");
  EXPECT_EQ(tc().screen(), "success");
}

TEST_F(ReadAloudTest, TheSoundSwitchSilencesEverythingAndTheSpeakersLookOff) {
  const auto speakersLookOff = [&] {
    bool all = shown("question_say_btn.off_mc");
    for (int n = 1; n <= 4; ++n) all = all && shown("ans" + std::to_string(n) + "_say_btn.off_mc");
    return all;
  };
  const auto anyLooksOff = [&] {
    bool any = shown("question_say_btn.off_mc");
    for (int n = 1; n <= 4; ++n) any = any || shown("ans" + std::to_string(n) + "_say_btn.off_mc");
    return any;
  };
  startPlayed();
  EXPECT_FALSE(anyLooksOff());
  ASSERT_TRUE(untilGlowing(1));
  openMenu();
  const int stops = platform().promptStops();
  tap("menu_mc.menu_sound_On_btn");
  ASSERT_FALSE(tc().soundOn);
  EXPECT_EQ(platform().volume(), 0);
  EXPECT_GT(platform().promptStops(), stops) << "the reading is cut off at once";
  EXPECT_EQ(glowing(), 0);
  closeMenu();
  EXPECT_TRUE(speakersShown()) << "still there, so that a tap on one answers nothing";
  EXPECT_TRUE(speakersLookOff());
  const int before = asked();
  tap("ans1_say_btn");
  tap("question_say_btn");
  EXPECT_EQ(tc().screen(), "game");
  answer(true);
  wait(1000);
  tap("next_btn");
  wait(8000);
  EXPECT_EQ(asked(), before);  // neither the speakers, the praise nor the next question
  EXPECT_TRUE(speakersLookOff());
  openMenu();
  tap("menu_mc.menu_sound_Off_btn");
  ASSERT_TRUE(tc().soundOn);
  closeMenu();
  EXPECT_FALSE(anyLooksOff());
  tap("ans2_say_btn");
  EXPECT_EQ(said(), Texts{textOf("ans2_text")});
}

TEST_F(ReadAloudTest, SoundSwitchedOffOnTheStartScreenKeepsTheWholeGameSilent) {
  initialStore["played"] = 1;
  launchToStart();
  tap("sound_On_btn");
  ASSERT_FALSE(tc().soundOn);
  EXPECT_EQ(platform().volume(), 0);
  platform().takeSaid();
  tap("play_btn");
  tap("nextPG_btn");
  for (int k = 1; k <= 10; ++k) {
    wait(3000);
    EXPECT_TRUE(shown("ans1_say_btn.off_mc")) << k;
    answer(k % 2 == 0);
    wait(1000);
    if (k < 10) tap("next_btn");
  }
  wait(6000);
  EXPECT_EQ(tc().screen(), "end");
  EXPECT_EQ(platform().takeSaid(), Texts{});
  EXPECT_EQ(platform().volume(), 0);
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
