// The map source reader: turns the text of a brush map (entities of quoted key-value lines,
// brushes of three-point planes with a nine-word face texture, patchDef2 blocks) into plain
// records. Carriage returns, tabs, extra blanks and any number of "//" comment lines are
// white space. Bad input gives an error with the line number; nothing is ever read past the
// text.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mapc {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// One plane line: three points (the plane's outward side is where their winding points) and
// the face texture: name, offsets, rotation (degrees) and scales.
struct BrushSide {
  Vec3 points[3];
  std::string texture;
  double offset[2] = {0, 0};
  double rotation = 0;
  double scale[2] = {0.5, 0.5};
  int line = 0;
};

struct Brush {
  std::vector<BrushSide> sides;
  int line = 0;
};

// A patchDef2 block: a grid of control points (rows x columns), each point with its
// texture coordinates.
struct PatchPoint {
  Vec3 pos;
  double st[2] = {0, 0};
};
struct Patch {
  std::string texture;
  int rows = 0, columns = 0;
  std::vector<PatchPoint> points;  // row-major, rows * columns
  int line = 0;
};

struct Entity {
  std::vector<std::pair<std::string, std::string>> keys;  // in file order
  std::vector<Brush> brushes;
  std::vector<Patch> patches;
  int line = 0;

  // The value of the first key of that name, or "" when there is none.
  std::string Value(const std::string& key) const;
  void Set(const std::string& key, const std::string& value);
};

struct MapSource {
  std::vector<Entity> entities;
};

struct MapError {
  int line = 0;
  std::string message;
  std::string Text() const { return "line " + std::to_string(line) + ": " + message; }
};

// Parses the whole text. On failure the error names the line where the fault was found.
std::optional<MapSource> ReadMapSource(const std::string& text, MapError& error);

}  // namespace mapc
