// Read-back of the back buffer of the current GL context into a pixmap, for the screenshot and
// for the 2D layer's image grab.
#pragma once

#include <string>

#include "runtime/core/pixmap.h"

namespace rt {

// The rectangle (x, y, w, h) of the current target's back buffer, x and y counted from its top
// left corner, as an opaque ARGB pixmap with its rows top first. Pixels outside the target are
// left 0. Without a current target, or for an empty rectangle, the pixmap is empty.
Pixmap ReadBackBuffer(int x, int y, int w, int h);

// The whole current target as a JPEG file; false when nothing was written.
bool SaveBackBufferJPEG(const std::string& path, int quality = 100);

}  // namespace rt
