// Links against picquiz_core alone: a repeating timer on a clock.
#include "core/Clock.h"

int main() {
  pq::Clock clock;
  int ticks = 0;
  pq::Timer timer(clock, 100);
  timer.listeners().add({&ticks, "tick"}, [&ticks] { ++ticks; });
  timer.start();
  clock.advance(250);
  return ticks == 2 ? 0 : 1;
}
