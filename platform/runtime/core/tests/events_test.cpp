// The emit-event hook chain, the queue and the timers driven by a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/events.h"

namespace {

// Drives events from EmitEvent through the hooks to the queue that PollEvent empties. Whatever the
// last hook returns is queued, unless it is null. The hooks here log to g_calls, so a test can
// compare the exact order of calls. Hooks, pumps, the clock source and the queue outlive a single
// test, so the fixtures and tests remove what they add. The timer tests replace the clock with a
// number they move by hand, which makes the due ticks exact.
std::vector<std::string> g_calls;

// Each hook appends its context's name and the data it was handed, then passes data on.
rt::Event* RecordHook(int, rt::Event* data, void* context) {
  // A null event is logged as -1, which shows that a hook was called after an earlier one
  // swallowed the event.
  g_calls.push_back(std::string(static_cast<const char*>(context)) + ":" +
                    std::to_string(data ? data->data : -1));
  // The change lets the next hook's log entry prove that it was handed this hook's result.
  if (data) data->data += 1;
  return data;
}

// Lives outside the hook because ReplaceHook returns its address, which must stay valid after the
// hook returns.
rt::Event g_replacement;
rt::Event* ReplaceHook(int, rt::Event*, void*) {
  g_calls.push_back("replace");
  g_replacement.data = 100;
  return &g_replacement;
}

rt::Event* SwallowHook(int, rt::Event*, void*) {
  g_calls.push_back("swallow");
  return nullptr;
}

// Registers hooks through Add and takes them off again after each test, so that no hook of one
// test sees the events of the next.
class HookChain : public testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    rt::FlushEvents();
  }
  void TearDown() override {
    // Some tests have removed their hooks already; removing an unknown pair of function and
    // context is ignored.
    for (auto& [fn, ctx] : added_) rt::RemoveHook(rt::EmitEventHook, fn, ctx);
    rt::FlushEvents();
  }
  // The name serves as the hook's context, so its pointer is also half of the key for removal. The
  // cast only drops const for the void* parameter; the hooks do not write to the text.
  void Add(rt::HookFunction fn, const char* name, int priority) {
    rt::AddHook(rt::EmitEventHook, fn, const_cast<char*>(name), priority);
    added_.emplace_back(fn, const_cast<char*>(name));
  }
  std::vector<std::pair<rt::HookFunction, void*>> added_;
};

}  // namespace

using rt::Event;

TEST_F(HookChain, RunsByPriorityThenOrderOfAdditionPassingResultsOn) {
  Add(RecordHook, "low", -5);
  Add(RecordHook, "a0", 0);
  Add(RecordHook, "high", 10);
  Add(RecordHook, "b0", 0);
  Add(RecordHook, "c0", 0);
  rt::Event ev;
  ev.id = rt::EVENT_KEYDOWN;
  ev.data = 1;
  rt::EmitEvent(ev);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"high:1", "a0:2", "b0:3", "c0:4", "low:5"}));
  rt::Event out;
  ASSERT_TRUE(rt::PollEvent(out));
  EXPECT_EQ(out.id, rt::EVENT_KEYDOWN);
  // Five hooks each added 1 to the starting 1, and the queue holds the final value.
  EXPECT_EQ(out.data, 6);
  EXPECT_FALSE(rt::PollEvent(out));
}

TEST_F(HookChain, LaterHooksSeeTheReplacedEventAndNullStopsQueueing) {
  Add(ReplaceHook, "r", 5);
  Add(RecordHook, "after", 0);
  rt::EmitEvent(Event{});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"replace", "after:100"}));
  g_calls.clear();
  rt::FlushEvents();

  // Priority 1 puts this hook between the replacing one (5) and the recording one (0).
  Add(SwallowHook, "s", 1);
  rt::EmitEvent(Event{});
  // The swallow hook hands nullptr on; the last hook still runs and nothing is queued.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"replace", "swallow", "after:-1"}));
  rt::Event out;
  EXPECT_FALSE(rt::PollEvent(out));
}

TEST_F(HookChain, TheQueueKeepsTheNewestEventsWhenFull) {
  // Ten events more than fit are emitted, so those numbered 0 to 9 are dropped and 10 is the
  // oldest left.
  for (size_t i = 0; i < rt::kEventQueueLimit + 10; ++i) {
    rt::Event ev;
    ev.data = static_cast<int>(i);
    rt::EmitEvent(ev);
  }
  rt::Event out;
  ASSERT_TRUE(rt::PollEvent(out));
  EXPECT_EQ(out.data, 10);
  // Starts at 1 for the event already taken above.
  size_t left = 1;
  while (rt::PollEvent(out)) ++left;
  EXPECT_EQ(left, rt::kEventQueueLimit);
  // The loop ended on a PollEvent that returned false, so this also relies on such a call leaving
  // the last event in `out`.
  EXPECT_EQ(out.data, static_cast<int>(rt::kEventQueueLimit + 9));
}

TEST_F(HookChain, RemovalMatchesFunctionAndContext) {
  // Contexts are compared as pointers, so one variable per name makes sure that both hooks named x
  // have the same one.
  static const char* x = "x";
  static const char* y = "y";
  Add(RecordHook, x, 0);
  Add(RecordHook, y, 0);
  Add(RecordHook, x, 0);
  rt::RemoveHook(rt::EmitEventHook, RecordHook, const_cast<char*>(y));
  rt::RemoveHook(rt::EmitEventHook, ReplaceHook, const_cast<char*>(x));  // unknown: ignored
  rt::RemoveHook(rt::EmitEventHook, RecordHook, const_cast<char*>(x));   // first of the two x
  rt::EmitEvent(Event{});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x:0"}));
}

namespace {
// Removes the RecordHook registered with this hook's own context, so the test must give both hooks
// the same pointer.
rt::Event* RemoveNextHook(int hookId, rt::Event* data, void* context) {
  g_calls.push_back("remover");
  rt::RemoveHook(hookId, RecordHook, context);
  return data;
}
}  // namespace

TEST_F(HookChain, HookRemovedDuringARunIsNotCalledLaterInThatRun) {
  static const char* victim = "victim";
  Add(RemoveNextHook, victim, 1);
  Add(RecordHook, victim, 0);
  rt::EmitEvent(Event{});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"remover"}));
}

TEST(SystemPumps, PollRunsPumpsAndWaitPassesWaitFlag) {
  rt::FlushEvents();
  std::vector<bool> waits;
  // The pump refers to the local `waits`, so it must be removed before the test ends.
  const int id = rt::AddSystemPump([&](bool wait) {
    waits.push_back(wait);
    if (wait) {
      rt::Event ev;
      ev.id = rt::EVENT_WINDOWCLOSE;
      rt::EmitEvent(ev);
    }
  });
  rt::Event out;
  EXPECT_FALSE(rt::PollEvent(out));
  EXPECT_EQ(rt::WaitEvent().id, rt::EVENT_WINDOWCLOSE);
  // PollEvent ran the pump once without waiting. WaitEvent first polled the same way and, finding
  // nothing, ran it again with the wait flag, which brought the event.
  EXPECT_EQ(waits, (std::vector<bool>{false, false, true}));
  rt::RemoveSystemPump(id);
  EXPECT_FALSE(rt::PollEvent(out));
  EXPECT_EQ(waits.size(), 3u);
}

namespace {

// A system with a queue of its own, as a window system has: each poll emits what is pending, in
// order, one event after the other.
class QueuedSystem {
 public:
  // The pump keeps `this`, which is why the object cannot be copied and the destructor must remove
  // the pump.
  QueuedSystem() : id_(rt::AddSystemPump([this](bool) { Drain(); })) {}
  ~QueuedSystem() { rt::RemoveSystemPump(id_); }
  QueuedSystem(const QueuedSystem&) = delete;
  QueuedSystem& operator=(const QueuedSystem&) = delete;
  void Post(int data) {
    rt::Event e;
    e.id = rt::EVENT_KEYDOWN;
    e.data = data;
    pending_.push_back(e);
  }

 private:
  void Drain() {
    while (!pending_.empty()) {
      const rt::Event e = pending_.front();
      // The event is taken off before it is emitted, because a hook may poll and enter Drain
      // again. Were it still at the front, the inner call would emit the same event again.
      pending_.erase(pending_.begin());
      rt::EmitEvent(e);
    }
  }
  std::vector<rt::Event> pending_;
  // Declared after pending_, so the list exists before the pump that uses it is registered.
  int id_;
};

// Records each event; the event with data 1 polls again before it is done, as a hook that
// starts a load does in its loading frames.
rt::Event* PollingHook(int, rt::Event* data, void*) {
  // The suffix would spoil the expected log if DeliveringEvent() were false while a hook runs.
  g_calls.push_back(std::to_string(data->data) + (rt::DeliveringEvent() ? "" : " outside"));
  if (data->data == 1) {
    rt::PollSystem();
    g_calls.push_back("1 done");
  }
  // Null keeps the events out of the queue; the test looks only at the log.
  return nullptr;
}

}  // namespace

TEST_F(HookChain, APollFromAHookGoesOnWithTheEventsAfterItsOwnEachOnce) {
  QueuedSystem system;
  Add(PollingHook, "poller", 0);
  for (int i = 1; i <= 4; ++i) system.Post(i);
  EXPECT_FALSE(rt::DeliveringEvent());
  rt::PollSystem();
  // The poll made inside event 1 delivers 2, 3 and 4 before it returns, so "1 done" comes last.
  // The outer Drain then finds its list empty.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"1", "2", "3", "4", "1 done"}));
  EXPECT_FALSE(rt::DeliveringEvent());
  g_calls.clear();
  rt::PollSystem();
  EXPECT_TRUE(g_calls.empty()) << "delivered twice";
}

namespace {
struct ExitThrown {};
rt::Event* ThrowingHook(int, rt::Event*, void*) { throw ExitThrown{}; }
}  // namespace

TEST_F(HookChain, AHookThatLeavesByAnExceptionEndsTheDelivery) {
  Add(ThrowingHook, "thrower", 0);
  // The exception passes through EmitEvent to the caller, and the delivering state must still be
  // cleared on the way out.
  EXPECT_THROW(rt::EmitEvent(Event{}), ExitThrown);
  EXPECT_FALSE(rt::DeliveringEvent());
}

TEST(Terminate, ReportedOnce) {
  EXPECT_FALSE(rt::AppTerminate());
  rt::RequestTerminate();
  EXPECT_TRUE(rt::AppTerminate());
  // Reading the request clears it, so a second caller no longer sees it.
  EXPECT_FALSE(rt::AppTerminate());
}

// Timers ----------------------------------------------------------------------------------------

namespace {

// Makes the runtime read now_ as its clock, so time stands still until a test moves it.
class FakeClock : public testing::Test {
 protected:
  void SetUp() override {
    rt::SetClockSource([this] { return now_; });
    rt::FlushEvents();
  }
  void TearDown() override {
    // The clock source captures this fixture and must be dropped before the fixture is destroyed.
    rt::SetClockSource(nullptr);
    rt::FlushEvents();
  }
  // Drains the queue and returns the sources of the TimerTick events on it.
  std::vector<const void*> TickSources() {
    std::vector<const void*> sources;
    rt::Event ev;
    while (rt::PollEvent(ev)) {
      if (ev.id == rt::EVENT_TIMERTICK) {
        sources.push_back(ev.source);
        tickData_.push_back(ev.data);
      }
    }
    return sources;
  }
  // Grows over all TickSources() calls of a test and is not cleared between them.
  std::vector<int> tickData_;
  int64_t now_ = 5000;
};

}  // namespace

TEST(TimerPeriod, IsTruncatedMillisecondsAndAtLeastOne) {
  struct Case {
    double hz;
    int64_t period;
  };
  // 1000 / 60 is 16.67 and gives 16. At 5000 Hz the quotient is 0.2, which would truncate to 0, so
  // the lower bound makes it 1.
  for (const Case& c : {Case{60.0, 16}, Case{1000.0, 1}, Case{1.0, 1000}, Case{200.0, 5}, Case{3.0, 333},
                        Case{5000.0, 1}, Case{std::numeric_limits<double>::infinity(), 1}}) {
    EXPECT_EQ(rt::TimerPeriodForHertz(c.hz), c.period) << c.hz;
  }
  // A rate of zero or less gives the largest period, in effect a timer that never comes due.
  EXPECT_EQ(rt::TimerPeriodForHertz(0.0), INT64_MAX);
  EXPECT_EQ(rt::TimerPeriodForHertz(-3.0), INT64_MAX);
}

TEST_F(FakeClock, APollDeliversEveryTickThatCameDue) {
  auto timer = rt::CreateTimer(60.0);  // every 16 ms
  EXPECT_TRUE(TickSources().empty());
  now_ += 15;
  EXPECT_TRUE(TickSources().empty());
  now_ += 1;
  EXPECT_EQ(TickSources(), std::vector<const void*>{timer.get()});
  // 83 ms hold five periods of 16 with 3 left over. Each missed tick comes as an event of its own,
  // with its own running number.
  now_ += 16 * 5 + 3;
  EXPECT_EQ(TickSources().size(), 5u);
  EXPECT_EQ(timer->Ticks(), 6);
  EXPECT_EQ(tickData_, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(rt::TimerTicks(timer.get()), 6);
  EXPECT_EQ(rt::TimerTicks(nullptr), 0);
  now_ += 13;  // 3 + 13 = 16 since the last due time: one more, no drift
  EXPECT_EQ(TickSources().size(), 1u);
}

TEST_F(FakeClock, TicksOfSeveralTimersComeInTheOrderOfTheirDueTimes) {
  auto a = rt::CreateTimer(500.0);       // every 2 ms
  auto b = rt::CreateTimer(1000.0 / 3);  // every 3 ms
  now_ += 6;
  const std::vector<const void*> order = TickSources();
  // 2 a, 3 b, 4 a, 6 a and b (the earlier timer first)
  EXPECT_EQ(order, (std::vector<const void*>{a.get(), b.get(), a.get(), a.get(), b.get()}));
}

namespace {
// On the first tick the clock moves on by 3 ms and the hook polls again.
struct Stall {
  // Points at the fixture's now_, so the hook can move the clock in the middle of a delivery.
  int64_t* now;
  std::vector<int> ticks;
  bool stalled = false;
};
rt::Event* StallingTickHook(int, rt::Event* data, void* context) {
  auto* stall = static_cast<Stall*>(context);
  if (data->id != rt::EVENT_TIMERTICK) return data;
  stall->ticks.push_back(data->data);
  if (!stall->stalled) {
    // Set before the poll, because the poll calls this hook again for the ticks it delivers.
    // Otherwise each of them would move the clock on and poll in turn, without end.
    stall->stalled = true;
    *stall->now += 3;
    rt::PollSystem();
  }
  return data;
}
}  // namespace

TEST_F(FakeClock, APollFromATickHookDeliversTheTicksDueMeanwhileOnce) {
  auto timer = rt::CreateTimer(1000.0);
  Stall stall{&now_};
  rt::AddHook(rt::EmitEventHook, StallingTickHook, &stall, 0);
  now_ += 1;
  rt::PollSystem();
  rt::RemoveHook(rt::EmitEventHook, StallingTickHook, &stall);
  // Tick 1 comes from the outer poll. The hook's 3 ms make 2, 3 and 4 due, and the inner poll
  // delivers them; the outer one must not repeat them.
  EXPECT_EQ(stall.ticks, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(timer->Ticks(), 4);
}

TEST_F(FakeClock, StoppedAndReleasedTimersTickNoMore) {
  auto a = rt::CreateTimer(1000.0);
  auto b = rt::CreateTimer(1000.0);
  now_ += 2;
  EXPECT_EQ(TickSources().size(), 4u);
  a->Stop();
  // Letting the timer go works like Stop(): no tick follows.
  b.reset();
  now_ += 10;
  EXPECT_TRUE(TickSources().empty());
  // A stopped timer keeps its count.
  EXPECT_EQ(a->Ticks(), 2);
}

namespace {
// Lets the timer go on its first tick.
struct Releaser {
  // Holds the test's only handle to the timer, so resetting it in the hook lets the timer go while
  // its tick is being delivered.
  std::shared_ptr<rt::Timer> timer;
  int ticks = 0;
};
rt::Event* ReleasingTickHook(int, rt::Event* data, void* context) {
  auto* releaser = static_cast<Releaser*>(context);
  if (data->id == rt::EVENT_TIMERTICK && data->source == releaser->timer.get()) {
    ++releaser->ticks;
    releaser->timer.reset();
  }
  return data;
}
}  // namespace

TEST_F(FakeClock, ATimerLetGoInAHookGetsNoMoreOfItsDueTicks) {
  Releaser releaser{rt::CreateTimer(1000.0)};
  // Kept only to compare addresses; the timer is gone by the time it is used.
  const void* released = releaser.timer.get();
  auto other = rt::CreateTimer(1000.0);
  rt::AddHook(rt::EmitEventHook, ReleasingTickHook, &releaser, 0);
  now_ += 5;  // five ticks of each came due
  const std::vector<const void*> sources = TickSources();
  rt::RemoveHook(rt::EmitEventHook, ReleasingTickHook, &releaser);
  EXPECT_EQ(releaser.ticks, 1);
  // After the reset the hook compares sources with null and would miss a further tick, so the
  // queued events are counted too.
  EXPECT_EQ(std::count(sources.begin(), sources.end(), released), 1);
  EXPECT_EQ(other->Ticks(), 5);
}

TEST_F(FakeClock, NextTickAndZeroRateTimers) {
  EXPECT_EQ(rt::MillisecsUntilNextTick(), -1);
  auto never = rt::CreateTimer(0.0);
  EXPECT_FALSE(never->Running());
  EXPECT_EQ(rt::MillisecsUntilNextTick(), -1);
  auto t = rt::CreateTimer(100.0);
  EXPECT_EQ(rt::MillisecsUntilNextTick(), 10);
  now_ += 25;
  // An overdue tick gives 0, not a negative time.
  EXPECT_EQ(rt::MillisecsUntilNextTick(), 0);
  EXPECT_EQ(TickSources().size(), 2u);
  // Ticks were due at 10 and 20 ms; at 25 ms the next, at 30, is 5 away.
  EXPECT_EQ(rt::MillisecsUntilNextTick(), 5);
}

TEST_F(FakeClock, WaitEventWithOnlyTimersReturnsTheNextTick) {
  auto t = rt::CreateTimer(100.0);
  // The fake clock moves on each time it is read, as time would while waiting.
  rt::SetClockSource([this] { return now_++; });
  const rt::Event ev = rt::WaitEvent();
  EXPECT_EQ(ev.id, rt::EVENT_TIMERTICK);
  EXPECT_EQ(ev.source, t.get());
}

TEST(RealClock, IsMonotonic) {
  const int64_t a = rt::Millisecs();
  rt::Delay(2);
  const int64_t b = rt::Millisecs();
  // Only a lower bound is checked, as a sleep may last longer than asked.
  EXPECT_GE(b - a, 2);
}
