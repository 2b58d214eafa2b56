/*
 * Keeps the corner shut until a button is held long enough and a number given in words is typed in
 * digits. open shows the hold button; holdDown starts a delay that holdUp cancels, and when it
 * runs out held swaps the button for the pad. asked_ marks the stage: 0 while holding, the wanted
 * number afterwards. ok closes the gate either way and calls passed_ on a match.
 */
#include "corner/Gate.h"


#include "corner/NumberWords.h"
#include "corner/Overlay.h"
#include "shell/ElementNames.h"
#include "shell/Scramble.h"
#include "shell/TagCloud.h"

namespace pq {

Gate::Gate(TagCloud& tc, std::function<void()> passed)
    : tc_(tc), clock_(tc.platform().clock()), passed_(std::move(passed)) {}

// The controller may be gone already (the game's parts outlive it): only the clock is touched.
Gate::~Gate() { clock_.removeAllOf(this); }

void Gate::open() {
  if (gate_) return;
  gate_ = overlay::make(tc_, names::gate_mc);
  if (!gate_) return;
  asked_ = 0;
  typed_.clear();
  tc_.setVisible(names::gate_mc_gate_hold_mc, true);
  tc_.setVisible(names::gate_mc_gate_pad_mc, false);
  tc_.setText(names::gate_mc_gate_hold_mc_gate_hold_btn_label_text, "Hold");
  tc_.overlayBack = [this] {
    close();
    return true;
  };
  wire();
}

void Gate::close() {
  // Comes before the test for an open gate, so no delay is left running whichever way the gate
  // ends.
  cancelHold();
  if (!gate_) return;
  overlay::drop(tc_, gate_);
  gate_.reset();
  tc_.overlayBack = nullptr;
  asked_ = 0;
  typed_.clear();
}

void Gate::wire() {
  overlay::onClick(tc_, names::gate_mc_gate_close_btn, this, [this] { close(); });
  if (Element* hold = tc_.stage().lookup(names::gate_mc_gate_hold_mc_gate_hold_btn)) {
    hold->addListener(PointerKind::Down, {this, "holdDown"}, [this](const PointerEvent&) { holdDown(); });
    hold->addListener(PointerKind::Up, {this, "holdUp"}, [this](const PointerEvent&) { holdUp(); });
    // Sliding off the button ends the hold just as letting go does.
    hold->addListener(PointerKind::RollOut, {this, "holdUp"}, [this](const PointerEvent&) { holdUp(); });
  }
  for (int d = 0; d <= 9; ++d) overlay::onClick(tc_, names::gate_keys[d], this, [this, d] { digit(d); });
  overlay::onClick(tc_, names::gate_mc_gate_pad_mc_gate_keydel_btn, this, [this] { erase(); });
  overlay::onClick(tc_, names::gate_mc_gate_pad_mc_gate_keyok_btn, this, [this] { ok(); });
}

void Gate::holdDown() {
  if (!gate_ || asked_ != 0) return;
  // A repeated press starts the time over instead of leaving two delays running.
  cancelHold();
  tc_.setText(names::gate_mc_gate_hold_mc_gate_hold_btn_label_text, "Keep holding");
  hold_ = clock_.delay(kHoldMs, [this] {
    // Cleared first, since the delay has fired and its id must not be cancelled later.
    hold_ = 0;
    held();
  }, this);
}

void Gate::holdUp() {
  if (!hold_) return;
  cancelHold();
  tc_.setText(names::gate_mc_gate_hold_mc_gate_hold_btn_label_text, "Hold");
}

void Gate::cancelHold() {
  if (hold_) clock_.cancel(hold_);
  hold_ = 0;
}

void Gate::held() {
  if (!gate_) return;
  // 11 to 99 and never a round ten, so that the task has two words to read ("forty-two"). From the
  // clock, not the game's random draws: opening the gate changes no question.
  int n = 11 + static_cast<int>(scramble(static_cast<std::uint64_t>(tc_.platform().wallTimeMs())) % 89);
  if (n % 10 == 0) ++n;
  asked_ = n;
  typed_.clear();
  tc_.setText(names::gate_mc_gate_pad_mc_gate_task_text, "Type the number " + numberWords(n));
  showTyped();
  tc_.setVisible(names::gate_mc_gate_hold_mc, false);
  tc_.setVisible(names::gate_mc_gate_pad_mc, true);
}

void Gate::showTyped() { tc_.setText(names::gate_mc_gate_pad_mc_gate_typed_text, typed_); }

void Gate::digit(int d) {
  // Keys count only while a number is asked for, and a third digit is ignored until one is erased.
  if (!asked_ || typed_.size() >= kMaxDigits || d < 0 || d > 9) return;
  typed_ += static_cast<char>('0' + d);
  showTyped();
}

void Gate::erase() {
  if (!typed_.empty()) typed_.pop_back();
  showTyped();
}

void Gate::ok() {
  if (!asked_) return;
  // Compared before close, which clears both values. passed_ runs after it, because close also
  // clears overlayBack and would wipe the handler the corner sets when it opens.
  const bool right = typed_ == std::to_string(asked_);
  close();
  if (right && passed_) passed_();
}

}  // namespace pq
