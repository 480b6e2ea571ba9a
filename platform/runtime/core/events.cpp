// The emit-event hook chain, the event queue and the system pumps.
#include "runtime/core/events.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "runtime/core/clock.h"

namespace rt {
namespace {

struct HookEntry {
  HookFunction fn;
  void* context;
  int priority;
  bool removed = false;
};

struct PumpEntry {
  int id;
  SystemPump pump;
};

// Entries are shared so that a chain run keeps a stable snapshot while hooks add or remove
// entries (a removed entry is marked and skipped for the rest of the run).
std::map<int, std::vector<std::shared_ptr<HookEntry>>>& Chains() {
  static std::map<int, std::vector<std::shared_ptr<HookEntry>>> chains;
  return chains;
}

std::deque<Event>& Queue() {
  static std::deque<Event> queue;
  return queue;
}

std::vector<PumpEntry>& Pumps() {
  static std::vector<PumpEntry> pumps;
  return pumps;
}

int g_nextPumpId = 1;
// EmitEvent calls under way; a hook may emit or poll while its own event is delivered.
int g_delivering = 0;
// Atomic, so that a signal handler may call RequestTerminate.
std::atomic<bool> g_terminate{false};

void RunPumps(bool wait) {
  // Copy: a pump may add or remove pumps while it runs.
  const std::vector<PumpEntry> pumps = Pumps();
  for (const PumpEntry& entry : pumps) {
    entry.pump(wait);
  }
}

}  // namespace

void AddHook(int hookId, HookFunction fn, void* context, int priority) {
  if (fn == nullptr) return;
  auto& chain = Chains()[hookId];
  auto entry = std::make_shared<HookEntry>(HookEntry{fn, context, priority});
  // After every entry of the same or higher priority: equal priorities keep their order of addition.
  auto pos = std::find_if(chain.begin(), chain.end(),
                          [&](const std::shared_ptr<HookEntry>& e) { return e->priority < priority; });
  chain.insert(pos, std::move(entry));
}

void RemoveHook(int hookId, HookFunction fn, void* context) {
  auto it = Chains().find(hookId);
  if (it == Chains().end()) return;
  auto& chain = it->second;
  auto pos = std::find_if(chain.begin(), chain.end(), [&](const std::shared_ptr<HookEntry>& e) {
    return e->fn == fn && e->context == context;
  });
  if (pos == chain.end()) return;
  (*pos)->removed = true;
  chain.erase(pos);
}

Event* RunHooks(int hookId, Event* data) {
  auto it = Chains().find(hookId);
  if (it == Chains().end()) return data;
  const std::vector<std::shared_ptr<HookEntry>> snapshot = it->second;
  for (const auto& entry : snapshot) {
    if (entry->removed) continue;
    data = entry->fn(hookId, data, entry->context);
  }
  return data;
}

void EmitEvent(Event event) {
  Event* out = nullptr;
  {
    // Counted down also when a hook leaves by an exception (a test's exit handler throws).
    struct Delivery {
      Delivery() { ++g_delivering; }
      ~Delivery() { --g_delivering; }
      Delivery(const Delivery&) = delete;
      Delivery& operator=(const Delivery&) = delete;
    } delivery;
    out = RunHooks(EmitEventHook, &event);
  }
  if (out == nullptr) return;
  // A program that handles everything in its hooks never drains the queue; keep it bounded by
  // letting the oldest events go.
  if (Queue().size() >= kEventQueueLimit) Queue().pop_front();
  Queue().push_back(*out);
}

bool DeliveringEvent() { return g_delivering > 0; }

bool PollEvent(Event& out) {
  PollSystem();
  if (Queue().empty()) return false;
  out = std::move(Queue().front());
  Queue().pop_front();
  return true;
}

Event WaitEvent() {
  PollSystem();
  while (Queue().empty()) {
    WaitSystem();
  }
  Event out = std::move(Queue().front());
  Queue().pop_front();
  return out;
}

void FlushEvents() { Queue().clear(); }

int AddSystemPump(SystemPump pump) {
  const int id = g_nextPumpId++;
  Pumps().push_back(PumpEntry{id, std::move(pump)});
  return id;
}

void RemoveSystemPump(int id) {
  auto& pumps = Pumps();
  pumps.erase(std::remove_if(pumps.begin(), pumps.end(), [id](const PumpEntry& p) { return p.id == id; }),
              pumps.end());
}

void PollSystem() {
  DeliverTimerTicks();
  RunPumps(false);
}

void WaitSystem() {
  DeliverTimerTicks();
  if (!Queue().empty()) return;
  if (Pumps().empty()) {
    // Nothing but timers can produce an event: sleep until the next one is due (without any
    // timer, in short naps rather than spinning).
    const int64_t due = MillisecsUntilNextTick();
    if (due != 0) Delay(due > 0 ? due : 1);
    DeliverTimerTicks();
    return;
  }
  RunPumps(true);
  DeliverTimerTicks();
}

void RequestTerminate() { g_terminate = true; }

bool AppTerminate() {
  PollSystem();
  return g_terminate.exchange(false);
}

}  // namespace rt
