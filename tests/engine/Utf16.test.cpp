/*
 * Checks the UTF-16 length worked out from UTF-8 bytes, with each table row, from plain text to
 * malformed bytes, run as its own test.
 */
#include "engine/Utf16.h"

#include <gtest/gtest.h>

namespace pq {
namespace {

struct LengthCase {
  const char* what;
  std::string_view utf8;
  std::size_t units;
};

// Some literals are split because a hex escape swallows any hex digits after it: \x8C joined to
// France would take in the F.
const LengthCase kCases[] = {
    {"empty", "", 0},
    {"plain ASCII", "a red apple", 11},
    {"accented letter is one unit", "\xC3\xA9", 1},
    {"full-width comma is one unit", "\xEF\xBC\x8C", 1},
    {"accents and full-width marks in an option", "Cr\xC3\xAApe\xEF\xBC\x88thin pancake\xEF\xBC\x8C" "France\xEF\xBC\x89", 26},
    {"20-unit option keeps the normal font", "a long-neck dinosaur", 20},
    {"21-unit option with accents gets the small font", "Potato\xEF\xBC\x88" "for chips and pur\xC3\xA9" "e\xEF\xBC\x89", 27},
    {"beyond the Basic Multilingual Plane is a surrogate pair", "\xF0\x9F\x8D\x8E", 2},
    {"trailing blank counts", "a cat ", 6},
    {"stray continuation byte counts nothing", "a\x80", 1},
    {"lone lead byte counts one", "\xC3", 1},
};

class Utf16LengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Utf16LengthTest, CountsUtf16Units) { EXPECT_EQ(utf16Length(GetParam().utf8), GetParam().units); }

INSTANTIATE_TEST_SUITE_P(Cases, Utf16LengthTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // GoogleTest needs unique names of letters, digits and underscores, so two rows may not differ
  // in punctuation alone. The cast keeps negative chars from isalnum, where they are undefined.
  for (char c : std::string_view(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
}  // namespace pq
