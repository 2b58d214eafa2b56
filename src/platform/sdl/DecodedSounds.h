#pragma once
/// DecodedSounds: the window's sounds and spoken prompts decoded away from the loop, so that
/// playing one never waits for its decoding. What is asked for ahead (a question's prompts at its
/// draw, the game's sounds at start) is decoded on a worker thread of its own; what is asked for
/// when needed is handed over at once, ready, or as a clip that the worker fills first, before
/// anything else, and that the mixer starts as soon as it is filled (a few milliseconds). A file
/// that is not there is silence (no clip). The sounds stay; the prompts asked for ahead replace
/// the ones asked for before. Where the mixer decodes only on the loop's thread (a browser page),
/// a clip is decoded when it is first needed.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/Mixer.h"

namespace pq {

class DecodedSounds {
 public:
  explicit DecodedSounds(const Mixer& mixer);
  ~DecodedSounds();
  DecodedSounds(const DecodedSounds&) = delete;
  DecodedSounds& operator=(const DecodedSounds&) = delete;

  enum class Kind { Sound, Prompt };
  /// A sound or prompt by its name (a sound's name, a prompt's text) and its file.
  struct Named {
    std::string name;
    std::string file;
  };

  /// Decodes sounds ahead; they stay.
  void keepSounds(const std::vector<Named>& sounds);
  /// Decodes prompts ahead, letting go of every other prompt but those named in keep.
  void preparePrompts(const std::vector<Named>& prompts, const std::vector<std::string>& keep);
  /// The clip of a sound or prompt (null: its file is not there), at once: ready, or to be filled
  /// by the worker before anything else.
  Clip get(Kind kind, const Named& named);
  /// Lets go of a prompt, so that it is read from its file again when next asked for.
  void forgetPrompt(const std::string& text);

  /// Prompts held (decoded or on their way).
  std::size_t prompts() const;
  /// Whether nothing is left to decode.
  bool idle() const;

 private:
  using Key = std::pair<Kind, std::string>;
  struct Entry {
    std::string file;
    std::shared_ptr<Pcm> clip;  ///< null: no file; not ready: queued or being decoded
  };
  /// Makes the entry of named (a clip to fill, queued; or none for a missing file), unless it is
  /// there; returns it. urgent: at the front of the queue, also when it was queued already.
  Entry& want(Kind kind, const Named& named, bool urgent);
  void run();
  /// Decodes file into clip, and marks it ready.
  void fill(const std::string& file, Pcm& clip) const;

  const Mixer& mixer_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  ///< work queued, or stop
  std::map<Key, Entry> entries_;
  std::deque<Key> queue_;
  bool working_ = false;  ///< the worker is decoding (outside the lock)
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace pq
