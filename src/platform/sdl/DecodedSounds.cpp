/*
 * Decodes clips on one worker thread and shares them with their users while they are still being
 * filled. Requests pass through want, which makes the entry and queues its key; run takes keys
 * from the front and fills the clips outside the lock. mutex_ guards the entries, the queue and
 * the flags, while each clip's ready flag tells its readers when the samples may be read. Without
 * a worker, get decodes by itself.
 */
#include "platform/sdl/DecodedSounds.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace pq {

namespace {

bool isFile(const std::string& file) {
  struct stat st {};
  return !file.empty() && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

DecodedSounds::DecodedSounds(const Mixer& mixer) : mixer_(mixer) {
  if (!mixer_.decodesOnAnyThread()) return;
  try {
    worker_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread to be had: each clip is decoded when it is first needed.
  }
}

DecodedSounds::~DecodedSounds() {
  {
    // Set under the lock, or the worker could check stop_, miss the notify and then sleep on while
    // join waits for it.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// ready is stored last, with release, so a reader that loads it with acquire sees the samples
// complete. It is set after a failed decode too, or the mixer's channel would wait on this clip
// for ever.
void DecodedSounds::fill(const std::string& file, Pcm& clip) const {
  if (Clip decoded = mixer_.decode(file)) {
    clip.channels = decoded->channels;
    clip.samples = decoded->samples;
  }
  // A file that is no sound plays as nothing.
  clip.ready.store(true, std::memory_order_release);
}

// Call with mutex_ held. A missing file is remembered as a null clip, so it is not looked for
// again while the entry stands; a known name with another file gets a new entry.
DecodedSounds::Entry& DecodedSounds::want(Kind kind, const Named& named, bool urgent) {
  Key key{kind, named.name};
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.file == named.file) {
    if (urgent && it->second.clip && !it->second.clip->ready.load(std::memory_order_acquire)) {
      auto q = std::find(queue_.begin(), queue_.end(), key);
      if (q != queue_.end()) {
        queue_.erase(q);
        queue_.push_front(key);
      }
    }
    return it->second;
  }
  Entry e{named.file, nullptr};
  // Whether the file is there is known at once, so a prompt without one is never handed over.
  if (isFile(named.file)) {
    e.clip = std::make_shared<Pcm>();
    e.clip->ready.store(false, std::memory_order_relaxed);
    // An entry being replaced may have left its key here; a key is queued once at most.
    queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
    if (urgent) queue_.push_front(key);
    else queue_.push_back(key);
  }
  return entries_[key] = std::move(e);
}

void DecodedSounds::keepSounds(const std::vector<Named>& sounds) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Named& s : sounds) want(Kind::Sound, s, false);
  }
  wake_.notify_one();
}

void DecodedSounds::preparePrompts(const std::vector<Named>& prompts, const std::vector<std::string>& keep) {
  std::vector<std::shared_ptr<Pcm>> gone;  // freed without the lock
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto wanted = [&](const std::string& text) {
      return std::find(keep.begin(), keep.end(), text) != keep.end() ||
             std::any_of(prompts.begin(), prompts.end(), [&](const Named& p) { return p.name == text; });
    };
    // With A, B and C held, prompts {C, D} and keep {A}: B goes, C keeps its clip and D is queued
    // below.
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->first.first == Kind::Prompt && !wanted(it->first.second)) {
        gone.push_back(std::move(it->second.clip));
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Key& k) { return !entries_.count(k); }),
                 queue_.end());
    for (const Named& p : prompts)
      if (!p.name.empty()) want(Kind::Prompt, p, false);
  }
  wake_.notify_one();
}

Clip DecodedSounds::get(Kind kind, const Named& named) {
  std::shared_ptr<Pcm> clip;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The caller shares ownership, so the clip outlives its entry if that is dropped.
    clip = want(kind, named, true).clip;
    if (clip && !clip->ready.load(std::memory_order_acquire) && !worker_.joinable()) {
      // No worker: decoded here and now, and no longer queued.
      queue_.erase(std::remove(queue_.begin(), queue_.end(), Key{kind, named.name}), queue_.end());
      fill(named.file, *clip);
    }
  }
  wake_.notify_one();
  return clip;
}

void DecodedSounds::forgetPrompt(const std::string& text) {
  std::shared_ptr<Pcm> gone;
  // Locked after gone is declared, so gone is destroyed once the lock is given back.
  std::lock_guard<std::mutex> lock(mutex_);
  const Key key{Kind::Prompt, text};
  if (auto it = entries_.find(key); it != entries_.end()) {
    gone = std::move(it->second.clip);
    entries_.erase(it);
  }
  queue_.erase(std::remove(queue_.begin(), queue_.end(), key), queue_.end());
}

std::size_t DecodedSounds::prompts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                   [](const auto& e) { return e.first.first == Kind::Prompt; }));
}

bool DecodedSounds::idle() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The clip being decoded has already left the queue, so working_ must be asked too.
  return queue_.empty() && !working_;
}

void DecodedSounds::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    const Key key = queue_.front();
    queue_.pop_front();
    auto it = entries_.find(key);
    // A queued key may by now belong to an entry replaced by one without a file.
    if (it == entries_.end() || !it->second.clip || it->second.clip->ready.load(std::memory_order_acquire)) continue;
    // The clip is held here while it is filled: dropped meanwhile, it goes when this lets go.
    std::shared_ptr<Pcm> clip = it->second.clip;
    const std::string file = it->second.file;
    working_ = true;
    lock.unlock();
    fill(file, *clip);
    // Let go before locking again, so a clip dropped meanwhile is freed without the lock.
    clip.reset();
    lock.lock();
    working_ = false;
  }
}

}  // namespace pq
