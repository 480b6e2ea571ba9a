// Mouse centring, wheel smoothing, raw GL lines and wireframe, and the list of graphics modes.
//
// The pointer is kept in the middle of the current graphics (the game's screen, ScreenWidth ×
// ScreenHeight) so that relative movement can drive mouse look; movement and wheel come from the
// runtime's polled input. The wheel values are process-wide 32-bit floats.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/graphics/window.h"

namespace game {

extern float WheelPrevious;  // wheel value at the call before last of MouseZDelta
extern float WheelLast;      // wheel value at the last call: the wheel position negated
extern float WheelTarget;    // target of SmoothMouseAxis, 1.0 at start
extern float WheelValue;     // smoothed value of SmoothMouseAxis, 1.0 at start

inline constexpr int GraphicsModeSlots = 999;
// "WIDTHxHEIGHT" texts of the listed modes, in the driver's order; empty texts after them.
extern std::array<std::string, GraphicsModeSlots> GraphicsModeList;
// The desktop size when it is among the listed modes; 0 until then.
extern int DesktopModeWidth;
extern int DesktopModeHeight;

// Puts the pointer at the integer centre of the screen (ScreenWidth / 2, ScreenHeight / 2).
void CentreMouse();
// Centres the pointer and throws away the movement and wheel turns gathered so far.
void CentreMouseReset();
// Wheel turns since the last call, times factor (the first call reports all turns so far).
float MouseZDelta(float factor);
// A wheel-driven value: each notch moves the target by step within [low, high]; the value eases
// toward it by 1 / damping of the gap per call and snaps when the gap is under step / damping.
float SmoothMouseAxis(float low, float high, float step, float damping);

// Emits the two vertices of a line (depth negated for GL) in the given colour; the caller
// brackets it with the GL begin and end of the line primitive.
void DrawLine3D(double x1, double y1, double z1, double x2, double y2, double z2, int red, int green,
                int blue, float alpha);
void WireframeOn();
void WireframeOff();

// Lists the display's modes of at least 720 rows, each size once.
void ListGraphicsModes();
// The same over a given mode list and desktop size; returns the number of modes listed.
int ListGraphicsModes(const std::vector<rt::DisplayMode>& modes, int desktopWidth, int desktopHeight);

}  // namespace game
