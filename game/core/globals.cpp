/*
 * Defines plain process-wide integers with their start values.
 */
#include "game/core/globals.h"

namespace game {

int ScreenshotCounter = 0;
int LogEcho = 1;
int LogToFile = 1;

}  // namespace game
