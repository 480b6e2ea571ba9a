/*
 * Hands each loading frame to a stored function pointer, or polls the system when that pointer is
 * null.
 */
#include "game/media/loading.h"

#include "runtime/core/events.h"

namespace game {

namespace {
LoadingScreenFunction CurrentScreen = nullptr;
}  // namespace

void SetLoadingScreen(LoadingScreenFunction screen) { CurrentScreen = screen; }

void DrawLoadingFrame(const std::string& status, float scale) {
  if (CurrentScreen != nullptr) {
    CurrentScreen(status, scale);
  } else {
    rt::PollSystem();
  }
}

}  // namespace game
