#pragma once
/// FontChain: the game's text font (Andika) with a fallback (Droid Sans Fallback) for characters
/// the main font lacks, found by FontFiles. Renders text to surfaces, one font per run of
/// characters (and, for a character neither has, any installed font that has it), wrapping multiline text at word boundaries (or anywhere in a word too long to fit).
/// Safe to call from several threads: one call runs at a time.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pq {

enum class TextAlign;

struct TextStyle {
  int pixelSize = 14;
  SDL_Color color{0, 0, 0, 255};
  bool bold = false;
};

/// "#rrggbb" (or "#rgb") as a colour; black for anything else.
SDL_Color parseColor(const std::string& text);

class FontChain {
 public:
  FontChain();
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  /// The fonts the game needs that are not installed, named for a message ("Andika (Debian
  /// package fonts-sil-andika)", ...); empty when both are. Needs no TTF_Init.
  static std::string missingFonts();

  /// Whether both font files were found and open (TTF_Init must have run).
  bool ready() const { return !mainFile_.empty() && !fallbackFile_.empty(); }
  const std::string& mainFile() const { return mainFile_; }
  const std::string& fallbackFile() const { return fallbackFile_; }

  /// Characters of utf8 that neither the main nor the fallback font provides (blanks excepted).
  std::vector<char32_t> missing(std::string_view utf8);

  /// Renders text (ARGB, transparent background). With maxWidth > 0 and multiline, lines wrap at
  /// maxWidth pixels; each line is placed by align inside max(maxWidth, widest line). Null for
  /// empty text.
  SDL_Surface* render(std::string_view utf8, const TextStyle& style, int maxWidth, bool multiline, TextAlign align);

  /// Line height in pixels at a style.
  int lineSkip(const TextStyle& style);
  /// Height above the baseline of the main font, in pixels.
  int ascent(const TextStyle& style);

 private:
  struct Run {
    TTF_Font* font;
    std::string text;
  };
  /// Opens (or finds) a font; never closes one, so every pointer taken during a call stays good.
  TTF_Font* font(const std::string& file, int px);
  /// Closes every open font once there are many; run at the start of each public call only.
  void trim();
  TTF_Font* primary(const TextStyle& s);
  struct LazyFont;
  /// A last-resort font file for a character both fonts lack (any installed font that has it).
  const std::string& lastResort(char32_t c);
  std::vector<Run> runs(std::string_view utf8, const TextStyle& s);
  int width(std::string_view utf8, const TextStyle& s);
  std::vector<std::string> wrap(std::string_view utf8, const TextStyle& s, int maxWidth, bool multiline);
  SDL_Surface* renderLine(const std::string& line, const TextStyle& s);

  /// Every public call holds it: the loop draws texts while the art worker draws labels.
  std::recursive_mutex mutex_;
  std::string mainFile_, boldFile_, fallbackFile_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::map<char32_t, std::string> lastResort_;
};

/// Splits UTF-8 into code points (malformed bytes become U+FFFD).
std::vector<char32_t> decodeUtf8(std::string_view utf8);

}  // namespace pq
