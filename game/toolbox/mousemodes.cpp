/*
 * Turns polled mouse input into values for the game, and holds a few raw GL helpers and the
 * builder of the graphics mode list. Wheel input has one path: MouseZDelta compares the wheel with
 * the position stored at its previous call, and SmoothMouseAxis feeds that difference into an
 * eased value. As both use the same globals, each call to either one consumes the turns gathered
 * so far, and callers in different places share one smoothed value.
 */
#include "game/toolbox/mousemodes.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "game/core/screen.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/target.h"

namespace game {

float WheelPrevious = 0.0f;
float WheelLast = 0.0f;
float WheelTarget = 1.0f;
float WheelValue = 1.0f;
std::array<std::string, GraphicsModeSlots> GraphicsModeList;
int DesktopModeWidth = 0;
int DesktopModeHeight = 0;

void CentreMouse() { rt::MoveMouse(ScreenWidth / 2, ScreenHeight / 2); }

// The results are dropped: the calls are made to use up pending movement, and MouseZDelta makes
// the current wheel position the new starting point.
void CentreMouseReset() {
  CentreMouse();
  rt::MouseXSpeed();
  rt::MouseYSpeed();
  MouseZDelta(1.0f);
}

// The wheel is negated, so a rising position gives a negative result: from 3 to 5 with factor 2
// returns -4.
float MouseZDelta(float factor) {
  WheelPrevious = WheelLast;
  WheelLast = -static_cast<float>(rt::MouseZ());
  return (WheelLast - WheelPrevious) * factor;
}

float SmoothMouseAxis(float low, float high, float step, float damping) {
  // Below 1 the value would overshoot the target, and 0 would divide by zero.
  damping = std::max(damping, 1.0f);
  const float threshold = step / damping;
  WheelTarget = WheelTarget + MouseZDelta(step);
  WheelTarget = std::min(WheelTarget, high);
  WheelTarget = std::max(WheelTarget, low);
  // With step 0.5 and damping 4, a target moved from 1 to 1.5 gives 1.125, then 1.21875, and snaps
  // once the gap is under 0.125.
  const float d = WheelTarget - WheelValue;
  if (std::fabs(d) >= threshold) {
    WheelValue = WheelValue + d / damping;
  } else {
    WheelValue = WheelTarget;
  }
  return WheelValue;
}

void DrawLine3D(double x1, double y1, double z1, double x2, double y2, double z2, int red, int green,
                int blue, float alpha) {
  rt::SetColor(red, green, blue);
  rt::SetAlpha(alpha);
  glColor4f(static_cast<float>(std::clamp(red, 0, 255)) / 255.0f,
            static_cast<float>(std::clamp(green, 0, 255)) / 255.0f,
            static_cast<float>(std::clamp(blue, 0, 255)) / 255.0f, rt::GetAlpha());
  glVertex3d(x1, y1, -z1);
  glVertex3d(x2, y2, -z2);
  rt::SetAlpha(1.0f);
}

// Texturing goes off so that the lines show the plain colour; WireframeOff turns it on again
// whatever it was before.
void WireframeOn() {
  glDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void WireframeOff() {
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_TEXTURE_2D);
}

int ListGraphicsModes(const std::vector<rt::DisplayMode>& modes, int desktopWidth, int desktopHeight) {
  int n = 0;
  for (const rt::DisplayMode& mode : modes) {
    if (n >= GraphicsModeSlots) break;
    if (mode.height < 720) continue;
    const std::string text = std::to_string(mode.width) + "x" + std::to_string(mode.height);
    // Drivers may report one size several times, for instance per refresh rate; the text
    // comparison keeps the first.
    bool listed = false;
    for (int i = 0; i < n && !listed; ++i) listed = GraphicsModeList[static_cast<size_t>(i)] == text;
    if (listed) continue;
    if (mode.width == desktopWidth && mode.height == desktopHeight) {
      DesktopModeWidth = mode.width;
      DesktopModeHeight = mode.height;
    }
    GraphicsModeList[static_cast<size_t>(n)] = text;
    ++n;
  }
  // Texts of an earlier, longer list must not stay behind the new one.
  for (size_t i = static_cast<size_t>(n); i < GraphicsModeList.size(); ++i) GraphicsModeList[i].clear();
  return n;
}

void ListGraphicsModes() {
  const rt::DisplayMode desktop = rt::DesktopMode();
  ListGraphicsModes(rt::GraphicsModes(), desktop.width, desktop.height);
}

}  // namespace game
