#pragma once
/// Where the text fonts are: the game's font (Andika), its bold face, the fallback for characters
/// it lacks (Droid Sans Fallback), and a last resort per character. On the desktop fontconfig finds
/// them (FontFiles.cpp); the browser build has them packed with the page (web/WebFontFiles.cpp).

#include <string>

namespace pq {

struct FontFiles {
  std::string main, bold, fallback;  ///< empty when not found
};

FontFiles findFontFiles();
/// A font file that has c, for a character the main and the fallback font both lack; empty if none.
std::string lastResortFontFile(char32_t c);
/// Frees what the lookups keep (fontconfig's caches) once no font chain is left.
void releaseFontFiles();

}  // namespace pq
