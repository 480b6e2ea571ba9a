// The two cell passes of the export: landing flags at the ends of stairs, then the world
// brushes (floors, ceilings, wall levels) and the prefab and entity records of every cell.
#include <algorithm>
#include <string_view>

#include "mapeditor/export/mapexport.h"
#include "runtime/core/text.h"

namespace editor {

namespace {

// Height levels beyond this are read as this many (a typo must not make billions of brushes).
constexpr int kMaxLevels = 99;
// The levels a stair piece fills: its ceiling closes the second.
constexpr int kStairLevels = 2;

struct StairRule {
  int dx, dy;
  const char* up;
  const char* down;
  const char* upName;
  const char* downName;
  int angle;
};

constexpr StairRule kStairs[4] = {
    {0, -1, "HNU", "HND", "Stairs Up North", "Stairs Down North", 0},
    {1, 0, "HEU", "HED", "Stairs Up East", "Stairs Down East", 90},
    {0, 1, "HSU", "HSD", "Stairs Up South", "Stairs Down South", 180},
    {-1, 0, "HWU", "HWD", "Stairs Up West", "Stairs Down West", 270},
};

std::string_view Letter(const std::string& code) { return std::string_view(code).substr(0, 1); }
std::string_view Pair(const std::string& code) { return std::string_view(code).substr(0, 2); }

// The clamped letters around a cell.
struct Around {
  std::string_view w, e, n, s, nw, ne, sw, se;
};

Around Clamped(const Grid& m, int size, int x, int y) {
  const int cx = std::clamp(x, 1, size - 2), cy = std::clamp(y, 1, size - 2);
  auto at = [&](int ax, int ay) { return Letter(m[static_cast<size_t>(ax)][static_cast<size_t>(ay)]); };
  return {at(cx - 1, cy),     at(cx + 1, cy),     at(cx, cy - 1),     at(cx, cy + 1),
          at(cx - 1, cy - 1), at(cx + 1, cy - 1), at(cx - 1, cy + 1), at(cx + 1, cy + 1)};
}

bool Closed(std::string_view l) { return l == "W"; }
bool OpenToStair(std::string_view l) { return l != "W" && l != "B"; }

// The stair pattern that fits (0 north, 1 east, 2 south, 3 west), or -1.
int StairPattern(const Around& a) {
  if (Closed(a.w) && Closed(a.e) && Closed(a.n) && OpenToStair(a.s)) return 0;
  if (Closed(a.n) && Closed(a.s) && Closed(a.e) && OpenToStair(a.w)) return 1;
  if (Closed(a.w) && Closed(a.s) && Closed(a.e) && OpenToStair(a.n)) return 2;
  if (Closed(a.w) && Closed(a.s) && Closed(a.n) && OpenToStair(a.e)) return 3;
  return -1;
}

// The level up to which a side neighbour's open space reaches: a cell with a ceiling up to
// its height, a door or a stair up to the first level (their pieces and the door's upper
// walls close them above it), a wall or the outside not at all.
int RoofOf(const std::string& side, int height) {
  if (side == "W" || side == "-") return 0;
  const std::string_view l = Letter(side);
  return l == "D" || l == "S" ? 1 : height;
}

}  // namespace

void TMapexport::FirstPass() {
  const Grid& m = *MAP_MATRIX;
  for (int x = 0; x < MAP_SIZE; ++x)
    for (int y = 0; y < MAP_SIZE; ++y) {
      Step();
      const std::string& code = m[static_cast<size_t>(x)][static_cast<size_t>(y)];
      const std::string_view pair = Pair(code);
      if (pair != "SU" && pair != "SD") continue;
      const int p = StairPattern(Clamped(m, MAP_SIZE, x, y));
      if (p < 0) continue;
      const int fx = x + kStairs[p].dx, fy = y + kStairs[p].dy;
      if (fx < 0 || fy < 0 || fx >= MAP_SIZE || fy >= MAP_SIZE) continue;
      MAP_FLAG[static_cast<size_t>(fx)][static_cast<size_t>(fy)] =
          pair == "SU" ? kStairs[p].up : kStairs[p].down;
    }
}

void TMapexport::SecondPass() {
  const Grid& m = *MAP_MATRIX;
  const Grid& hg = *MAP_HEIGHT;
  const int64_t B = BLOCKSIZE, half = BLOCKSIZE / 2;
  int n = 0;
  // Side heights of neighbours outside the grid keep the last value read.
  int sideH[4] = {0, 0, 0, 0};  // north, south, west, east
  auto heightOf = [&](int x, int y) {
    return std::clamp(rt::ToInt(hg[static_cast<size_t>(x)][static_cast<size_t>(y)]), -kMaxLevels, kMaxLevels);
  };
  auto record = [&](const char* cat, std::string fullcat, int x, int y, int64_t z, float angle) {
    TMapPrefab p;
    p.cat = cat;
    p.fullcat = std::move(fullcat);
    p.x = static_cast<int>(B * x);
    p.y = static_cast<int>(B * y);
    p.z = static_cast<int>(z);
    p.angle = angle;
    prefabs.push_back(std::move(p));
  };
  for (int x = 0; x < MAP_SIZE; ++x)
    for (int y = 0; y < MAP_SIZE; ++y) {
      Step();
      const std::string& code = m[static_cast<size_t>(x)][static_cast<size_t>(y)];
      const std::string_view letter = Letter(code), pair = Pair(code);
      const int h = heightOf(x, y);
      const Around a = Clamped(m, MAP_SIZE, x, y);
      static const std::string outside = "-";
      const std::string& north = y > 0 ? m[static_cast<size_t>(x)][static_cast<size_t>(y - 1)] : outside;
      const std::string& south =
          y < MAP_SIZE - 1 ? m[static_cast<size_t>(x)][static_cast<size_t>(y + 1)] : outside;
      const std::string& west = x > 0 ? m[static_cast<size_t>(x - 1)][static_cast<size_t>(y)] : outside;
      const std::string& east =
          x < MAP_SIZE - 1 ? m[static_cast<size_t>(x + 1)][static_cast<size_t>(y)] : outside;
      if (y > 0) sideH[0] = heightOf(x, y - 1);
      if (y < MAP_SIZE - 1) sideH[1] = heightOf(x, y + 1);
      if (x > 0) sideH[2] = heightOf(x - 1, y);
      if (x < MAP_SIZE - 1) sideH[3] = heightOf(x + 1, y);
      auto open = [](const std::string& side) { return side != "W" && side != "-"; };

      int64_t xmin = B * x, xmax = B * (x + 1), ymax = -B * y, ymin = -B * (y + 1);

      // A. Stairs.
      const bool stair = letter == "S";
      if (stair) {
        const int p = StairPattern(a);
        if (p >= 0 && (pair == "SU" || pair == "SD")) {
          const bool up = pair == "SU";
          record(up ? "SUP" : "SDN", up ? kStairs[p].upName : kStairs[p].downName, x, y, 0,
                 static_cast<float>(kStairs[p].angle));
          ++STAIRCOUNT;
        }
      }
      // B. Floor.
      if (!stair && code != "W") {
        CONTENT += WriteBrush(n++, xmax, xmin, ymin, ymax, 0, -B, TEXTURE_FLOOR, 1, 0, 0, 0, 0, 0, 0, 0);
      }
      // C. Ceiling or wall levels. Nothing may stay open below the highest level that a side
      // neighbour's open space reaches.
      const int roof[4] = {RoofOf(north, sideH[0]), RoofOf(south, sideH[1]), RoofOf(west, sideH[2]),
                           RoofOf(east, sideH[3])};
      const int highest = std::max({roof[0], roof[1], roof[2], roof[3]});
      if (!stair && ((code != "W" && letter != "D") || (h == 1 && letter == "D"))) {
        // Where an open neighbour reaches higher, the ceiling steps up to it: one brush per
        // level up to the highest neighbour's ceiling, whose faces towards a neighbour open at
        // that level carry the wall texture.
        const int top = std::max(h + 1, highest);
        const bool step = highest > h;
        const bool prefabCeiling = prefab.PREFAB_CEILING.size() > 5 && letter != "D";
        if (prefabCeiling) record("CEI", "", x, y, B * (h - 1), 0);
        // A ceiling piece brings sides of its own that need not close a step, so a step is
        // written over the piece as well; the piece's own underside stays the one that shows.
        if (!prefabCeiling || step) {
          for (int l = h; l < top; ++l) {
            const int sn = roof[0] > l, ss = roof[1] > l, sw = roof[2] > l, se = roof[3] > l;
            CONTENT += WriteBrush(n++, xmax, xmin, ymin, ymax, B * (l + 1), B * l, TEXTURE_WALL, 0, sn, se, 0,
                                  ss, sw, 0, l == h && !prefabCeiling ? 1 : 0);
          }
        }
      } else {
        // Wall levels up to the cell's height, or up to the highest open neighbour's ceiling
        // where that is higher. A door's piece fills its first level, whose ceiling is the
        // underside of the level above. The piece of a stair, and of a stair down over its
        // landing, fills the first two levels; above them the cell is closed where a neighbour
        // reaches higher.
        bool overStair = stair;
        int sn = open(north), ss = open(south), se = open(east), sw = open(west);
        const std::string& flag = MAP_FLAG[static_cast<size_t>(x)][static_cast<size_t>(y)];
        if (!flag.empty() && flag[0] == 'H' && flag.size() >= 2) {
          const std::string t = flag.substr(flag.size() - 2);
          const bool we = Closed(a.w) && Closed(a.e), ns = Closed(a.n) && Closed(a.s);
          if (t == "NU" && we)
            ymin += half;
          else if (t == "EU" && ns)
            xmin += half;
          else if (t == "SU" && we)
            ymax -= half;
          else if (t == "WU" && ns)
            xmax -= half;
          else if (((t == "ND" || t == "SD") && we) || ((t == "ED" || t == "WD") && ns))
            overStair = true;
        }
        const int first = overStair ? kStairLevels : letter == "D" ? 1 : 0;
        const int top = overStair ? highest : std::max(h, highest);
        for (int l = 0; l < top; ++l) {
          if (sideH[0] < l + 1) sn = 0;
          if (sideH[1] < l + 1) ss = 0;
          if (sideH[2] < l + 1) sw = 0;
          if (sideH[3] < l + 1) se = 0;
          if (l < first) continue;
          if (l > 0) {
            if (Letter(north) == "D") sn = 0;
            if (Letter(south) == "D") ss = 0;
            if (Letter(west) == "D") sw = 0;
            if (Letter(east) == "D") se = 0;
          }
          const int cap = l == top - 1 ? 1 : 0;
          const int opening = letter == "D" && l == 1 ? 1 : 0;
          CONTENT += WriteBrush(n++, xmax, xmin, ymin, ymax, B * (l + 1), B * l, TEXTURE_WALL, cap, sn, se, 0,
                                ss, sw, cap, opening);
        }
      }
      // D. Column.
      auto blocks = [](std::string_view l) { return l == "W" || l == "D" || l == "B"; };
      if (code == "W" && h >= 2 && !blocks(a.w) && !blocks(a.e) && !blocks(a.n) && !blocks(a.s) &&
          !blocks(a.nw) && !blocks(a.ne) && !blocks(a.sw) && !blocks(a.se)) {
        record("COL", "Column", x, y, 0, 0);
        ++COLUMNCOUNT;
        Console("COLUMN #" + std::to_string(COLUMNCOUNT) + " at " + std::to_string(x) + "x" +
                std::to_string(y));
      }
      const int doorAngle = (a.w == "W" || a.e == "W") ? 90 : 0;
      const char* axis = doorAngle == 90 ? "(Y)" : "(X)";
      // E. Door.
      if (letter == "D") {
        if (code == "DS") {
          record("SD", std::string("Secret Door ") + axis, x, y, 0, static_cast<float>(doorAngle));
          ++SECRETDOORCOUNT;
        } else {
          record("D", "", x, y, 0, static_cast<float>(doorAngle));
          ++DOORCOUNT;
        }
      }
      // F. Door-to-wall.
      if (pair == "DW") {
        record("DW", std::string("Door2Wall ") + axis, x, y, 0, static_cast<float>(doorAngle));
        ++DOORTOWALLCOUNT;
      }
      // G. Bookshelf.
      if (letter == "B") {
        record("B", std::string("Bookshelf ") + axis, x, y, 0, static_cast<float>(doorAngle));
        ++BOOKSHELFCOUNT;
      }
      // H, I. Blocks.
      if (letter == "Q") {
        record("BLK", "Block", x, y, 0, 0);
        ++BLOCKCOUNT;
      }
      if (letter == "Y") {
        record("DIG", "Diggable Block", x, y, 0, 0);
        ++DIGCOUNT;
      }
      // J, K. Chests and trees.
      if (letter == "X" || letter == "!" || letter == "F") {
        TMapEntity e;
        e.cat = letter == "F" ? "tree" : "chest";
        e.id = rt::ToInt(std::string_view(code).substr(1));
        e.x = static_cast<float>(B * (x + 1));
        e.y = static_cast<float>(-B * y);
        e.z = 0;
        float angle = static_cast<float>(Uniform(0.0, 360.0));
        if (angle >= 360.0f) angle = 0.0f;
        e.angle = angle;
        entities.push_back(e);
      }
    }
  BRUSHCOUNT = n;
}

}  // namespace editor
