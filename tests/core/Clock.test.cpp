/*
 * Drives Clock and Timer through simulated time: nothing moves until advance is called, so each
 * test picks the exact millisecond at which it looks. Handlers write into a Recorder or a counter,
 * and the expected string gives both which handlers ran and in what order. Listeners are keyed by
 * an owner's address and a name, the same pair that add and remove take.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/Recorder.h"

namespace pq {
namespace {

// Ticks fall at 1000, 2000 and 3000. On the second, "a" removes itself while it is running, yet
// "b" still gets that tick, and the third reaches "b" alone.
TEST(Timer, ListenersRunInOrderAddedAndMaySelfRemove) {
  Clock clock;
  Timer t(clock, 1000);
  test::Recorder r;
  int aTicks = 0;
  t.listeners().add({&r, "a"}, [&] {
    r("a");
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

// The tick has to notice removals as it goes: working through a list copied at its start would
// still call "b".
TEST(Timer, ListenerRemovedDuringTickStopsAtOnce) {
  Clock clock;
  Timer t(clock, 100);
  test::Recorder r;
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
  clock.advance(10000);
  // Ticks at 1000, 2000 and so on up to 11000: one long advance runs each tick that falls due on
  // the way.
  EXPECT_EQ(ticks, 11);
  EXPECT_TRUE(t.running());
}

// The address and name pair makes the listener the same one, though each pass of the loop creates
// a new lambda.
TEST(Timer, AddingTheSameListenerTwiceRunsItOnce) {
  Clock clock;
  Timer t(clock, 10);
  int ticks = 0;
  for (int i = 0; i < 3; ++i) t.listeners().add({&ticks, "tick"}, [&] { ++ticks; });
  t.start();
  clock.advance(10);
  EXPECT_EQ(ticks, 1);
}

// The timer is constructed before either delay but started between them, and it runs between them:
// start sets its place, not construction.
TEST(Clock, EqualTimesRunInStartOrder) {
  Clock clock;
  test::Recorder r;
  Timer t(clock, 500);
  clock.delay(500, [&] { r("first"); });
  t.listeners().add({&r, "timer"}, [&] { r("timer"); });
  t.start();
  clock.delay(500, [&] { r("third"); });
  clock.advance(500);
  EXPECT_EQ(r.joined(), "first timer third");
}

// A delay of 0 asked for at 100 waits until the clock moves on, so a handler that keeps starting
// such delays cannot hold one advance in an endless loop.
TEST(Clock, DelayStartedInsideAHandlerFiresAfterIt) {
  Clock clock;
  test::Recorder r;
  clock.delay(100, [&] {
    r("outer-begin");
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
  // The return value tells whether there was still something to cancel, so a second cancel of the
  // same id gives false.
  EXPECT_FALSE(clock.cancel(id));
}

// Everything of one owner leaves the clock at once (its delays and its per-refresh callbacks);
// another owner's, and delays with no owner, stay. Removed during a dispatch, the rest of the
// owner's callbacks in that refresh do not run.
TEST(Clock, RemoveAllOfAnOwnerDropsItsDelaysAndRefreshesOnly) {
  Clock clock(10);  // frames at 100 ms, 200 ms ...
  test::Recorder r;
  int mine = 0, other = 0;
  std::vector<std::size_t> removed;
  clock.delay(150, [&] { r("mine"); }, &mine);
  clock.delay(160, [&] { r("mine2"); }, &mine);
  clock.delay(50, [&] { r("other"); }, &other);
  clock.delay(150, [&] { r("nobody"); });
  clock.refresh().add({&other, "frame"}, [&] {
    r("otherFrame");
    // Runs at 100 ms, before the owner's delays at 150 and 160 fall due and ahead of its two
    // callbacks in the same refresh. The frame at 200 calls it again and finds nothing left.
    removed.push_back(clock.removeAllOf(&mine));
  });
  clock.refresh().add({&mine, "a"}, [&] { r("mineFrame"); });
  clock.refresh().add({&mine, "b"}, [&] { r("mineFrame"); });
  clock.advance(200);
  EXPECT_EQ(r.joined(), "other otherFrame nobody otherFrame");
  EXPECT_EQ(removed, (std::vector<std::size_t>{4, 0}));  // two delays and two callbacks, then none
  EXPECT_EQ(clock.pendingDelays(), 0u);
  EXPECT_EQ(clock.refresh().size(), 1u);
}

// Frame times are worked out from the start and rounded down: 1000/30 gives 33, 2000/30 gives 66,
// 3000/30 gives 100. Adding 33 each time would put the third frame at 99, ahead of the delay.
TEST(Clock, RefreshRunsAtTheFrameRateAfterTimersOfTheSameMillisecond) {
  Clock clock(30);
  test::Recorder r;
  clock.refresh().add({&r, "frame"}, [&] { r("frame@" + std::to_string(clock.now())); });
  clock.delay(100, [&] { r("delay@100"); });
  clock.advance(100);
  EXPECT_EQ(r.joined(), "frame@33 frame@66 delay@100 frame@100");
  clock.advance(900);
  EXPECT_EQ(clock.framesRun(), 30u);
}

TEST(Timer, StoppedTimerRestartsWithAFreshPeriod) {
  Clock clock;
  Timer t(clock, 20);
  int ticks = 0;
  t.listeners().add({&ticks, "tick"}, [&] {
    // Stopping from inside its own tick, at 60 ms, must keep the timer from setting up the next
    // one.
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
  // Stopped and started again between two ticks: the tick that was due goes with the stop.
  clock.advance(10);
  // The clock stands at 1030 here and the old tick was due at 1040. The restart moves it to 1050,
  // and the last advance, to 1090, adds those at 1070 and 1090.
  t.stop();
  t.start();
  clock.advance(10);
  EXPECT_EQ(ticks, 4) << "no tick at the old period's end";
  clock.advance(10);
  EXPECT_EQ(ticks, 5);
  clock.advance(40);
  EXPECT_EQ(ticks, 7);
}

}  // namespace
}  // namespace pq
