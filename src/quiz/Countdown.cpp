// The answer countdown: one tick handler per started countdown on the shared one-second q_timer.
#include <memory>

#include "shell/TagCloud.h"

namespace pq {

namespace {

/// One countdown's own state; its address is the handler's identity on q_timer while it lives.
struct Countdown {
  int q_total = 0;
};

}  // namespace

void TagCloud::startCountdown(int minutes, int seconds) {
  auto state = std::make_shared<Countdown>();
  state->q_total = minutes * 60 + seconds;
  if (!countOn) {
    state->q_total = 0;
    return;
  }
  ListenerId id{state.get(), "countdownTick"};
  q_timer.listeners().add(id, [this, state, id] {
    if (timePause) return;  // frozen: display, count and place on the timer all stay
    int mins = state->q_total / 60;
    int secs = state->q_total - 60 * mins;
    setText("time_text", std::to_string(secs));
    if (!countOn) {
      state->q_total = 0;
      q_timer.listeners().remove(id);
    } else if (state->q_total == 0) {
      q_timer.listeners().remove(id);
    } else {
      --state->q_total;
    }
  });
  q_timer.start();  // starting it again changes nothing; it is never stopped
}

}  // namespace pq
