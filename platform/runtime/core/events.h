// Events, the emit-event hook chain and the event queue of the runtime.
//
// Every event that the windows, gadgets, input and timers produce is emitted through one hook
// chain: hooks run in descending priority, equal priorities in order of addition, and each hook
// receives the previous hook's result (a hook that returns nullptr hands nullptr on). What comes
// out of the end of the chain is put on the event queue, which PollEvent and WaitEvent read.
// All of it runs on the main thread.
//
// One path for everything the system delivers: a poll (PollSystem, and every call that polls:
// the flip, Delay with a test clock, AppTerminate, PollEvent, WaitEvent, and the key and button
// tests of runtime/graphics/input.h) emits the timer ticks that came due, in the order of their
// due times, and lets each pump emit what its system has pending, in the system's order. A hook
// may poll again while its event is being delivered (a hook that starts a long job drawing
// frames of its own, each of which flips): that poll goes on with the ticks and input that came
// since, so each reaches the hooks once, in order, and the outer poll then finds them gone. The
// GUI toolkit's pump is the one exception: it does not run again inside its own delivery, so a
// poll from a hook that a GUI event started gets the timer ticks only. Key and button tests made
// during a delivery do not poll: they read the state at the event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

enum EventId : int {
  EVENT_APPSUSPEND = 257,
  EVENT_APPRESUME = 258,
  EVENT_APPTERMINATE = 259,
  EVENT_KEYDOWN = 513,
  EVENT_KEYUP = 514,
  EVENT_MOUSEDOWN = 1025,
  EVENT_MOUSEUP = 1026,
  EVENT_MOUSEMOVE = 1027,
  EVENT_MOUSEWHEEL = 1028,
  EVENT_TIMERTICK = 2049,
  EVENT_GADGETACTION = 8193,
  EVENT_GADGETPAINT = 8194,
  EVENT_WINDOWCLOSE = 16387,
  EVENT_MENUACTION = 32769,
};

// An emitted event. `source` identifies the sender (a timer, a gadget, a window) by address only.
struct Event {
  int id = 0;
  const void* source = nullptr;
  int data = 0;
  int mods = 0;
  int x = 0;
  int y = 0;
  std::string extra;
};

// A hook: (hook id, data, context) -> data for the next hook.
using HookFunction = Event* (*)(int hookId, Event* data, void* context);

// The hook id of the emit-event chain.
inline constexpr int EmitEventHook = 1;

void AddHook(int hookId, HookFunction fn, void* context = nullptr, int priority = 0);
// Removes the first entry with this function and context; unknown entries are ignored.
void RemoveHook(int hookId, HookFunction fn, void* context = nullptr);
// Runs the chain for hookId over data and returns what the last hook returned.
Event* RunHooks(int hookId, Event* data);

// Runs the emit-event chain at once; an event that survives the chain is queued.
void EmitEvent(Event event);
// True while EmitEvent runs the chain (also for an event emitted by a hook of another one).
bool DeliveringEvent();

// The queue. PollEvent polls the system first and returns false when nothing is queued;
// WaitEvent blocks (polling the system) until an event is queued. The queue holds at most
// kEventQueueLimit events: when it is full, the oldest event is dropped for a new one.
inline constexpr size_t kEventQueueLimit = 4096;
bool PollEvent(Event& out);
Event WaitEvent();
void FlushEvents();

// Polling the system: delivers due timer ticks and lets every registered pump (the graphics
// window, the GUI toolkit) emit the input and window events it has pending.
// A pump is called with wait = true when the caller is prepared to block until something happens;
// a pump that blocks waits at most MillisecsUntilNextTick() (clock.h) when that is not -1, so that
// timer ticks are not held back.
using SystemPump = std::function<void(bool wait)>;
int AddSystemPump(SystemPump pump);  // returns an id for RemoveSystemPump
void RemoveSystemPump(int id);
void PollSystem();
void WaitSystem();

// Terminate requests: a window system or signal sets it; AppTerminate polls and reports it once.
void RequestTerminate();
bool AppTerminate();

}  // namespace rt
