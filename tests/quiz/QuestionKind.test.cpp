// The kind of a question, for the grown-ups' corner: the record's own kind when it names one, else
// what the content's table of kinds says of its caption, else a few words of the other banks.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "quiz/QuestionKind.h"

namespace pq {
namespace {

constexpr std::string_view kTable =
    "# kind\trecords\tname\tcaptions...\n"
    "count\t20\thow many\tHow many can you see?\n"
    "bond\t14\tnumber bonds\t* and how many make *?\n"
    "sound\t24\tfirst sounds\tWhich one starts like *?\r\n"
    "broken row\n";

TEST(QuestionKind, TheRecordsOwnKindTheTablesCaptionsThenOtherWords) {
  const struct {
    std::optional<std::string> record;
    const char* caption;
    const char* kind;
  } cases[] = {
      {"count", "anything", "How many"},
      {"sound", "", "First sounds"},
      {"seasons", "What season is it?", "Seasons"},  // a kind the table does not know yet
      {std::nullopt, "How many can you see?", "How many"},
      {std::nullopt, "3 and how many make 7?", "Number bonds"},
      {std::nullopt, " and how many make 7?", "How many"},  // "*" stands for a character at least: the words tell
      {std::nullopt, "Which one starts like apple?", "First sounds"},
      {std::nullopt, "What food is this?", "Name it"},
      {std::nullopt, "Who uses this?", "People"},
      {std::nullopt, "What time is it?", "Telling the time"},
      {std::nullopt, "How many are there?", "How many"},
      {std::nullopt, "Something new?", "Other"},
      {std::string(), "Who is this?", "People"},
  };
  for (const auto& c : cases) EXPECT_EQ(questionKind(c.record, c.caption, kTable), c.kind) << c.caption;
}

// The game follows its content: every question of every bank gets a kind a grown-up can read.
TEST(QuestionKind, EveryCaptionOfTheContentHasAKind) {
  std::ifstream in(std::string(PICQUIZ_SOURCE_DIR) + "/content/pictures.tsv");
  ASSERT_TRUE(in);
  std::set<std::string> kinds;
  int captions = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    const auto a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    if (c == std::string::npos) continue;
    const std::string caption = line.substr(b + 1, c - b - 1);
    ++captions;
    const std::string kind = questionKind(std::nullopt, caption);
    EXPECT_NE(kind, "Other") << caption;
    kinds.insert(kind);
  }
  EXPECT_GT(captions, 1000);
  EXPECT_GE(kinds.size(), 20u) << "the played bank's kinds of content/kinds.tsv";
}

}  // namespace
}  // namespace pq
