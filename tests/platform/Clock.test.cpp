/*
 * Checks the order and timing of timers, one-off delays and frame refreshes on a clock that moves
 * only when a test advances it, so no test waits in real time. Callbacks append names to a
 * recorder or raise a counter, and the joined text shows exactly what ran and in which order.
 * Listeners are added under an owner and name pair, which is also what removes them.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include "support/Recorder.h"

namespace pq {
namespace {

TEST(Timer, ListenersRunInOrderAddedAndMaySelfRemove) {
  Clock clock;
  Timer t(clock, 1000);
  test::Recorder r;
  int aTicks = 0;
  t.listeners().add({&r, "a"}, [&] {
    r("a");
    // Removes itself during its second tick, at 2000 ms; b still runs in that tick, and the tick
    // at 3000 ms has b alone, which gives "a b a b b".
    if (++aTicks == 2) t.listeners().remove({&r, "a"});
  });
  t.listeners().add({&r, "b"}, [&] { r("b"); });
  t.start();
  clock.advance(999);
  EXPECT_EQ(r.joined(), "");
  clock.advance(1);
  EXPECT_EQ(r.joined(), "a b");
  clock.advance(2000);
  EXPECT_EQ(r.joined(), "a b a b b");
}

TEST(Timer, ListenerRemovedDuringTickStopsAtOnce) {
  Clock clock;
  Timer t(clock, 100);
  test::Recorder r;
  // b is still waiting its turn in this same tick when a removes it, so it must not run even once.
  t.listeners().add({&r, "a"}, [&] { r("a"); t.listeners().remove({&r, "b"}); });
  t.listeners().add({&r, "b"}, [&] { r("b"); });
  t.start();
  clock.advance(100);
  EXPECT_EQ(r.joined(), "a");
}

TEST(Timer, StartingARunningTimerChangesNothing) {
  Clock clock;
  Timer t(clock, 1000);
  int ticks = 0;
  t.listeners().add({&ticks, "tick"}, [&] { ++ticks; });
  t.start();
  clock.advance(600);
  t.start();  // keeps its rhythm: next tick at 1000, not 1600
  clock.advance(400);
  EXPECT_EQ(ticks, 1);
  // From 1000 to 11000 ms ten more periods pass, making 11; a second schedule left by the repeated
  // start would raise the count.
  clock.advance(10000);
  EXPECT_EQ(ticks, 11);
  EXPECT_TRUE(t.running());
}

TEST(Timer, AddingTheSameListenerTwiceRunsItOnce) {
  Clock clock;
  Timer t(clock, 10);
  int ticks = 0;
  // The owner and name pair is the same each time round, so the later adds make no second entry.
  for (int i = 0; i < 3; ++i) t.listeners().add({&ticks, "tick"}, [&] { ++ticks; });
  t.start();
  clock.advance(10);
  EXPECT_EQ(ticks, 1);
}

TEST(Clock, EqualTimesRunInStartOrder) {
  Clock clock;
  test::Recorder r;
  // Built before the first delay but started after it: the place among equal times comes from
  // start(), not from construction.
  Timer t(clock, 500);
  clock.delay(500, [&] { r("first"); });
  t.listeners().add({&r, "timer"}, [&] { r("timer"); });
  t.start();
  clock.delay(500, [&] { r("third"); });
  clock.advance(500);
  EXPECT_EQ(r.joined(), "first timer third");
}

TEST(Clock, DelayStartedInsideAHandlerFiresAfterIt) {
  Clock clock;
  test::Recorder r;
  clock.delay(100, [&] {
    r("outer-begin");
    // Due at 100 ms, the moment already being handled, yet it waits for the next advance.
    clock.delay(0, [&] { r("inner"); });
    r("outer-end");
  });
  clock.advance(100);
  EXPECT_EQ(r.joined(), "outer-begin outer-end");
  clock.advance(1);
  EXPECT_EQ(r.joined(), "outer-begin outer-end inner");
}

TEST(Clock, CancelledDelayNeverRuns) {
  Clock clock;
  bool ran = false;
  DelayId id = clock.delay(50, [&] { ran = true; });
  EXPECT_TRUE(clock.cancel(id));
  clock.advance(100);
  EXPECT_FALSE(ran);
  // A second cancel of the same id finds nothing pending and returns false.
  EXPECT_FALSE(clock.cancel(id));
}

TEST(Clock, RefreshRunsAtTheFrameRateAfterTimersOfTheSameMillisecond) {
  Clock clock(30);
  test::Recorder r;
  clock.refresh().add({&r, "frame"}, [&] { r("frame@" + std::to_string(clock.now())); });
  clock.delay(100, [&] { r("delay@100"); });
  clock.advance(100);
  // Frame times are whole milliseconds of n * 1000 / 30, so the third falls on 100 rather than 99
  // and no drift builds up: 30 frames by 1000 ms.
  EXPECT_EQ(r.joined(), "frame@33 frame@66 delay@100 frame@100");
  clock.advance(900);
  EXPECT_EQ(clock.framesRun(), 30u);
}

TEST(Timer, StoppedTimerRestartsWithAFreshPeriod) {
  Clock clock;
  Timer t(clock, 20);
  int ticks = 0;
  t.listeners().add({&ticks, "tick"}, [&] {
    // Stops the timer from inside its own tick at 60 ms, so the rest of the 1000 ms adds nothing.
    if (++ticks == 3) t.stop();
  });
  t.start();
  clock.advance(1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(t.running());
  t.start();
  clock.advance(19);
  EXPECT_EQ(ticks, 3);
  clock.advance(1);
  EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace pq
