#pragma once
/// Clock: one thread, one queue. Repeating timers, one-shot delays and per-refresh (frame)
/// callbacks, all run between handlers, each to its end, in time order; at equal times timers and
/// delays run in the order they were started, and a frame runs after them.
/// Time is virtual: a backend (or a test) moves it forward with advance().

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <vector>

#include "core/ListenerList.h"

namespace pq {

class Timer;
using DelayId = std::uint64_t;

class Clock {
 public:
  explicit Clock(int frameRate = 30);
  ~Clock();
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  /// Milliseconds since the clock began.
  std::int64_t now() const { return now_; }
  int frameRate() const { return frameRate_; }
  std::uint64_t framesRun() const { return frame_; }

  /// Lets ms pass, running everything that falls due in that time (also what those handlers start).
  void advance(std::int64_t ms);
  /// Lets time pass up to an absolute time (no effect when it is not later).
  void advanceTo(std::int64_t ms);
  /// Time of the next due event, for a backend that sleeps until then.
  std::int64_t nextDue() const;

  /// Runs fn once, ms from now (at least 1 ms). Returns an id for cancel(). A delay given an owner
  /// also goes with removeAllOf(owner).
  DelayId delay(std::int64_t ms, std::function<void()> fn, const void* owner = nullptr);
  /// Drops a pending delay; false when it already ran or was dropped.
  bool cancel(DelayId id);
  bool pending(DelayId id) const { return delays_.count(id) != 0; }
  std::size_t pendingDelays() const { return delays_.size(); }

  /// Per-refresh callbacks: run once per frame, at the frame rate, in the order added.
  ListenerList<>& refresh() { return refresh_; }

  /// Everything of owner on the clock: its pending delays are dropped and its per-refresh callbacks
  /// removed (a timer's listeners belong to the timer). Returns how many there were.
  std::size_t removeAllOf(const void* owner);

  /// Live timers (created and not destroyed), for bounds checks.
  std::size_t liveTimers() const { return timers_.size(); }

 private:
  friend class Timer;
  enum class Kind { Timer, Delay };
  struct Due {
    std::int64_t at;
    std::uint64_t seq;
    Kind kind;
    std::uint64_t id;
    std::uint64_t generation;
    bool operator>(const Due& o) const {
      if (at != o.at) return at > o.at;
      return seq > o.seq;
    }
  };
  std::int64_t frameTime(std::uint64_t n) const { return static_cast<std::int64_t>(n * 1000 / frameRate_); }
  void schedule(Due d) { queue_.push(d); }
  void runFrame();

  int frameRate_;
  std::int64_t now_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t nextSeq_ = 1;
  std::uint64_t nextId_ = 1;
  std::priority_queue<Due, std::vector<Due>, std::greater<Due>> queue_;
  struct Pending {
    std::function<void()> fn;
    const void* owner;
  };
  std::map<DelayId, Pending> delays_;
  std::map<std::uint64_t, Timer*> timers_;
  ListenerList<> refresh_;
};

/// A repeating timer with a period in ms. Its listeners run in the order added at each tick; a
/// listener may take itself (or others) off during a tick. Starting a running timer changes
/// nothing; a timer runs until stop() or its destruction.
class Timer {
 public:
  Timer(Clock& clock, std::int64_t periodMs);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop();
  bool running() const { return running_; }
  std::int64_t period() const { return period_; }
  std::uint64_t tickCount() const { return ticks_; }
  ListenerList<>& listeners() { return listeners_; }

 private:
  friend class Clock;
  Clock& clock_;
  std::uint64_t id_;
  std::int64_t period_;
  bool running_ = false;
  std::uint64_t generation_ = 0;
  std::uint64_t startSeq_ = 0;
  std::uint64_t ticks_ = 0;
  ListenerList<> listeners_;
};

}  // namespace pq
