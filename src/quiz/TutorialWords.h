#pragma once
/// What the tutorial says aloud at each step. The prompt maker speaks these too, so every word the
/// game can say has its prompt.

#include <string_view>

namespace pq {

/// Said when the step-1 panel shows: the words on the panel.
inline constexpr std::string_view kTutorialStep1Words = "Look at the picture, then tap the right answer!";
/// Said after the question when step 2 shows the options with the highlight.
inline constexpr std::string_view kTutorialStep2Words = "Tap the glowing answer!";

}  // namespace pq
