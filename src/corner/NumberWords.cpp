/*
 * Spells numbers from 0 to 99 from two word tables and gives others back as digits.
 */
#include "corner/NumberWords.h"

namespace pq {

std::string numberWords(int n) {
  static constexpr const char* kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                          "five",    "six",     "seven",     "eight",    "nine",
                                          "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                          "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
  static constexpr const char* kTens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
  if (n < 0 || n > 99) return std::to_string(n);
  if (n < 20) return kOnes[n];
  // 42 takes "forty" from index 4 and adds "-two"; 40 stops at "forty". The first two entries are
  // blank because numbers under 20 have returned already.
  std::string words = kTens[n / 10];
  if (n % 10 != 0) words += std::string("-") + kOnes[n % 10];
  return words;
}

}  // namespace pq
