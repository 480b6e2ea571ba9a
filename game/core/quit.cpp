/*
 * Runs the registered step first, then ends the program.
 */
#include "game/core/quit.h"

#include "runtime/core/program.h"

namespace game {

ShutDownFunction ShutDownStep = nullptr;

void QuitProgram() {
  if (ShutDownStep != nullptr) ShutDownStep();
  rt::End(0);
}

}  // namespace game
