// Launches of the built game: without --seed every launch draws a game of its own; with the same
// --seed two launches draw the same ten questions, each showing its record's options in order.
#include <gtest/gtest.h>

#include "support/HeadlessExe.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "quiz/QA_Tavimo.h"

namespace {

/// Lines of standard output of one launch on a fresh store, one JSON value a line.
std::vector<nlohmann::json> launch(const std::string& script, const std::string& options) {
  pq::test::TempDir dir;
  const pq::test::ProgramRun run = pq::test::runHeadlessText(script, dir.path() / "store", options);
  EXPECT_EQ(run.status, 0) << run.out;
  std::vector<nlohmann::json> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

/// To the first question of a fresh store (the tutorial's, whose draw is as any other's).
const std::string kFirstQuestion = "wait 1000\ntap play_btn\ntap nextPG_btn\nstate\n";

/// A whole game, answering the first option of each question: after each draw the state and the
/// four options as shown.
std::string wholeGame() {
  std::ostringstream s;
  s << "wait 1000\ntap play_btn\ntap nextPG_btn\nwait 100\ntap gameStep1_mc.OK_btn\n";
  for (int k = 1; k <= 10; ++k) {
    s << "state\n";
    for (int n = 1; n <= 4; ++n) s << "element ans" << n << "_text\n";
    s << (k == 1 ? "tap ans_btn\n" : "tap ans1_btn\n");
    if (k < 10) s << "wait 100\ntap next_btn\nwait 100\n";
  }
  return s.str();
}

TEST(ScriptDriverLaunches, WithoutASeedEachLaunchDrawsItsOwnGame) {
  // Five launches drawing the same first of 367 drawable questions would happen about once in
  // 18 billion runs of this test by chance; with a constant seed it happens every time.
  std::set<int> first;
  for (int i = 0; i < 5; ++i) {
    const auto lines = launch(kFirstQuestion, "");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]["screen"], "game");
    first.insert(lines[0]["getQu"].get<int>());
  }
  EXPECT_GE(first.size(), 2u) << "five fresh launches drew the same first question";
}

TEST(ScriptDriverLaunches, TheSameSeedDrawsTheSameTenQuestionsWithTheirOptionsInOrder) {
  const auto a = launch(wholeGame(), "--seed 4242");
  const auto b = launch(wholeGame(), "--seed 4242");
  ASSERT_EQ(a.size(), 50u);
  ASSERT_EQ(a, b);
  pq::QA_Tavimo bank;
  std::set<int> drawn;
  for (std::size_t k = 0; k < 10; ++k) {
    const auto& state = a[k * 5];
    ASSERT_EQ(state["screen"], "game") << k;
    const int index = state["getQu"].get<int>();
    drawn.insert(index);
    // The options as the record lists them: the game never reorders them.
    const auto record = nlohmann::json::parse(*bank.getQuestion(index));
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(a[k * 5 + 1 + n]["text"], record["options"][n]) << k << " " << n;
  }
  EXPECT_EQ(drawn.size(), 10u);
  // Another seed, another game.
  const auto c = launch(wholeGame(), "--seed 4243");
  ASSERT_EQ(c.size(), 50u);
  std::vector<int> qa, qc;
  for (std::size_t k = 0; k < 10; ++k) {
    qa.push_back(a[k * 5]["getQu"].get<int>());
    qc.push_back(c[k * 5]["getQu"].get<int>());
  }
  EXPECT_NE(qa, qc);
}

TEST(ScriptDriverLaunches, PhoneMeansThePhonesBehavioursUnlessArchSaysOtherwise) {
  // The background on the start screen, then the back key there.
  const std::string script = "wait 1000\ndeactivate\nstate\nactivate\nkey back\nelement exit_mc\n";
  const struct {
    const char* options;
    bool phone;
  } cases[] = {
      {"--phone", true},
      {"--phone --arch ARM", true},
      {"--arch ARM", true},
      {"--phone --arch desktop", false},
      {"--arch desktop", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const auto lines = launch(script, std::string("--seed 3 ") + c.options);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["timePause"], c.phone) << "the background pauses the countdown";
    EXPECT_EQ(lines[0]["volume"], c.phone ? 0.0 : 1.0) << "and mutes";
    EXPECT_EQ(lines[1]["visible"], c.phone) << "the back key asks before leaving";
  }
}

}  // namespace
