// The content check's rules for the played bank's questions, on made-up pictures and options: each
// case is a question the rule must pass or refuse. Built with the content checker (native builds
// only: it looks words up in flite's lexicon).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DrawnColour.h"
#include "content/Kinds.h"
#include "content/QuestionRules.h"

namespace pq::content {
namespace {

TEST(DrawnColour, NamesTheColoursAChildWould) {
  const struct {
    Rgb8 colour;
    const char* name;
  } cases[] = {
      {{220, 30, 30}, "red"},     {{245, 140, 20}, "orange"}, {{250, 215, 50}, "yellow"}, {{60, 170, 60}, "green"},
      {{40, 110, 220}, "blue"},   {{140, 60, 190}, "purple"}, {{245, 150, 190}, "pink"},  {{130, 75, 40}, "brown"},
      {{245, 245, 245}, "white"}, {{140, 140, 145}, "grey"},  {{20, 20, 20}, "black"},    {{255, 190, 200}, "pink"},
  };
  for (const auto& c : cases) EXPECT_EQ(colourName(c.colour), c.name) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
}

/// A pale card with a square thing drawn in the middle of a 40 x 40 box: mostly `main`, its right
/// quarter `other`.
RgbImage card(Rgb8 main, Rgb8 other) {
  RgbImage img;
  img.w = img.h = 40;
  img.pixels.assign(40 * 40, Rgb8{250, 240, 230});
  for (int y = 8; y < 32; ++y)
    for (int x = 8; x < 32; ++x) img.pixels[static_cast<std::size_t>(y) * 40 + x] = x < 26 ? main : other;
  return img;
}

TEST(DrawnColour, TheThingsColourIsWhatMostOfItsPixelsAreLeavingTheCardOut) {
  const DrawnColour blue = drawnColour(card({40, 110, 220}, {250, 215, 50}), 0, 0, 40, 40);
  EXPECT_EQ(blue.name, "blue");
  EXPECT_EQ(blue.pixels, 24 * 24);
  EXPECT_NEAR(blue.share, 18.0 / 24.0, 1e-9);
  EXPECT_EQ(drawnColour(card({245, 140, 20}, {40, 110, 220}), 0, 0, 40, 40).name, "orange");
  EXPECT_EQ(drawnColour(card({40, 110, 220}, {40, 110, 220}), 30, 30, 31, 31).pixels, 0);  // too small a box
}

DrawnColour named(const char* name) { return {name, 0.9, 100}; }

TEST(QuestionRules, ADifferentColourNeedsThreeOfOneColourAndTheAnswerInAnother) {
  const std::vector<std::string> options = {"a butterfly", "a water drop", "a book", "an apple"};
  // The butterfly the table called blue is drawn orange: two things stand out, not one.
  EXPECT_FALSE(QuestionRules::differentColour({named("orange"), named("blue"), named("blue"), named("red")}, options,
                                              "an apple").empty());
  EXPECT_TRUE(QuestionRules::differentColour({named("blue"), named("blue"), named("blue"), named("red")}, options,
                                             "an apple").empty());
  // Three of one colour, but the answer is one of them.
  EXPECT_FALSE(QuestionRules::differentColour({named("red"), named("blue"), named("blue"), named("blue")}, options,
                                              "an apple").empty());
  EXPECT_FALSE(QuestionRules::differentColour({named("blue"), named("blue"), named("blue"), named("blue")}, options,
                                              "an apple").empty());
  EXPECT_FALSE(QuestionRules::differentColour({named("blue"), named("blue"), named("red")}, options, "an apple").empty());
}

TEST(QuestionRules, WhatColourIsItIsTheColourDrawn) {
  EXPECT_TRUE(QuestionRules::colourOf({named("green")}, "green").empty());
  EXPECT_FALSE(QuestionRules::colourOf({named("yellow")}, "green").empty());
  EXPECT_FALSE(QuestionRules::colourOf({named("green"), named("green")}, "green").empty());
}

TEST(QuestionRules, FirstSoundsFollowThePronouncingDictionary) {
  FirstSound sounds;
  ASSERT_TRUE(sounds.loadNearSounds(PICQUIZ_CONTENT_DIR "/words/near_sounds.tsv"));
  EXPECT_EQ(sounds.first("hat"), "hh");
  EXPECT_EQ(sounds.first("knife"), "n");  // the letter is silent
  const QuestionRules rules(sounds);
  const struct {
    const char* example;
    std::vector<std::string> options;
    const char* answer;
    bool fair;
  } cases[] = {
      {"hat", {"a horse", "a bee", "a cat", "a moon"}, "a horse", true},
      {"hat", {"a horse", "a hen", "a cat", "a moon"}, "a horse", false},      // a second answer
      {"cat", {"a kite", "a bee", "a dog", "a moon"}, "a kite", false},        // the sound, not the letter
      {"bat", {"a bee", "a pig", "a dog", "a moon"}, "a bee", false},          // b and p are heard alike
      {"apple", {"an acorn", "a bee", "a dog", "a moon"}, "an acorn", false},  // a in apple, a in acorn
      {"apple", {"an ant", "an octopus", "a dog", "a moon"}, "an ant", true},
      {"city", {"a sun", "a cat", "a dog", "a moon"}, "a sun", false},         // c that sounds s
  };
  for (const auto& c : cases)
    EXPECT_EQ(rules.firstSound(c.example, c.options, c.answer).empty(), c.fair) << c.example << ": " << c.answer;
}

TEST(QuestionRules, GroupsNamedInThePluralHoldSeveralThings) {
  const auto item = [](const char* codes) { return PlacedItem{true, codes, 0, 0, 10}; };
  EXPECT_TRUE(QuestionRules::severalOfEach({item("1F41D"), item("1F41D"), item("1F438"), item("1F438")}).empty());
  EXPECT_FALSE(QuestionRules::severalOfEach({item("1F41D"), item("1F41D"), item("1F438")}).empty());
}

TEST(Kinds, ACaptionBelongsToTheKindWhosePatternItMatches) {
  const struct {
    const char* caption;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"3 and how many make 5?", "* and how many make *?", true},
      {" and how many make ?", "* and how many make *?", false},  // a star stands for some text
      {"Which one starts like hat?", "Which one starts like *?", true},
      {"Which one starts like hat", "Which one starts like *?", false},
      {"What is this?", "What is this?", true},
      {"What is that?", "What is this?", false},
  };
  for (const auto& c : cases) EXPECT_EQ(captionMatches(c.caption, c.pattern), c.matches) << c.caption;
}

}  // namespace
}  // namespace pq::content
