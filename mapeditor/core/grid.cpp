/*
 * Converts level grids to and from their stored text, reading and writing rows as y and cells
 * within a row as x, although a grid is indexed [x][y]. Both directions must keep this order, or a
 * saved level would come back transposed. Loading parses the two texts of a record separately, and
 * the trimmed form is built on the plain one.
 */
#include "mapeditor/core/grid.h"

#include <cctype>

namespace editor {

namespace {

// Splits at sep; the parts after the limit-th are not kept.
template <typename Fn>
void SplitLimited(std::string_view text, char sep, int limit, Fn&& fn) {
  // An empty text still gives one empty part, and "a;" gives "a" and "".
  size_t start = 0;
  for (int k = 0; k < limit; ++k) {
    size_t end = text.find(sep, start);
    fn(k, text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

Grid ParseGridText(std::string_view text) {
  Grid grid;
  SplitLimited(text, '\n', GridSize, [&](int y, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    SplitLimited(line, ';', GridSize, [&](int x, std::string_view cell) { grid[x][y] = std::string(cell); });
  });
  return grid;
}

std::string GridToText(const Grid& grid) {
  std::string out;
  for (int y = 0; y < GridSize; ++y) {
    for (int x = 0; x < GridSize; ++x) {
      out += grid[x][y];
      if (x + 1 < GridSize) out += ';';
    }
    if (y + 1 < GridSize) out += '\n';
  }
  return out;
}

std::string MatrixToString(const Grid& MapMatrix) {
  std::string text = GridToText(MapMatrix);
  size_t first = 0;
  while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  // Semicolons stop the trim, so cells between the first and last are untouched.
  size_t last = text.size();
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

void LoadMatrixFromMap(const TMaps& map, Grid& MapMatrix, Grid& MapHeight) {
  MapMatrix = ParseGridText(map.mapmatrix);
  MapHeight = ParseGridText(map.mapheight);
}

}  // namespace editor
