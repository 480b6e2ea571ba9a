// The data tree's models, built from engine meshes and written with the game's B3D writer:
// the hand that holds the crystal, the compass (its first surface is the inlay disc, UVs
// centred on 0 so the game can offset and turn the inlay), a chest and a tree.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "game/toolbox/modelwriters.h"
#include "tools/databuild/steps.h"

namespace databuild {
namespace {

constexpr float kPi = 3.14159265f;

struct Vec {
  float x = 0, y = 0, z = 0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Normalise(Vec a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1.0f / l) : Vec{0, 1, 0};
}

struct Rgb {
  float r = 255, g = 255, b = 255;
};

// Flat-shaded triangles into one surface, wound so that the face normal points `outward`
// (clockwise seen from the front, the engine's front faces).
class SurfaceBuilder {
 public:
  SurfaceBuilder(engine::Entity mesh, Rgb colour) : surface_(engine::CreateSurface(mesh)), colour_(colour) {}

  void Triangle(Vec a, Vec b, Vec c, Vec outward, Vec uvA = {}, Vec uvB = {}, Vec uvC = {}) {
    Vec n = Cross(b - a, c - a);
    if (Dot(n, outward) < 0) {
      std::swap(b, c);
      std::swap(uvB, uvC);
      n = n * -1.0f;
    }
    const Pending t{a, b, c, Normalise(n), uvA, uvB, uvC};
    if (deferred_)
      pending_.push_back(t);
    else
      Add(t);
  }

  // Holds the triangles back until DrawnFrom: for a model drawn without depth testing.
  void Defer() { deferred_ = true; }
  // Adds the held triangles farthest from the eye first, so that drawn in their order without
  // depth testing the nearer ones cover the farther ones.
  void DrawnFrom(Vec eye) {
    auto distance = [eye](const Pending& t) {
      const Vec d = (t.a + t.b + t.c) * (1.0f / 3.0f) - eye;
      return Dot(d, d);
    };
    std::stable_sort(pending_.begin(), pending_.end(),
                     [&](const Pending& l, const Pending& r) { return distance(l) > distance(r); });
    for (const Pending& t : pending_) Add(t);
    pending_.clear();
  }

  // A tube along the polyline with an elliptical section (`across` in the plane of `side`,
  // `deep` perpendicular to it), its ends closed.
  void Sweep(const std::vector<Vec>& points, const std::vector<float>& across, const std::vector<float>& deep,
             Vec side, int sides) {
    const size_t n = points.size();
    std::vector<std::vector<Vec>> rings(n);
    for (size_t i = 0; i < n; ++i) {
      const Vec t = Normalise(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
      const Vec u = Normalise(Cross(t, side)), w = Normalise(Cross(u, t));
      for (int k = 0; k < sides; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
        rings[i].push_back(points[i] + u * (across[i] * std::cos(a)) + w * (deep[i] * std::sin(a)));
      }
    }
    for (size_t i = 0; i + 1 < n; ++i)
      for (int k = 0; k < sides; ++k) {
        const size_t k1 = static_cast<size_t>((k + 1) % sides), k0 = static_cast<size_t>(k);
        const Vec mid = (points[i] + points[i + 1]) * 0.5f;
        const Vec out = (rings[i][k0] + rings[i][k1] + rings[i + 1][k0] + rings[i + 1][k1]) * 0.25f - mid;
        Triangle(rings[i][k0], rings[i][k1], rings[i + 1][k1], out);
        Triangle(rings[i][k0], rings[i + 1][k1], rings[i + 1][k0], out);
      }
    for (const size_t end : {size_t{0}, n - 1}) {
      const Vec out = end == 0 ? points[0] - points[1] : points[n - 1] - points[n - 2];
      for (int k = 0; k < sides; ++k)
        Triangle(points[end], rings[end][static_cast<size_t>(k)],
                 rings[end][static_cast<size_t>((k + 1) % sides)], out);
    }
  }

  void Quad(Vec a, Vec b, Vec c, Vec d, Vec outward) {
    Triangle(a, b, c, outward, {0, 0}, {1, 0}, {1, 1});
    Triangle(a, c, d, outward, {0, 0}, {1, 1}, {0, 1});
  }

  // An axis-aligned box from lo to hi.
  void Box(Vec lo, Vec hi) {
    const Vec c = (lo + hi) * 0.5f;
    const Vec p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                      {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                             {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces) {
      const Vec mid = (p[f[0]] + p[f[2]]) * 0.5f;
      Quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], mid - c);
    }
  }

  // A cylinder or cone along y from y0 (radius r0) to y1 (radius r1), centred on (cx, cz).
  void Tube(float cx, float cz, float y0, float r0, float y1, float r1, int segments, bool caps) {
    for (int i = 0; i < segments; ++i) {
      const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
      const Vec b0{cx + r0 * std::cos(a0), y0, cz + r0 * std::sin(a0)},
          b1{cx + r0 * std::cos(a1), y0, cz + r0 * std::sin(a1)};
      const Vec t0{cx + r1 * std::cos(a0), y1, cz + r1 * std::sin(a0)},
          t1{cx + r1 * std::cos(a1), y1, cz + r1 * std::sin(a1)};
      const float am = (a0 + a1) * 0.5f;
      const Vec out{std::cos(am), 0.0f, std::sin(am)};
      Triangle(b0, b1, t1, out);
      if (r1 > 0) Triangle(b0, t1, t0, out);
      if (caps) {
        Triangle(Vec{cx, y0, cz}, b1, b0, Vec{0, -1, 0});
        if (r1 > 0) Triangle(Vec{cx, y1, cz}, t0, t1, Vec{0, 1, 0});
      }
    }
  }

 private:
  struct Pending {
    Vec a, b, c, n, uvA, uvB, uvC;
  };

  void Add(const Pending& t) {
    const int i0 = Vertex(t.a, t.n, t.uvA), i1 = Vertex(t.b, t.n, t.uvB), i2 = Vertex(t.c, t.n, t.uvC);
    engine::AddTriangle(surface_, i0, i1, i2);
  }

  int Vertex(Vec p, Vec n, Vec uv) {
    const int v = engine::AddVertex(surface_, p.x, p.y, p.z, uv.x, uv.y);
    engine::VertexNormal(surface_, v, n.x, n.y, n.z);
    engine::VertexColor(surface_, v, colour_.r, colour_.g, colour_.b, 1.0f);
    return v;
  }

  engine::Surface surface_;
  Rgb colour_;
  bool deferred_ = false;
  std::vector<Pending> pending_;
};

// The hand holds the crystal lens: the game hangs the lens at (0, 0.33, 0) under the hand, a
// disc of radii 0.3 across and 0.33 up, and draws it over the hand, so the hand shows where it
// reaches past the disc's rim. A right hand from below: its palm and wrist under the lens (at the
// bottom edge of the view), the thumb curled up the right of the rim and the four fingers up
// the left, fanned outwards and stepped in depth.
// The hand is modelled as the game shows it; the game scales its mesh by 1.1 and pitches it by
// -25 degrees, so the builder undoes both. The game draws it without depth testing from a fixed
// place (the camera sits 0.9 to 1.0 above and 0.8 in front of it), so the triangles are stored
// farthest first.
constexpr float kLensY = 0.33f, kLensAcross = 0.3f, kLensUp = 0.33f;
constexpr float kHandScale = 1.1f, kHandPitch = -25.0f;
const Vec kHandEye{0.0f, 0.95f, -0.8f};

// A point beside the lens's rim: `angle` in degrees about its centre (0 right, 90 up), `reach`
// a multiple of its radii, `depth` along z.
Vec Rim(float angle, float reach, float depth) {
  const float a = angle * kPi / 180.0f;
  return {kLensAcross * reach * std::cos(a), kLensY + kLensUp * reach * std::sin(a), depth};
}

// A digit curling along the rim from `from` to `to` degrees; thicker at its root.
void Digit(SurfaceBuilder& skin, float from, float to, float reach, float depth, float thickness) {
  constexpr int kJoints = 7;
  std::vector<Vec> points;
  std::vector<float> radii;
  for (int i = 0; i <= kJoints; ++i) {
    const float t = static_cast<float>(i) / kJoints;
    // The root lies lower and farther back, towards the palm.
    points.push_back(
        Rim(from + (to - from) * t, reach + 0.12f * (1.0f - t), depth + 0.12f * (1.0f - t) * (1.0f - t)));
    // Knuckles at the three joints part the fingers in the light.
    const float knuckle = (i == 2 || i == 4 || i == 6) ? 1.12f : 1.0f;
    radii.push_back(thickness * (1.15f - 0.35f * t * t) * knuckle);
  }
  // A rounded tip: rings on a half sphere beyond the last joint.
  const Vec last = points.back(), along = Normalise(last - points[points.size() - 2]);
  const float r = radii.back();
  for (const float degrees : {30.0f, 55.0f, 75.0f, 88.0f}) {
    const float a = degrees * kPi / 180.0f;
    points.push_back(last + along * (r * std::sin(a)));
    radii.push_back(r * std::cos(a));
  }
  skin.Sweep(points, radii, radii, Vec{0, 0, 1}, 10);
}

engine::Entity Hand() {
  const engine::Entity mesh = engine::CreateMesh();
  SurfaceBuilder skin(mesh, Rgb{208, 151, 131});
  skin.Defer();
  // Forearm and palm under the lens, reaching out of the view's bottom right.
  skin.Sweep({Vec{0.55f, -1.1f, 0.05f}, Vec{0.25f, -0.55f, 0.1f}, Vec{0.05f, -0.12f, 0.12f}},
             {0.17f, 0.15f, 0.2f}, {0.15f, 0.13f, 0.09f}, Vec{0, 0, 1}, 12);
  skin.Sweep({Vec{0.0f, -0.2f, 0.13f}, Vec{-0.02f, 0.08f, 0.1f}, Vec{-0.05f, 0.2f, 0.08f}},
             {0.3f, 0.33f, 0.28f}, {0.08f, 0.09f, 0.07f}, Vec{0, 0, 1}, 12);
  // Thumb on the right, the fingers on the left: index (in front) to little finger.
  Digit(skin, -75.0f, 22.0f, 1.2f, -0.02f, 0.058f);
  Digit(skin, 262.0f, 142.0f, 1.12f, -0.05f, 0.047f);
  Digit(skin, 258.0f, 164.0f, 1.36f, 0.0f, 0.05f);
  Digit(skin, 254.0f, 186.0f, 1.58f, 0.05f, 0.047f);
  Digit(skin, 250.0f, 208.0f, 1.78f, 0.1f, 0.042f);
  skin.DrawnFrom(kHandEye);
  engine::RotateMesh(mesh, -kHandPitch, 0, 0);
  engine::ScaleMesh(mesh, 1.0f / kHandScale, 1.0f / kHandScale, 1.0f / kHandScale);
  return mesh;
}

// The compass: surface 1 the inlay disc facing +Z with UVs on -0.5 .. 0.5, then the brass case.
engine::Entity Compass() {
  const engine::Entity mesh = engine::CreateMesh();
  constexpr int kSegments = 32;
  constexpr float kRadius = 0.3f;
  SurfaceBuilder inlay(mesh, Rgb{255, 255, 255});
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
    const Vec p0{kRadius * std::cos(a0), kRadius * std::sin(a0), 0.0f};
    const Vec p1{kRadius * std::cos(a1), kRadius * std::sin(a1), 0.0f};
    // Seen from the front (after the game turns the compass by 180 degrees) +X is on the left.
    auto uv = [](Vec p) { return Vec{-p.x / (2 * kRadius), -p.y / (2 * kRadius), 0.0f}; };
    inlay.Triangle(Vec{}, p0, p1, Vec{0, 0, 1}, Vec{}, uv(p0), uv(p1));
  }
  SurfaceBuilder brass(mesh, Rgb{181, 140, 60});
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
    const float am = (a0 + a1) * 0.5f;
    const Vec o0{0.34f * std::cos(a0), 0.34f * std::sin(a0), 0},
        o1{0.34f * std::cos(a1), 0.34f * std::sin(a1), 0};
    const Vec i0{kRadius * std::cos(a0), kRadius * std::sin(a0), 0},
        i1{kRadius * std::cos(a1), kRadius * std::sin(a1), 0};
    const Vec lift{0, 0, 0.02f}, back{0, 0, -0.06f};
    brass.Triangle(i0 + lift, o0 + lift, o1 + lift, Vec{0, 0, 1});  // rim in front of the inlay
    brass.Triangle(i0 + lift, o1 + lift, i1 + lift, Vec{0, 0, 1});
    brass.Triangle(o0 + lift, o0 + back, o1 + back, Vec{std::cos(am), std::sin(am), 0});  // outer wall
    brass.Triangle(o0 + lift, o1 + back, o1 + lift, Vec{std::cos(am), std::sin(am), 0});
    brass.Triangle(Vec{0, 0, -0.06f}, o0 + back, o1 + back, Vec{0, 0, -1});  // back
  }
  return mesh;
}

// A chest on the floor (y from 0), about a third of a cell wide.
engine::Entity Chest() {
  const engine::Entity mesh = engine::CreateMesh();
  SurfaceBuilder wood(mesh, Rgb{120, 72, 36});
  wood.Box({-22, 0, -14}, {22, 20, 14});
  SurfaceBuilder lid(mesh, Rgb{140, 86, 44});
  lid.Box({-23, 20, -15}, {23, 28, 15});
  SurfaceBuilder iron(mesh, Rgb{70, 70, 78});
  for (const float x : {-16.0f, 14.0f}) iron.Box({x, -0.5f, -15.5f}, {x + 2, 28.5f, 15.5f});
  iron.Box({-3, 12, -16}, {3, 22, -14.5f});  // lock plate
  return mesh;
}

// A tree: a trunk and three cones of leaves, about one and a half cells high.
engine::Entity Tree() {
  const engine::Entity mesh = engine::CreateMesh();
  SurfaceBuilder bark(mesh, Rgb{92, 64, 40});
  bark.Tube(0, 0, 0, 9, 80, 6, 10, true);
  SurfaceBuilder leaves(mesh, Rgb{46, 110, 50});
  leaves.Tube(0, 0, 60, 55, 130, 0, 12, true);
  leaves.Tube(0, 0, 100, 44, 160, 0, 12, true);
  leaves.Tube(0, 0, 135, 32, 190, 0, 12, true);
  return mesh;
}

}  // namespace

int BuildModels(const fs::path& dataRoot) {
  struct Model {
    const char* file;
    engine::Entity (*make)();
  };
  const Model models[] = {{"models/nav/hand.b3d", Hand},
                          {"models/nav/compass.b3d", Compass},
                          {"models/props/chest/chest.b3d", Chest},
                          {"models/nature/tree.b3d", Tree}};
  std::vector<fs::path> files;
  for (const Model& m : models) files.push_back(dataRoot / m.file);
  if (UpToDate(files, {BuilderPath()})) return 0;
  engine::StartNull(64, 64);
  int rc = 0;
  for (const Model& m : models) {
    const fs::path out = dataRoot / m.file;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    const engine::Entity mesh = m.make();
    if (!game::SaveB3D(mesh, out.string())) {
      std::fprintf(stderr, "databuild: cannot write %s\n", out.c_str());
      rc = 1;
    }
    engine::FreeEntity(mesh);
  }
  engine::EndGraphics();
  if (rc == 0) std::printf("databuild: %zu models in %s\n", files.size(), dataRoot.c_str());
  return rc;
}

}  // namespace databuild
