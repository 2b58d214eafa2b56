// What a player's answers come to: games, time played, the last 30 days on the device's calendar,
// right answers per kind and the questions missed most; and the CSV the export writes.
#include <gtest/gtest.h>

#include "corner/AnswersCsv.h"
#include "corner/ProgressFigures.h"

namespace pq {
namespace {

constexpr std::int64_t kDay = 86'400'000;
// 2025-03-03 00:00 UTC.
constexpr std::int64_t kMonday = 1740960000000;

// An answer whose texts follow from its record: record 4 gives "pic4.jpg" and "right 4". Points
// decide whether it was right: 0 makes the chosen text "wrong", which never equals the right one.
// Answers with the same game value belong to one game.
AnsweredQuestion q(std::int64_t game, std::int64_t at, const std::string& kind, int record, int points) {
  AnsweredQuestion a;
  a.timeMs = at;
  a.gameMs = game;
  a.bank = "Tavimo";
  a.record = record;
  a.kind = kind;
  a.picture = "pic" + std::to_string(record) + ".jpg";
  a.right = "right " + std::to_string(record);
  a.chosen = points ? a.right : "wrong";
  a.points = points;
  return a;
}

TEST(ProgressFigures, CountsGamesAndTheTimeBetweenTheirAnswers) {
  const std::int64_t g1 = kMonday + 9 * 3'600'000, g2 = g1 + 3'600'000;
  std::vector<AnsweredQuestion> all;
  // Answers at 5, 10 ... 50 seconds after the start. Ten answers make the game a finished one; the
  // second game, with three, is counted in games but not in finished.
  for (int k = 0; k < 10; ++k) all.push_back(q(g1, g1 + (k + 1) * 5'000, "Counting", k, 100));
  // A second game left standing for an hour after its second answer.
  all.push_back(q(g2, g2 + 8'000, "Colours", 20, 0));
  all.push_back(q(g2, g2 + 16'000, "Colours", 21, 150));
  all.push_back(q(g2, g2 + 16'000 + 3'600'000, "Colours", 22, 150));
  const ProgressFigures f = progressOf(all, g2 + 4 * 3'600'000, 0);
  EXPECT_EQ(f.games, 2);
  EXPECT_EQ(f.finished, 1);
  EXPECT_EQ(f.answers, 13);
  EXPECT_EQ(f.right, 12);
  // 50 s of the first game, 16 s of the second and at most a minute for the long pause.
  EXPECT_EQ(f.playedMs, 50'000 + 16'000 + ProgressFigures::kLongestGapMs);
  // 50 + 16 + 60 seconds are 126, shown as whole minutes: the 6 seconds left over are dropped.
  EXPECT_EQ(playedText(f.playedMs), "2 min");
  // Pairs on both sides of each change of wording. Times are cut, not rounded, so one millisecond
  // short of an hour is still "59 min", and after an hour the minutes have two digits.
  const std::pair<std::int64_t, const char*> texts[] = {
      {0, "less than a minute"}, {59'999, "less than a minute"}, {60'000, "1 min"}, {3'599'999, "59 min"},
      {3'600'000, "1 h 00 min"}, {3'600'000 * 2 + 5 * 60'000, "2 h 05 min"}};
  for (const auto& [ms, text] : texts) EXPECT_EQ(playedText(ms), text) << ms;
}

TEST(ProgressFigures, DaysAreTheDevicesDaysAndOnlyTheLastThirty) {
  struct Case {
    const char* what;
    std::int64_t at;
    int offsetMinutes;
    int dayIndex;  // 29 is today, -1 outside the chart
  };
  // Noon keeps today a Monday under every offset used here (14:00 at +120, 07:00 at -300), so the
  // offset moves only the game's day. 23:00 UTC on Sunday, for one, is 01:00 on Monday at +120.
  const std::int64_t now = kMonday + 12 * 3'600'000;  // Monday noon UTC
  const Case cases[] = {
      {"this morning", kMonday + 8 * 3'600'000, 0, 29},
      {"last night, late", kMonday - 3'600'000, 0, 28},
      {"late last night UTC is today two hours east", kMonday - 3'600'000, 120, 29},
      {"just after midnight UTC is yesterday five hours west", kMonday + 3'600'000, -300, 28},
      {"29 days ago", now - 29 * kDay, 0, 0},
      {"30 days ago", now - 30 * kDay, 0, -1},
      {"tomorrow (a clock set back)", now + kDay, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgressFigures f = progressOf({q(c.at, c.at + 1000, "Counting", 1, 120)}, now, c.offsetMinutes);
    // Looks at every day, so a game counted twice or on a neighbouring day fails too. An index of
    // -1 matches no day: all thirty must then be empty.
    for (int i = 0; i < ProgressFigures::kDays; ++i) {
      const DayFigure& d = f.days[static_cast<std::size_t>(i)];
      EXPECT_EQ(d.games, i == c.dayIndex ? 1 : 0) << i;
      EXPECT_EQ(d.points, i == c.dayIndex ? 120 : 0) << i;
    }
    EXPECT_EQ(f.days[29].day, dayOf(now, c.offsetMinutes));
    EXPECT_EQ(f.days[0].day, dayOf(now, c.offsetMinutes) - 29);
  }
}

TEST(ProgressFigures, KindsMostAskedFirstAndTheTenMostMissed) {
  std::vector<AnsweredQuestion> all;
  std::int64_t t = kMonday;
  // Each answer comes one millisecond after the one before, so the order of the calls below
  // decides which question was missed last.
  auto add = [&](const std::string& kind, int record, bool right) { all.push_back(q(kMonday, ++t, kind, record, right ? 100 : 0)); };
  for (int i = 0; i < 5; ++i) add("Counting", 1, i % 2 == 0);   // missed 2 of 5
  for (int i = 0; i < 3; ++i) add("Colours", 2, false);         // missed 3 of 3
  add("Rhymes", 3, true);
  for (int r = 10; r < 22; ++r) add("Shapes", r, false);      // twelve missed once each
  // A second answer to record 10 brings Shapes to 13 asked and 1 right, and makes record 10 the
  // only one of the twelve with a right answer.
  add("Shapes", 10, true);                                      // record 10: missed 1 of 2
  const ProgressFigures f = progressOf(all, t, 0);
  ASSERT_EQ(f.kinds.size(), 4u);
  EXPECT_EQ(f.kinds[0].kind, "Shapes");
  EXPECT_EQ(f.kinds[0].asked, 13);
  EXPECT_EQ(f.kinds[0].right, 1);
  EXPECT_EQ(f.kinds[1].kind, "Counting");
  EXPECT_EQ(f.kinds[1].right, 3);
  EXPECT_EQ(f.kinds[2].kind, "Colours");
  EXPECT_EQ(f.kinds[3].kind, "Rhymes");
  // Fourteen questions were missed: records 1, 2 and 10 to 21. The list is cut to ten, which
  // leaves room for eight of the twelve missed once, 21 down to 14.
  ASSERT_EQ(f.missed.size(), ProgressFigures::kMostMissed);
  EXPECT_EQ(f.missed[0].record, 2);
  EXPECT_EQ(f.missed[0].missed, 3);
  EXPECT_EQ(f.missed[0].right, "right 2");
  EXPECT_EQ(f.missed[0].picture, "pic2.jpg");
  EXPECT_EQ(f.missed[1].record, 1);
  // Of the questions missed once, those never answered right come before record 10, and of them
  // the one missed last first.
  EXPECT_EQ(f.missed[2].record, 21);
  EXPECT_EQ(f.missed[3].record, 20);
  for (const MissedFigure& m : f.missed) EXPECT_NE(m.record, 3) << "a question never missed";
  for (const MissedFigure& m : f.missed) EXPECT_NE(m.record, 10) << "missed once in two, below the ones missed every time";
}

// A player who has not answered yet: the counts are zero and the lists empty, with no division by
// the number of answers to trip over.
TEST(ProgressFigures, NoAnswersNoFigures) {
  const ProgressFigures f = progressOf({}, kMonday, 0);
  EXPECT_EQ(f.games, 0);
  EXPECT_EQ(f.playedMs, 0);
  EXPECT_TRUE(f.kinds.empty());
  EXPECT_TRUE(f.missed.empty());
}

TEST(AnswersCsv, CellsAreQuotedOnlyWhereTheyMustBeAndFormulasDisarmed) {
  // The apostrophe goes in before the quoting, so "=a,b" has it inside the quotes. A blank at the
  // end is enough to need quotes, while full-width brackets and an empty cell need none.
  const std::pair<const char*, const char*> cases[] = {
      {"four kites", "four kites"},
      {"Hamburger（beef in a bun）", "Hamburger（beef in a bun）"},
      {"a, b", "\"a, b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"five juice boxes ", "\"five juice boxes \""},
      {"=1+1", "'=1+1"},
      {"+44", "'+44"},
      {"-5", "'-5"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"=a,b", "\"'=a,b\""},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(csvCell(in), out) << in;
}

TEST(AnswersCsv, TimesAreOnTheDevicesCalendar) {
  EXPECT_EQ(isoTime(kMonday, 0), "2025-03-03T00:00:00+00:00");
  EXPECT_EQ(isoTime(kMonday, -300), "2025-03-02T19:00:00-05:00");
  // 1234 ms are cut to one second, and 330 minutes show an offset that is not in whole hours.
  EXPECT_EQ(isoTime(kMonday + 1234, 330), "2025-03-03T05:30:01+05:30");
  // A leap day in a century year: 2000 has one because it divides by 400.
  EXPECT_EQ(isoTime(951782400000, 0), "2000-02-29T00:00:00+00:00");
  // The name carries the player's id and the local time: 09:07 UTC at +60 minutes is 10:07,
  // written "1007".
  EXPECT_EQ(exportFileName("1", kMonday + 9 * 3'600'000 + 7 * 60'000, 60), "picquiz-answers-1-2025-03-03-1007.csv");
}

TEST(AnswersCsv, OneLinePerAnswerOldestFirstWithGamesNumbered) {
  // The later game stands first on purpose. Both times print as 00:00:00, so only the milliseconds
  // can put record 4 before record 5 and number its game 1.
  const std::vector<AnsweredQuestion> all = {q(kMonday + 100, kMonday + 200, "Colours", 5, 0),
                                             q(kMonday, kMonday + 50, "Counting", 4, 230)};
  const std::string csv = answersCsv("Ann, Jr", all, 0);
  // The name is quoted on each line for its comma, seconds_left is 0 because q() never sets it,
  // and the last line ends in CR LF like the others.
  EXPECT_EQ(csv,
            "player,time,game,bank,record,kind,picture,chosen,right_answer,correct,seconds_left,points\r\n"
            "\"Ann, Jr\",2025-03-03T00:00:00+00:00,1,Tavimo,4,Counting,pic4.jpg,right 4,right 4,yes,0,230\r\n"
            "\"Ann, Jr\",2025-03-03T00:00:00+00:00,2,Tavimo,5,Colours,pic5.jpg,wrong,right 5,no,0,0\r\n");
}

}  // namespace
}  // namespace pq
