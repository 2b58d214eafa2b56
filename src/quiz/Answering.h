#pragma once
/// What the two ways of answering (an option, the tutorial highlight) share: reading the answer
/// time off the countdown display, the points of a right answer, and recording a question's points.

#include <charconv>
#include <string>

#include "shell/ElementNames.h"
#include "shell/TagCloud.h"

namespace pq {

/// The whole number time_text shows, read as a decimal; 0 when it shows none.
inline int answerTime(const TagCloud& tc) {
  const TextField* t = tc.text(names::time_text);
  if (!t) return 0;
  int value = 0;
  const char* end = t->text.data() + t->text.size();
  auto [stop, ec] = std::from_chars(t->text.data(), end, value);
  return ec == std::errc() && stop == end ? value : 0;
}

/// Points of a right answer given with ansTime seconds left: 100 + 10 per second.
inline int rightAnswerPoints(int ansTime) { return 100 + 10 * ansTime; }

/// Points of question k (1-based) for the end screen; a number outside the game's ten is not kept.
inline void setPoints(TagCloud& tc, int k, int points) {
  if (k >= 1 && k <= static_cast<int>(tc.addScoreList.size())) tc.addScoreList[static_cast<std::size_t>(k - 1)] = points;
}

}  // namespace pq
