// The view's camera (ViewCamera) and the arithmetic with which the mouse moves it: the virtual
// trackball, zoom, dolly, pan and field of view. Everything here is plain maths on the record,
// so it runs without a window.
#pragma once

#include <array>
#include <cstdint>

namespace modelforge::ui {

// Which motion a trackball drag keeps (set by pressing on one of the ring's handles).
enum class HandleConstraint { None, Horizontal, Vertical };

struct ViewCamera {
  std::int16_t width = -1;  // client size, stored on every resize
  std::int16_t height = -1;
  float fieldOfView = 33;  // vertical, degrees
  // Row-major; column 0 = camera right, column 1 = camera up, column 2 = from target to eye.
  std::array<std::array<float, 3>, 3> orientation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<float, 3> target{0, 0, 0};
  float distance = 175;

  std::array<float, 3> Column(int c) const {
    return {orientation[0][c], orientation[1][c], orientation[2][c]};
  }
  // target + distance * column 2
  std::array<float, 3> Eye() const;
};

// The distance stays within these limits whatever the mouse does, so the camera never sits on
// its target or at infinity.
inline constexpr float kMinCameraDistance = 0.01f;
inline constexpr float kMaxCameraDistance = 1.0e6f;

// Unit quaternion (x, y, z, w) of the virtual trackball of size 0.8 turning p1 into p2 (points
// on [-1, 1] screen coordinates). Equal points give the identity (0, 0, 0, 1).
std::array<double, 4> TrackballQuaternion(double p1x, double p1y, double p2x, double p2y);

// Rotation matrix (row-major) of a unit quaternion.
std::array<std::array<double, 3>, 3> QuaternionMatrix(const std::array<double, 4>& q);

// Trackball drag from (lastX, lastY) to (x, y) in a client area of w x h pixels.
void Trackball(ViewCamera& camera, int lastX, int lastY, int x, int y, int w, int h,
               HandleConstraint constraint);

// Zoom by n = last y - y pixel steps: n > 0 multiplies the distance by 0.998004 n times, n < 0 by
// 1.002 -n times.
void Zoom(ViewCamera& camera, int n);

// Dolly by n = last y - y: the point behind the target (target - distance * column 2) stays where
// it is while target and eye move along the view axis.
void Dolly(ViewCamera& camera, int n);

// Pan by a cursor move of (dx, dy) pixels (dy positive upwards) so that the scene follows the
// cursor at the target's depth. Nothing happens in a view without area.
void Pan(ViewCamera& camera, int dx, int dy);

// Field of view after a horizontal drag of dx pixels from the press point: the current value
// + 0.1 dx, kept in [1, 120].
void ChangeFieldOfView(ViewCamera& camera, int dx);

// The handle constraint of a trackball press at (x, y) in a view of w x h pixels.
HandleConstraint HandleAt(int x, int y, int w, int h);

}  // namespace modelforge::ui
