#pragma once
/// ArtPreparer: makes the pixels of drawings (SVG art at a pixel size) away from the loop: from
/// the disk cache when it has them, else through the rasteriser (then stored in the disk cache).
/// Work asked for ahead runs on worker threads (a few, fewer than the processor's cores), in the
/// order asked (urgent work first); where threads are not available it runs in the loop's spare
/// time (`pump`). What is needed at once is done at once (`now`), by the caller when no worker has
/// started it.

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SvgArt.h"
#include "platform/sdl/TextureKeys.h"

namespace pq {

class ArtDiskCache;
class FontChain;

/// One drawing (or a part of it) at one pixel size.
struct ArtJob {
  ArtKey key;        ///< the drawing's name (its path under the installed files), its pixel size;
                     ///< for scenery, only the region of the drawing that lies in the window
  std::string file;  ///< the full path of its SVG file
  SvgRegion region;  ///< scenery: that region, in the drawing's own units
};

/// The pixels of a job (ARGB8888; null when the drawing could not be read), handed over: the
/// receiver frees them. A drawing whose pixels are all the same (a dimming layer, a plain
/// ground) comes as that one pixel, to be stretched over its box: a full window of it would hold
/// megabytes for one colour.
struct PreparedArt {
  ArtKey key;
  SDL_Surface* surface = nullptr;
  bool opaque = false;  ///< every pixel fully opaque
};

class ArtPreparer {
 public:
  /// fonts draws the drawings' labels (shared with the loop: FontChain locks itself); disk may be
  /// null (no disk cache). workers: threads to run (0: queued work runs in `pump`; by default
  /// as many as the processor leaves free beside the loop, at most 3).
  ArtPreparer(FontChain& fonts, const ArtDiskCache* disk, int workers = -1);
  ~ArtPreparer();
  ArtPreparer(const ArtPreparer&) = delete;
  ArtPreparer& operator=(const ArtPreparer&) = delete;

  /// Queues a job unless its key is queued, in work or finished and not yet taken.
  void request(ArtJob job, bool urgent);
  /// Whether a key is queued, in work or finished and not yet taken.
  bool pending(const ArtKey& key) const;
  /// The finished jobs so far, oldest first.
  std::vector<PreparedArt> takeDone();
  /// The result of job now: taken from the finished ones, waited for when the worker is on it,
  /// else done on the caller's thread (and dropped from the queue).
  PreparedArt now(const ArtJob& job);
  /// Drops every queued job that no one has started (after a resize, their sizes are stale).
  void dropQueued();
  /// Without a worker: runs queued jobs while less than ms have passed since the call began
  /// (each job runs whole). With a worker: nothing.
  void pump(double ms);
  /// Whether nothing is queued or in work (finished jobs may wait to be taken).
  bool idle() const;
  bool threaded() const { return !workers_.empty(); }

  /// Does one job on the calling thread.
  PreparedArt prepare(const ArtJob& job) const;

 private:
  void run();

  FontChain& fonts_;
  const ArtDiskCache* disk_;
  std::string fontPrint_;  ///< what of the fonts shapes a label's pixels, for the disk cache's key
  mutable std::mutex mutex_;
  std::condition_variable wake_;      ///< work queued, or stop
  std::condition_variable finished_;  ///< a job finished
  std::deque<ArtJob> queue_;
  std::set<ArtKey> known_;    ///< keys queued, in work or finished
  std::set<ArtKey> working_;  ///< keys the workers are on
  std::vector<PreparedArt> done_;
  bool stop_ = false;
  bool trimmed_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace pq
