/*
 * Turns SVG drawings into pixel surfaces, from the disk cache or the rasteriser, on worker threads
 * or in slices of the loop's time. A job goes from the queue through prepare() to the finished
 * list, where the loop collects it; its key stays in known_ all that way, which stops a second
 * request for it. One mutex guards these lists and is released while pixels are made. A caller
 * that cannot wait its turn goes through now().
 */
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
  // A file that cannot be read for its status still gives its bare path, so the stamp stays usable
  // in a key.
  if (file.empty() || ::stat(file.c_str(), &st) != 0) return file;
  return file + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

ArtPreparer::ArtPreparer(FontChain& fonts, const ArtDiskCache* disk, int workers)
    : fonts_(fonts), disk_(disk), fontPrint_(fileStamp(fonts.mainFile()) + "|" + fileStamp(fonts.fallbackFile())) {
  // With 8 cores this gives 3 workers, with 2 cores 1. An unknown core count is reported as 0,
  // which clamps to no workers and leaves the work to pump().
  if (workers < 0) workers = std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  workers = 0;  // a browser build without threads prepares art in the loop's spare time
#endif
  // A thread may enter run() before the constructor ends. That works because workers_ is declared
  // last, so what run() uses is already built.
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
    // Set under the lock, so a worker between testing stop_ and falling asleep cannot miss the
    // wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& w : workers_) w.join();
  // Surfaces nobody took still belong to the preparer; with the workers joined, no lock is needed.
  for (PreparedArt& a : done_) SDL_FreeSurface(a.surface);
}

PreparedArt ArtPreparer::prepare(const ArtJob& job) const {
  PreparedArt out;
  out.key = job.key;
  const std::string doc = job.file.empty() ? std::string() : readFileText(job.file);
  if (doc.empty()) return out;
  // Labels are drawn with the fonts, so their files are part of a labelled drawing's key.
  std::string extra = doc.find("<text") != std::string::npos ? fontPrint_ : "";
  // Two regions of one drawing can have the same pixel size, so the region must be part of the
  // disk key.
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
  // (From the disk too: an earlier version kept such drawings whole.)
  if (SDL_Surface* one = onePixelOf(out.surface)) {
    SDL_FreeSurface(out.surface);
    out.surface = one;
  }
  // Runs after the reduction to one pixel, so a plain drawing is also stored small.
  if (!fromDisk) {
    out.opaque = fullyOpaque(out.surface);
    if (disk_) disk_->store(key, out.surface, out.opaque);
  }
  return out;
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
  // From here the same key may be requested again.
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
  if (working_.count(job.key)) {
    // Waiting releases the mutex, so the worker can deliver. The result may be taken by someone
    // else before this thread wakes, hence the second look and the fall-through to making it here.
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
}

void ArtPreparer::pump(double ms) {
  if (!workers_.empty()) return;
  const Uint64 start = SDL_GetPerformanceCounter();
  // Time is checked only between jobs: with ms = 4 and jobs of 3 ms, two run and the call lasts
  // about 6.
  while (msSince(start) < ms) {
    ArtJob job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    PreparedArt a = prepare(job);
    std::lock_guard<std::mutex> lock(mutex_);
    done_.push_back(a);
  }
}

bool ArtPreparer::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.empty() && working_.empty();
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
    // Stopping wins over queued work, which is abandoned.
    if (stop_) return;
    ArtJob job = std::move(queue_.front());
    queue_.pop_front();
    working_.insert(job.key);
    lock.unlock();
    PreparedArt a = prepare(job);
    lock.lock();
    // Delivered before the key leaves working_, under one lock, so a waiter in now() finds the
    // result.
    done_.push_back(a);
    working_.erase(job.key);
    finished_.notify_all();
  }
}

}  // namespace pq
