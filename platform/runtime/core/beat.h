// TBeat: a function called at a steady rate. A beat owns a runtime timer and a hook on the
// emit-event chain; on every TimerTick event whose source is its own timer it calls its
// function with itself and the event. Every beat passes every event on, so several beats (and
// the program's own event hook after them) each see all ticks.
#pragma once

#include <functional>
#include <memory>

#include "runtime/core/clock.h"
#include "runtime/core/events.h"

namespace rt {

class TBeat {
 public:
  // The beat's function; its result is ignored.
  using Function = std::function<int(TBeat* beat, Event* event)>;

  TBeat();   // Length 0, no timer, a function that returns 0
  ~TBeat();  // removes the hook and releases the timer
  TBeat(const TBeat&) = delete;
  TBeat& operator=(const TBeat&) = delete;

  // Every ms milliseconds (a timer of 1000 / ms hertz, at least every 1 ms). Returns this beat.
  // Creating an already created beat again replaces its timer, hook and function.
  TBeat* Create(int ms, Function fn);
  // hz times a second; Length becomes 1.
  TBeat* CreateHertz(float hz, Function fn);
  // The hook on the emit-event chain: context must be a live beat, otherwise it hands nothing on.
  static Event* EventHook(int id, Event* data, void* context);
  // Takes the beat off the event hook; its timer keeps running until the beat is destroyed.
  void Free();
  // Calls the function when event is a tick of this beat's timer. Returns 0.
  int Ev(Event* event);
  int HowManyTicks() const;
  float GetFrequancy() const;

  int Length = 0;
  std::shared_ptr<Timer> Ticker;
  Event MyEvent;
  Function BeatFunction;

 private:
  void Start(double hz, Function fn);
  bool hooked_ = false;
};

}  // namespace rt
