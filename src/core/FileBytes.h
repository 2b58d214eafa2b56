#pragma once
/// The whole of a file's bytes, for the readers of the game's own files (the layout, the art): one
/// way to read them, so that every reader refuses the same things.

#include <optional>
#include <string>

namespace pq {

/// Every byte of file; nothing when it cannot be opened or a read fails part way (a folder in
/// its place, an I/O error). An empty file is an empty text.
std::optional<std::string> readFileBytes(const std::string& file);

}  // namespace pq
