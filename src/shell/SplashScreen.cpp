#include "shell/SplashScreen.h"

#include "shell/TagCloud.h"

namespace pq {

void SplashScreen::enter() {
  tc_.platform().setShowAllTopScaling();
  tc_.atStart = true;
  tc_.setVisible("exit_mc", false);
  tc_.setVisible("endHint_mc", false);
  TagCloud& tc = tc_;
  tc_.platform().clock().delay(1000, [&tc] { tc.startGame(); });
}

}  // namespace pq
