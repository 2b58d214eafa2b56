/*
 * Checks what the game relies on in its three built-in question banks: the index range, the form
 * of the record texts and the options each record offers. The parameterised tests run once for
 * each row of kBanks and build their own bank from it. Raw texts are compared directly where
 * identity or exact form matters; elsewhere decode and allRecords turn them into plain answers and
 * options. The last two tests pin down single irregular records that the screens have to cope
 * with.
 */
#include "shell/QuestionBank.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Utf16.h"
#include "quiz/QA_Tavimo.h"
#include "quiz/QA_food.h"
#include "quiz/QA_life.h"

namespace pq {
namespace {

struct BankCase {
  const char* key;
  std::function<std::unique_ptr<QuestionBank>()> build;
  int count;
  std::size_t longestOption;  // in UTF-16 units
};

// GoogleTest finds this by argument-dependent lookup and prints the key for a failing case instead
// of the raw bytes of the struct.
void PrintTo(const BankCase& c, std::ostream* os) { *os << c.key; }

const BankCase kBanks[] = {
    {"food", [] { return std::make_unique<QA_food>(); }, 297, 68},
    {"Tavimo", [] { return std::make_unique<QA_Tavimo>(); }, 369, 20},
    {"life", [] { return std::make_unique<QA_life>(); }, 496, 18},
};

// Owns its strings, so the loops over allRecords can go on reading after the temporary bank they
// were read from is gone.
struct Record {
  std::string answer;
  std::vector<std::string> options;
};

Record decode(std::string_view text) {
  // The false turns exceptions off, so a text that is not JSON comes back as discarded and yields
  // an empty Record, which fails the checks on its options instead of ending the test.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  Record r;
  if (json.is_discarded()) return r;
  r.answer = json.value("answer", "");
  for (const auto& o : json.value("options", nlohmann::json::array())) r.options.push_back(o.get<std::string>());
  return r;
}

std::vector<Record> allRecords(const QuestionBank& bank) {
  std::vector<Record> records;
  for (int i = 0; i < bank.getTotalNum(); ++i) records.push_back(decode(bank.getQuestion(i).value_or("")));
  return records;
}

class QuestionBankTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(QuestionBankTest, HoldsItsCountOfRecordsUnderItsKey) {
  const auto bank = GetParam().build();
  EXPECT_EQ(bank->getTotalNum(), GetParam().count);
  EXPECT_EQ(bank->category, GetParam().key);
}

TEST_P(QuestionBankTest, YieldsRecordsOnlyInsideZeroToCountMinusOne) {
  const auto bank = GetParam().build();
  const int count = GetParam().count;
  EXPECT_TRUE(bank->getQuestion(0).has_value());
  EXPECT_TRUE(bank->getQuestion(count - 1).has_value());
  // count is the first index past the end. The extreme values check that a far-off index gives an
  // empty optional too.
  for (int outside : {count, count + 1, -1, INT_MIN, INT_MAX}) {
    EXPECT_FALSE(bank->getQuestion(outside).has_value()) << outside;
    EXPECT_FALSE(bank->getAnswer(outside).has_value()) << outside;
  }
}

TEST_P(QuestionBankTest, GetAnswerGivesTheSameTextAsGetQuestion) {
  const auto bank = GetParam().build();
  for (int i = 0; i < bank->getTotalNum(); ++i) {
    ASSERT_EQ(bank->getAnswer(i), bank->getQuestion(i)) << i;
  }
}

TEST_P(QuestionBankTest, RebuildingGivesTheSameRecordsWithoutCopyingThem) {
  const auto first = GetParam().build();
  const auto second = GetParam().build();
  for (int i : {0, 1, GetParam().count / 2, GetParam().count - 1}) {
    const auto a = first->getQuestion(i);
    const auto b = second->getQuestion(i);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    // Equal addresses prove that both banks look at the same stored text; equal contents alone
    // would also hold for copies.
    EXPECT_EQ(a->data(), b->data()) << "record " << i << " is a copy, not a view into the built-in text";
  }
}

TEST_P(QuestionBankTest, RecordsAreCompactJsonWithFourOptionsIncludingTheAnswer) {
  const auto bank = GetParam().build();
  for (int i = 0; i < bank->getTotalNum(); ++i) {
    const auto text = *bank->getQuestion(i);
    // ordered_json keeps the keys in their written order, so dump() can give back the text byte
    // for byte. The plain json type sorts its keys and would change the order.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << i;
    EXPECT_EQ(json.dump(), text) << i;
    EXPECT_EQ(json.begin().key(), "Category") << i;
    const Record r = decode(text);
    ASSERT_EQ(r.options.size(), 4U) << i;
    EXPECT_NE(std::find(r.options.begin(), r.options.end(), r.answer), r.options.end()) << i;
  }
}

TEST_P(QuestionBankTest, LongestOptionIsCountedInCharacters) {
  std::size_t longest = 0;
  for (const Record& r : allRecords(*GetParam().build()))
    for (const auto& o : r.options) longest = std::max(longest, utf16Length(o));
  EXPECT_EQ(longest, GetParam().longestOption);
}

TEST_P(QuestionBankTest, AnAnswerEndingInABlankIsMatchedOnlyByTheOptionWithThatBlank) {
  int seen = 0;
  for (const Record& r : allRecords(*GetParam().build())) {
    if (r.answer.empty() || r.answer.back() != ' ') continue;
    ++seen;
    // Only the one blank is cut off. With an answer "Cat " the option "Cat " must occur once and
    // "Cat" not at all, so comparing without trimming finds exactly one right option.
    const std::string trimmed = r.answer.substr(0, r.answer.size() - 1);
    EXPECT_EQ(std::count(r.options.begin(), r.options.end(), r.answer), 1);
    EXPECT_EQ(std::count(r.options.begin(), r.options.end(), trimmed), 0);
  }
  EXPECT_EQ(seen, 1);
}

// The key becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Banks, QuestionBankTest, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string(info.param.key); });

TEST(QuestionBankIrregulars, LifeHasOneRecordWhoseAnswerStandsOnTwoButtons) {
  int doubled = 0;
  for (const Record& r : allRecords(QA_life()))
    doubled += std::count(r.options.begin(), r.options.end(), r.answer) == 2;
  EXPECT_EQ(doubled, 1);
}

TEST(QuestionBankIrregulars, TavimoHasOneRecordWithAWrongOptionOnTwoButtons) {
  int doubled = 0;
  for (const Record& r : allRecords(QA_Tavimo())) {
    for (const auto& o : r.options)
      if (o != r.answer && std::count(r.options.begin(), r.options.end(), o) == 2) {
        ++doubled;
        // Both copies of the doubled option satisfy the condition, so without leaving the loop one
        // record would count twice.
        break;
      }
  }
  EXPECT_EQ(doubled, 1);
}

}  // namespace
}  // namespace pq
