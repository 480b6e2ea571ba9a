/*
 * Mouse state starts at rest: wheel centred, no release waiting.
 */
#include "game/core/input.h"

namespace game {

int WheelLevel = 0;
int MouseClicked1 = 0, MouseClicked2 = 0, MouseClicked3 = 0;

}  // namespace game
