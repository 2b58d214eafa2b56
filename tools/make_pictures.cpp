// Draws the question pictures: one 320 x 232 JPEG per record, a question card with a short caption
// over an illustration made of colour emoji, from the picture list content/pictures.tsv.
//
//   make_pictures PICTURES.tsv OUT_DIR EMOJI_FONT CAPTION_FONT
//
// Writes OUT_DIR/<bank>/<picture> and removes pictures there that the list no longer names. Runs
// headless: only software surfaces, no video subsystem. Pictures are drawn on all processors; the
// font library is only entered under one lock.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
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
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 232;
constexpr int kEmojiNativeSize = 109;  // the colour emoji font's only bitmap strike
constexpr int kCaptionSize = 24;

struct Rgb {
  float r, g, b;
};

struct Picture {
  std::string name, bank, caption;
  Rgb background{};
  std::vector<std::string> emoji;  // UTF-8 texts, in drawing order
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
};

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
std::string emojiText(const std::string& codes) {
  std::string text;
  std::istringstream in(codes);
  std::string part;
  while (std::getline(in, part, '-')) {
    if (part.empty() || part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return {};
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

bool readList(const std::string& path, std::vector<Picture>& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    const auto cells = split(line, '\t');
    const auto fail = [&](const char* why) {
      std::cerr << path << ":" << lineNo << ": " << why << '\n';
      return false;
    };
    if (cells.size() != 5) return fail("expected 5 tab-separated cells");
    Picture p;
    p.name = cells[0];
    p.bank = cells[1];
    p.caption = cells[2];
    if (cells[3].size() != 6) return fail("background is not RRGGBB");
    const unsigned long rgb = std::stoul(cells[3], nullptr, 16);
    p.background = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f};
    for (const auto& codes : split(cells[4], ' ')) {
      const std::string text = emojiText(codes);
      if (text.empty()) return fail("malformed emoji code points");
      p.emoji.push_back(text);
    }
    if (p.emoji.empty()) return fail("nothing to draw");
    out.push_back(std::move(p));
  }
  return true;
}

/// An SDL surface (any format) as a premultiplied float image.
Image toImage(SDL_Surface* source) {
  Surface s(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0));
  Image img;
  if (!s) return img;
  img.w = s->w;
  img.h = s->h;
  img.px.resize(static_cast<std::size_t>(img.w) * img.h * 4);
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
Image scaled(const Image& src, int w, int h) {
  Image out;
  out.w = w;
  out.h = h;
  out.px.assign(static_cast<std::size_t>(w) * h * 4, 0.0f);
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
          const float* s = &src.px[(static_cast<std::size_t>(j) * src.w + i) * 4];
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

/// Draws src over dst with its top-left corner at (left, top).
void blend(Image& dst, const Image& src, int left, int top) {
  for (int y = 0; y < src.h; ++y) {
    const int ty = top + y;
    if (ty < 0 || ty >= dst.h) continue;
    for (int x = 0; x < src.w; ++x) {
      const int tx = left + x;
      if (tx < 0 || tx >= dst.w) continue;
      const float* s = &src.px[(static_cast<std::size_t>(y) * src.w + x) * 4];
      float* d = dst.at(tx, ty);
      const float keep = 1.0f - s[3];
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * keep;
    }
  }
}

/// Fills a rounded rectangle with an anti-aliased edge.
void roundedRect(Image& dst, float left, float top, float right, float bottom, float radius, Rgb colour,
                 float alpha) {
  for (int y = static_cast<int>(top) - 1; y <= static_cast<int>(bottom) + 1; ++y) {
    if (y < 0 || y >= dst.h) continue;
    for (int x = static_cast<int>(left) - 1; x <= static_cast<int>(right) + 1; ++x) {
      if (x < 0 || x >= dst.w) continue;
      const float px = x + 0.5f, py = y + 0.5f;
      const float qx = std::max({left + radius - px, px - (right - radius), 0.0f});
      const float qy = std::max({top + radius - py, py - (bottom - radius), 0.0f});
      const float inside = radius - std::sqrt(qx * qx + qy * qy);  // > 0 inside
      const float edge = std::min({inside, px - left, right - px, py - top, bottom - py});
      const float a = std::clamp(edge + 0.5f, 0.0f, 1.0f) * alpha;
      if (a <= 0) continue;
      float* d = dst.at(x, y);
      d[0] = colour.r * a + d[0] * (1 - a);
      d[1] = colour.g * a + d[1] * (1 - a);
      d[2] = colour.b * a + d[2] * (1 - a);
      d[3] = a + d[3] * (1 - a);
    }
  }
}

Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class Painter {
 public:
  Painter(TTF_Font* emojiFont, TTF_Font* captionFont) : emojiFont_(emojiFont), captionFont_(captionFont) {}

  bool draw(const Picture& p, const fs::path& file) {
    Image canvas;
    canvas.w = kWidth;
    canvas.h = kHeight;
    canvas.px.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    // Soft background with a gentle top-to-bottom shade.
    for (int y = 0; y < kHeight; ++y) {
      const Rgb c = mix(mix(p.background, {1, 1, 1}, 0.25f), p.background, static_cast<float>(y) / kHeight);
      for (int x = 0; x < kWidth; ++x) {
        float* d = canvas.at(x, y);
        d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 1;
      }
    }
    // The card, with a shadow in a darker shade of the background.
    const Rgb shadow = mix(p.background, {0.2f, 0.2f, 0.25f}, 0.35f);
    roundedRect(canvas, 11, 11, kWidth - 7, kHeight - 7, 18, shadow, 0.6f);
    roundedRect(canvas, 8, 8, kWidth - 10, kHeight - 10, 18, mix(p.background, {1, 1, 1}, 0.82f), 1.0f);

    // Caption: a band in the background colour across the card's top.
    roundedRect(canvas, 20, 15, kWidth - 22, 49, 12, mix(p.background, {0.55f, 0.55f, 0.6f}, 0.08f), 1.0f);
    const Image* caption = captionImage(p.caption);
    if (!caption) return false;
    blend(canvas, *caption, (kWidth - caption->w) / 2 - 1, 32 - caption->h / 2);

    // Illustration area below the caption.
    if (!layOut(canvas, p.emoji, 20, 56, kWidth - 42, kHeight - 66)) return false;

    return save(canvas, file);
  }

 private:
  // Cached images are never erased, and std::map keeps its elements in place, so a pointer handed
  // out under the lock stays valid while other threads add more.
  const Image* emojiImage(const std::string& text, int height) {
    const std::lock_guard lock(mutex_);
    const auto key = std::make_pair(text, height);
    if (auto it = scaled_.find(key); it != scaled_.end()) return &it->second;
    auto native = natives_.find(text);
    if (native == natives_.end()) {
      Surface s(TTF_RenderUTF8_Blended(emojiFont_, text.c_str(), SDL_Color{255, 255, 255, 255}));
      if (!s) {
        std::cerr << "make_pictures: cannot render emoji: " << TTF_GetError() << '\n';
        return nullptr;
      }
      native = natives_.emplace(text, toImage(s.get())).first;
    }
    const Image& n = native->second;
    const int width = (n.w * height + n.h / 2) / n.h;
    return &scaled_.emplace(key, scaled(n, width, height)).first->second;
  }

  const Image* captionImage(const std::string& text) {
    const std::lock_guard lock(mutex_);
    if (auto it = captions_.find(text); it != captions_.end()) return &it->second;
    Surface s(TTF_RenderUTF8_Blended(captionFont_, text.c_str(), SDL_Color{40, 44, 60, 255}));
    if (!s) {
      std::cerr << "make_pictures: cannot render caption: " << TTF_GetError() << '\n';
      return nullptr;
    }
    return &captions_.emplace(text, toImage(s.get())).first->second;
  }

  /// Places the emoji in rows inside the box, as large as fits (at most 150 units tall).
  bool layOut(Image& canvas, const std::vector<std::string>& emoji, int left, int top, int width, int height) {
    const int n = static_cast<int>(emoji.size());
    constexpr float kAspect = 136.0f / 128.0f;  // the font's bitmaps are wider than tall
    int bestRows = 1;
    float bestSize = 0;
    for (int rows = 1; rows <= 3 && rows <= n; ++rows) {
      const int cols = (n + rows - 1) / rows;
      const float gapX = n == 1 ? 0 : 12, gapY = 8;
      const float size = std::min((width - gapX * (cols - 1)) / cols / kAspect, (height - gapY * (rows - 1)) / rows);
      if (size > bestSize + 0.5f) bestSize = size, bestRows = rows;
    }
    const int size = std::min(150, static_cast<int>(bestSize));
    const int cols = (n + bestRows - 1) / bestRows;
    const int cellW = static_cast<int>(size * kAspect);
    const int gapX = n == 1 ? 0 : std::min(24, (width - cols * cellW) / std::max(1, cols - 1));
    const int gapY = std::min(12, (height - bestRows * size) / std::max(1, bestRows - 1));
    const int blockH = bestRows * size + (bestRows - 1) * gapY;
    int index = 0;
    for (int row = 0; row < bestRows; ++row) {
      const int inRow = std::min(cols, n - index);
      const int rowW = inRow * cellW + (inRow - 1) * gapX;
      const int y = top + (height - blockH) / 2 + row * (size + gapY);
      for (int c = 0; c < inRow; ++c, ++index) {
        const Image* img = emojiImage(emoji[static_cast<std::size_t>(index)], size);
        if (!img) return false;
        const int x = left + (width - rowW) / 2 + c * (cellW + gapX) + (cellW - img->w) / 2;
        blend(canvas, *img, x, y);
      }
    }
    return true;
  }

  static bool save(Image& canvas, const fs::path& file) {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24));
    if (!out) return false;
    for (int y = 0; y < kHeight; ++y) {
      auto* row = static_cast<std::uint8_t*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
      for (int x = 0; x < kWidth; ++x) {
        const float* s = canvas.at(x, y);
        for (int c = 0; c < 3; ++c)
          row[x * 3 + c] = static_cast<std::uint8_t>(std::lround(std::clamp(s[c], 0.0f, 1.0f) * 255.0f));
      }
    }
    if (IMG_SaveJPG(out.get(), file.string().c_str(), 92) != 0) {
      std::cerr << "make_pictures: cannot write " << file << ": " << IMG_GetError() << '\n';
      return false;
    }
    return true;
  }

  TTF_Font* emojiFont_;
  TTF_Font* captionFont_;
  std::map<std::string, Image> natives_;
  std::map<std::pair<std::string, int>, Image> scaled_;
  std::map<std::string, Image> captions_;
  std::mutex mutex_;
};

int run(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_pictures PICTURES.tsv OUT_DIR EMOJI_FONT CAPTION_FONT\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<Picture> pictures;
  if (!readList(argv[1], pictures)) {
    std::cerr << "make_pictures: cannot read " << argv[1] << '\n';
    return 1;
  }
  const fs::path outDir = argv[2];

  Font emojiFont(TTF_OpenFont(argv[3], kEmojiNativeSize));
  Font captionFont(TTF_OpenFont(argv[4], kCaptionSize));
  if (!emojiFont || !captionFont) {
    std::cerr << "make_pictures: cannot open fonts: " << TTF_GetError() << '\n';
    return 1;
  }
  Painter painter(emojiFont.get(), captionFont.get());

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
    for (std::size_t i = next++; i < pictures.size() && !failed; i = next++) {
      const Picture& p = pictures[i];
      if (!painter.draw(p, outDir / p.bank / p.name)) failed = true;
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
