#include "quiz/QuestionKind.h"

#include <algorithm>
#include <cctype>

namespace pq {

namespace {

struct Named {
  std::string_view code;
  std::string_view label;
};

// The banks' own names for their kinds, and how the corner shows them.
constexpr Named kCodes[] = {
    {"name", "Naming"},         {"what", "Naming"},          {"pair", "Two things"},
    {"count", "Counting"},      {"more", "More or fewer"},   {"size", "Sizes"},
    {"shape", "Shapes"},        {"letter", "First sounds"},  {"rhyme", "Rhymes"},
    {"opposite", "Opposites"},  {"feeling", "Feelings"},     {"home", "Homes"},
    {"pattern", "Patterns"},    {"sum", "Adding and taking away"}, {"odd", "Odd one out"},
    {"colour", "Colours"},      {"weather", "Weather"},      {"time", "Telling the time"},
    {"people", "People"},
};

// Words of a question, looked for in this order (the first that is there tells the kind).
constexpr Named kWords[] = {
    {"starts with", "First sounds"},
    {"rhymes with", "Rhymes"},
    {"opposite", "Opposites"},
    {"how many in all", "Adding and taking away"},
    {"how many are left", "Adding and taking away"},
    {"how many", "Counting"},
    {"colour", "Colours"},
    {"shape", "Shapes"},
    {"comes next", "Patterns"},
    {"more of", "More or fewer"},
    {"fewer of", "More or fewer"},
    {"biggest", "Sizes"},
    {"smallest", "Sizes"},
    {"different size", "Sizes"},
    {"feel", "Feelings"},
    {"which face", "Feelings"},
    {"where does it live", "Homes"},
    {"weather", "Weather"},
    {"what time", "Telling the time"},
    {"who uses", "People"},
    {"who is this", "People"},
    {"different", "Odd one out"},
    {"other way", "Odd one out"},
    {"what can you see", "Two things"},
    {"what is this", "Naming"},
    {"which animal", "Naming"},
    {"what food", "Naming"},
    {"what drink", "Naming"},
};

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string questionKind(const std::optional<std::string>& recordKind, std::string_view caption) {
  if (recordKind && !recordKind->empty()) {
    const std::string code = lower(*recordKind);
    for (const Named& n : kCodes)
      if (n.code == code) return std::string(n.label);
    // A kind the banks name that this table does not know yet: shown as they spell it.
    std::string label = *recordKind;
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    return label;
  }
  const std::string words = lower(caption);
  for (const Named& n : kWords)
    if (words.find(n.code) != std::string::npos) return std::string(n.label);
  return "Other";
}

}  // namespace pq
