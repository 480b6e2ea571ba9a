// The data tree's models, built from engine meshes and written with the game's B3D writer:
// the hand that holds the crystal, the compass (its first surface is the inlay disc, UVs
// centred on 0 so the game can offset and turn the inlay), a chest and a tree.
#include <cmath>
#include <cstdio>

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
    n = Normalise(n);
    const int i0 = Vertex(a, n, uvA), i1 = Vertex(b, n, uvB), i2 = Vertex(c, n, uvC);
    engine::AddTriangle(surface_, i0, i1, i2);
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
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& f : faces) {
      const Vec mid = (p[f[0]] + p[f[2]]) * 0.5f;
      Quad(p[f[0]], p[f[1]], p[f[2]], p[f[3]], mid - c);
    }
  }

  // A cylinder or cone along y from y0 (radius r0) to y1 (radius r1), centred on (cx, cz).
  void Tube(float cx, float cz, float y0, float r0, float y1, float r1, int segments, bool caps) {
    for (int i = 0; i < segments; ++i) {
      const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
      const Vec b0{cx + r0 * std::cos(a0), y0, cz + r0 * std::sin(a0)}, b1{cx + r0 * std::cos(a1), y0, cz + r0 * std::sin(a1)};
      const Vec t0{cx + r1 * std::cos(a0), y1, cz + r1 * std::sin(a0)}, t1{cx + r1 * std::cos(a1), y1, cz + r1 * std::sin(a1)};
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
  int Vertex(Vec p, Vec n, Vec uv) {
    const int v = engine::AddVertex(surface_, p.x, p.y, p.z, uv.x, uv.y);
    engine::VertexNormal(surface_, v, n.x, n.y, n.z);
    engine::VertexColor(surface_, v, colour_.r, colour_.g, colour_.b, 1.0f);
    return v;
  }

  engine::Surface surface_;
  Rgb colour_;
};

// The hand, palm up below the crystal at (0, 0.33, 0): a forearm, a palm and curled fingers.
engine::Entity Hand() {
  const engine::Entity mesh = engine::CreateMesh();
  SurfaceBuilder skin(mesh, Rgb{208, 151, 131});
  skin.Tube(0.0f, -0.05f, -0.6f, 0.11f, 0.05f, 0.13f, 10, true);  // forearm
  skin.Box({-0.14f, 0.05f, -0.16f}, {0.14f, 0.17f, 0.12f});         // palm
  for (int f = 0; f < 4; ++f) {
    const float x = -0.11f + f * 0.075f;
    skin.Box({x - 0.03f, 0.17f, 0.06f}, {x + 0.03f, 0.30f, 0.12f});
  }
  skin.Box({-0.2f, 0.12f, -0.12f}, {-0.14f, 0.26f, -0.04f});  // thumb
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
    const Vec o0{0.34f * std::cos(a0), 0.34f * std::sin(a0), 0}, o1{0.34f * std::cos(a1), 0.34f * std::sin(a1), 0};
    const Vec i0{kRadius * std::cos(a0), kRadius * std::sin(a0), 0}, i1{kRadius * std::cos(a1), kRadius * std::sin(a1), 0};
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
