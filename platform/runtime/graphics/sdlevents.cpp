// SDL event → runtime event.
#include "runtime/graphics/sdlevents.h"

#include "runtime/core/keys.h"
#include "runtime/graphics/input.h"

namespace rt {
namespace {

// Turns one SDL event into at most one runtime event and keeps no state between calls.
// TranslateSdlEvent chooses the event id, has the helpers convert button and modifiers, and fills
// the result through Make, passing the source pointer on untouched. Whatever has no counterpart,
// such as a side button mapped to 0 here, comes back as an empty optional.
int ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

Event Make(int id, const void* source, int data = 0, int mods = 0, int x = 0, int y = 0) {
  Event ev;
  ev.id = id;
  ev.source = source;
  ev.data = data;
  ev.mods = mods;
  ev.x = x;
  ev.y = y;
  return ev;
}

}  // namespace

// Each KMOD mask covers the left and the right key, so left Ctrl with right Alt gives 2 | 4 = 6.
int ModifiersFromSdl(unsigned sdlMods) {
  int mods = 0;
  if (sdlMods & KMOD_SHIFT) mods |= MODIFIER_SHIFT;
  if (sdlMods & KMOD_CTRL) mods |= MODIFIER_CONTROL;
  if (sdlMods & KMOD_ALT) mods |= MODIFIER_ALT;
  if (sdlMods & KMOD_GUI) mods |= MODIFIER_SYSTEM;
  return mods;
}

std::optional<Event> TranslateSdlEvent(const SDL_Event& e, const void* source) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int key =
          KeyFromSdlKey(static_cast<int>(e.key.keysym.sym), static_cast<int>(e.key.keysym.scancode));
      if (key == 0) return std::nullopt;
      // A held key's repeats come as further KeyDown events.
      return Make(e.type == SDL_KEYDOWN ? EVENT_KEYDOWN : EVENT_KEYUP, source, key,
                  ModifiersFromSdl(e.key.keysym.mod));
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonFromSdl(e.button.button);
      if (button == 0) return std::nullopt;
      // SDL's mouse events carry no modifiers, so they are read from the keyboard state at the
      // time of translation.
      return Make(e.type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSEDOWN : EVENT_MOUSEUP, source, button,
                  ModifiersFromSdl(SDL_GetModState()), e.button.x, e.button.y);
    }
    case SDL_MOUSEMOTION:
      return Make(EVENT_MOUSEMOVE, source, 0, ModifiersFromSdl(SDL_GetModState()), e.motion.x, e.motion.y);
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      // A flipped wheel reports the opposite sign; negating it keeps positive as away from the
      // user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Purely sideways scrolling has y 0 and is dropped.
      if (notches == 0) return std::nullopt;
      return Make(EVENT_MOUSEWHEEL, source, notches, ModifiersFromSdl(SDL_GetModState()), e.wheel.mouseX,
                  e.wheel.mouseY);
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // Losing the focus makes the input hook release all held keys and buttons.
        case SDL_WINDOWEVENT_FOCUS_LOST: return Make(EVENT_APPSUSPEND, source);
        case SDL_WINDOWEVENT_FOCUS_GAINED: return Make(EVENT_APPRESUME, source);
        case SDL_WINDOWEVENT_CLOSE: return Make(EVENT_WINDOWCLOSE, source);
        default: return std::nullopt;
      }
    case SDL_QUIT: return Make(EVENT_APPTERMINATE, source);
    default: return std::nullopt;
  }
}

}  // namespace rt
