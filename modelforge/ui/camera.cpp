/*
 * Turns mouse movement into changes of a ViewCamera. Trackball maps two cursor positions onto a
 * virtual ball, derives a quaternion from them and multiplies its matrix into the orientation.
 * Zoom, Dolly and Pan work from the orientation's columns, the target and the distance, and both
 * functions that change the distance pass it through ClampDistance. HandleAt picks the constraint
 * that a drag hands to Trackball.
 */
#include "modelforge/ui/camera.h"

#include <algorithm>
#include <cmath>

namespace modelforge::ui {
namespace {

constexpr double kPi = 3.141592;
constexpr double kTrackballSize = 0.8;

// Depth of a screen point on the ball. Near the centre it lies on a sphere of radius 0.8; farther
// out a hyperbola takes over, so points beyond the ball still get a depth. The two meet at d =
// 0.566, where both give about 0.566; at d = 1 the result is 0.32.
double ProjectToSphere(double x, double y) {
  const double d = std::sqrt(x * x + y * y);
  if (d < kTrackballSize * 0.7071067811865476) return std::sqrt(kTrackballSize * kTrackballSize - d * d);
  const double t = kTrackballSize * 0.7071067811865475;
  return t * t / d;
}

float ClampDistance(double d) {
  if (!(d >= double(kMinCameraDistance))) return kMinCameraDistance;  // also catches NaN
  if (d > double(kMaxCameraDistance)) return kMaxCameraDistance;
  return static_cast<float>(d);
}

// Repeated multiplication as the motion is defined (n single steps), not pow.
double RepeatFactor(double value, double factor, int steps) {
  // Stops early once the value has overflowed, since further steps could not change that.
  for (int i = 0; i < steps && std::isfinite(value); ++i) value *= factor;
  return value;
}

}  // namespace

std::array<float, 3> ViewCamera::Eye() const {
  const auto c = Column(2);
  return {target[0] + distance * c[0], target[1] + distance * c[1], target[2] + distance * c[2]};
}

std::array<double, 4> TrackballQuaternion(double p1x, double p1y, double p2x, double p2y) {
  if (p1x == p2x && p1y == p2y) return {0, 0, 0, 1};
  const double a[3] = {p1x, p1y, ProjectToSphere(p1x, p1y)};
  const double b[3] = {p2x, p2y, ProjectToSphere(p2x, p2y)};
  // axis = p2 x p1
  double axis[3] = {b[1] * a[2] - b[2] * a[1], b[2] * a[0] - b[0] * a[2], b[0] * a[1] - b[1] * a[0]};
  const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // Parallel vectors have no usable axis, and dividing by a zero length would give NaN.
  if (!(len > 0)) return {0, 0, 0, 1};
  for (double& v : axis) v /= len;
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  // A chord of length c on a sphere of radius r spans an angle of 2 asin(c / 2r), so asin yields
  // the half angle a quaternion needs. A chord of 0.8 gives t = 0.5, a half angle of 30 degrees
  // and a turn of 60. Points off the sphere can lie more than 1.6 apart, hence the clamp.
  const double t = std::clamp(std::sqrt(dx * dx + dy * dy + dz * dz) / (2.0 * kTrackballSize), -1.0, 1.0);
  const double theta = std::asin(t);
  const double s = std::sin(theta);
  return {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(theta)};
}

std::array<std::array<double, 3>, 3> QuaternionMatrix(const std::array<double, 4>& q) {
  const double x = q[0], y = q[1], z = q[2], w = q[3];
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (z * x + y * w)},
           {2 * (x * y + z * w), 1 - 2 * (z * z + x * x), 2 * (y * z - x * w)},
           {2 * (z * x - y * w), 2 * (y * z + x * w), 1 - 2 * (y * y + x * x)}}};
}

void Trackball(ViewCamera& camera, int lastX, int lastY, int x, int y, int w, int h,
               HandleConstraint constraint) {
  // Both axes are divided by the smaller side, so equal pixel moves turn equally far in x and y.
  // The y terms are reversed because pixel rows count downwards.
  const double s = 0.9 * std::min(w, h);
  if (!(s > 0)) return;
  double p1x = (2.0 * lastX - 0.9 * w) / s, p1y = (0.9 * h - 2.0 * lastY) / s;
  double p2x = (2.0 * x - 0.9 * w) / s, p2y = (0.9 * h - 2.0 * y) / s;
  // With both y values at 0 the rotation axis has only a y component, so the drag turns about the
  // camera's up axis; the vertical case likewise leaves only the right axis.
  if (constraint == HandleConstraint::Horizontal) p1y = p2y = 0;
  if (constraint == HandleConstraint::Vertical) p1x = p2x = 0;
  const auto r = QuaternionMatrix(TrackballQuaternion(p1x, p1y, p2x, p2y));
  auto& o = camera.orientation;
  for (auto& row : o) {
    // The row is copied because the loop overwrites it while still needing the old values.
    // Multiplying on the right turns the camera about its own axes, not the world's.
    const double v[3] = {row[0], row[1], row[2]};
    for (int c = 0; c < 3; ++c) row[c] = static_cast<float>(v[0] * r[0][c] + v[1] * r[1][c] + v[2] * r[2][c]);
  }
}

void Zoom(ViewCamera& camera, int n) {
  double d = camera.distance;
  // From distance 175, n = 10 gives about 171.5.
  if (n > 0) d = RepeatFactor(d, 0.998004, n);
  if (n < 0) d = RepeatFactor(d, 1.002, -n);
  camera.distance = ClampDistance(d);
}

void Dolly(ViewCamera& camera, int n) {
  const auto c = camera.Column(2);
  double a[3], dv[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = double(camera.target[i]) - double(camera.distance) * double(c[i]);
    dv[i] = -double(camera.distance) * double(c[i]);
  }
  // The factor applies to D as a whole, so its length scales by the same factor.
  double f = 1;
  if (n < 0) f = RepeatFactor(1.0, 0.9980040176624866, -n);
  if (n > 0) f = RepeatFactor(1.0, 1.0019999742507935, n);
  const double len = std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]) * f;
  // The limit is applied before the target is recomputed, so the point A stays fixed at the limits
  // too. With distance 100 and n = 1 the distance becomes 100.2: the target moves 0.2 along column
  // 2 and the eye 0.4.
  const float distance = ClampDistance(len);
  // target = A - D with |D| the kept distance; D points along -column 2.
  for (int i = 0; i < 3; ++i) camera.target[i] = static_cast<float>(a[i] + double(distance) * double(c[i]));
  camera.distance = distance;
}

void Pan(ViewCamera& camera, int dx, int dy) {
  const int m = std::min<int>(camera.width, camera.height);
  if (m <= 0) return;
  const double halfAngle = double(camera.fieldOfView) / 2 * kPi / 180;
  // Pixels per world unit at the target's depth. A smaller side of 400, distance 175 and 33
  // degrees give about 3.86, so a 39 pixel move shifts the target by roughly 10 units, against the
  // cursor.
  const double k = m / (2.0 * double(camera.distance) * std::tan(halfAngle));
  if (!(k > 0) || !std::isfinite(k)) return;
  const auto right = camera.Column(0), up = camera.Column(1);
  for (int i = 0; i < 3; ++i)
    camera.target[i] =
        static_cast<float>(double(camera.target[i]) - (dx * double(right[i]) + dy * double(up[i])) / k);
}

void ChangeFieldOfView(ViewCamera& camera, int dx) {
  float f = camera.fieldOfView + static_cast<float>(dx) * 0.1f;
  // Written as a negation so that NaN also ends at 1.
  if (!(f >= 1)) f = 1;
  if (f > 120) f = 120;
  camera.fieldOfView = f;
}

HandleConstraint HandleAt(int x, int y, int w, int h) {
  const int dx = std::abs(x - w / 2);
  const int dy = std::abs(y - (h - 24) / 2);
  // For a 400 x 426 view r is 180 and the centre (200, 201), so a press within 10 pixels of x =
  // 200 and between 170 and 190 pixels above or below the centre is Vertical.
  const double r = std::min(w, h - 26) * 0.45;
  if (dx < 10 && r - 10 < dy && dy < r + 10) return HandleConstraint::Vertical;
  if (dy < 10 && r - 10 < dx && dx < r + 10) return HandleConstraint::Horizontal;
  return HandleConstraint::None;
}

}  // namespace modelforge::ui
