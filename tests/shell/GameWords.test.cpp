// What the game says besides its questions: numbers put together from number words, each word
// once, and every word the same as the screen shows it (so a child hears what a grown-up reads).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/FileBytes.h"
#include "shell/GameWords.h"

namespace pq::test {
namespace {

// A file that cannot be read comes back as empty text. A drawing then simply fails its word
// search, while an empty layout makes the JSON parser throw.
std::string readFile(const std::filesystem::path& p) { return readFileBytes(p.string()).value_or(""); }

// Joins with single spaces, so a case can be written as one phrase. How the words are divided is
// lost: "two hundred" is a single entry in the list, as the endOfGame test shows.
std::string joined(const std::vector<std::string_view>& words) {
  std::string out;
  for (auto w : words) out += (out.empty() ? "" : " ") + std::string(w);
  return out;
}

TEST(GameWords, NumbersAreSaidInWordsTheGameHas) {
  const struct {
    int n;
    const char* said;
  } cases[] = {
      {0, "zero"},
      {7, "seven"},
      {10, "ten"},
      {19, "nineteen"},
      {20, "twenty"},
      {100, "one hundred"},
      {110, "one hundred ten"},
      {250, "two hundred fifty"},
      {305, "three hundred five"},
      {1000, "one thousand"},
      {1200, "one thousand two hundred"},
      {1240, "one thousand two hundred forty"},
      {2015, "two thousand fifteen"},
      {2500, "two thousand five hundred"},
      {9999, "nine thousand nine hundred ninety nine"},
  };
  for (const auto& c : cases) EXPECT_EQ(joined(words::numberWords(c.n)), c.said) << c.n;
  // Numbers outside 0 to 9999 give an empty list; they are not clipped to the nearest end.
  EXPECT_TRUE(words::numberWords(-10).empty());
  EXPECT_TRUE(words::numberWords(10000).empty());
  // Every score a game can reach (0 to 2500) and more, in words the prompt maker speaks.
  const auto all = words::gameWords();
  const std::set<std::string_view> known(all.begin(), all.end());
  // ASSERT stops at the first unknown word, so one missing entry does not report a failure for
  // thousands of numbers.
  for (int n = 0; n <= 9999; ++n)
    for (auto w : words::numberWords(n)) ASSERT_TRUE(known.count(w)) << n << ": \"" << w << "\"";
}

TEST(GameWords, EachWordOnceAndTheEndSaysPointsAndTheBestScore) {
  const auto all = words::gameWords();
  const std::set<std::string_view> distinct(all.begin(), all.end());
  EXPECT_EQ(distinct.size(), all.size()) << "two entries share a text, and so a prompt";
  for (auto w : all) EXPECT_FALSE(w.empty());
  // 1240 splits into 1000, 200 and 40, one entry each, followed by "points". The best-score line
  // is added only when the second argument is true.
  EXPECT_EQ(words::endOfGame(1240, true),
            (std::vector<std::string>{"one thousand", "two hundred", "forty", "points", "New best score!"}));
  EXPECT_EQ(words::endOfGame(0, false), (std::vector<std::string>{"zero", "points"}));
  // Praise comes in turn, question after question.
  std::set<std::string_view> praise;
  // Ten question numbers in a row must bring up every praise, which can hold only while kPraise
  // has no more than ten entries.
  for (unsigned long long q = 1; q <= 10; ++q) praise.insert(words::praise(q));
  EXPECT_EQ(praise.size(), words::kPraise.size());
}

/// Every text of the layout's elements, and the words drawn in its art.
struct ShownWords {
  // Reads the layout and every drawing up front, so the checks afterwards are plain lookups. Files
  // in subfolders of the art folder are not reached.
  ShownWords() {
    const std::filesystem::path assets = std::filesystem::path(PICQUIZ_SOURCE_DIR) / "assets";
    const auto layout = nlohmann::json::parse(readFile(assets / "layout.json"));
    walk(layout["elements"]);
    for (const auto& e : std::filesystem::directory_iterator(assets / "art")) art[e.path().filename().string()] = readFile(e.path());
  }
  // Texts are gathered under the bare element name, not the path, so elements that share a name
  // under different parents pool their texts in one set.
  void walk(const nlohmann::json& elements) {
    for (const auto& e : elements) {
      if (e.contains("text")) texts[e["name"].get<std::string>()].insert(e["text"].get<std::string>());
      if (e.contains("children")) walk(e["children"]);
    }
  }
  // The words must fill everything between a ">" and the next "<". A phrase that is only part of a
  // longer text, or is broken up by a nested tag, does not count as drawn.
  bool drawn(const std::string& file, std::string_view words) const {
    auto it = art.find(file);
    return it != art.end() && it->second.find(">" + std::string(words) + "<") != std::string::npos;
  }
  std::map<std::string, std::set<std::string>> texts;  ///< element name -> its texts
  std::map<std::string, std::string> art;              ///< file name -> drawing
};

TEST(GameWords, WhatIsSaidIsWhatTheScreenShows) {
  const ShownWords shown;
  for (int n = 1; n <= 4; ++n) {
    // Elements are numbered from 1 and the word arrays from 0: for n = 3, kFriendNames[2] must be
    // the text of pick_name3 and start_name3.
    const std::string name(words::kFriendNames[std::size_t(n - 1)]);
    EXPECT_TRUE(shown.texts.at("pick_name" + std::to_string(n)).count(name)) << name;
    EXPECT_TRUE(shown.texts.at("start_name" + std::to_string(n)).count(name)) << name;
    // All four hats share the element name goal_label, so its one set must hold each of the four
    // wordings.
    EXPECT_TRUE(shown.texts.at("goal_label").count(std::string(words::kHatOf[std::size_t(n - 1)]))) << name;
  }
  const struct {
    const char* art;
    std::string_view words;
  } drawn[] = {
      {"charactor_title.svg", words::kPickAFriend},
      {"replay_text.svg", words::kBackToTheStart},
      {"exit_text.svg", words::kQuitTheGame},
      {"hat_notice.svg", words::kHatNotice[0]},
      {"hat_notice.svg", words::kHatNotice[1]},
      {"highScore.svg", words::kNewBestScore},
      {"right_answer_A.svg", words::kRightAnswerIs},
      {"right_answer_D.svg", words::kRightAnswerIs},
      {"bar_plain.svg", words::kHatGoal},
      {"bar_earned.svg", words::kHatEarned},
      {"success_title.svg", words::kPraise[0]},
  };
  for (const auto& d : drawn) EXPECT_TRUE(shown.drawn(d.art, d.words)) << d.art << ": \"" << d.words << "\"";
}

}  // namespace
}  // namespace pq::test
