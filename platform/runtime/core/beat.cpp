#include "runtime/core/beat.h"

#include <unordered_set>

namespace rt {
namespace {

// The live beats, so that the hook can tell a beat context from anything else.
std::unordered_set<const TBeat*>& LiveBeats() {
  static std::unordered_set<const TBeat*> beats;
  return beats;
}

}  // namespace

TBeat::TBeat() : BeatFunction([](TBeat*, Event*) { return 0; }) { LiveBeats().insert(this); }

TBeat::~TBeat() {
  Free();
  LiveBeats().erase(this);
}

void TBeat::Start(double hz, Function fn) {
  Free();
  AddHook(EmitEventHook, &TBeat::EventHook, this, 0);
  hooked_ = true;
  Ticker = CreateTimer(hz);
  BeatFunction = fn ? std::move(fn) : Function([](TBeat*, Event*) { return 0; });
}

TBeat* TBeat::Create(int ms, Function fn) {
  Length = ms;
  // A beat of 0 ms asks for an infinite rate: the timer then ticks every millisecond.
  Start(ms == 0 ? 1000.0 : 1000.0 / ms, std::move(fn));
  return this;
}

TBeat* TBeat::CreateHertz(float hz, Function fn) {
  Length = 1;
  Start(static_cast<double>(hz), std::move(fn));
  return this;
}

Event* TBeat::EventHook(int, Event* data, void* context) {
  auto* beat = static_cast<TBeat*>(context);
  if (LiveBeats().count(beat) == 0) return nullptr;
  if (data != nullptr) beat->Ev(data);
  return data;
}

void TBeat::Free() {
  if (!hooked_) return;
  RemoveHook(EmitEventHook, &TBeat::EventHook, this);
  hooked_ = false;
}

int TBeat::Ev(Event* event) {
  if (event == nullptr || !Ticker) return 0;
  if (event->id == EVENT_TIMERTICK && event->source == Ticker.get()) BeatFunction(this, event);
  return 0;
}

int TBeat::HowManyTicks() const { return static_cast<int>(TimerTicks(Ticker.get())); }

float TBeat::GetFrequancy() const {
  // Length 0 ticks every millisecond, like Length 1.
  return 1000.0f / static_cast<float>(Length == 0 ? 1 : Length);
}

}  // namespace rt
