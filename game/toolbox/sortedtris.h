// Depth-sorted triangles for alpha-blended meshes: TZorder keeps the first surface's triangle
// list sorted along each world axis (records of three 16-bit little-endian vertex indices in
// banks, largest sum of the corners' coordinates first) and re-adds the surface's triangles from
// the list of the camera's dominant viewing axis whenever that axis or its direction changes.
//
// The depths are the mesh's own vertex coordinates and only the camera's direction counts, so a
// turned or parented mesh sorts as if it were not turned. The vertex set must not change after
// Zorderize. TZorder does not own the mesh.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "runtime/core/bank.h"

namespace game {

// The error the toolbox raises where the program cannot go on with a request; the caller may
// catch it.
class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Vertex indices are stored in 16 bits.
inline constexpr int kMaxZorderVertices = 65535;

struct TZorder {
  engine::Entity mesh;
  engine::Surface surf;  // surface 1 of the mesh, whose triangles are re-ordered
  rt::Bank x;            // triangles sorted for viewing along X
  rt::Bank y;            // along Y; only built with include_y
  rt::Bank z;            // along Z
  int n_tris = 0;        // index of the last triangle
  int include_y = 0;     // 0 ignores the vertical part of the view direction
  int prev = 0;          // orientation code of the last re-ordering
};

// Sorts the mesh's surface 1. Throws RuntimeError "Zorderize(): No surface found!" for a mesh
// without surface, and "Zorderize(): More than 65535 vertices!" for one whose vertex indices do
// not fit the records; nothing is built then.
TZorder Zorderize(engine::Entity mesh, int include_y);
// The orientation code of a view direction: +-1 along X, +-2 along Y, +-3 along Z (0 for a
// direction with no part that counts). With include_y 0 the Y part is ignored.
int ZorderViewCode(float dx, float dy, float dz, int include_y);
// Re-adds the surface's triangles for the camera's forward direction when its code changed:
// record order for a positive code, reverse order for a negative one, none for 0.
void ZorderUpdate(TZorder& zorder, engine::Entity camera);
// Sorts records lo .. hi of the triangle bank (6 bytes each) by the float depths (4 bytes each)
// into descending order, moving each record with its depth. Ranges outside the banks change
// nothing.
void ZorderSort(rt::Bank& depths, rt::Bank& tris, int lo, int hi);

}  // namespace game
