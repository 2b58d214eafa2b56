/*
 * Turns UTF-8 text into surfaces: the text is split into code points, each is given the first font
 * found to have its glyph, and neighbours that share a font are measured and drawn together.
 * render wraps the text into lines, draws each on a surface of its own, then stacks those at the
 * main font's line skip. Fonts are cached by file and size, and last-resort files by character.
 * The private helpers take no lock themselves, so they count on the public call around them to
 * hold it and to have trimmed the cache before any font pointer was taken.
 */
#include "platform/sdl/FontChain.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/TextField.h"
#include "platform/sdl/FontFiles.h"

namespace pq {

namespace {

// The inverse of decodeUtf8 for one code point: U+00E9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
// 0x29).
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Font chains alive; the font lookup's caches are released when the last one goes.
int gChains = 0;

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<char32_t> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length. A stray continuation byte gives 0 and,
    // like a sequence cut off by the end of the text, becomes one U+FFFD for that single byte.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82, then 0x20AC.
      c = (c << 6) | (cb & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    // A broken sequence gives up only its first byte, so what follows is still read: C3 41 yields
    // U+FFFD and then 'A'.
    i += ok ? n : 1;
  }
  return out;
}

SDL_Color parseColor(const std::string& t) {
  SDL_Color c{0, 0, 0, 255};
  auto hex = [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; };
  if (t.size() == 7 && t[0] == '#' && std::all_of(t.begin() + 1, t.end(), hex)) {
    unsigned long v = std::strtoul(t.c_str() + 1, nullptr, 16);
    c.r = Uint8(v >> 16);
    c.g = Uint8(v >> 8);
    c.b = Uint8(v);
  } else if (t.size() == 4 && t[0] == '#' && std::all_of(t.begin() + 1, t.end(), hex)) {
    unsigned long v = std::strtoul(t.c_str() + 1, nullptr, 16);
    // Multiplying by 17 doubles the hex digit, as the short form means: "#f80" gives 255, 136, 0,
    // the same as "#ff8800".
    c.r = Uint8(((v >> 8) & 0xF) * 17);
    c.g = Uint8(((v >> 4) & 0xF) * 17);
    c.b = Uint8((v & 0xF) * 17);
  }
  return c;
}

// Bold is not asked for, because the constructor puts the main file in its place when it is not
// found.
std::string FontChain::missingFonts() {
  const FontFiles files = findFontFiles();
  std::string missing;
  auto need = [&missing](const std::string& file, const char* what) {
    if (!file.empty()) return;
    missing += (missing.empty() ? "" : ", ") + std::string(what);
  };
  need(files.main, "Andika (Debian package fonts-sil-andika)");
  need(files.fallback, "Droid Sans Fallback (Debian package fonts-droid-fallback)");
  return missing;
}

FontChain::FontChain() {
  FontFiles files = findFontFiles();
  mainFile_ = std::move(files.main);
  boldFile_ = std::move(files.bold);
  fallbackFile_ = std::move(files.fallback);
  if (boldFile_.empty()) boldFile_ = mainFile_;
  ++gChains;
}

FontChain::~FontChain() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (--gChains == 0) releaseFontFiles();
}

// A failed open is cached as null too, so a bad file is not tried again for each text until trim
// empties the cache. The size is clamped before the key is made, so sizes out of range share one
// entry.
TTF_Font* FontChain::font(const std::string& file, int px) {
  px = std::clamp(px, 1, 1000);
  auto key = std::make_pair(file, px);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
  fonts_[key] = f;
  return f;
}

void FontChain::trim() {
  // Sizes change with the window; keep only recent ones. Only here, before a call takes any font:
  // a font closed in the middle of drawing a line would leave that line's runs pointing at nothing.
  if (fonts_.size() <= 64) return;
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

/// The fallback font at a size, opened the first time a text needs a glyph the main font lacks:
/// a text the main font draws whole never loads it (a large face, at each size).
struct FontChain::LazyFont {
  FontChain& chain;
  const std::string& file;
  int px;
  // Kept apart from font, so that a font that failed to open (null) is not looked up again for
  // each character.
  bool opened = false;
  TTF_Font* font = nullptr;
  TTF_Font* get() {
    if (!opened) {
      font = chain.font(file, px);
      opened = true;
    }
    return font;
  }
};

TTF_Font* FontChain::primary(const TextStyle& s) { return font(s.bold ? boldFile_ : mainFile_, s.pixelSize); }

int FontChain::lineSkip(const TextStyle& s) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  trim();
  TTF_Font* f = primary(s);
  return f ? TTF_FontLineSkip(f) : s.pixelSize;
}

// An empty answer is remembered as well, so the search through installed fonts runs once per
// character. The reference stays good as the map grows, since std::map does not move its entries.
const std::string& FontChain::lastResort(char32_t c) {
  auto it = lastResort_.find(c);
  if (it != lastResort_.end()) return it->second;
  std::string file = lastResortFontFile(c);
  return lastResort_[c] = file;
}

int FontChain::ascent(const TextStyle& s) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  trim();
  TTF_Font* f = primary(s);
  return f ? TTF_FontAscent(f) : s.pixelSize;
}

// Checks with the default style's size and regular face, and lists each character once, in order
// of first appearance.
std::vector<char32_t> FontChain::missing(std::string_view utf8) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  trim();
  std::vector<char32_t> out;
  TextStyle s;
  TTF_Font* a = primary(s);
  LazyFont b{*this, fallbackFile_, s.pixelSize};
  for (char32_t c : decodeUtf8(utf8)) {
    if (isBlank(c)) continue;
    bool has = (a && TTF_GlyphIsProvided32(a, Uint32(c))) || (b.get() && TTF_GlyphIsProvided32(b.get(), Uint32(c)));
    if (!has && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// Tries the main font, the fallback, then a last-resort file. The font pointers in the result are
// good only until the next trim, so runs must not be kept beyond the call that asked for them.
std::vector<FontChain::Run> FontChain::runs(std::string_view utf8, const TextStyle& s) {
  std::vector<Run> out;
  TTF_Font* a = primary(s);
  LazyFont b{*this, fallbackFile_, s.pixelSize};
  for (char32_t c : decodeUtf8(utf8)) {
    TTF_Font* f = a;
    if (!a || !TTF_GlyphIsProvided32(a, Uint32(c))) {
      if (b.get() && TTF_GlyphIsProvided32(b.get(), Uint32(c))) f = b.get();
      else if (!isBlank(c) && !lastResort(c).empty()) f = font(lastResort(c), s.pixelSize);
    }
    // Blanks and characters no font has stay with the main font. The fallback steps in when the
    // main font or the last-resort file did not open; with neither, the character is dropped.
    if (!f) f = b.get();
    if (!f) continue;
    if (out.empty() || out.back().font != f) out.push_back({f, {}});
    appendUtf8(out.back().text, c);
  }
  return out;
}

int FontChain::width(std::string_view utf8, const TextStyle& s) {
  int total = 0;
  for (const auto& r : runs(utf8, s)) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0) total += w;
  }
  return total;
}

std::vector<std::string> FontChain::wrap(std::string_view utf8, const TextStyle& s, int maxWidth, bool multiline) {
  std::vector<std::string> lines;
  std::string text(utf8);
  // Paragraphs at explicit line breaks (multiline only; a single line shows them as blanks).
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  // Runs one step past the end so that the last paragraph, which no break follows, is stored too.
  // "\r\n" counts as one break: "a\r\nb" gives "a" and "b" with no empty line between.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      paragraphs.push_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (!multiline || maxWidth <= 0) {
    std::string one;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) one += (i ? " " : "") + paragraphs[i];
    if (!multiline) return {one};
    return paragraphs;
  }
  for (const auto& para : paragraphs) {
    std::string line;
    std::size_t i = 0;
    auto flush = [&] {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
    };
    // The <= lets an empty paragraph through once, so it still yields a blank line.
    while (i <= para.size()) {
      std::size_t sp = para.find(' ', i);
      if (sp == std::string::npos) sp = para.size();
      std::string word = para.substr(i, sp - i);
      std::string candidate = line.empty() ? word : line + " " + word;
      // An empty line takes the word whatever its width; the loop below then cuts it if needed.
      // Blanks at the start of a paragraph vanish, since an empty word leaves the line empty.
      if (line.empty() || width(candidate, s) <= maxWidth) {
        line = candidate;
      } else {
        flush();
        line = word;
      }
      // A word wider than the field breaks between characters.
      while (width(line, s) > maxWidth && decodeUtf8(line).size() > 1) {
        auto cps = decodeUtf8(line);
        std::string head;
        std::size_t k = 0;
        for (; k < cps.size(); ++k) {
          std::string next = head;
          appendUtf8(next, cps[k]);
          // The first character is taken even if it is too wide, so each round shortens the line
          // and the loop ends. With 10-pixel characters and maxWidth 30, "abcdefg" becomes "abc"
          // and "def", and "g" stays open for the next word to join.
          if (k > 0 && width(next, s) > maxWidth) break;
          head = next;
        }
        std::string tail;
        for (; k < cps.size(); ++k) appendUtf8(tail, cps[k]);
        line = head;
        flush();
        line = tail;
      }
      i = sp + 1;
    }
    flush();
  }
  return lines;
}

SDL_Surface* FontChain::renderLine(const std::string& line, const TextStyle& s) {
  TTF_Font* a = primary(s);
  if (!a) return nullptr;
  auto rs = runs(line, s);
  int w = std::max(1, width(line, s));
  int h = TTF_FontLineSkip(a);
  int ascent = TTF_FontAscent(a);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Transparent, but in the text's own colour, so that smoothing at the edges when the surface is
  // scaled mixes in no black.
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, s.color.r, s.color.g, s.color.b, 0));
  int x = 0;
  for (const auto& r : rs) {
    SDL_Surface* piece = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), s.color);
    if (!piece) continue;
    SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
    // Puts every run on the main font's baseline: with a main ascent of 20 and a run's ascent of
    // 17, the run starts 3 pixels down.
    SDL_Rect dst{x, ascent - TTF_FontAscent(r.font), piece->w, piece->h};
    SDL_BlitSurface(piece, nullptr, out, &dst);
    x += piece->w;
    SDL_FreeSurface(piece);
  }
  return out;
}

// The caller owns the surface returned and frees it.
SDL_Surface* FontChain::render(std::string_view utf8, const TextStyle& s, int maxWidth, bool multiline, TextAlign align) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  trim();
  if (utf8.empty() || !primary(s)) return nullptr;
  auto lines = wrap(utf8, s, maxWidth, multiline);
  std::vector<SDL_Surface*> rendered;
  // lineSkip locks again, which the recursive mutex permits, and may trim. That does no harm here
  // because render holds only strings at this point; a font pointer taken earlier could be left
  // dangling.
  int w = std::max(0, maxWidth), skip = lineSkip(s);
  for (const auto& l : lines) {
    SDL_Surface* r = l.empty() ? nullptr : renderLine(l, s);
    rendered.push_back(r);
    if (r) w = std::max(w, r->w);
  }
  int h = skip * int(lines.size());
  SDL_Surface* out = w > 0 && h > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, s.color.r, s.color.g, s.color.b, 0));
  // Runs even when out could not be made, because each line's surface has to be freed. An empty
  // line has no surface but keeps its index, so the lines after it stay at their height.
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    SDL_Surface* r = rendered[i];
    if (!r) continue;
    if (out) {
      // In a width of 200, a line of 120 starts at 40 when centred and at 80 when aligned right.
      int x = align == TextAlign::Center ? (w - r->w) / 2 : align == TextAlign::Right ? w - r->w : 0;
      SDL_SetSurfaceBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, int(i) * skip, r->w, r->h};
      SDL_BlitSurface(r, nullptr, out, &dst);
    }
    SDL_FreeSurface(r);
  }
  return out;
}

}  // namespace pq
