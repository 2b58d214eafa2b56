// The built game driven through its script driver, as another program would: a whole game of taps
// on standard input, and the state printed at the end.
#include <gtest/gtest.h>

#include "support/HeadlessExe.h"
#include "support/TempDir.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "quiz/QuestionCaptions.h"
#include "quiz/TutorialWords.h"
#include "shell/GameWords.h"

namespace {

/// The game on a script given as text, with a seed of its own.
pq::test::ProgramRun runScript(const std::string& script, const std::string& dataDir) {
  return pq::test::runHeadlessText(script, dataDir, "--seed 11");
}

std::vector<nlohmann::json> jsonLines(const std::string& out) {
  std::istringstream in(out);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

TEST(PlayThroughTest, AFullGameOfTapsEndsOnTheEndScreenWithItsPointsAndStore) {
  std::ostringstream s;
  s << "wait 1000\ntap play_btn\ntap nextPG_btn\n"
    << "# the first game of a fresh store starts with the tutorial\n"
    << "wait 100\ntap gameStep1_mc.OK_btn\ntap ans_btn\nwait 100\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait 1500\ntap ans1_btn\n";
    if (k < 10) s << "wait 100\ntap next_btn\n";
  }
  s << "wait 1999\nstate\nwait 1\nstate\n";
  // A folder of this run's own, so that two suites on one machine never share it.
  pq::test::TempDir scratch;
  std::filesystem::path dir = scratch.path() / "store";
  pq::test::ProgramRun r = runScript(s.str(), dir.string());
  ASSERT_EQ(r.status, 0) << r.out;

  auto lines = jsonLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_NE(lines[0]["screen"], "end");  // 1999 ms after the last answer
  const nlohmann::json& state = lines[1];
  ASSERT_TRUE(state.is_object()) << r.out;
  EXPECT_EQ(state["screen"], "end");
  EXPECT_EQ(state["questionNo"], 11);
  EXPECT_EQ(state["firstGame"], false);
  ASSERT_EQ(state["addScoreList"].size(), 10u);
  EXPECT_EQ(state["addScoreList"][0], 250);  // the highlight, before the first tick
  int sum = 0;
  for (std::size_t k = 0; k < 10; ++k) {
    const auto& points = state["addScoreList"][k];
    ASSERT_TRUE(points.is_number_integer()) << state["addScoreList"];
    if (k > 0) {
      EXPECT_TRUE(points == 0 || points == 230 || points == 240) << points;  // 1500 ms in: 14 or 13 shown
    }
    sum += points.get<int>();
  }
  EXPECT_EQ(state["score"], sum);
  EXPECT_EQ(state["store"]["played"], 1);
  EXPECT_EQ(state["store"]["highscore"], state["score"]);
}

/// A whole game whose every reading is let run to its end, printing the state (with what was said
/// since the last state line) at each step and the options as shown; voiceOff switches reading
/// aloud off in the menu first.
std::string spokenGame(bool voiceOff) {
  std::ostringstream s;
  s << "wait 1000\n";
  if (voiceOff) s << "tap menu_btn\nwait 600\ntap menu_mc.menu_voice_On_btn\ntap menu_mc.backPlay_btn\nwait 600\n";
  s << "tap play_btn\nstate\ntap nextPG_btn\nstate\nwait 100\ntap gameStep1_mc.OK_btn\nwait 11000\nstate\n";
  const auto options = [&] {
    for (int n = 1; n <= 4; ++n) s << "element ans" << n << "_text\n";
  };
  options();
  s << "tap ans_btn\nwait 3000\nstate\ntap next_btn\n";
  for (int k = 2; k <= 10; ++k) {
    s << "wait 8000\nstate\n";
    options();
    s << "tap ans" << (k % 4 + 1) << "_btn\n";
    // After the tenth the end follows 2000 ms later and cuts its feedback off.
    s << (k < 10 ? "wait 3500\nstate\ntap next_btn\n" : "wait 1900\nstate\nwait 20000\nstate\n");
  }
  return s.str();
}

/// The lines spokenGame prints, on a fresh store; none when it did not run to its end.
std::vector<nlohmann::json> playSpokenGame(bool voiceOff) {
  pq::test::TempDir scratch;
  const pq::test::ProgramRun r = runScript(spokenGame(voiceOff), (scratch.path() / "store").string());
  EXPECT_EQ(r.status, 0) << r.out;
  auto lines = jsonLines(r.out);
  EXPECT_EQ(lines.size(), 4u + 4 + 9 * 6 + 1) << r.out;
  return lines.size() == 4u + 4 + 9 * 6 + 1 ? lines : std::vector<nlohmann::json>{};
}

TEST(PlayThroughTest, AWholeGameSaysEachQuestionItsOptionsAToDAndItsFeedbackInOrder) {
  const auto lines = playSpokenGame(false);
  ASSERT_FALSE(lines.empty());
  std::vector<std::string> heard, want;
  for (const auto& l : lines)
    if (l.contains("said")) heard.insert(heard.end(), l["said"].begin(), l["said"].end());
  // What each step should have said, from what the lines show.
  const auto optionsAt = [&](std::size_t i) {
    std::vector<std::string> o;
    for (std::size_t n = 0; n < 4; ++n) o.push_back(lines[i + n]["text"]);
    return o;
  };
  const auto add = [&](std::vector<std::string> texts) { want.insert(want.end(), texts.begin(), texts.end()); };
  add({std::string(pq::words::kPickAFriend)});
  add({std::string(pq::kTutorialStep1Words)});
  std::size_t i = 2;
  const auto question = [&](bool tutorial) {
    const auto& state = lines[i];
    EXPECT_EQ(state["screen"], "game") << i;
    add({std::string(pq::questionCaption("Tavimo", state["getQu"].get<int>()))});
    add(optionsAt(i + 1));
    if (tutorial) add({std::string(pq::kTutorialStep2Words)});
    i += 5;
  };
  const auto feedback = [&](int drawn) {
    const auto& state = lines[i];
    if (state["screen"] == "success") {
      add({std::string(pq::words::praise(static_cast<unsigned long long>(drawn)))});
    } else {
      EXPECT_EQ(state["screen"], "failure") << i;
      add({std::string(pq::words::kRightAnswerIs), state["correctAns"].get<std::string>()});
    }
    ++i;
  };
  question(true);
  feedback(1);
  for (int k = 2; k <= 10; ++k) {
    question(false);
    feedback(k);  // the tenth's is cut off by the end screen, its last line begun
  }
  const auto& end = lines[i];
  ASSERT_EQ(end["screen"], "end");
  add(pq::words::endOfGame(end["score"].get<int>(), end["highScore"].get<bool>()));
  if (end["store"].value("chara01_clear", 0) == 1)
    add(pq::words::texts({pq::words::kHatNotice.begin(), pq::words::kHatNotice.end()}));
  EXPECT_EQ(heard, want);
  for (std::size_t k = 0; k < std::max(heard.size(), want.size()); ++k)
    if (k >= heard.size() || k >= want.size() || heard[k] != want[k]) {
      ADD_FAILURE() << "from text " << k << ": heard \"" << (k < heard.size() ? heard[k] : "<none>") << "\", wanted \""
                    << (k < want.size() ? want[k] : "<none>") << "\"";
      break;
    }
  // Wrong and right answers both came up, so both feedbacks were checked.
  int failures = 0;
  for (const auto& l : lines) failures += l.value("screen", "") == "failure";
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, 9);
}

TEST(PlayThroughTest, TheSameGameWithReadingAloudOffSaysNothing) {
  const auto lines = playSpokenGame(true);
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) {
    if (l.contains("said")) {
      EXPECT_EQ(l["said"], nlohmann::json::array()) << l.dump();
    }
  }
  EXPECT_EQ(lines.back()["screen"], "end");
  EXPECT_EQ(lines.back()["store"]["readAloud"], 0);
}

}  // namespace
