#pragma once
/// Decimal numbers in text, read the way std::from_chars reads them ("-12.5", ".5", "3e2",
/// "inf"; no blanks, no '+', no hex), also where the standard library lacks from_chars for double
/// (the browser build's): fast_float's reader, which is the one those libraries took in later.

#include <string_view>

namespace pq {

/// True when the whole of text is one such number (NaN is not one); its value in *value.
bool parseDecimal(std::string_view text, double* value);

}  // namespace pq
