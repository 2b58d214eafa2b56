#include "app/DecimalParse.h"

#include <fast_float/fast_float.h>

#include <system_error>

namespace pq {

bool parseDecimal(std::string_view s, double* value) {
  double v = 0;
  const auto r = fast_float::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text, and a number: fast_float stops at the first character that is not its own
  // ("1e" reads as 1, up to the 'e') and reads "nan" as one.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v != v) return false;
  *value = v;
  return true;
}

}  // namespace pq
