// Plane and polygon geometry of the compiler: planes from three points, the convex polygon of a
// brush side (a large square on its plane clipped by the brush's other planes), polygon
// splitting, segment tests against convex brushes, the face texture projection of the map
// source form and the tessellation of patch control grids.
#pragma once

#include <vector>

#include "tools/mapcompiler/map_source.h"

namespace mapc {

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec3 v);
inline double Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline void SetAxis(Vec3& v, int i, double value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }

// Points p with Dot(n, p) > d lie in front (outside the brush).
struct Plane {
  Vec3 n;
  double d = 0;
  double Distance(Vec3 p) const { return Dot(n, p) - d; }
};

using Polygon = std::vector<Vec3>;

struct Bounds {
  Vec3 mins{1e30, 1e30, 1e30};
  Vec3 maxs{-1e30, -1e30, -1e30};
  void Add(Vec3 p);
  bool Empty() const { return mins.x > maxs.x; }
  // True when the boxes overlap or touch, with a tolerance of eps.
  bool Touches(const Bounds& o, double eps) const;
};

inline constexpr double kPlaneEpsilon = 0.01;

// The plane through three points whose front is the side from which a, b, c run clockwise
// (the map source form). False for collinear points.
bool PlaneFromPoints(Vec3 a, Vec3 b, Vec3 c, Plane& out);

// Splits poly by the plane; points within kPlaneEpsilon count as on the plane. A polygon lying
// on the plane goes to neither side (onPlane is set).
void SplitPolygon(const Polygon& poly, const Plane& plane, Polygon& front, Polygon& back, bool& onPlane);

// The convex polygon of side i of a brush given by its planes: empty when the side is clipped
// away (a redundant plane). The points run clockwise seen from the front of the side.
Polygon SidePolygon(const std::vector<Plane>& planes, size_t i);

// True when the open segment from a to b passes through the inside of the convex brush.
bool SegmentHitsBrush(const std::vector<Plane>& planes, Vec3 a, Vec3 b);
// True when p lies inside or on the brush (within eps).
bool PointInBrush(const std::vector<Plane>& planes, Vec3 p, double eps);

// Texture coordinates (in texels) of a point on a face with this normal, by the projection of
// the map source form: the axis pair of the face's dominant direction, turned by the rotation,
// divided by the scales, moved by the offsets.
struct TexProjection {
  double s[3] = {0, 0, 0}, t[3] = {0, 0, 0};
  double shift[2] = {0, 0};
};
TexProjection MakeProjection(Vec3 normal, const BrushSide& side);
void ProjectTexel(const TexProjection& p, Vec3 point, double& s, double& t);

// Tessellates a patch control grid (odd rows and columns, at least 3; each 3 x 3 block one
// quadratic piece) into (rows - 1) / 2 * level + 1 rows of (columns - 1) / 2 * level + 1
// points; false for a grid of another size.
struct PatchGrid {
  int width = 0, height = 0;       // points per row, rows
  std::vector<PatchPoint> points;  // row-major
  std::vector<Vec3> normals;
};
bool TessellatePatch(const Patch& patch, int level, PatchGrid& out);

}  // namespace mapc
