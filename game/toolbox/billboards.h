// Billboard quads: TQuad is a textured, coloured square living as four vertices and two
// triangles inside an engine surface shared with other quads, so that many small sprites draw as
// one mesh. A quad shows one cell of a texture atlas, faces an entity (billboard), takes its own
// orientation or turns square to the direction from the world origin, and hides by moving its
// corners far away.
//
// The user of the quads supplies the batch mesh (and, optionally, its first surface) and creates
// the orientation pivot TQuad::QuadPivot. Corner order: 0 = centre - A - B, 1 = centre - A + B,
// 2 = centre + A + B, 3 = centre + A - B for the half-extent vectors A and B of the operation;
// triangles (0, 1, 2) and (0, 2, 3).
#pragma once

#include <array>
#include <string>

#include "engine/engine.h"

namespace game {

// A surface holds at most this many quad vertices; Add starts a new surface beyond it.
inline constexpr int kQuadSurfaceVertices = 32768;
// Where Hide puts the corners, and the distance of a hidden quad.
inline constexpr float kHiddenQuadDistance = 4294967296.0f;

struct TQuad {
  int id = 0;
  float x = 0, y = 0, z = 0;
  float mx = 0, my = 0, mz = 0;
  float pitch = 0, yaw = 0, roll = 0;
  int row = 0, col = 0;
  float Size = 1, Scale = 1;
  float scalex = 1, scaley = 1;
  float scaler = 1;
  float distance = 0;
  std::array<int, 4> RGB{255, 255, 255, 255};
  std::array<int, 4> RGB1{255, 255, 255, 255};
  std::array<int, 4> RGB2{255, 255, 255, 255};
  std::array<int, 4> RGB3{255, 255, 255, 255};
  std::array<int, 4> RGB4{255, 255, 255, 255};
  float Alpha = 1;
  float Alpha1 = 1, Alpha2 = 1, Alpha3 = 1, Alpha4 = 1;
  int v = 0;  // the quad's first vertex in surf
  engine::Entity mesh;
  engine::Surface surf;
  float rotation = 0;
  std::string Name, cat;
  int check = 0;
  float ani = 0, anispeed = 0;
  int quadclass = 0;

  // The pivot used for orientation maths (null until the user creates it).
  static inline engine::Entity QuadPivot;

  // Appends the quad's vertices and triangles to surf showing atlas cell (a, b): set-0
  // coordinates (a + 1, b), (a + 1, b + 1), (a, b + 1), (a, b). When surf is missing or would
  // pass kQuadSurfaceVertices vertices, a new surface of mesh with surf's brush takes it.
  // v becomes the first of the new vertices.
  void Add(int a, int b);
  // Changes the atlas cell: (b + 1, a), (b + 1, a + 1), (b, a + 1), (b, a).
  void UpdateAnimation(int a, int b);
  // Moves all corners to kHiddenQuadDistance on every axis; distance likewise.
  void Hide();
  // Faces the entity: half extents (scalex, 0, 0) and (0, scaley, 0) of the entity's space
  // around (x, y, z); colours all corners with RGB and Alpha.
  void Update(engine::Entity entity);
  // Orients by the quad's own pitch, yaw and roll (through QuadPivot); colours stay.
  void UpdateScale();
  // Places the quad at (px, py, pz) turned square to the direction from the world origin, with
  // the extra roll; mode 1 spans the pivot's X and Y axes, 2 its Y and Z, 3 its Z and X. Colours
  // all corners with RGB and Alpha. False (and nothing changed) for another mode.
  bool AlignToTarget(float px, float py, float pz, float extraRoll, int mode);
  // Corner i gets RGB with alpha Alpha(i + 1) * f.
  void UpdateAlpha(float f);
  // All corners get RGB and this alpha.
  void UpdateAllAlpha(float alpha);
  // All corners get (r, g, b) and alpha f * Alpha.
  void UpdateVertexColors(int r, int g, int b, float f);
  // distance = distance from (x, y, z) to the entity's world position.
  void UpdateDistance(engine::Entity entity);

 private:
  void SetCorners(float cx, float cy, float cz, float ax, float ay, float az, float bx, float by, float bz);
  void ColourCorners(int r, int g, int b, const std::array<float, 4>& alphas);
};

}  // namespace game
