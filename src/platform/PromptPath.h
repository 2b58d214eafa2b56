#pragma once
/// Where the spoken prompt of a text lives among the installed files. The build tool that makes
/// the prompts and every backend that plays or fetches them name a file through this alone.

#include <string>
#include <string_view>

namespace pq {

/// Folder of the prompts, relative to the installed files.
inline constexpr std::string_view kPromptFolder = "prompts";

/// Relative path of the prompt of text: "prompts/" + a readable name made of the text's ASCII
/// letters and digits (lower case, other runs as one '-', at most 40 characters) + '-' + eight hex
/// digits of the FNV-1a hash of the text's exact UTF-8 bytes + ".ogg". The name holds only
/// [a-z0-9-], so no text can name a path outside the folder. Empty text: empty path (no prompt).
std::string promptPath(std::string_view text);

}  // namespace pq
