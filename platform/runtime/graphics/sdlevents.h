// Translation of SDL's window and input events into runtime events: keys carry the Windows
// virtual-key numbers of the layout's keys (KeyFromSdlKey), held keys repeat their KeyDown, buttons are 1
// left, 2 right, 3 middle, the wheel counts notches (positive away from the user), focus loss and gain are
// AppSuspend and AppResume, a window close is WindowClose and SDL's quit request is AppTerminate.
#pragma once

#include <SDL2/SDL.h>

#include <optional>

#include "runtime/core/events.h"

namespace rt {

// The runtime event for e with the given source, or nothing for events the runtime ignores.
std::optional<Event> TranslateSdlEvent(const SDL_Event& e, const void* source);

// The modifier bits (runtime/graphics/input.h) of SDL's modifier state.
int ModifiersFromSdl(unsigned sdlMods);

}  // namespace rt
