// The millisecond clock, delays and the periodic timers ticked by the main thread's polls.
#include "runtime/core/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "runtime/core/events.h"

namespace rt {
namespace {

std::function<int64_t()>& ClockSource() {
  static std::function<int64_t()> source;
  return source;
}

std::vector<std::weak_ptr<Timer>>& Timers() {
  static std::vector<std::weak_ptr<Timer>> timers;
  return timers;
}

void PruneTimers() {
  auto& timers = Timers();
  timers.erase(
      std::remove_if(timers.begin(), timers.end(), [](const std::weak_ptr<Timer>& t) { return t.expired(); }),
      timers.end());
}

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

}  // namespace

int64_t Millisecs() {
  if (ClockSource()) return ClockSource()();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetClockSource(std::function<int64_t()> source) { ClockSource() = std::move(source); }

void Delay(int64_t ms) {
  if (ClockSource()) {
    PollSystem();
    return;
  }
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t TimerPeriodForHertz(double hz) {
  // A rate that is not positive never comes due; a rate above 1000 Hz still ticks every 1 ms.
  if (!(hz > 0.0)) return kNever;
  // The small addition keeps whole periods whole: 1000 / (1000 / 7) is 6.999... in doubles.
  const double ms = std::trunc(1000.0 / hz + 1e-9);
  if (ms < 1.0) return 1;
  if (ms >= static_cast<double>(kNever)) return kNever;
  return static_cast<int64_t>(ms);
}

std::shared_ptr<Timer> CreateTimer(double hz) {
  auto timer = std::make_shared<Timer>();
  timer->period_ = TimerPeriodForHertz(hz);
  timer->running_ = timer->period_ != kNever;
  timer->next_ = timer->running_ ? Millisecs() + timer->period_ : kNever;
  PruneTimers();
  Timers().push_back(timer);
  return timer;
}

int64_t TimerTicks(const Timer* timer) { return timer ? timer->Ticks() : 0; }

void DeliverTimerTicks() {
  PruneTimers();
  const int64_t now = Millisecs();
  // The due ticks of all timers in the order of their due times (equal times in the order the
  // timers were created). A tick is counted before it is emitted, so a hook that polls again
  // meanwhile goes on with the next due ticks, and this loop then finds them delivered. The list
  // is searched again for every tick: hooks may create timers or let them go meanwhile, and a
  // timer let go gets no further ticks.
  for (;;) {
    std::shared_ptr<Timer> next;
    for (std::size_t i = 0; i < Timers().size(); ++i) {
      std::shared_ptr<Timer> timer = Timers()[i].lock();
      if (timer && timer->running_ && timer->next_ <= now && (next == nullptr || timer->next_ < next->next_))
        next = std::move(timer);
    }
    if (next == nullptr) break;
    next->next_ += next->period_;
    ++next->ticks_;
    Event tick;
    tick.id = EVENT_TIMERTICK;
    tick.source = next.get();
    tick.data = static_cast<int>(next->ticks_);
    EmitEvent(std::move(tick));
  }
}

int64_t MillisecsUntilNextTick() {
  PruneTimers();
  int64_t next = kNever;
  for (const auto& weak : Timers()) {
    if (auto timer = weak.lock()) {
      if (timer->Running()) next = std::min(next, timer->NextDue());
    }
  }
  if (next == kNever) return -1;
  return std::max<int64_t>(0, next - Millisecs());
}

}  // namespace rt
