#include "platform/sdl/ArtPreparer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/sdl/ArtDiskCache.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SvgArt.h"

namespace pq {

namespace {

bool fullyOpaque(const SDL_Surface* s) {
  const Uint32 amask = s->format->Amask;
  if (!amask) return true;
  if (s->format->BytesPerPixel != 4) return false;  // blend anything unusual; it is only slower
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint32 px;
      std::memcpy(&px, row + 4 * x, 4);
      if ((px & amask) != amask) return false;
    }
  }
  return true;
}

/// The one pixel of a 32-bit surface whose pixels are all the same, else null (at once, for the
/// many drawings whose first rows differ).
SDL_Surface* onePixelOf(const SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || s->w < 1 || s->h < 1 || (s->w == 1 && s->h == 1)) return nullptr;
  Uint32 first;
  std::memcpy(&first, s->pixels, 4);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (std::memcmp(row + 4 * x, &first, 4) != 0) return nullptr;
  }
  SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, s->format->format);
  if (one) std::memcpy(one->pixels, &first, 4);
  return one;
}

/// Path, size and change time of a font file: a new font version draws labels anew.
std::string fileStamp(const std::string& file) {
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return file;
  return file + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

double msSince(Uint64 start) {
  return double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

// A band is never thinner than this many rows: each band reads the whole document again.
constexpr int kBandRows = 8;
// Drawings expected to take less than this are made whole when their turn comes (in a later call
// when they do not fit this one), never in bands.
constexpr double kWholeMs = 3;
// A call given at least this makes one drawing or band, whatever the rates say.
constexpr double kBandMinMs = 2;
// The share of a call's time its next band is planned for: a band's cost varies.
constexpr double kBandShare = 0.6;

}  // namespace

ArtPreparer::ArtPreparer(FontChain& fonts, const ArtDiskCache* disk, int workers)
    : fonts_(fonts), disk_(disk), fontPrint_(fileStamp(fonts.mainFile()) + "|" + fileStamp(fonts.fallbackFile())) {
  if (workers < 0) workers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  workers = 0;  // a browser build without threads prepares art in the loop's spare time
#endif
  for (int i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back([this] { run(); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those there are (or the loop's spare time) do the work
    }
  }
}

ArtPreparer::~ArtPreparer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
  for (PreparedArt& a : done_) SDL_FreeSurface(a.surface);
  if (banded_) SDL_FreeSurface(banded_->surface);
}

void ArtPreparer::finish(PreparedArt& out) {
  if (SDL_Surface* one = onePixelOf(out.surface)) {
    SDL_FreeSurface(out.surface);
    out.surface = one;
  }
  out.opaque = fullyOpaque(out.surface);
}

PreparedArt ArtPreparer::prepare(const ArtJob& job) const {
  PreparedArt out;
  out.key = job.key;
  const std::string doc = job.file.empty() ? std::string() : readFileText(job.file);
  if (doc.empty()) return out;
  // Labels are drawn with the fonts, so their files are part of a labelled drawing's key.
  std::string extra = doc.find("<text") != std::string::npos ? fontPrint_ : "";
  if (job.part)
    extra += "|part " + std::to_string(job.region.x) + " " + std::to_string(job.region.y) + " " +
             std::to_string(job.region.w) + " " + std::to_string(job.region.h);
  const std::uint64_t key = ArtDiskCache::key(job.name, doc, job.w, job.h, extra);
  if (disk_) out.surface = disk_->load(key, &out.opaque);
  const bool fromDisk = out.surface != nullptr;
  if (!fromDisk) {
    out.surface = job.part ? rasteriseSvgRegion(doc, job.region, job.w, job.h, fonts_)
                           : rasteriseSvgDocument(doc, job.w, job.h, fonts_);
    if (!out.surface) return out;
  }
  if (fromDisk) {
    // (From the disk too: an earlier version kept such drawings whole.)
    bool opaque = out.opaque;
    finish(out);
    out.opaque = opaque;
    return out;
  }
  finish(out);
  if (disk_) disk_->store(key, out.surface, out.opaque);
  return out;
}

double ArtPreparer::expectedMs(const ArtJob& job) const {
  return overheadMs_ + double(std::max(0, job.w)) * double(std::max(0, job.h)) * msPerPixel_;
}

void ArtPreparer::learn(double px, double ms) {
  // Big drawings tell the rate per pixel, small ones what every drawing costs besides (reading
  // and parsing its document). Up quickly, down slowly: a frame overrun by a rate too low costs
  // more than one a little short of work.
  auto follow = [](double was, double seen) { return seen > was ? 0.5 * was + 0.5 * seen : 0.9 * was + 0.1 * seen; };
  if (px >= 50000) msPerPixel_ = follow(msPerPixel_, std::max(1e-7, (ms - overheadMs_) / px));
  else overheadMs_ = std::min(kWholeMs, follow(overheadMs_, std::max(0.0, ms - px * msPerPixel_)));
}

bool ArtPreparer::startBanded(const ArtJob& job) {
  Banded b;
  b.job = job;
  const std::string doc = job.file.empty() ? std::string() : readFileText(job.file);
  if (doc.empty() || job.w <= 0 || job.h <= 0) return false;
  SvgRegion whole = job.region;
  if (!job.part) {
    SvgDrawing d = readSvg(doc);
    if (d.width <= 0 || d.height <= 0) return false;
    whole = SvgRegion{d.originX, d.originY, d.width, d.height};
  }
  b.bands = SvgBands::open(doc, whole, job.w, job.h, fonts_);
  if (!b.bands) return false;
  b.surface = SDL_CreateRGBSurfaceWithFormat(0, job.w, job.h, 32, drawingPixelFormat());
  if (!b.surface) return false;
  banded_ = std::move(b);
  return true;
}

bool ArtPreparer::continueBanded(double ms, bool force) {
  Banded& b = *banded_;
  const Uint64 start = SDL_GetPerformanceCounter();
  bool madeOne = false;
  while (b.row < b.job.h) {
    int rows = b.job.h - b.row;
    if (!force) {
      const double left = ms - msSince(start);
      // Drawings differ a lot in what a pixel costs: after its first band (the thinnest, to
      // measure), a drawing's bands go by its own rate, with a margin.
      const int fit = b.msPerPixel > 0 ? int(kBandShare * left / (b.msPerPixel * b.job.w))
                                       : std::min(kBandRows, int((left - overheadMs_) / (msPerPixel_ * b.job.w)));
      // A call given time for it makes at least its thinnest band, so the drawing goes on
      // whatever the rates say; after that, only what fits.
      if (fit < kBandRows && fit < rows && (madeOne || left < kBandMinMs)) return false;
      rows = std::min(rows, std::max(fit, kBandRows));
    }
    const Uint64 bandStart = SDL_GetPerformanceCounter();
    b.bands->draw(b.row, rows, b.surface);
    const double took = msSince(bandStart);
    const double rate = took / (double(b.job.w) * rows);
    b.msPerPixel = b.msPerPixel > 0 ? std::max(rate, 0.5 * (b.msPerPixel + rate)) : rate;
    learn(double(b.job.w) * rows, took);
    b.row += rows;
    madeOne = true;
  }
  PreparedArt out;
  out.key = b.job.key;
  out.surface = b.surface;
  finish(out);
  banded_.reset();
  std::lock_guard<std::mutex> lock(mutex_);
  done_.push_back(out);
  return true;
}

void ArtPreparer::request(ArtJob job, bool urgent) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!known_.insert(job.key).second) {
      if (urgent) {
        // Already queued: move it to the front.
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const ArtJob& j) { return j.key == job.key; });
        if (it != queue_.end() && it != queue_.begin()) {
          ArtJob moved = std::move(*it);
          queue_.erase(it);
          queue_.push_front(std::move(moved));
        }
      }
      return;
    }
    if (urgent) queue_.push_front(std::move(job));
    else queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool ArtPreparer::pending(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return known_.count(key) != 0;
}

std::vector<PreparedArt> ArtPreparer::takeDone() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<PreparedArt> out;
  out.swap(done_);
  for (const PreparedArt& a : out) known_.erase(a.key);
  return out;
}

PreparedArt ArtPreparer::now(const ArtJob& job) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto take = [&]() -> std::optional<PreparedArt> {
    auto it = std::find_if(done_.begin(), done_.end(), [&](const PreparedArt& a) { return a.key == job.key; });
    if (it == done_.end()) return std::nullopt;
    PreparedArt a = *it;
    done_.erase(it);
    known_.erase(job.key);
    return a;
  };
  if (auto a = take()) return *a;
  if (banded_ && banded_->job.key == job.key) {
    lock.unlock();
    continueBanded(0, true);  // the rest of its bands, now
    lock.lock();
    if (auto a = take()) return *a;
  }
  if (working_.count(job.key)) {
    finished_.wait(lock, [&] { return !working_.count(job.key); });
    if (auto a = take()) return *a;
  }
  auto it = std::find_if(queue_.begin(), queue_.end(), [&](const ArtJob& j) { return j.key == job.key; });
  if (it != queue_.end()) {
    queue_.erase(it);
    known_.erase(job.key);
  }
  lock.unlock();
  return prepare(job);
}

void ArtPreparer::dropQueued() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const ArtJob& j : queue_) known_.erase(j.key);
  queue_.clear();
  if (banded_) {
    known_.erase(banded_->job.key);
    SDL_FreeSurface(banded_->surface);
    banded_.reset();
  }
}

void ArtPreparer::pump(double ms) {
  if (!workers_.empty()) return;
  const Uint64 start = SDL_GetPerformanceCounter();
  for (bool first = true;; first = false) {
    const double left = ms - msSince(start);
    if (left <= 0) return;
    if (banded_) {
      if (!continueBanded(left, false)) return;
      continue;
    }
    ArtJob job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) return;
      const double expect = expectedMs(queue_.front());
      // What does not fit waits for a later call (but a call given time for it makes one small
      // drawing at least, so the work goes on), and a big drawing is begun in bands.
      if (expect > left && expect < kWholeMs && (!first || left < kBandMinMs)) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      if (expect > left) {
        if (startBanded(job)) continue;
      }
    }
    const Uint64 jobStart = SDL_GetPerformanceCounter();
    PreparedArt a = prepare(job);
    learn(double(std::max(0, job.w)) * std::max(0, job.h), msSince(jobStart));
    std::lock_guard<std::mutex> lock(mutex_);
    done_.push_back(a);
  }
}

bool ArtPreparer::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.empty() && working_.empty() && !banded_;
}

void ArtPreparer::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (disk_ && !trimmed_) {
    // Once a run, by the first worker, before its first job: old sizes and old versions go.
    trimmed_ = true;
    lock.unlock();
    disk_->trim();
    lock.lock();
  }
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    ArtJob job = std::move(queue_.front());
    queue_.pop_front();
    working_.insert(job.key);
    lock.unlock();
    PreparedArt a = prepare(job);
    lock.lock();
    done_.push_back(a);
    working_.erase(job.key);
    finished_.notify_all();
  }
}

}  // namespace pq
