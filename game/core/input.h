// The mouse input the event hook keeps for the frames: the wheel level of the minimap's zoom and
// the releases of mouse buttons 1, 2 and 3.
#pragma once

namespace game {

// -2..2, one step per wheel notch.
extern int WheelLevel;
// Releases of mouse buttons 1, 2 and 3 set by the event hook; the code that reads one uses it up.
extern int MouseClicked1, MouseClicked2, MouseClicked3;

}  // namespace game
