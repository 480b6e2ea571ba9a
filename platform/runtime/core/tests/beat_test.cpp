// Beats on the event hook, driven by a fake clock.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/beat.h"
#include "runtime/core/clock.h"
#include "runtime/core/events.h"

namespace {

// Replaces the clock with now_, so time moves only through RunFor. The clock lambda holds this, so
// TearDown must take it away before the fixture is destroyed. Events are flushed on both sides to
// keep one test's ticks out of the next.
class BeatTest : public testing::Test {
 protected:
  void SetUp() override {
    rt::SetClockSource([this] { return now_; });
    rt::FlushEvents();
  }
  void TearDown() override {
    rt::SetClockSource(nullptr);
    rt::FlushEvents();
  }
  // Advances the clock and polls once, as a frame would.
  void RunFor(int64_t ms) {
    now_ += ms;
    rt::PollSystem();
  }
  int64_t now_ = 1000;
};

}  // namespace

TEST_F(BeatTest, TwoBeatsOfDifferentRatesEachSeeOnlyTheirOwnTicks) {
  std::vector<const void*> fast;
  std::vector<const void*> slow;
  rt::TBeat a;
  rt::TBeat b;
  a.Create(1, [&](rt::TBeat* beat, rt::Event* ev) {
    EXPECT_EQ(beat, &a);
    // Records the source of each tick, so the comparisons below check both the number of calls and
    // which timer caused them.
    fast.push_back(ev->source);
    return 0;
  });
  b.CreateHertz(60.0f, [&](rt::TBeat*, rt::Event* ev) {
    slow.push_back(ev->source);
    return 7;  // ignored
  });
  RunFor(40);  // one poll: every tick that came due since the last
  // A 1 ms period comes due 40 times in 40 ms.
  EXPECT_EQ(fast, std::vector<const void*>(40, a.Ticker.get()));
  // 60 Hz is about 16.7 ms, so two ticks fit into 40 ms whichever way the period is rounded.
  EXPECT_EQ(slow, std::vector<const void*>(2, b.Ticker.get()));
  EXPECT_EQ(a.HowManyTicks(), 40);
  EXPECT_EQ(b.HowManyTicks(), 2);
  EXPECT_EQ(a.Length, 1);
  EXPECT_EQ(b.Length, 1);
  EXPECT_FLOAT_EQ(b.GetFrequancy(), 1000.0f);
  // The ticks stay on the queue for the program's own event loop.
  rt::Event ev;
  int queued = 0;
  while (rt::PollEvent(ev)) queued += ev.id == rt::EVENT_TIMERTICK;
  // 40 ticks from a and 2 from b: the hooks saw them without taking them off the queue.
  EXPECT_EQ(queued, 42);
}

TEST_F(BeatTest, AForeignTimersTickCallsNoBeat) {
  int calls = 0;
  rt::TBeat beat;
  beat.Create(5, [&](rt::TBeat*, rt::Event*) { return ++calls; });
  auto torch = rt::CreateTimer(60.0);
  rt::Event foreign;
  foreign.id = rt::EVENT_TIMERTICK;
  foreign.source = torch.get();
  rt::EmitEvent(foreign);
  // 4 ms is short of both the beat's 5 ms and the 60 Hz period, so the emitted event is the only
  // tick so far.
  RunFor(4);
  EXPECT_EQ(calls, 0);
  // An event of another kind with the beat's timer as source is no tick either.
  rt::Event notATick;
  notATick.id = rt::EVENT_KEYDOWN;
  notATick.source = beat.Ticker.get();
  rt::EmitEvent(notATick);
  EXPECT_EQ(calls, 0);
  // Completes the 5 ms, which shows that the beat was working all along.
  RunFor(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(BeatTest, AfterFreeNoCallButTheTimerRuns) {
  int calls = 0;
  rt::TBeat beat;
  EXPECT_EQ(beat.Create(10, [&](rt::TBeat*, rt::Event*) { return ++calls; }), &beat);
  RunFor(30);
  EXPECT_EQ(calls, 3);
  beat.Free();
  RunFor(30);
  EXPECT_EQ(calls, 3);
  // 60 ms at 10 ms a tick: the timer kept counting after Free, while calls stayed at 3.
  EXPECT_EQ(beat.HowManyTicks(), 6);
  beat.Free();  // twice is harmless
}

TEST_F(BeatTest, ADestroyedBeatLeavesNoHookBehind) {
  int calls = 0;
  {
    rt::TBeat beat;
    beat.Create(1, [&](rt::TBeat*, rt::Event*) { return ++calls; });
  }
  // The first beat is gone before any time passes; a hook it left behind would be run by the polls
  // for this one.
  rt::TBeat later;
  int laterCalls = 0;
  later.Create(1, [&](rt::TBeat*, rt::Event*) { return ++laterCalls; });
  RunFor(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(laterCalls, 3);
}

TEST_F(BeatTest, CreatingAgainReplacesTheTimerAndTheHook) {
  int first = 0;
  int second = 0;
  rt::TBeat beat;
  beat.Create(1, [&](rt::TBeat*, rt::Event*) { return ++first; });
  beat.Create(2, [&](rt::TBeat*, rt::Event*) { return ++second; });
  RunFor(10);
  EXPECT_EQ(first, 0);
  // 10 ms at the new 2 ms period gives 5 calls; the 1 ms timer of the first Create would have
  // given 10.
  EXPECT_EQ(second, 5);
}

TEST_F(BeatTest, HookWithAContextThatIsNoBeatHandsNothingOn) {
  int notABeat = 0;
  rt::Event ev;
  // A foreign context yields nullptr, while a real beat passes the event on unchanged, even one
  // that is not for it.
  EXPECT_EQ(rt::TBeat::EventHook(rt::EmitEventHook, &ev, &notABeat), nullptr);
  rt::TBeat beat;
  EXPECT_EQ(rt::TBeat::EventHook(rt::EmitEventHook, &ev, &beat), &ev);
  EXPECT_EQ(rt::TBeat::EventHook(rt::EmitEventHook, nullptr, &beat), nullptr);
}

TEST_F(BeatTest, PeriodsAreWholeMillisecondsAndNeverZero) {
  for (int ms = 1; ms <= 1000; ++ms) {
    rt::TBeat beat;
    // An empty callback is accepted, as only the period matters here.
    beat.Create(ms, nullptr);
    ASSERT_EQ(beat.Ticker->Period(), ms) << ms;
  }
  rt::TBeat zero;
  zero.Create(0, nullptr);
  EXPECT_EQ(zero.Length, 0);
  // The timer is raised to 1 ms, while Length keeps the 0 it was given.
  EXPECT_EQ(zero.Ticker->Period(), 1);
  EXPECT_FLOAT_EQ(zero.GetFrequancy(), 1000.0f);
  rt::TBeat fast;
  fast.CreateHertz(5000.0f, nullptr);
  // 5000 Hz would be 0.2 ms, which is raised to the 1 ms minimum.
  EXPECT_EQ(fast.Ticker->Period(), 1);
  rt::TBeat fresh;
  EXPECT_EQ(fresh.Length, 0);
  EXPECT_EQ(fresh.HowManyTicks(), 0);
  // A beat that was never created can still be called: it has no ticks, and both calls return 0.
  EXPECT_EQ(fresh.BeatFunction(&fresh, nullptr), 0);
  rt::Event tick;
  tick.id = rt::EVENT_TIMERTICK;
  EXPECT_EQ(fresh.Ev(&tick), 0);
}
