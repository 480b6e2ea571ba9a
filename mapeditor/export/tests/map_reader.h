// A reader of map source files for the tests: it parses entities, key lines, brushes of
// three-point planes and patch blocks, and checks what a map compiler needs: balanced braces,
// one worldspawn (the first entity), nine-word face texts, and every brush a closed, bounded,
// convex solid whose plane normals point outward, with a face on every plane.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::test {

using Vec3 = std::array<double, 3>;

struct MapPlane {
  std::array<Vec3, 3> points;
  std::string texture;  // the face text after the points, blanks trimmed
};

struct MapBrush {
  int comment = -1;  // the N of the "// brush N" line before it
  bool patch = false;
  std::vector<MapPlane> planes;
  Vec3 min{}, max{};  // bounds of the solid's corners
  double volume = 0;
};

struct MapEntity {
  int comment = -1;
  std::vector<std::pair<std::string, std::string>> keys;
  std::vector<MapBrush> brushes;
  std::string Key(std::string_view key) const;
};

struct MapFile {
  std::vector<MapEntity> entities;
  std::vector<int> worldBrushComments;  // "// brush N" numbers inside worldspawn, in order
};

// Parses text; every fault found is appended to errors (none for a valid file).
MapFile ReadMapSource(std::string_view text, std::vector<std::string>& errors);

// The brush checks alone (used by ReadMapSource for each brush).
void CheckBrushSolid(MapBrush& brush, std::vector<std::string>& errors);

}  // namespace editor::test
