/*
 * Runs parseDecimal and std::from_chars over the same texts: both must agree on which are numbers,
 * and on the value and sign of those. A refused text must leave the caller's variable unchanged.
 */
#include "app/DecimalParse.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace pq {
namespace {

// The desktop's std::from_chars is the reference: the browser build must read a script the same.
bool reference(const std::string& s, double* v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
  // The end pointer refuses leftovers such as the "a" in "12a"; comparing the value with itself
  // refuses NaN, which from_chars accepts.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && *v == *v;
}

TEST(DecimalParse, ReadsAsFromCharsDoes) {
  const char* cases[] = {
      "0", "12", "-12", "12.5", "-0.25", ".5", "5.", "1e3", "1E-3", "2.5e+2", "007", "1000000000000",
      "inf", "-inf", "Infinity", "INF",
      // not numbers, or not wholly
      "", "-", ".", "-.", "+1", " 1", "1 ", "1e", "1e+", "e3", "0x10", "1,5", "12a", "--1", "nan", "NaN",
      "1.2.3", "1e3.5", "infinit", "inf ", "\t2",
  };
  for (const char* c : cases) {
    std::string s = c;
    double want = 0, got = 0;
    bool wantOk = reference(s, &want);
    bool gotOk = parseDecimal(s, &got);
    EXPECT_EQ(gotOk, wantOk) << "'" << s << "'";
    if (wantOk && gotOk) {
      EXPECT_EQ(got, want) << "'" << s << "'";
      // 0 and -0 compare equal, so a lost sign would pass the check above.
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << "'" << s << "'";
    }
  }
}

TEST(DecimalParse, LeavesTheValueAloneOnFailure) {
  double v = 7;
  EXPECT_FALSE(parseDecimal("1x", &v));
  EXPECT_EQ(v, 7);
}

}  // namespace
}  // namespace pq
