#include "quiz/Countdown.h"

#include <memory>
#include <string>

#include "shell/TagCloud.h"

namespace pq {

namespace {

/// One countdown's own state; its address is the handler's identity on q_timer while it lives.
struct CountdownState {
  int q_total = 0;
};

}  // namespace

void Countdown::startCountdown(int minutes, int seconds) {
  auto state = std::make_shared<CountdownState>();
  state->q_total = minutes * 60 + seconds;
  if (!tc_.countOn) {
    state->q_total = 0;
    return;
  }
  TagCloud& tc = tc_;
  ListenerId id{state.get(), "countdownTick"};
  tc.q_timer.listeners().add(id, [&tc, state, id] {
    if (tc.timePause) return;  // frozen: display, count and place on the timer all stay
    int mins = state->q_total / 60;
    int secs = state->q_total - 60 * mins;
    tc.setText("time_text", std::to_string(secs));
    if (!tc.countOn) {
      state->q_total = 0;
      tc.q_timer.listeners().remove(id);
    } else if (state->q_total == 0) {
      tc.q_timer.listeners().remove(id);
    } else {
      --state->q_total;
    }
  });
  tc.q_timer.start();  // starting it again changes nothing; it is never stopped
}

}  // namespace pq
