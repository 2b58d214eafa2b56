#pragma once
/// The answer countdown: each started countdown adds one tick handler to the controller's shared
/// one-second q_timer, which is started by the first and never stopped.

namespace pq {

class TagCloud;

class Countdown {
 public:
  explicit Countdown(TagCloud& tc) : tc_(tc) {}
  /// Starts a countdown from minutes:seconds when countOn holds; each tick shows the seconds in
  /// time_text, then counts down; it takes itself off at 0 or when countOn is cleared. While
  /// timePause holds a tick changes nothing.
  void startCountdown(int minutes, int seconds);

 private:
  TagCloud& tc_;
};

}  // namespace pq
