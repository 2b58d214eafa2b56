#pragma once
/// What a question asks about, in a few words a grown-up reads ("How many", "First sounds",
/// "Adding and taking away"): the kind its record names when it names one, else the kind its
/// question's words tell by the content's own table of kinds (content/kinds.tsv, built into the
/// game), else a few words of the other banks' questions. The one place that knows the kinds, so
/// that they follow the content.

#include <optional>
#include <string>
#include <string_view>

namespace pq {

namespace bankrecords {
/// content/kinds.tsv as it was when the game was built.
extern const std::string_view kindsTable;
}  // namespace bankrecords

/// recordKind: the record's own "kind", when it has one; caption: the question it asks.
std::string questionKind(const std::optional<std::string>& recordKind, std::string_view caption);

/// The same against another table of kinds (kinds.tsv's form).
std::string questionKind(const std::optional<std::string>& recordKind, std::string_view caption, std::string_view table);

}  // namespace pq
