/*
 * Prepares the opening display and schedules the move to the start screen.
 */
#include "shell/SplashScreen.h"

#include "shell/ElementNames.h"
#include "shell/TagCloud.h"

namespace pq {

void SplashScreen::enter() {
  tc_.platform().setShowAllTopScaling();
  tc_.atStart = true;
  tc_.setVisible(names::exit_mc, false);
  tc_.setVisible(names::endHint_mc, false);
  TagCloud& tc = tc_;
  // Owned by the controller, whose destructor removes its delays, so the captured reference stays
  // valid.
  tc_.platform().clock().delay(1000, [&tc] { tc.startGame(); }, &tc);
}

}  // namespace pq
