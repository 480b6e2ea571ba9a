// The millisecond clock, delays and periodic timers.
//
// The clock is 64-bit milliseconds from a monotonic source; tests replace it with a fake one.
// Timers tick when the main thread polls the system: every poll emits one TimerTick event for
// each period that has passed since the last delivered tick (source = the timer, data = the
// timer's tick count with this tick), and counts it. The ticks of all timers come in the order
// of their due times; a poll from a hook during a tick goes on with the ticks due after it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

int64_t Millisecs();
// Replaces the clock source (nullptr restores the monotonic clock).
void SetClockSource(std::function<int64_t()> source);
// Sleeps for ms milliseconds (with a fake clock: only polls).
void Delay(int64_t ms);

class Timer {
 public:
  int64_t Period() const { return period_; }
  int64_t Ticks() const { return ticks_; }
  void Stop() { running_ = false; }
  bool Running() const { return running_; }
  // The clock value at which the next tick comes due.
  int64_t NextDue() const { return next_; }

 private:
  friend std::shared_ptr<Timer> CreateTimer(double hz);
  friend void DeliverTimerTicks();
  int64_t period_ = 1;
  int64_t next_ = 0;
  int64_t ticks_ = 0;
  bool running_ = true;
};

// A timer of hz hertz ticks every max(1, Int(1000 / hz)) ms. The runtime keeps a weak reference:
// the timer stops when its last owner lets it go.
std::shared_ptr<Timer> CreateTimer(double hz);
int64_t TimerTicks(const Timer* timer);
// The period of a timer of hz hertz: Int(1000 / hz) ms, at least 1; a rate that is not positive
// gives the largest value (such a timer never ticks).
int64_t TimerPeriodForHertz(double hz);
// Emits the TimerTick events that are due (called by PollSystem).
void DeliverTimerTicks();
// Milliseconds until the next running timer comes due (0 when one is due now), -1 without one.
// A pump that blocks should wait at most this long so that ticks are not held back.
int64_t MillisecsUntilNextTick();

}  // namespace rt
