// The debug block and the frame rate of the overlay, gathered from the game's state: the labels
// from the locale texts, the player's cell and camera, the frame counter, the shader mode text,
// the lightning values and the class of the entity on the player's cell.
#pragma once

#include "game/objects/debugoverlay.h"

namespace game {

// The values the debug block shows now.
DebugReadings ReadDebugValues();
// Selects the "DEBUG" font and draws the debug block down the left edge.
void DrawDebugInformation();
// Selects the "FPS" font and draws the frames per second at the top right.
void DrawFPS();

}  // namespace game
