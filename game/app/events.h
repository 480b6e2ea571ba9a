// The game's event hook: application suspend and resume, window close and terminate, keys,
// mouse buttons, movement and wheel. It reacts at once only with small changes (flags, input
// values, log lines, a screenshot, a resolution change, a new map, the end of the program);
// the next frame does the rest. Left Alt held with X ends the program on any event.
#pragma once

#include "runtime/core/events.h"

namespace game {

// The hook function added to the emit-event chain after the start-up; returns nullptr.
rt::Event* OnEvent(int id, rt::Event* data, void* context);

}  // namespace game
