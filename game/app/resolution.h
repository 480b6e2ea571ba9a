// Resolution and scale: the screen size with the scale factors against the 2560 x 1440 reference
// screen, applied once after the graphics open (ApplyResolution) and on the resolution keys
// (ChangeResolution, which keeps the camera's place and angles). In windowed mode the game
// window is resized and re-centred; in full-screen mode the keys change nothing but log a line.
#pragma once

namespace game {

void ApplyResolution(int width, int height);
void ChangeResolution(int width, int height, int centre);

}  // namespace game
