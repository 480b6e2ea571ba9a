/*
 * Builds brush faces and patches out of planes and control points, and answers inside and crossing
 * questions about convex brushes. All brush code here shares one convention: a plane's front is
 * the outside of the brush, so a brush is the space behind all of its planes. PlaneFromPoints sets
 * that direction, SidePolygon clips a huge square with SplitPolygon and keeps the back part each
 * time, and the segment and point tests read the sign of Plane::Distance the same way. Texture
 * projection and patch tessellation stand apart from the brush code. The functions keep no state
 * between calls.
 */
#include "tools/mapcompiler/geometry.h"

#include <algorithm>
#include <cmath>

namespace mapc {

double Length(Vec3 v) { return std::sqrt(Dot(v, v)); }

void Bounds::Add(Vec3 p) {
  mins = {std::min(mins.x, p.x), std::min(mins.y, p.y), std::min(mins.z, p.z)};
  maxs = {std::max(maxs.x, p.x), std::max(maxs.y, p.y), std::max(maxs.z, p.z)};
}

bool Bounds::Touches(const Bounds& o, double eps) const {
  return mins.x <= o.maxs.x + eps && o.mins.x <= maxs.x + eps && mins.y <= o.maxs.y + eps &&
         o.mins.y <= maxs.y + eps && mins.z <= o.maxs.z + eps && o.mins.z <= maxs.z + eps;
}

// With a = (1,0,0), b = (0,0,0), c = (0,1,0) the cross product is (0,0,1), so the front is up.
// Swapping a and c flips the plane and turns a brush inside out.
bool PlaneFromPoints(Vec3 a, Vec3 b, Vec3 c, Plane& out) {
  Vec3 n = Cross(a - b, c - b);
  const double len = Length(n);
  // The length is twice the area of the triangle, so near zero means collinear or repeated points.
  // out is left untouched then.
  if (len < 1e-9) return false;
  n = n * (1.0 / len);
  // Axis-aligned planes get exact normals, so that coplanar sides compare equal.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(std::fabs(Axis(n, i)) - 1.0) < 1e-12) {
      const double sign = Axis(n, i) > 0 ? 1.0 : -1.0;
      n = {0, 0, 0};
      SetAxis(n, i, sign);
    }
  out.n = n;
  // Taken after the normal was made exact: on an axis plane d is then precisely plus or minus one
  // coordinate of b.
  out.d = Dot(b, n);
  return true;
}

// front and back are cleared first, so neither may be the same object as poly. Point order is kept
// in both pieces, which preserves the winding.
void SplitPolygon(const Polygon& poly, const Plane& plane, Polygon& front, Polygon& back, bool& onPlane) {
  front.clear();
  back.clear();
  onPlane = false;
  const size_t n = poly.size();
  std::vector<double> dist(n);
  std::vector<int> side(n);
  int counts[3] = {0, 0, 0};  // front, back, on
  for (size_t i = 0; i < n; ++i) {
    dist[i] = plane.Distance(poly[i]);
    side[i] = dist[i] > kPlaneEpsilon ? 0 : (dist[i] < -kPlaneEpsilon ? 1 : 2);
    ++counts[side[i]];
  }
  if (counts[0] == 0 && counts[1] == 0) {
    onPlane = true;
    return;
  }
  // A polygon that only touches the plane passes through whole, with no new points, so repeated
  // cuts do not wear it down.
  if (counts[0] == 0) {
    back = poly;
    return;
  }
  if (counts[1] == 0) {
    front = poly;
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = poly[i];
    // A point on the plane belongs to both pieces and already is the crossing, so no edge that
    // starts or ends here is cut.
    if (side[i] == 2) {
      front.push_back(p);
      back.push_back(p);
      continue;
    }
    (side[i] == 0 ? front : back).push_back(p);
    const size_t j = (i + 1) % n;
    if (side[j] == 2 || side[j] == side[i]) continue;
    // The two distances have opposite signs and each exceeds kPlaneEpsilon in size, so the divisor
    // cannot be zero. Distances 3 and -1 give t = 0.75.
    const double t = dist[i] / (dist[i] - dist[j]);
    Vec3 mid = p + (poly[j] - p) * t;
    // Keep exact values on axis planes.
    for (int k = 0; k < 3; ++k) {
      if (Axis(plane.n, k) == 1.0) SetAxis(mid, k, plane.d);
      // With a normal of -1 the plane equation reads -x = d, hence the negated value.
      if (Axis(plane.n, k) == -1.0) SetAxis(mid, k, -plane.d);
    }
    front.push_back(mid);
    back.push_back(mid);
  }
  if (front.size() < 3) front.clear();
  if (back.size() < 3) back.clear();
}

namespace {

// Makes the starting square for SidePolygon, reaching 4194304 units from its centre each way.
// Geometry beyond that would be cut off by the square itself.
Polygon BaseWinding(const Plane& plane) {
  // The axis most unlike the normal serves as the "up" direction of the square.
  int major = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(Axis(plane.n, i)) > std::fabs(Axis(plane.n, major))) major = i;
  Vec3 up{0, 0, 0};
  // Up starts as z, or as x when the normal is mostly z. It is therefore never parallel to the
  // normal, and its length after the projection below stays above 0.7, so the division holds.
  SetAxis(up, major == 2 ? 0 : 2, 1.0);
  up = up - plane.n * Dot(up, plane.n);
  up = up * (1.0 / Length(up));
  const Vec3 right = Cross(up, plane.n);
  const double size = 4.0 * (1 << 20);
  const Vec3 org = plane.n * plane.d;
  Polygon p = {org - right * size + up * size, org + right * size + up * size, org + right * size - up * size,
               org - right * size - up * size};
  // Clockwise seen from the front: the polygon's own normal points away from the front.
  const Vec3 own = Cross(p[1] - p[0], p[2] - p[0]);
  if (Dot(own, plane.n) > 0) std::reverse(p.begin(), p.end());
  return p;
}

// Removes the small errors of repeated cutting: 63.9995 becomes 64, while 63.998 stays as it is.
double Snap(double v) {
  const double r = std::round(v);
  return std::fabs(v - r) < 0.001 ? r : v;
}

}  // namespace

Polygon SidePolygon(const std::vector<Plane>& planes, size_t i) {
  Polygon poly = BaseWinding(planes[i]);
  Polygon front, back;
  for (size_t j = 0; j < planes.size() && !poly.empty(); ++j) {
    if (j == i) continue;
    bool on = false;
    SplitPolygon(poly, planes[j], front, back, on);
    // When sides 2 and 5 share a plane and a direction, side 5 returns nothing on reaching j = 2,
    // while side 2 skips j = 5. Without this the same face would come out twice.
    if (on) {
      // A second side on the same plane: the first one keeps the face.
      if (Dot(planes[j].n, planes[i].n) > 0 && j < i) return {};
      if (Dot(planes[j].n, planes[i].n) < 0) return {};  // a brush of no thickness
      continue;
    }
    // Only the part behind the other plane belongs to the brush. An empty part ends the loop.
    poly.swap(back);
  }
  // Snapping waits for the last cut, so that rounding does not feed into later cuts.
  for (Vec3& p : poly) p = {Snap(p.x), Snap(p.y), Snap(p.z)};
  return poly;
}

// Narrows the range of t for which the segment is behind every plane so far. For a slab from x = 0
// to 10 and a segment from x = -10 to 30, the plane at 0 gives enter = 0.25 and the plane at 10
// gives leave = 0.5, so it hits.
bool SegmentHitsBrush(const std::vector<Plane>& planes, Vec3 a, Vec3 b) {
  double enter = 0.0, leave = 1.0;
  for (const Plane& pl : planes) {
    const double da = pl.Distance(a), db = pl.Distance(b);
    // Zero counts as outside here, so a segment that runs along a face does not hit. Past these
    // two checks the ends lie on different sides and da - db is not zero.
    if (da >= 0 && db >= 0) return false;
    if (da < 0 && db < 0) continue;
    const double t = da / (da - db);
    if (da >= 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    // An equal pair means that the segment only touches an edge or a corner, which is a miss.
    if (enter >= leave) return false;
  }
  return enter < leave;
}

bool PointInBrush(const std::vector<Plane>& planes, Vec3 p, double eps) {
  for (const Plane& pl : planes)
    if (pl.Distance(p) > eps) return false;
  return true;
}

TexProjection MakeProjection(Vec3 normal, const BrushSide& side) {
  // Each row holds a face direction, then the axis for s and the axis for t.
  static const Vec3 kBase[18] = {
      {0, 0, 1},  {1, 0, 0}, {0, -1, 0},  // floor
      {0, 0, -1}, {1, 0, 0}, {0, -1, 0},  // ceiling
      {1, 0, 0},  {0, 1, 0}, {0, 0, -1},  // west wall
      {-1, 0, 0}, {0, 1, 0}, {0, 0, -1},  // east wall
      {0, 1, 0},  {1, 0, 0}, {0, 0, -1},  // south wall
      {0, -1, 0}, {1, 0, 0}, {0, 0, -1},  // north wall
  };
  int best = 0;
  double bestDot = 0;
  for (int i = 0; i < 6; ++i) {
    const double d = Dot(normal, kBase[i * 3]);
    // The margin lets the earlier row win a tie despite rounding: a 45 degree slope between floor
    // and west wall is textured as floor.
    if (d > bestDot + 1e-9) {
      bestDot = d;
      best = i;
    }
  }
  Vec3 vecs[2] = {kBase[best * 3 + 1], kBase[best * 3 + 2]};
  double sinv = 0, cosv = 1;
  const double rot = side.rotation;
  // Quarter turns use exact values, since the computed cosine of 90 degrees is not quite zero and
  // would leak one axis into the other.
  if (rot == 0) {
    sinv = 0, cosv = 1;
  } else if (rot == 90) {
    sinv = 1, cosv = 0;
  } else if (rot == 180) {
    sinv = 0, cosv = -1;
  } else if (rot == 270) {
    sinv = -1, cosv = 0;
  } else {
    const double a = rot * 3.14159265358979323846 / 180.0;
    sinv = std::sin(a);
    cosv = std::cos(a);
  }
  // Finds the one axis a table vector lies on. The s and t axes of a row always differ, so the
  // rotation stays within their plane.
  auto index = [](Vec3 v) { return v.x != 0 ? 0 : (v.y != 0 ? 1 : 2); };
  const int sv = index(vecs[0]), tv = index(vecs[1]);
  TexProjection p;
  for (int i = 0; i < 2; ++i) {
    // Both results are computed before either is stored, as each needs the old pair. A floor
    // turned by 90 gives s = (0,1,0) and t = (1,0,0).
    const double ns = cosv * Axis(vecs[i], sv) - sinv * Axis(vecs[i], tv);
    const double nt = sinv * Axis(vecs[i], sv) + cosv * Axis(vecs[i], tv);
    SetAxis(vecs[i], sv, ns);
    SetAxis(vecs[i], tv, nt);
    // A zero scale counts as 1 to avoid dividing by zero. A scale of 0.5 gives two texels per
    // unit.
    const double scale = side.scale[i] == 0 ? 1.0 : side.scale[i];
    double* out = i == 0 ? p.s : p.t;
    out[0] = vecs[i].x / scale;
    out[1] = vecs[i].y / scale;
    out[2] = vecs[i].z / scale;
  }
  p.shift[0] = side.offset[0];
  p.shift[1] = side.offset[1];
  return p;
}

void ProjectTexel(const TexProjection& p, Vec3 q, double& s, double& t) {
  s = p.s[0] * q.x + p.s[1] * q.y + p.s[2] * q.z + p.shift[0];
  t = p.t[0] * q.x + p.t[1] * q.y + p.t[2] * q.z + p.shift[1];
}

bool TessellatePatch(const Patch& patch, int level, PatchGrid& out) {
  if (patch.rows < 3 || patch.columns < 3 || patch.rows % 2 == 0 || patch.columns % 2 == 0 || level < 1)
    return false;
  if (patch.points.size() != static_cast<size_t>(patch.rows) * static_cast<size_t>(patch.columns))
    return false;
  // Neighbouring pieces share their border points: 5 columns at level 4 are two pieces and give 2
  // * 4 + 1 = 9 points.
  out.width = (patch.columns - 1) / 2 * level + 1;
  out.height = (patch.rows - 1) / 2 * level + 1;
  out.points.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), {});
  auto control = [&](int r, int c) -> const PatchPoint& {
    return patch.points[static_cast<size_t>(r) * static_cast<size_t>(patch.columns) + static_cast<size_t>(c)];
  };
  auto blend = [](const PatchPoint& a, const PatchPoint& b, const PatchPoint& c, double u) {
    // The weights sum to 1, at u = 0.5 being 0.25, 0.5 and 0.25. The surface meets the outer
    // control points of a piece and is only pulled towards the middle one.
    const double w0 = (1 - u) * (1 - u), w1 = 2 * u * (1 - u), w2 = u * u;
    PatchPoint r;
    r.pos = a.pos * w0 + b.pos * w1 + c.pos * w2;
    for (int k = 0; k < 2; ++k) r.st[k] = a.st[k] * w0 + b.st[k] * w1 + c.st[k] * w2;
    return r;
  };
  for (int y = 0; y < out.height; ++y) {
    // The last row has no piece of its own and becomes the end of the previous one: with 5 rows at
    // level 4, y = 8 gives piece 1 and v = 1.
    const int pr = std::min(y / level, (patch.rows - 1) / 2 - 1);
    const double v = static_cast<double>(y - pr * level) / level;
    for (int x = 0; x < out.width; ++x) {
      const int pc = std::min(x / level, (patch.columns - 1) / 2 - 1);
      const double u = static_cast<double>(x - pc * level) / level;
      PatchPoint rows[3];
      for (int k = 0; k < 3; ++k)
        rows[k] = blend(control(pr * 2 + k, pc * 2), control(pr * 2 + k, pc * 2 + 1),
                        control(pr * 2 + k, pc * 2 + 2), u);
      out.points[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
          blend(rows[0], rows[1], rows[2], v);
    }
  }
  // This value remains wherever the neighbouring points coincide and no direction can be found.
  out.normals.assign(out.points.size(), {0, 0, 1});
  auto at = [&](int x, int y) {
    return out
        .points[static_cast<size_t>(std::clamp(y, 0, out.height - 1)) * static_cast<size_t>(out.width) +
                static_cast<size_t>(std::clamp(x, 0, out.width - 1))]
        .pos;
  };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Uses the neighbours on both sides; at the border the clamping in at() makes it a one-sided
      // difference.
      const Vec3 n = Cross(at(x + 1, y) - at(x - 1, y), at(x, y + 1) - at(x, y - 1));
      const double len = Length(n);
      if (len > 1e-9)
        out.normals[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] =
            n * (1.0 / len);
    }
  return true;
}

}  // namespace mapc
