#include "quiz/Countdown.h"

#include <cstdint>
#include <memory>
#include <string>

#include "shell/ElementNames.h"
#include "shell/TagCloud.h"

namespace pq {

namespace {

/// One countdown's own state; its address is the handler's identity on q_timer while it lives.
struct CountdownState {
  int q_total = 0;
  std::uint64_t question = 0;  ///< the question it counts for (TagCloud::questionsDrawn)
};

}  // namespace

void Countdown::startCountdown(int minutes, int seconds) {
  auto state = std::make_shared<CountdownState>();
  state->q_total = minutes * 60 + seconds;
  state->question = tc_.questionsDrawn;
  if (!tc_.countOn) {
    state->q_total = 0;
    return;
  }
  TagCloud& tc = tc_;
  ListenerId id{state.get(), "countdownTick"};
  tc.q_timer.listeners().add(id, [&tc, state, id] {
    if (tc.timePause) return;  // frozen: display, count and place on the timer all stay
    if (state->question != tc.questionsDrawn) {
      // A later question has been drawn (within the same second, so countOn is set again): this
      // one has ended and must not write over the new question's "15".
      state->q_total = 0;
      tc.q_timer.listeners().remove(id);
      return;
    }
    int mins = state->q_total / 60;
    int secs = state->q_total - 60 * mins;
    tc.setText(names::time_text, std::to_string(secs));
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
