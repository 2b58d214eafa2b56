#include "platform/sdl/ArtPreparer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/sdl/ArtDiskCache.h"
#include "platform/sdl/FontChain.h"
#include "platform/sdl/SurfacePixels.h"
#include "platform/sdl/SvgArt.h"
#include "platform/sdl/Texture.h"

namespace pq {

namespace {

/// Path, size and change time of a font file: a new font version draws labels anew.
std::string fileStamp(const std::string& file) {
  struct stat st {};
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return file;
  return file + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

// A band is never thinner than this many rows: each band reads the drawing's shapes again.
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
  if (job.key.bleed)
    extra += "|part " + std::to_string(job.region.x) + " " + std::to_string(job.region.y) + " " +
             std::to_string(job.region.w) + " " + std::to_string(job.region.h);
  const std::uint64_t key = disk_ ? ArtDiskCache::key(job.key.art, doc, job.key.w, job.key.h, extra) : 0;
  if (disk_) out.surface = disk_->load(key, &out.opaque);
  const bool fromDisk = out.surface != nullptr;
  if (!fromDisk) {
    out.surface = job.key.bleed ? rasteriseSvgRegion(doc, job.region, job.key.w, job.key.h, fonts_)
                                : rasteriseSvgDocument(doc, job.key.w, job.key.h, fonts_);
    if (!out.surface) return out;
  }
  if (fromDisk) {
    // (From the disk too: an earlier version kept such drawings whole.)
    const bool opaque = out.opaque;
    finish(out);
    out.opaque = opaque;
    return out;
  }
  finish(out);
  if (disk_) disk_->store(key, out.surface, out.opaque);
  return out;
}

double ArtPreparer::expectedMs(const ArtJob& job) const {
  return overheadMs_ + double(std::max(0, job.key.w)) * double(std::max(0, job.key.h)) * msPerPixel_;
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
  if (doc.empty() || job.key.w <= 0 || job.key.h <= 0) return false;
  SvgRegion whole = job.region;
  if (!job.key.bleed) {
    SvgDrawing d = readSvg(doc);
    if (d.width <= 0 || d.height <= 0) return false;
    whole = SvgRegion{d.originX, d.originY, d.width, d.height};
  }
  b.bands = SvgBands::open(doc, whole, job.key.w, job.key.h, fonts_);
  if (!b.bands) return false;
  b.surface = SDL_CreateRGBSurfaceWithFormat(0, job.key.w, job.key.h, 32, drawingPixelFormat());
  if (!b.surface) return false;
  banded_ = std::move(b);
  return true;
}

bool ArtPreparer::continueBanded(double ms, bool force) {
  Banded& b = *banded_;
  const int w = b.job.key.w, h = b.job.key.h;
  const Uint64 start = SDL_GetPerformanceCounter();
  bool madeOne = false;
  while (b.row < h) {
    int rows = h - b.row;
    if (!force) {
      const double left = ms - msSince(start);
      // Drawings differ a lot in what a pixel costs: after its first band (the thinnest, to
      // measure), a drawing's bands go by its own rate, with a margin.
      const int fit = b.msPerPixel > 0 ? int(kBandShare * left / (b.msPerPixel * w))
                                       : std::min(kBandRows, int((left - overheadMs_) / (msPerPixel_ * w)));
      // A call given time for it makes at least its thinnest band, so the drawing goes on
      // whatever the rates say; after that, only what fits.
      if (fit < kBandRows && fit < rows && (madeOne || left < kBandMinMs)) return false;
      rows = std::min(rows, std::max(fit, kBandRows));
    }
    const Uint64 bandStart = SDL_GetPerformanceCounter();
    b.bands->draw(b.row, rows, b.surface);
    const double took = msSince(bandStart);
    const double rate = took / (double(w) * rows);
    b.msPerPixel = b.msPerPixel > 0 ? std::max(rate, 0.5 * (b.msPerPixel + rate)) : rate;
    learn(double(w) * rows, took);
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

bool ArtPreparer::pending(const ArtKey& key) const {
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
      if (expect > left && startBanded(job)) continue;
    }
    const Uint64 jobStart = SDL_GetPerformanceCounter();
    PreparedArt a = prepare(job);
    learn(double(std::max(0, job.key.w)) * std::max(0, job.key.h), msSince(jobStart));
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
