/*
 * Polls the system from a weak function, which a strong definition replaces at link time.
 */
#include "game/media/loading_seam.h"

#include "runtime/core/events.h"

namespace game {

__attribute__((weak)) void DrawLoadingScreen(const std::string&, float) { rt::PollSystem(); }

}  // namespace game
