/*
 * Starts the built game as a child process and turns what it leaves behind into values a test can
 * compare. A WindowRun owns a folder of its own; play() writes the script and any starting store
 * there, waits for one shell command to end and keeps the captured output, which lines() then
 * parses. Screenshots saved by the script are decoded by Image and probed through Shot in design
 * units, while layoutBox() and layoutBackground() supply expected positions and colours from
 * layout.json.
 */
#include "support/WindowRun.h"
#ifdef PICQUIZ_HAVE_SDL
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Layout.h"
#include "platform/sdl/FontChain.h"
#include "quiz/QA_Tavimo.h"
#include "shell/StoreKeys.h"
#include "store/SqliteStore.h"
#include "store/Store.h"

namespace pq::test {

namespace fs = std::filesystem;

bool near(Rgb a, Rgb b, int tol) { return distance(a, b) <= tol; }

int distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

std::string str(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The converted surface exists before reset() frees the loaded one. A failed load or conversion
// leaves null, so ok() must hold before any other call.
Image::Image(const fs::path& file) : s_(IMG_Load(file.c_str()), SDL_FreeSurface) {
  if (s_) s_.reset(SDL_ConvertSurfaceFormat(s_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

Rgb Image::pixel(int px, int py) const {
  px = std::clamp(px, 0, w() - 1);
  py = std::clamp(py, 0, h() - 1);
  // The pitch counts bytes and may include padding, so the row is found in bytes before the cast
  // to 32-bit pixels.
  auto* row = static_cast<const Uint8*>(s_->pixels) + py * s_->pitch;
  Uint32 v = reinterpret_cast<const Uint32*>(row)[px];
  return {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

// Averages (2r+1)² samples; past an edge, pixel() clamps, so border pixels weigh more than once.
Rgb Image::around(double px, double py, int r) const {
  int cx = int(std::floor(px)), cy = int(std::floor(py));
  long sr = 0, sg = 0, sb = 0, n = 0;
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      Rgb c = pixel(x, y);
      sr += c.r;
      sg += c.g;
      sb += c.b;
      ++n;
    }
  return {int(sr / n), int(sg / n), int(sb / n)};
}

// The tighter side decides: 1600 x 960 gives min(5, 2) = 2, and offsetX() is then (1600 - 640) / 2
// = 480.
double Shot::scale() const { return std::min(w() / 320.0, h() / 480.0); }
double Shot::offsetX() const { return std::floor((w() - 320 * scale()) / 2); }

Rgb Shot::at(double x, double y) const {
  return around(offsetX() + x * scale(), y * scale(), std::max(0, int(scale()) - 1));
}

// Samples one point per design unit; an empty rectangle gives 0, the same as two equal shots.
double Shot::meanDistance(const Shot& other, double x, double y, double w, double h) const {
  double sum = 0;
  int n = 0;
  for (double py = y; py < y + h; py += 1)
    for (double px = x; px < x + w; px += 1) {
      sum += distance(at(px, py), other.at(px, py));
      ++n;
    }
  return n ? sum / n : 0;
}

// A 640 x 464 file has factors of 2, so design point (10, 42) reads around pixel (20, 20).
Rgb pictureAt(const Image& picture, double x, double y) {
  double sx = picture.w() / kPictureW, sy = picture.h() / kPictureH;
  return picture.around((x - kPictureX) * sx, (y - kPictureY) * sy, 1);
}

WindowRun::WindowRun() {
  // mkdtemp fills in the X's in place; when it fails, dir_ stays empty and the destructor removes
  // nothing.
  std::string pattern = ::testing::TempDir() + "picquiz-window-XXXXXX";
  if (mkdtemp(pattern.data())) dir_ = pattern;
}

WindowRun::~WindowRun() {
  if (!dir_.empty() && !std::getenv("PICQUIZ_KEEP_SHOTS")) fs::remove_all(dir_);
}

bool WindowRun::available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

namespace {
std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

int WindowRun::play(const std::string& script, const std::string& windowSize, const std::string& audioDriver,
                    const std::string& extraArgs) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(dir_ / "script.txt") << script;
  if (!initialStore.empty()) {
    // This block's end destroys the service, before the game opens the same folder.
    SqliteStoreService stores(dir_ / "data");
    Store& s = stores.open(keys::kStoreName);
    for (const auto& [key, value] : initialStore) s.write(key, value);
    s.flush();
  }
  // Leak checking is for our own code; the X and audio libraries keep their caches to the end.
  // The drawings' disk cache stays in the run's folder, away from the user's own.
  std::string env = "cd '" + dir_.string() + "' && TMPDIR='" + dir_.string() + "' ASAN_OPTIONS=detect_leaks=0 XDG_CACHE_HOME='" +
                    (dir_ / "cache").string() + "' ";
  env += audioDriver.empty() ? "env -u SDL_AUDIODRIVER " : "SDL_AUDIODRIVER=" + audioDriver + " ";
  // A virtual screen of the run's own, whose display number Xvfb picks: runs at once never clash.
  std::string cmd = env + "sh '" PICQUIZ_SOURCE_DIR "/tests/support/with-xvfb.sh' 1600x1400x24 '" + exe + "' --data-dir '" +
                    (dir_ / "data").string() + "' --window-size " + windowSize + " " + extraArgs + " --script '" +
                    (dir_ / "script.txt").string() + "' >'" + (dir_ / "out.txt").string() + "' 2>'" +
                    (dir_ / "err.txt").string() + "'";
  int rc = std::system(cmd.c_str());
  out_ = slurp(dir_ / "out.txt");
  err_ = slurp(dir_ / "err.txt");
  // Gives -1 when the shell did not exit normally, for instance when a signal ended it.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::vector<nlohmann::json> WindowRun::lines() const {
  std::istringstream in(out_);
  std::vector<nlohmann::json> lines;
  // With exceptions off, a line that is not JSON becomes a discarded value and keeps its place in
  // the list.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return lines;
}

fs::path tavimoPicture(int record) {
  QA_Tavimo bank;
  auto text = bank.getQuestion(record);
  if (!text) return {};
  auto j = nlohmann::json::parse(*text, nullptr, false);
  // A missing "pic" reads as null here, so it too gives an empty path.
  if (!j.is_object() || !j["pic"].is_string()) return {};
  return fs::path(PICQUIZ_DATA_DIR) / "examBase" / "Tavimo" / j["pic"].get<std::string>();
}

namespace {
const Layout& layout() {
  static const Layout l = [] {
    std::string error;
    auto loaded = Layout::load(std::string(PICQUIZ_DATA_DIR) + "/assets/layout.json", &error);
    return loaded ? std::move(*loaded) : Layout{};
  }();
  return l;
}
}  // namespace

// Looks up each prefix in turn ("a", "a.b", "a.b.c") and sums their offsets, since a child's
// position is relative to its parent; the size is the last element's. One unknown prefix gives an
// all-zero Box.
Box layoutBox(const std::string& path) {
  Box b;
  for (std::size_t dot = 0;;) {
    dot = path.find('.', dot + 1);
    const ElementSpec* s = layout().find(path.substr(0, dot));
    if (!s) return {};
    b.x += s->x;
    b.y += s->y;
    b.w = s->w;
    b.h = s->h;
    if (dot == std::string::npos) return b;
  }
}

Rgb layoutBackground() {
  SDL_Color c = parseColor(layout().background);
  return {c.r, c.g, c.b};
}

}  // namespace pq::test
#endif
