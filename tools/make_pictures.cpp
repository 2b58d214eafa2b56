// Draws the question pictures from the picture list content/pictures.tsv: a question card with a
// short caption over a small scene of colour emoji and text badges, each placed by the list.
//
//   make_pictures PICTURES.tsv OUT_DIR EMOJI_FONT CAPTION_FONT
//
// The list places everything in design units of the 320 x 232 picture band; a picture's scale
// (1 or 2) sets its pixel size, so a sharp picture is 640 x 464 and the game scales it to the band.
// "@notch X Y R" cuts the card's lower right corner from (X, Y) on, with a rounded corner of radius R,
// where the friend figure stands: the card's frame runs round the niche, which shows only the
// plain background, and an item placed there is an error. "@clear L T R B" is a box where the game
// puts a button over the picture: an item placed there is an error too, and the caption's band
// stops short of one that lies over it.
//
// Writes OUT_DIR/<bank>/<picture> and removes pictures there that the list no longer names. Runs
// headless: only software surfaces, no video subsystem. Pictures are drawn on all processors; the
// font library is only entered under one lock.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kBandW = 320;  // design units of the picture band
constexpr int kBandH = 232;
constexpr int kEmojiNativeSize = 109;  // the colour emoji font's only bitmap strike
constexpr float kCaptionSize = 24;     // design units
constexpr float kCaptionTop = 15, kCaptionBottom = 49;  // the caption's band, design units
constexpr float kCaptionLeft = 20, kCaptionRight = kBandW - 22;
constexpr float kCaptionMargin = 8;  // between the band's ends and its text
constexpr float kEmojiAspect = 136.0f / 128.0f;  // the font's bitmaps are wider than tall

struct Rgb {
  float r, g, b;
};

/// One thing drawn: an emoji or a text, centred at (x, y), h tall, in design units.
struct Item {
  bool text = false;
  std::string utf8;
  float x = 0, y = 0, h = 0;
  bool flip = false;   // emoji: mirrored left to right
  bool badge = false;  // text: on a white rounded badge
};

struct Picture {
  std::string name, bank, caption;
  int scale = 1;
  Rgb background{};
  std::vector<Item> items;  // in drawing order
};

struct Notch {
  float x = 1e6f, y = 1e6f, radius = 0;  // top-left corner; the notch runs to the card's bottom right
  std::vector<std::array<float, 4>> clear;  // left, top, right, bottom of the buttons' boxes
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

/// Premultiplied RGBA image in floats: the working format for scaling and blending.
struct Image {
  int w = 0, h = 0;
  std::vector<float> px;  // r, g, b, a per pixel
  float* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
  const float* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Image blank(int w, int h) {
  Image img;
  img.w = w;
  img.h = h;
  img.px.assign(static_cast<std::size_t>(w) * h * 4, 0.0f);
  return img;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

/// "1F469-200D-1F3EB" -> the UTF-8 text of those code points; empty when malformed.
std::string codesText(const std::string& codes) {
  std::string text;
  std::istringstream in(codes);
  std::string part;
  while (std::getline(in, part, '-')) {
    if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return {};
    appendUtf8(text, static_cast<std::uint32_t>(std::stoul(part, nullptr, 16)));
  }
  return text;
}

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

bool number(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

/// "E1F436@120,80,60,f" or "T3F@200,120,40,b": kind, code points, centre, height, flags.
bool parseItem(const std::string& spec, Item& item) {
  const auto at = spec.find('@');
  if (at == std::string::npos || at < 2 || (spec[0] != 'E' && spec[0] != 'T')) return false;
  item.text = spec[0] == 'T';
  item.utf8 = codesText(spec.substr(1, at - 1));
  const auto fields = split(spec.substr(at + 1), ',');
  if (item.utf8.empty() || fields.size() < 3 || fields.size() > 4) return false;
  if (!number(fields[0], item.x) || !number(fields[1], item.y) || !number(fields[2], item.h) || item.h <= 0)
    return false;
  if (fields.size() == 4) {
    for (char f : fields[3]) {
      if (f == 'f' && !item.text) item.flip = true;
      else if (f == 'b' && item.text) item.badge = true;
      else return false;
    }
  }
  return true;
}

bool readList(const std::string& path, std::vector<Picture>& out, Notch& notch) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    const auto fail = [&](const char* why) {
      std::cerr << path << ":" << lineNo << ": " << why << '\n';
      return false;
    };
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      const auto words = split(line, ' ');
      if (words.size() == 5 && words[0] == "@clear") {
        std::array<float, 4> box{};
        for (int k = 0; k < 4; ++k)
          if (!number(words[static_cast<std::size_t>(k) + 1], box[static_cast<std::size_t>(k)]))
            return fail("expected @clear LEFT TOP RIGHT BOTTOM");
        notch.clear.push_back(box);
        continue;
      }
      if (words.size() != 4 || words[0] != "@notch" || !number(words[1], notch.x) || !number(words[2], notch.y) ||
          !number(words[3], notch.radius))
        return fail("expected @notch X Y RADIUS or @clear LEFT TOP RIGHT BOTTOM");
      continue;
    }
    const auto cells = split(line, '\t');
    if (cells.size() != 6) return fail("expected 6 tab-separated cells");
    Picture p;
    p.name = cells[0];
    p.bank = cells[1];
    p.caption = cells[2];
    if (cells[3].size() != 6 || cells[3].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return fail("background is not RRGGBB");
    const unsigned long rgb = std::stoul(cells[3], nullptr, 16);
    p.background = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
    if (cells[5] != "1" && cells[5] != "2") return fail("scale is not 1 or 2");
    p.scale = cells[5][0] - '0';
    for (const auto& spec : split(cells[4], ' ')) {
      Item item;
      if (!parseItem(spec, item)) return fail("malformed item");
      p.items.push_back(std::move(item));
    }
    if (p.items.empty()) return fail("nothing to draw");
    out.push_back(std::move(p));
  }
  return true;
}

/// An SDL surface (any format) as a premultiplied float image.
Image toImage(SDL_Surface* source) {
  Surface s(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
  if (!s) return {};
  Image img = blank(s->w, s->h);
  for (int y = 0; y < img.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < img.w; ++x) {
      const float a = row[x * 4 + 3] / 255.0f;
      float* d = img.at(x, y);
      d[0] = row[x * 4] / 255.0f * a;
      d[1] = row[x * 4 + 1] / 255.0f * a;
      d[2] = row[x * 4 + 2] / 255.0f * a;
      d[3] = a;
    }
  }
  return img;
}

/// Area-averaging downscale (every source pixel weighted by how much of it a target pixel covers).
Image shrunk(const Image& src, int w, int h) {
  Image out = blank(w, h);
  const float sx = static_cast<float>(src.w) / w;
  const float sy = static_cast<float>(src.h) / h;
  for (int y = 0; y < h; ++y) {
    const float y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      const float x0 = x * sx, x1 = (x + 1) * sx;
      float acc[4] = {0, 0, 0, 0};
      float total = 0;
      for (int j = static_cast<int>(y0); j < std::min(src.h, static_cast<int>(std::ceil(y1))); ++j) {
        const float wy = std::min(y1, j + 1.0f) - std::max(y0, static_cast<float>(j));
        for (int i = static_cast<int>(x0); i < std::min(src.w, static_cast<int>(std::ceil(x1))); ++i) {
          const float wgt = wy * (std::min(x1, i + 1.0f) - std::max(x0, static_cast<float>(i)));
          const float* s = src.at(i, j);
          for (int c = 0; c < 4; ++c) acc[c] += s[c] * wgt;
          total += wgt;
        }
      }
      float* d = out.at(x, y);
      for (int c = 0; c < 4; ++c) d[c] = total > 0 ? acc[c] / total : 0.0f;
    }
  }
  return out;
}

/// Catmull-Rom weights of the four source samples around a position with fraction t.
void cubicWeights(float t, float w[4]) {
  const float t2 = t * t, t3 = t2 * t;
  w[0] = 0.5f * (-t3 + 2 * t2 - t);
  w[1] = 0.5f * (3 * t3 - 5 * t2 + 2);
  w[2] = 0.5f * (-3 * t3 + 4 * t2 + t);
  w[3] = 0.5f * (t3 - t2);
}

/// One pass of a bicubic enlargement along x (horizontal) or y.
Image stretched(const Image& src, int w, int h, bool horizontal) {
  Image out = blank(w, h);
  const int n = horizontal ? w : h;
  const int srcN = horizontal ? src.w : src.h;
  const float step = static_cast<float>(srcN) / n;
  for (int k = 0; k < n; ++k) {
    const float pos = (k + 0.5f) * step - 0.5f;
    const int base = static_cast<int>(std::floor(pos));
    float wt[4];
    cubicWeights(pos - base, wt);
    int idx[4];
    for (int t = 0; t < 4; ++t) idx[t] = std::clamp(base - 1 + t, 0, srcN - 1);
    const int other = horizontal ? h : w;
    for (int o = 0; o < other; ++o) {
      float acc[4] = {0, 0, 0, 0};
      for (int t = 0; t < 4; ++t) {
        const float* s = horizontal ? src.at(idx[t], o) : src.at(o, idx[t]);
        for (int c = 0; c < 4; ++c) acc[c] += s[c] * wt[t];
      }
      float* d = horizontal ? out.at(k, o) : out.at(o, k);
      const float a = std::clamp(acc[3], 0.0f, 1.0f);
      d[3] = a;
      for (int c = 0; c < 3; ++c) d[c] = std::clamp(acc[c], 0.0f, a);  // stays premultiplied
    }
  }
  return out;
}

/// Scales to w x h: area averaging to shrink, bicubic to enlarge (a box filter would show blocks).
Image scaled(const Image& src, int w, int h) {
  if (w <= src.w && h <= src.h) return shrunk(src, w, h);
  Image wide = w > src.w ? stretched(src, w, src.h, true) : shrunk(src, w, src.h);
  return h > src.h ? stretched(wide, w, h, false) : shrunk(wide, w, h);
}

Image mirrored(const Image& src) {
  Image out = blank(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) std::copy_n(src.at(src.w - 1 - x, y), 4, out.at(x, y));
  return out;
}

/// Draws src over dst with its top-left corner at (left, top).
void blend(Image& dst, const Image& src, int left, int top) {
  for (int y = std::max(0, -top); y < src.h && top + y < dst.h; ++y) {
    for (int x = std::max(0, -left); x < src.w && left + x < dst.w; ++x) {
      const float* s = src.at(x, y);
      float* d = dst.at(left + x, top + y);
      const float keep = 1.0f - s[3];
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * keep;
    }
  }
}

struct Box {
  float left, top, right, bottom, radius;
};

/// How much of the pixel at (px, py) a rounded box covers, 0 to 1, with an anti-aliased edge.
float coverage(const Box& b, float px, float py) {
  const float qx = std::max({b.left + b.radius - px, px - (b.right - b.radius), 0.0f});
  const float qy = std::max({b.top + b.radius - py, py - (b.bottom - b.radius), 0.0f});
  const float inside = b.radius - std::sqrt(qx * qx + qy * qy);  // > 0 inside
  const float edge = std::min({inside, px - b.left, b.right - px, py - b.top, b.bottom - py});
  return std::clamp(edge + 0.5f, 0.0f, 1.0f);
}

/// Paints over the pixels round bounds with colour, each by the share of it cover(px, py) gives
/// (0 to 1, taken at the pixel's centre) times alpha.
template <class Cover>
void paintOver(Image& dst, const Box& bounds, Rgb colour, float alpha, Cover cover) {
  const Box& b = bounds;
  for (int y = std::max(0, static_cast<int>(b.top) - 1); y <= std::min(dst.h - 1, static_cast<int>(b.bottom) + 1); ++y) {
    for (int x = std::max(0, static_cast<int>(b.left) - 1); x <= std::min(dst.w - 1, static_cast<int>(b.right) + 1); ++x) {
      const float a = cover(x + 0.5f, y + 0.5f) * alpha;
      if (a <= 0) continue;
      float* d = dst.at(x, y);
      d[0] = colour.r * a + d[0] * (1 - a);
      d[1] = colour.g * a + d[1] * (1 - a);
      d[2] = colour.b * a + d[2] * (1 - a);
      d[3] = a + d[3] * (1 - a);
    }
  }
}

/// Paints a rounded box.
void paint(Image& dst, const Box& b, Rgb colour, float alpha) {
  paintOver(dst, b, colour, alpha, [&](float px, float py) { return coverage(b, px, py); });
}

/// Signed distance (negative inside) from (px, py) to a rounded box.
float boxDistance(const Box& b, float px, float py) {
  const float hx = (b.right - b.left) / 2, hy = (b.bottom - b.top) / 2;
  const float r = std::min({b.radius, hx, hy});
  const float qx = std::abs(px - (b.left + hx)) - (hx - r), qy = std::abs(py - (b.top + hy)) - (hy - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// The card with its lower right corner cut away for the friend: the card's frame runs round the
/// cut, into it with a rounded inner corner (the cut's own radius) and out of it with rounded
/// outer corners (radius bend), so the corner reads as a niche, not as a block laid over the card.
struct NotchedCard {
  Box card, cut;
  float bend;
  /// Signed distance, negative inside: the card less the cut, convex corners rounded.
  float distance(float px, float py) const {
    const float a = boxDistance(card, px, py), b = -boxDistance(cut, px, py);
    const float ux = std::max(bend + a, 0.0f), uy = std::max(bend + b, 0.0f);
    return std::min(-bend, std::max(a, b)) + std::sqrt(ux * ux + uy * uy);
  }
};

/// Paints the notched card, anti-aliased over one pixel.
void paintCard(Image& dst, const NotchedCard& shape, Rgb colour, float alpha) {
  paintOver(dst, shape.card, colour, alpha,
            [&](float px, float py) { return std::clamp(0.5f - shape.distance(px, py), 0.0f, 1.0f); });
}

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Painter {
 public:
  Painter(TTF_Font* emojiFont, std::string captionFontFile, Notch notch)
      : emojiFont_(emojiFont), captionFontFile_(std::move(captionFontFile)), notch_(notch) {}

  /// Draws a picture on canvas, a thread's own buffer (reused, so that no picture allocates one).
  bool draw(const Picture& p, const fs::path& file, Image& canvas) {
    const auto s = static_cast<float>(p.scale);
    const Image& empty = card(p.background, p.scale);
    canvas.w = empty.w;
    canvas.h = empty.h;
    canvas.px.assign(empty.px.begin(), empty.px.end());
    // A long caption gets a smaller font.
    const auto [left, right] = captionBand();
    const Image* caption = textImage(p.caption, kCaptionSize * s, (right - left - 2 * kCaptionMargin) * s);
    if (!caption) return false;
    blend(canvas, *caption, static_cast<int>(std::lround((left + right) / 2 * s - caption->w / 2.0f)) - p.scale,
          static_cast<int>((kCaptionTop + kCaptionBottom) / 2 * s) - caption->h / 2);

    for (const Item& item : p.items) {
      if (!drawItem(canvas, item, s)) {
        std::cerr << "make_pictures: " << p.bank << "/" << p.name << ": cannot draw an item\n";
        return false;
      }
    }
    // A sharp picture has four times the pixels; a little more compression keeps the game small.
    return save(canvas, file, p.scale == 1 ? 86 : 80);
  }

 private:
  /// The empty card on its background, painted once per colour and scale.
  const Image& card(Rgb background, int scale) {
    const auto key = std::make_tuple(background.r, background.g, background.b, scale);
    const Image* made = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (auto it = cards_.find(key); it != cards_.end()) made = &it->second;
    }
    if (made) return *made;
    const auto s = static_cast<float>(scale);
    Image canvas = blank(kBandW * scale, kBandH * scale);
    // Soft background with a gentle top-to-bottom shade, the same colour across each row; it
    // settles to the plain background colour above the friend's corner, so the friend stands on
    // one plain colour.
    const float settled = std::max(1.0f, notch_.y * s);
    for (int y = 0; y < canvas.h; ++y) {
      const float t = std::min(1.0f, static_cast<float>(y) / settled);
      const Rgb c = mix(mix(background, {1, 1, 1}, 0.25f), background, t * t * (3 - 2 * t));
      for (int x = 0; x < canvas.w; ++x) {
        float* d = canvas.at(x, y);
        d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 1;
      }
    }
    // The card with its shadow (in a darker shade of the background), notched where the friend
    // stands; the shadow is the same shape a little lower right, and stays short of the friend.
    const Box cut{notch_.x * s, notch_.y * s, 1e6f, 1e6f, notch_.radius * s};
    const auto notched = [&](float dx, float dy) {
      return NotchedCard{{(8 + dx) * s, (8 + dy) * s, (kBandW - 10 + dx) * s, (kBandH - 10 + dy) * s, 18 * s},
                         {cut.left + dx * s, cut.top + dy * s, cut.right, cut.bottom, cut.radius},
                         10 * s};
    };
    paintCard(canvas, notched(3, 3), mix(background, {0.2f, 0.2f, 0.25f}, 0.35f), 0.6f);
    paintCard(canvas, notched(0, 0), mix(background, {1, 1, 1}, 0.82f), 1.0f);
    // The caption's band in the background colour across the card's top.
    const auto [left, right] = captionBand();
    paint(canvas, {left * s, kCaptionTop * s, right * s, kCaptionBottom * s, 12 * s}, mix(background, {0.55f, 0.55f, 0.6f}, 0.08f),
          1.0f);
    {
      const std::lock_guard lock(mutex_);
      made = &cards_.emplace(key, std::move(canvas)).first->second;
    }
    return *made;
  }

  /// Where the caption's band runs (left, right; design units): across the card's top, short of
  /// a button that the game puts over the band's middle (the read-aloud button at its start).
  std::pair<float, float> captionBand() const {
    float left = kCaptionLeft, right = kCaptionRight;
    const float middle = (kCaptionTop + kCaptionBottom) / 2;
    for (const auto& [l, t, r, b] : notch_.clear) {
      if (t >= middle || b <= middle) continue;
      if (l + r < kBandW) left = std::max(left, r);
      else right = std::min(right, l);
    }
    return {left, right};
  }

  bool drawItem(Image& canvas, const Item& item, float s) {
    const Image* img = nullptr;
    float boxW = 0, boxH = 0;
    if (item.text) {
      img = textImage(item.utf8, item.h * s, 1e6f);
      if (!img) return false;
      boxW = img->w / s, boxH = img->h / s;
      if (item.badge) {
        // The badge is at least as wide as tall, so a single letter sits in a circle.
        boxH = item.h * 1.25f;
        boxW = std::max(boxH, boxW + item.h * 0.5f);
      }
    } else {
      img = emojiImage(item.utf8, static_cast<int>(std::lround(item.h * s)), item.flip);
      if (!img) return false;
      boxW = item.h * kEmojiAspect, boxH = item.h;
    }
    const float left = item.x - boxW / 2, top = item.y - boxH / 2;
    if (left + boxW > notch_.x && top + boxH > notch_.y) {
      std::cerr << "make_pictures: an item at (" << item.x << ", " << item.y << ") reaches into the friend's corner\n";
      return false;
    }
    for (const auto& [l, t, r, b] : notch_.clear) {
      if (left < r && left + boxW > l && top < b && top + boxH > t) {
        std::cerr << "make_pictures: an item at (" << item.x << ", " << item.y << ") lies under a button\n";
        return false;
      }
    }
    if (item.badge) {
      const Box outer{left * s, top * s, (left + boxW) * s, (top + boxH) * s, boxH * s / 2};
      const float rim = std::max(1.5f, item.h * 0.06f) * s;
      paint(canvas, outer, {0.45f, 0.47f, 0.58f}, 1.0f);
      paint(canvas, {outer.left + rim, outer.top + rim, outer.right - rim, outer.bottom - rim, outer.radius - rim},
            {1, 1, 1}, 1.0f);
    }
    blend(canvas, *img, static_cast<int>(std::lround(item.x * s - img->w / 2.0f)),
          static_cast<int>(std::lround(item.y * s - img->h / 2.0f)));
    return true;
  }

  // Cached images are never erased, and std::map keeps its elements in place, so a pointer handed
  // out under the lock stays valid while other threads add more. Only the font library needs the
  // lock; scaling runs outside it, and a thread that finds its image made meanwhile uses that one.
  const Image* emojiImage(const std::string& text, int height, bool flip) {
    const auto key = std::make_tuple(text, height, flip);
    const Image* native = nullptr;
    {
      const std::lock_guard lock(mutex_);
      if (auto it = emoji_.find(key); it != emoji_.end()) return &it->second;
      auto n = natives_.find(text);
      if (n == natives_.end()) {
        Surface s(TTF_RenderUTF8_Blended(emojiFont_, text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!s) {
          std::cerr << "make_pictures: cannot render emoji: " << TTF_GetError() << '\n';
          return nullptr;
        }
        n = natives_.emplace(text, toImage(s.get())).first;
      }
      native = &n->second;
    }
    const int width = (native->w * height + native->h / 2) / native->h;
    Image img = scaled(*native, width, height);
    if (flip) img = mirrored(img);
    const std::lock_guard lock(mutex_);
    return &emoji_.emplace(key, std::move(img)).first->second;
  }

  /// A text in the caption font at a pixel size, made smaller when wider than maxWidth pixels.
  const Image* textImage(const std::string& text, float size, float maxWidth) {
    const auto key = std::make_tuple(text, size, maxWidth);
    Surface rendered;
    {
      const std::lock_guard lock(mutex_);
      if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
      int px = static_cast<int>(std::lround(size));
      for (int attempt = 0; attempt < 8 && !rendered; ++attempt) {
        TTF_Font* font = captionFont(px);
        if (!font) return nullptr;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) break;
        if (w <= maxWidth || px <= 8) {
          rendered.reset(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 44, 60, 255}));
          break;
        }
        px = std::max(8, static_cast<int>(px * maxWidth / w));
      }
      if (!rendered) {
        std::cerr << "make_pictures: cannot render text: " << TTF_GetError() << '\n';
        return nullptr;
      }
    }
    Image img = toImage(rendered.get());
    const std::lock_guard lock(mutex_);
    return &texts_.emplace(key, std::move(img)).first->second;
  }

  TTF_Font* captionFont(int px) {
    auto& font = captionFonts_[px];
    if (!font) font.reset(TTF_OpenFont(captionFontFile_.c_str(), px));
    if (!font) std::cerr << "make_pictures: cannot open the caption font: " << TTF_GetError() << '\n';
    return font.get();
  }

  static bool save(Image& canvas, const fs::path& file, int quality) {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, canvas.w, canvas.h, 24, SDL_PIXELFORMAT_RGB24));
    if (!out) return false;
    for (int y = 0; y < canvas.h; ++y) {
      auto* row = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
      for (int x = 0; x < canvas.w; ++x) {
        const float* s = canvas.at(x, y);
        for (int c = 0; c < 3; ++c)
          row[x * 3 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(s[c], 0.0f, 1.0f) * 255.0f));
      }
    }
    if (IMG_SaveJPG(out.get(), file.string().c_str(), quality) != 0) {
      std::cerr << "make_pictures: cannot write " << file << ": " << IMG_GetError() << '\n';
      return false;
    }
    return true;
  }

  TTF_Font* emojiFont_;
  std::string captionFontFile_;
  Notch notch_;
  std::map<int, Font> captionFonts_;
  std::map<std::string, Image> natives_;
  std::map<std::tuple<std::string, int, bool>, Image> emoji_;
  std::map<std::tuple<std::string, float, float>, Image> texts_;
  std::map<std::tuple<float, float, float, int>, Image> cards_;
  std::mutex mutex_;
};

int run(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_pictures PICTURES.tsv OUT_DIR EMOJI_FONT CAPTION_FONT\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<Picture> pictures;
  Notch notch;
  if (!readList(argv[1], pictures, notch)) {
    std::cerr << "make_pictures: cannot read " << argv[1] << '\n';
    return 1;
  }
  const fs::path outDir = argv[2];

  Font emojiFont(TTF_OpenFont(argv[3], kEmojiNativeSize));
  if (!emojiFont) {
    std::cerr << "make_pictures: cannot open the emoji font: " << TTF_GetError() << '\n';
    return 1;
  }
  Painter painter(emojiFont.get(), argv[4], notch);

  std::map<std::string, std::set<std::string>> wanted;  // bank -> picture names
  for (const Picture& p : pictures) {
    std::error_code ec;
    fs::create_directories(outDir / p.bank, ec);
    if (!wanted[p.bank].insert(p.name).second) {
      std::cerr << "make_pictures: " << p.bank << "/" << p.name << " is listed twice\n";
      return 1;
    }
  }
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    Image canvas;
    for (std::size_t i = next++; i < pictures.size() && !failed; i = next++) {
      const Picture& p = pictures[i];
      if (!painter.draw(p, outDir / p.bank / p.name, canvas)) failed = true;
    }
  };
  std::vector<std::thread> workers(std::max(1U, std::thread::hardware_concurrency()));
  for (auto& w : workers) w = std::thread(work);
  for (auto& w : workers) w.join();
  if (failed) return 1;
  // Pictures of records that are gone would otherwise linger in the build tree.
  for (const auto& [bank, names] : wanted) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(outDir / bank, ec)) {
      if (entry.path().extension() == ".jpg" && !names.contains(entry.path().filename().string()))
        fs::remove(entry.path(), ec);
    }
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::cout << "make_pictures: " << pictures.size() << " pictures in " << ms.count() << " ms\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG) == 0) {
    std::cerr << "make_pictures: cannot start SDL_ttf / SDL_image\n";
    return 1;
  }
  const int status = run(argc, argv);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return status;
}
