#pragma once
/// What the game says besides its questions, their options and the tutorial's steps: praise, the
/// right answer's lead-in, the end's points and best score, the hat notice, the dialogs' questions,
/// the friends' names and the hats' lines. The prompt maker speaks every text of gameWords(), so
/// each has its prompt; numbers are said through numberWords().

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pq::words {

/// Said on "success", one after another from question to question.
inline constexpr std::array<std::string_view, 4> kPraise = {"Well done!", "Great job!", "You got it!", "That's right!"};
/// The praise of the question drawn as the game's drawnth (TagCloud::questionsDrawn).
constexpr std::string_view praise(unsigned long long drawn) { return kPraise[drawn % kPraise.size()]; }

/// Said on "failure" before the right option's text, as the card reads it.
inline constexpr std::string_view kRightAnswerIs = "The right answer is";
/// After a game's points.
inline constexpr std::string_view kPoints = "points";
/// When the best-score banner shows.
inline constexpr std::string_view kNewBestScore = "New best score!";
/// The hat notice, as it reads.
inline constexpr std::array<std::string_view, 2> kHatNotice = {"You earned a hat!", "Your friend wears it now."};
/// The dialogs' questions, as they read.
inline constexpr std::string_view kBackToTheStart = "Back to the start?";
inline constexpr std::string_view kQuitTheGame = "Quit the game?";
/// The character selection screen's title, and the four friends, character 1 first.
inline constexpr std::string_view kPickAFriend = "Pick a friend";
inline constexpr std::array<std::string_view, 4> kFriendNames = {"Pip", "Bo", "Kiki", "Momo"};
/// The hats' lines of the award list: whose hat, then its goal or that it is earned.
inline constexpr std::array<std::string_view, 4> kHatOf = {"Pip's hat", "Bo's hat", "Kiki's hat", "Momo's hat"};
inline constexpr std::string_view kHatGoal = "1200 points in one game";
inline constexpr std::string_view kHatEarned = "Earned!";

/// The texts of a list of words, as the voice takes them.
inline std::vector<std::string> texts(const std::vector<std::string_view>& words) {
  return {words.begin(), words.end()};
}

/// The words numbers are made of: 0 to 19, the tens from 20, the hundreds and the thousands.
inline constexpr std::array<std::string_view, 20> kOnes = {
    "zero",    "one",     "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",   "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",  "seventeen", "eighteen", "nineteen"};
inline constexpr std::array<std::string_view, 8> kTens = {"twenty", "thirty", "forty", "fifty",
                                                          "sixty",  "seventy", "eighty", "ninety"};
inline constexpr std::array<std::string_view, 9> kHundreds = {"one hundred",   "two hundred",   "three hundred",
                                                              "four hundred",  "five hundred",  "six hundred",
                                                              "seven hundred", "eight hundred", "nine hundred"};
inline constexpr std::array<std::string_view, 9> kThousands = {"one thousand",   "two thousand",   "three thousand",
                                                               "four thousand",  "five thousand",  "six thousand",
                                                               "seven thousand", "eight thousand", "nine thousand"};

/// n (0 to 9999) as the words said one after another: 1240 is "one thousand", "two hundred",
/// "forty"; 305 is "three hundred", "five". Outside that range: nothing.
inline std::vector<std::string_view> numberWords(int n) {
  std::vector<std::string_view> out;
  if (n < 0 || n > 9999) return out;
  if (n == 0) return {kOnes[0]};
  if (n >= 1000) out.push_back(kThousands[n / 1000 - 1]);
  if (n % 1000 >= 100) out.push_back(kHundreds[n % 1000 / 100 - 1]);
  const int rest = n % 100;
  if (rest >= 20) {
    out.push_back(kTens[rest / 10 - 2]);
    if (rest % 10) out.push_back(kOnes[rest % 10]);
  } else if (rest > 0) {
    out.push_back(kOnes[rest]);
  }
  return out;
}

/// What the end screen says of a game: its points as a number, then "points", then the best-score
/// banner's words when it shows.
inline std::vector<std::string> endOfGame(int score, bool newBest) {
  std::vector<std::string> out = texts(numberWords(score));
  out.emplace_back(kPoints);
  if (newBest) out.emplace_back(kNewBestScore);
  return out;
}

/// Every text above, once: what the prompt maker speaks for the game's own words.
inline std::vector<std::string_view> gameWords() {
  std::vector<std::string_view> all(kPraise.begin(), kPraise.end());
  all.insert(all.end(), {kRightAnswerIs, kPoints, kNewBestScore});
  all.insert(all.end(), kHatNotice.begin(), kHatNotice.end());
  all.insert(all.end(), {kBackToTheStart, kQuitTheGame, kPickAFriend});
  all.insert(all.end(), kFriendNames.begin(), kFriendNames.end());
  all.insert(all.end(), kHatOf.begin(), kHatOf.end());
  all.insert(all.end(), {kHatGoal, kHatEarned});
  all.insert(all.end(), kOnes.begin(), kOnes.end());
  all.insert(all.end(), kTens.begin(), kTens.end());
  all.insert(all.end(), kHundreds.begin(), kHundreds.end());
  all.insert(all.end(), kThousands.begin(), kThousands.end());
  return all;
}

}  // namespace pq::words
