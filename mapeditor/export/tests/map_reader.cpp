/*
 * Turns map source text into entities, key pairs and brushes, and collects each fault as a line of
 * text instead of stopping at the first. A line-by-line state machine moves between top level,
 * entity and brush, while patch blocks are skipped by counting braces. Once the text is read,
 * brushes that are not patches go through a geometric check, which rebuilds the solid from its
 * planes alone and fills in its bounds and volume. The root checks on worldspawn and classname run
 * in that same last pass, so they see the complete entity list.
 */
#include "mapeditor/export/tests/map_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace editor::test {

namespace {

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Len(const Vec3& a) { return std::sqrt(Dot(a, a)); }

// Carriage returns count as blanks here, so CR LF and LF texts give the same lines. The result is
// a view into the caller's text and lives only as long as that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word has to be used up by strtod, so "12x" and an empty word fail, and so do "nan" and
// "inf", which strtod itself would accept.
bool Number(const std::string& w, double& v) {
  char* end = nullptr;
  v = std::strtod(w.c_str(), &end);
  return end != w.c_str() && *end == '\0' && std::isfinite(v);
}

// Each point takes five words, "(", x, y, z, ")", so the points fill words 0 to 14 and the face
// text starts at word 15. Brackets must stand apart from the numbers: "(0 0 0)" is refused.
bool ParsePlane(std::string_view line, MapPlane& plane) {
  const std::vector<std::string> w = Words(line);
  if (w.size() < 15 + 1) return false;
  for (size_t k = 0; k < 3; ++k) {
    if (w[5 * k] != "(" || w[5 * k + 4] != ")") return false;
    for (size_t c = 0; c < 3; ++c)
      if (!Number(w[5 * k + 1 + c], plane.points[k][c])) return false;
  }
  std::string face;
  for (size_t i = 15; i < w.size(); ++i) face += (i > 15 ? " " : "") + w[i];
  plane.texture = face;
  return true;
}

// Splits at the first quote-blank-quote. For "angle" "90" (12 characters) mid is 6, so the key is
// the 5 characters from 1 and the value the 12 - 6 - 4 = 2 characters from 9. A further quote
// inside either part makes the line invalid.
bool KeyLine(std::string_view line, std::pair<std::string, std::string>& kv) {
  if (line.size() < 5 || line.front() != '"' || line.back() != '"') return false;
  const size_t mid = line.find("\" \"");
  if (mid == std::string_view::npos) return false;
  kv.first = std::string(line.substr(1, mid - 1));
  kv.second = std::string(line.substr(mid + 3, line.size() - mid - 4));
  return kv.first.find('"') == std::string::npos && kv.second.find('"') == std::string::npos;
}

// Returns -2 for a line that is not this kind of comment, which keeps it apart from the -1 that
// stands for "no comment seen". Text that is no number after the word reads as 0, as atoi gives
// it.
int CommentNumber(std::string_view line, std::string_view word) {
  const std::string prefix = "// " + std::string(word) + " ";
  if (line.substr(0, prefix.size()) != prefix) return -2;
  return std::atoi(std::string(line.substr(prefix.size())).c_str());
}

}  // namespace

// The first of several equal keys wins. A missing key and a key with an empty value both give "",
// so callers cannot tell them apart.
std::string MapEntity::Key(std::string_view key) const {
  for (const auto& [k, v] : keys)
    if (k == key) return v;
  return "";
}

// Intersects every three planes, keeps the points that lie behind all planes as corners, then
// builds each face from the corners on its plane. The early returns leave volume and bounds at
// their defaults; faults found later still fill them.
void CheckBrushSolid(MapBrush& brush, std::vector<std::string>& errors) {
  const std::string where = "brush " + std::to_string(brush.comment) + ": ";
  const size_t n = brush.planes.size();
  if (n < 4) {
    errors.push_back(where + "fewer than four planes");
    return;
  }
  std::vector<Vec3> normal(n);
  std::vector<double> dist(n);
  for (size_t i = 0; i < n; ++i) {
    const auto& p = brush.planes[i].points;
    // The order of the points fixes the side. For ( 128 0 0 ) ( 128 -128 0 ) ( 0 0 0 ) this is
    // (0,128,0) x (-128,128,0) = (0,0,16384), so the normal points up; swapping two points would
    // turn it down.
    Vec3 c = Cross(Sub(p[0], p[1]), Sub(p[2], p[1]));
    const double l = Len(c);
    if (l < 1e-9) {
      errors.push_back(where + "plane " + std::to_string(i) + " has collinear points");
      return;
    }
    normal[i] = {c[0] / l, c[1] / l, c[2] / l};
    dist[i] = Dot(normal[i], p[0]);
  }
  // Normals have unit length, so this tolerance is a distance in map units for the inside,
  // same-corner and on-plane tests alike.
  const double eps = 1e-4;
  std::vector<Vec3> corners;
  std::vector<std::vector<size_t>> onPlane(n);
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b)
      for (size_t c = b + 1; c < n; ++c) {
        const Vec3 bc = Cross(normal[b], normal[c]);
        const double det = Dot(normal[a], bc);
        // Parallel planes, or three planes along one common direction, have no single meeting
        // point.
        if (std::fabs(det) < 1e-9) continue;
        const Vec3 ca = Cross(normal[c], normal[a]), ab = Cross(normal[a], normal[b]);
        Vec3 v;
        for (int k = 0; k < 3; ++k) v[k] = (dist[a] * bc[k] + dist[b] * ca[k] + dist[c] * ab[k]) / det;
        bool inside = true;
        // With outward normals, the solid lies where normal * v is at most dist; a reversed plane
        // therefore keeps the wrong half of space.
        for (size_t i = 0; i < n && inside; ++i) inside = Dot(normal[i], v) <= dist[i] + eps;
        if (!inside) continue;
        size_t id = corners.size();
        // Where more than three planes meet, several triples give the same point. Reusing its
        // index keeps a corner from being listed twice, which would distort the averages below.
        for (size_t k = 0; k < corners.size(); ++k)
          if (Len(Sub(corners[k], v)) < eps) id = k;
        if (id == corners.size()) corners.push_back(v);
        for (size_t i = 0; i < n; ++i)
          if (std::fabs(Dot(normal[i], v) - dist[i]) < eps &&
              std::find(onPlane[i].begin(), onPlane[i].end(), id) == onPlane[i].end())
            onPlane[i].push_back(id);
      }
  if (corners.size() < 4) {
    errors.push_back(where + "not a solid (fewer than four corners)");
    return;
  }
  Vec3 centre{0, 0, 0};
  for (const Vec3& v : corners)
    for (int k = 0; k < 3; ++k) centre[k] += v[k] / static_cast<double>(corners.size());
  Vec3 areaSum{0, 0, 0};
  double volume = 0;
  for (size_t i = 0; i < n; ++i) {
    // A skipped plane adds nothing to the sums, so one bad plane may also lead to the "not closed"
    // or "no volume" message.
    if (onPlane[i].size() < 3) {
      errors.push_back(where + "plane " + std::to_string(i) + " carries no face (inward or redundant)");
      continue;
    }
    // Fails when the average of the corners is not clearly behind the plane, for example when all
    // corners found lie on this one plane.
    if (Dot(normal[i], centre) >= dist[i] - eps) {
      errors.push_back(where + "plane " + std::to_string(i) + " does not face outward");
      continue;
    }
    // Face polygon: its corners sorted by angle about their centre, seen along the normal.
    Vec3 fc{0, 0, 0};
    for (size_t id : onPlane[i])
      for (int k = 0; k < 3; ++k) fc[k] += corners[id][k] / static_cast<double>(onPlane[i].size());
    Vec3 u = Sub(corners[onPlane[i][0]], fc);
    u = {u[0] / Len(u), u[1] / Len(u), u[2] / Len(u)};
    // The axes u, w and the normal form a right-handed frame, so rising angles run anticlockwise
    // seen from outside and the area vector below points along the normal.
    const Vec3 w = Cross(normal[i], u);
    std::vector<std::pair<double, size_t>> order;
    for (size_t id : onPlane[i]) {
      const Vec3 d = Sub(corners[id], fc);
      order.push_back({std::atan2(Dot(d, w), Dot(d, u)), id});
    }
    std::sort(order.begin(), order.end());
    Vec3 area{0, 0, 0};
    for (size_t k = 0; k < order.size(); ++k) {
      // Half the sum of the cross products of neighbouring corners is the area vector of the
      // polygon, wherever the origin lies; the modulo closes the ring.
      const Vec3 c = Cross(corners[order[k].second], corners[order[(k + 1) % order.size()].second]);
      for (int j = 0; j < 3; ++j) area[j] += 0.5 * c[j];
    }
    for (int j = 0; j < 3; ++j) areaSum[j] += area[j];
    // Sums one cone per face with its tip at the origin. For a 128 cube with a corner at the
    // origin, the three faces through it give 0 and the other three give 128 * 128 * 128 / 3 each.
    volume += Dot(area, fc) / 3.0;
  }
  // Outward area vectors of a closed solid cancel out. A plane given twice counts its face twice
  // and leaves a rest here.
  if (Len(areaSum) > 1e-3 * std::max(1.0, std::fabs(volume)))
    errors.push_back(where + "not closed (unbounded)");
  if (volume <= 1e-6) errors.push_back(where + "no volume");
  brush.volume = volume;
  brush.min = brush.max = corners[0];
  for (const Vec3& v : corners)
    for (int k = 0; k < 3; ++k) {
      brush.min[k] = std::min(brush.min[k], v[k]);
      brush.max[k] = std::max(brush.max[k], v[k]);
    }
}

MapFile ReadMapSource(std::string_view text, std::vector<std::string>& errors) {
  MapFile file;
  std::vector<std::string_view> lines;
  // The bound is inclusive, so a last line without a line feed is still read; a final line feed
  // only adds an empty line, which is skipped.
  for (size_t start = 0; start <= text.size();) {
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) lf = text.size();
    lines.push_back(Trim(text.substr(start, lf - start)));
    start = lf + 1;
  }
  enum { TOP, ENTITY, BRUSH } state = TOP;
  int pendingEntity = -1, pendingBrush = -1;
  int patchDepth = 0;
  bool inWorld = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string at = "line " + std::to_string(i + 1) + ": ";
    if (line.empty()) continue;
    // Inside a patch only lone braces matter. This stands before the comment test, so comments
    // there do not change the pending numbers.
    if (patchDepth > 0) {
      if (line == "{") ++patchDepth;
      if (line == "}") --patchDepth;
      if (patchDepth == 0) state = ENTITY;
      continue;
    }
    if (line.substr(0, 2) == "//") {
      const int e = CommentNumber(line, "entity"), b = CommentNumber(line, "brush");
      // A number waits for the next opening brace of its kind and is then reset to -1, so a block
      // without its own comment does not inherit an older number.
      if (e != -2) pendingEntity = e;
      if (b != -2) pendingBrush = b;
      continue;
    }
    if (state == TOP) {
      if (line != "{") {
        errors.push_back(at + "text outside an entity: " + std::string(line));
        continue;
      }
      file.entities.emplace_back();
      file.entities.back().comment = pendingEntity;
      pendingEntity = -1;
      state = ENTITY;
      inWorld = false;
      continue;
    }
    // An entity exists here, because the state leaves TOP only after one has been added.
    MapEntity& e = file.entities.back();
    if (state == ENTITY) {
      std::pair<std::string, std::string> kv;
      if (line == "}") {
        state = TOP;
      } else if (line == "{") {
        e.brushes.emplace_back();
        e.brushes.back().comment = pendingBrush;
        // The classname key has to come before the first brush for the number to be recorded;
        // inWorld then saves the lookup for later brushes.
        if (inWorld || e.Key("classname") == "worldspawn") {
          inWorld = true;
          file.worldBrushComments.push_back(pendingBrush);
        }
        pendingBrush = -1;
        state = BRUSH;
      } else if (KeyLine(line, kv)) {
        if (!e.brushes.empty()) errors.push_back(at + "key line after a brush");
        e.keys.push_back(kv);
      } else {
        errors.push_back(at + "not a key line: " + std::string(line));
      }
      continue;
    }
    // state == BRUSH
    MapBrush& b = e.brushes.back();
    if (line.substr(0, 8) == "patchDef" && b.planes.empty()) {
      b.patch = true;
      // Trace: the patch's "{" raises the depth to 2, its "}" lowers it to 1, and the brush's own
      // "}" to 0, which returns to ENTITY.
      patchDepth = 1;  // the brush's own brace; the patch braces follow
      continue;
    }
    if (line == "}") {
      state = ENTITY;
      continue;
    }
    MapPlane plane;
    if (!ParsePlane(line, plane)) {
      errors.push_back(at + "not a plane line: " + std::string(line));
      continue;
    }
    // ParsePlane joins the words with single blanks, so nine words hold exactly eight. The plane
    // is kept even when this fails, so the solid is still checked.
    if (std::count(plane.texture.begin(), plane.texture.end(), ' ') != 8)
      errors.push_back(at + "face text is not nine words: " + plane.texture);
    b.planes.push_back(plane);
  }
  if (state != TOP || patchDepth != 0) errors.push_back("unbalanced braces at the end of the file");
  int worlds = 0;
  for (size_t k = 0; k < file.entities.size(); ++k) {
    if (file.entities[k].Key("classname") == "worldspawn") {
      ++worlds;
      if (k != 0) errors.push_back("worldspawn is not the first entity");
    }
    if (file.entities[k].Key("classname").empty())
      errors.push_back("entity " + std::to_string(k) + " has no classname");
    for (MapBrush& b : file.entities[k].brushes)
      if (!b.patch) CheckBrushSolid(b, errors);
  }
  if (worlds != 1) errors.push_back("worldspawn count is " + std::to_string(worlds));
  return file;
}

}  // namespace editor::test
