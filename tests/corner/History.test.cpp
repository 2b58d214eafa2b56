// One row per answered question in the player's log, as the answer was given, and the export's CSV
// as the rows are.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "corner/AnswersCsv.h"
#include "corner/Corner.h"
#include "shell/Players.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace pq::test {
namespace {

namespace fs = std::filesystem;

// What playRecorded() expects of one row. The record is read before the answer is given, the rest
// just after it, so the log is compared with the game's own state at that moment.
struct Given {
  int record;
  std::string chosen;  ///< empty: through the tutorial's highlight
  int secondsLeft, points;
};

/// The cells of one CSV line (quoted cells with doubled quotes; no line breaks inside here).
std::vector<std::string> cells(const std::string& line) {
  // Starts with one empty cell, so an empty line gives one cell and a trailing comma gives an
  // empty last one.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside a quoted cell stands for one: ++i steps over the second, which
      // would otherwise close the cell.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else out.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

class HistoryTest : public GameFixture {
 protected:
  // Both settings have to be in place before launchToStart(), which each test calls itself.
  void SetUp() override {
    storeDir = dir.path() / "data";
    playerFolders = true;
  }
  /// Plays a game, waiting a little longer before each answer; what each answer was.
  std::vector<Given> playRecorded() {
    std::vector<Given> given;
    beginGame(2);
    for (int k = 0; k < 10; ++k) {
      // A player's first question is guided: its step has to be confirmed before an answer can be
      // given.
      if (shown("gameStep1_mc")) {
        wait(100);
        tap("gameStep1_mc.OK_btn");
      }
      // The waits run 0, 1, 2, 3, 0, 1... seconds, so that neighbouring rows differ in their
      // seconds left.
      wait(1000 * (k % 4));
      // Wrong at k = 1, 4 and 7: three wrong answers and seven right ones.
      const bool right = k % 3 != 1;
      const int record = tc().getQu;
      answer(right);
      given.push_back({record, tc().userAns.value_or(""), tc().ansTime, tc().addScoreList[static_cast<std::size_t>(k)].value_or(-1)});
      // The tenth answer has no next question; the caller decides how the game is left.
      if (k < 9) tap("next_btn");
    }
    return given;
  }
  TempDir dir;
};

TEST_F(HistoryTest, EachAnswerIsARowAsItWasGiven) {
  launchToStart();
  platform().setWallClock(1'750'000'000'000, 120);
  const std::int64_t start = platform().wallTimeMs();
  const std::vector<Given> given = playRecorded();
  const auto rows = tc().players().answersOf(tc().players().current());
  // Stops the test on a mismatch, since the loop indexes given by the row's number.
  ASSERT_EQ(rows.size(), given.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    const AnsweredQuestion& q = rows[k];
    EXPECT_EQ(q.bank, "Tavimo");
    EXPECT_EQ(q.record, given[k].record);
    EXPECT_EQ(q.points, given[k].points);
    EXPECT_EQ(q.secondsLeft, given[k].secondsLeft);
    EXPECT_EQ(q.correct(), q.chosen == q.right);
    // The tutorial's highlight is the right answer; any other press is the option's text.
    if (!given[k].chosen.empty()) {
      EXPECT_EQ(q.chosen, given[k].chosen);
    }
    EXPECT_FALSE(q.right.empty());
    EXPECT_FALSE(q.picture.empty());
    EXPECT_FALSE(q.kind.empty());
    EXPECT_GE(q.timeMs, start);
    EXPECT_EQ(q.gameMs, rows[0].gameMs) << "one game";
    if (k > 0) {
      EXPECT_GE(q.timeMs, rows[k - 1].timeMs);
    }
  }
  EXPECT_EQ(rows[0].gameMs, start + 0) << "the game is named by its first question's time";
  EXPECT_EQ(given[0].points, 250) << "the tutorial's answer, at once";
}

TEST_F(HistoryTest, TheExportIsTheRowsAsCsvInTheDataFolder) {
  launchToStart();
  platform().setWallClock(1'750'000'000'000, -300);
  playRecorded();
  // The end screen comes about two seconds after the last answer, and home_btn is pressed there.
  wait(2100);
  tap("home_btn");
  tap("endHint_mc.replay_yes_btn");
  passGate();
  tap("corner_mc.home_mc.player1_btn");
  tap("corner_mc.player_mc.export_btn");
  const std::string status = textOf("corner_mc.player_mc.status_text");
  const std::string lead = "The answers are in ";
  // rfind from position 0 finds the lead only at the very start. Without this stop, substr() below
  // could throw on a shorter status.
  ASSERT_EQ(status.rfind(lead, 0), 0u) << status;
  const fs::path file = status.substr(lead.size());
  EXPECT_EQ(file.parent_path(), storeDir);
  EXPECT_EQ(file.filename().string().rfind("picquiz-answers-1-", 0), 0u) << file;
  // Binary, so that no platform turns CR LF into LF before the line ends are checked.
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  // getline takes away only the LF; the CR stays as the last character, is checked and then
  // removed.
  for (std::string line; std::getline(text, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "lines end in CR LF";
    line.pop_back();
    lines.push_back(line);
  }
  const auto rows = tc().players().answersOf(tc().players().current());
  ASSERT_EQ(lines.size(), rows.size() + 1);
  EXPECT_EQ(lines[0], "player,time,game,bank,record,kind,picture,chosen,right_answer,correct,seconds_left,points");
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    const auto c = cells(lines[k + 1]);
    ASSERT_EQ(c.size(), 12u);
    const AnsweredQuestion& q = rows[k];
    EXPECT_EQ(c[0], "Player 1");
    EXPECT_EQ(c[1], isoTime(q.timeMs, -300));
    // "2025-03-03T00:00:00" has 19 characters, so the offset begins at index 19; -300 minutes
    // reads "-05:00".
    EXPECT_EQ(c[1].substr(19), "-05:00");
    // The export numbers the games from 1 instead of writing their start time; only one was played
    // here.
    EXPECT_EQ(c[2], "1");
    EXPECT_EQ(c[3], q.bank);
    EXPECT_EQ(c[4], std::to_string(q.record));
    EXPECT_EQ(c[5], q.kind);
    EXPECT_EQ(c[6], q.picture);
    // cells() undoes the quoting but not the apostrophe csvCell() puts before a formula sign, so
    // this holds for texts that begin with none.
    EXPECT_EQ(c[7], q.chosen);
    EXPECT_EQ(c[8], q.right);
    EXPECT_EQ(c[9], q.correct() ? "yes" : "no");
    EXPECT_EQ(c[10], std::to_string(q.secondsLeft));
    EXPECT_EQ(c[11], std::to_string(q.points));
  }
}

TEST_F(HistoryTest, WithoutADataFolderTheExportSaysItCouldNotBeMade) {
  // Takes back what SetUp() set, before the launch reads it.
  playerFolders = false;
  storeDir.clear();
  launchToStart();
  passGate();
  tap("corner_mc.home_mc.player1_btn");
  tap("corner_mc.player_mc.export_btn");
  EXPECT_EQ(textOf("corner_mc.player_mc.status_text"), "The answers could not be saved as a file.");
}

}  // namespace
}  // namespace pq::test
