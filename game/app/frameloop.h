// One pass of the game's main loop: nothing when the millisecond clock has not moved, otherwise
// exactly one frame (timing and frame factor, the game step unless suspended or in the menu,
// the display values, the HUD views, lightning, the stair check, render, overlay and flip).
#pragma once

namespace game {

void RunFrame();

}  // namespace game
