#pragma once
/// What a question asks about, in a few words a grown-up reads ("Counting", "Colours", "First
/// sounds"): the kind its record names, when it names one, else the kind its question's words
/// tell. The one place that knows the kinds, so that the banks can name theirs later.

#include <optional>
#include <string>
#include <string_view>

namespace pq {

/// recordKind: the record's own "kind", when it has one; caption: the question it asks.
std::string questionKind(const std::optional<std::string>& recordKind, std::string_view caption);

}  // namespace pq
