// One pass of the game's main loop: nothing when the millisecond clock has not moved, otherwise
// exactly one frame (timing and frame factor, the game step unless suspended or in the menu,
// the display values, the HUD views, lightning, the stair check, render, overlay and flip).
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/core/clock.h"

namespace game {

// The longest frame step in milliseconds; a longer one counts as a frame drop.
inline constexpr int FrameClamp = 60;

extern int64_t FrameTime, LastFrameTime;
extern int FrameDelta;
extern int64_t NextMinimapUpdate, NextModelUpdate;
// The 60 Hz timer whose ticks give the torch factor; made by the start-up.
extern std::shared_ptr<rt::Timer> TorchTimer;

void RunFrame();

}  // namespace game
