/*
 * Moves virtual time forward in steps: the earliest queue entry or the next frame, whichever comes
 * first, sets the time and runs its handlers, until nothing more is due by the target. Queue
 * entries carry ids, looked up when they come up, so a cancelled delay or stopped timer leaves a
 * dead entry that is skipped. Delays and timers number their entries from one counter, which
 * settles ties.
 */
#include "core/Clock.h"

#include <algorithm>

namespace pq {

Clock::Clock(int frameRate) : frameRate_(std::max(1, frameRate)) {}

Clock::~Clock() {
  for (auto& [id, t] : timers_) t->running_ = false;
}

// A dead entry still counts here, so the time returned may bring nothing to run.
std::int64_t Clock::nextDue() const {
  const std::int64_t frame = frameTime(frame_ + 1);
  return queue_.empty() ? frame : std::min(frame, queue_.top().at);
}

void Clock::advance(std::int64_t ms) { advanceTo(now_ + std::max<std::int64_t>(0, ms)); }

void Clock::advanceTo(std::int64_t target) {
  while (true) {
    // The next frame is not queued: it always comes at its own time, after the timers and delays
    // due in the same millisecond.
    const std::int64_t frameAt = frameTime(frame_ + 1);
    // At 30 frames a second the first frame is at 33: an entry at 33 runs before it, one at 34
    // after.
    if (queue_.empty() || queue_.top().at > std::min(frameAt, target)) {
      if (frameAt > target) break;
      now_ = std::max(now_, frameAt);
      runFrame();
      continue;
    }
    Due d = queue_.top();
    queue_.pop();
    now_ = std::max(now_, d.at);
    switch (d.kind) {
      case Kind::Delay: {
        auto it = delays_.find(d.id);
        if (it == delays_.end()) break;
        // Taken out before the call, so fn may cancel its own id harmlessly.
        auto fn = std::move(it->second.fn);
        delays_.erase(it);
        if (fn) fn();
        break;
      }
      case Kind::Timer: {
        auto it = timers_.find(d.id);
        if (it == timers_.end()) break;
        Timer* t = it->second;
        // After a stop and a new start, the old entry carries a lower generation and is dropped.
        if (!t->running_ || t->generation_ != d.generation) break;
        ++t->ticks_;
        // Reschedule before the listeners run, keeping the start order for ties; a listener that
        // stops the timer bumps its generation, which voids this entry.
        schedule({d.at + t->period_, d.seq, Kind::Timer, d.id, d.generation});
        t->listeners_.dispatch();
        break;
      }
    }
  }
  now_ = std::max(now_, target);
}

void Clock::runFrame() {
  ++frame_;
  refresh_.dispatch();
}

// The 1 ms minimum keeps a delay that renews itself from holding advanceTo at one instant forever.
DelayId Clock::delay(std::int64_t ms, std::function<void()> fn, const void* owner) {
  DelayId id = nextId_++;
  delays_[id] = Pending{std::move(fn), owner};
  schedule({now_ + std::max<std::int64_t>(1, ms), nextSeq_++, Kind::Delay, id, 0});
  return id;
}

bool Clock::cancel(DelayId id) { return delays_.erase(id) != 0; }

std::size_t Clock::removeAllOf(const void* owner) {
  std::size_t n = std::erase_if(delays_, [owner](const auto& d) { return d.second.owner == owner; });
  return n + refresh_.removeAll(owner);
}

Timer::Timer(Clock& clock, std::int64_t periodMs)
    : clock_(clock), id_(clock.nextId_++), period_(std::max<std::int64_t>(1, periodMs)) {
  clock_.timers_[id_] = this;
}

Timer::~Timer() { clock_.timers_.erase(id_); }

void Timer::start() {
  if (running_) return;
  running_ = true;
  ++generation_;
  startSeq_ = clock_.nextSeq_++;
  clock_.schedule({clock_.now_ + period_, startSeq_, Clock::Kind::Timer, id_, generation_});
}

void Timer::stop() {
  if (!running_) return;
  running_ = false;
  ++generation_;
}

}  // namespace pq
