#include "platform/sdl/ArtDiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if PICQUIZ_HAVE_ZLIB
#include <zlib.h>
#define XXH_INLINE_ALL
#include <xxhash.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace pq {

namespace {

namespace fs = std::filesystem;

// File: magic, key, width, height, flags (1: every pixel opaque), size of the deflated pixels,
// the XXH3 digest of the pixels, then the ARGB8888 rows as a raw deflate stream. (The zlib
// stream's own Adler-32 cost more than inflating; the digest checks the pixels for far less.)
constexpr char kMagic[8] = {'P', 'Q', 'A', 'R', 'T', 3, 0, 0};
constexpr std::size_t kHeader = 8 + 8 + 4 + 4 + 4 + 4 + 8;
constexpr std::uint32_t kOpaque = 1;
constexpr int kMaxSide = 16384;

// Lowest byte first whatever the machine: 0x01020304 is written as 04 03 02 01.
void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put64(unsigned char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t get32(const unsigned char* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}
std::uint64_t get64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= std::uint64_t(p[i]) << (8 * i);
  return v;
}

/// Reads exactly n bytes; false on a short file or an error.
bool readAll(int fd, unsigned char* out, std::size_t n) {
  while (n > 0) {
    ssize_t got = ::read(fd, out, n);
    if (got <= 0) return false;
    out += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const unsigned char* in, std::size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd, in, n);
    if (put <= 0) return false;
    in += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

ArtDiskCache::ArtDiskCache(std::string folder, std::uint64_t capBytes) : folder_(std::move(folder)), cap_(capBytes) {}

std::string ArtDiskCache::fileOf(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.art", static_cast<unsigned long long>(key));
  return folder_ + name;
}

#if PICQUIZ_HAVE_ZLIB

namespace {

/// Each part's digest seeds the next's, with its length, so ("ab", "c") and ("a", "bc") differ.
void mix(std::uint64_t& k, std::string_view bytes) { k = XXH3_64bits_withSeed(bytes.data(), bytes.size(), k ^ bytes.size()); }

/// Inflates a raw deflate stream into exactly out.size() bytes; false for anything else.
bool inflateRaw(const unsigned char* in, std::size_t n, unsigned char* out, std::size_t size) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return false;
  z.next_in = const_cast<unsigned char*>(in);
  z.avail_in = static_cast<uInt>(n);
  z.next_out = out;
  z.avail_out = static_cast<uInt>(size);
  const int r = inflate(&z, Z_FINISH);
  const bool ok = r == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
}

/// The raw deflate stream of n bytes (fast: drawings are flat colour and shrink well even so).
bool deflateRaw(const unsigned char* in, std::size_t n, std::vector<unsigned char>& out, std::size_t at) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(at + deflateBound(&z, static_cast<uLong>(n)));
  z.next_in = const_cast<unsigned char*>(in);
  z.avail_in = static_cast<uInt>(n);
  z.next_out = out.data() + at;
  z.avail_out = static_cast<uInt>(out.size() - at);
  const bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(at + z.total_out);
  deflateEnd(&z);
  return ok;
}

}  // namespace

std::uint64_t ArtDiskCache::key(std::string_view name, std::string_view svg, int w, int h, std::string_view extra) {
  std::uint64_t k = 0;
  mix(k, "art 1");  // the format of the pixels; bump when the rasteriser's output changes
  mix(k, name);
  mix(k, svg);
  mix(k, std::to_string(w) + "x" + std::to_string(h));
  mix(k, extra);
  return k;
}

SDL_Surface* ArtDiskCache::load(std::uint64_t key, bool* opaque) const {
  if (folder_.empty()) return nullptr;
  const std::string file = fileOf(key);
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  SDL_Surface* out = nullptr;
  unsigned char head[kHeader];
  struct stat st {};
  int w = 0, h = 0;
  if (::fstat(fd, &st) == 0 && readAll(fd, head, kHeader) && std::memcmp(head, kMagic, 8) == 0 &&
      get64(head + 8) == key && get32(head + 16) >= 1 && get32(head + 16) <= kMaxSide && get32(head + 20) >= 1 &&
      get32(head + 20) <= kMaxSide) {
    w = int(get32(head + 16));
    h = int(get32(head + 20));
    const std::size_t raw = std::size_t(w) * std::size_t(h) * 4;
    const std::size_t packed = get32(head + 28);
    if (opaque) *opaque = (get32(head + 24) & kOpaque) != 0;
    if (packed > 0 && packed <= compressBound(raw) && std::uint64_t(st.st_size) == kHeader + packed) {
      std::vector<unsigned char> data(packed);
      out = readAll(fd, data.data(), packed) ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)
                                             : nullptr;
      if (out) {
        std::vector<unsigned char> pixels;
        const bool tight = out->pitch == w * 4;
        if (!tight) pixels.resize(raw);
        auto* dst = tight ? static_cast<unsigned char*>(out->pixels) : pixels.data();
        if (!inflateRaw(data.data(), packed, dst, raw) || XXH3_64bits(dst, raw) != get64(head + 32)) {
          SDL_FreeSurface(out);
          out = nullptr;
        } else if (!tight) {
          for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<unsigned char*>(out->pixels) + std::ptrdiff_t(y) * out->pitch,
                        pixels.data() + std::size_t(y) * std::size_t(w) * 4, std::size_t(w) * 4);
        }
      }
    }
  }
  ::close(fd);
  if (out) ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);  // recently used: kept longest by trim
  return out;
}

void ArtDiskCache::store(std::uint64_t key, SDL_Surface* s, bool opaque) const {
  if (folder_.empty() || !s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 0 || s->h <= 0 ||
      s->w > kMaxSide || s->h > kMaxSide)
    return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::size_t raw = std::size_t(s->w) * std::size_t(s->h) * 4;
  std::vector<unsigned char> rows;
  const unsigned char* src = static_cast<const unsigned char*>(s->pixels);
  if (s->pitch != s->w * 4) {
    rows.resize(raw);
    for (int y = 0; y < s->h; ++y)
      std::memcpy(rows.data() + std::size_t(y) * std::size_t(s->w) * 4, src + std::ptrdiff_t(y) * s->pitch,
                  std::size_t(s->w) * 4);
    src = rows.data();
  }
  std::vector<unsigned char> out;
  if (!deflateRaw(src, raw, out, kHeader) || out.size() - kHeader > 0xffffffffu) return;
  const std::size_t packed = out.size() - kHeader;
  std::memcpy(out.data(), kMagic, 8);
  put64(out.data() + 8, key);
  put32(out.data() + 16, std::uint32_t(s->w));
  put32(out.data() + 20, std::uint32_t(s->h));
  put32(out.data() + 24, opaque ? kOpaque : 0);
  put32(out.data() + 28, std::uint32_t(packed));
  put64(out.data() + 32, XXH3_64bits(src, raw));
  // Written whole under a name of its own, then renamed: a reader sees the old file or the new one.
  const std::string file = fileOf(key);
  const std::string part = file + "." + std::to_string(::getpid()) + "." + std::to_string(serial_++) + ".part";
  int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  bool ok = writeAll(fd, out.data(), kHeader + packed);
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(part.c_str(), file.c_str()) != 0) ::unlink(part.c_str());
}

#else  // a build without zlib (the browser's) keeps nothing on disk

std::uint64_t ArtDiskCache::key(std::string_view, std::string_view, int, int, std::string_view) { return 0; }
SDL_Surface* ArtDiskCache::load(std::uint64_t, bool*) const { return nullptr; }
void ArtDiskCache::store(std::uint64_t, SDL_Surface*, bool) const {}

#endif

void ArtDiskCache::trim() const {
  if (folder_.empty()) return;
  struct Entry {
    fs::path path;
    std::uint64_t size;
    fs::file_time_type used;
  };
  std::vector<Entry> entries;
  std::uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    const fs::path& p = it->path();
    if (!it->is_regular_file(e2)) continue;
    std::string ext = p.extension().string();
    if (ext != ".art" && ext != ".part") continue;
    std::uint64_t size = it->file_size(e2);
    if (e2) continue;
    fs::file_time_type used = it->last_write_time(e2);
    if (e2) continue;
    // A part left by a writer that stopped half way (a writer finishes within a second).
    if (ext == ".part" && used < fs::file_time_type::clock::now() - std::chrono::minutes(1)) {
      fs::remove(p, e2);
      continue;
    }
    entries.push_back({p, size, used});
    total += size;
  }
  if (total <= cap_) return;
  // Oldest write time first; load renews that time on a hit, so it stands for the last use. With a
  // cap of 100 and files of 50, 40 and 30 from oldest to newest, the total of 120 falls to 70
  // after the first and the others stay.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  for (const Entry& e : entries) {
    if (total <= cap_) break;
    std::error_code e2;
    if (fs::remove(e.path, e2)) total -= e.size;
  }
}

std::string defaultCacheFolder() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return std::string(x) + "/picquiz";
  if (const char* h = std::getenv("HOME"); h && *h == '/') return std::string(h) + "/.cache/picquiz";
  return {};
}

}  // namespace pq
