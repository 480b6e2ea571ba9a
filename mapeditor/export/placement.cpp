// Prefab placement: prefab text moved onto a cell line by line, and the brushes, point
// entities, doors and func_brush entities taken out of it with the prefab patterns.
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "mapeditor/export/mapexport.h"
#include "runtime/core/text.h"

namespace editor {

namespace {

// The searches of prefab placement, over the working form below.
enum class PrefabPattern { FuncGroup, Brush, BrushCount, FuncBrush, Entity };

const Regex& Pattern(PrefabPattern p) {
  static const std::array<Regex, 5> table = {
      Regex(R"(\{\#"classname" "func_group"\#(.*?)\}\#\}\#\/\/\s[entity])"),
      Regex(R"(\/\/ brush (.*?)\#(.*?)\})"),
      Regex(R"(\/\/ [brush [0-9]]*)"),
      Regex(R"((\{\#"classname" "func_brush"\#(.*?)\}\#\}\#)\/\/\s[entity])"),
      Regex(R"(\/\/ entity (.*?)\#(.*?)\})"),
  };
  return table[static_cast<size_t>(p)];
}

// The working form of the searches: every line end (CR LF or LF alike) becomes "#".
std::string Joined(std::string_view text, std::string_view tail = {}) {
  std::string out;
  out.reserve(text.size() + tail.size());
  for (std::string_view part : {text, tail}) {
    size_t pos = 0;
    for (size_t lf; (lf = part.find('\n', pos)) != std::string_view::npos; pos = lf + 1) {
      const size_t end = lf > pos && part[lf - 1] == '\r' ? lf - 1 : lf;
      out.append(part.substr(pos, end - pos));
      out += '#';
    }
    out.append(part.substr(pos));
  }
  return out;
}

std::string Unjoined(std::string text) {
  for (char& c : text)
    c = c == '#' ? '\n' : c;  // a select, not a branch: the loop runs on whole vectors of bytes
  return text;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A coordinate from prefab text, truncated toward zero; unreadable or huge values are kept
// inside +-2^30 so that the arithmetic after them cannot overflow.
int64_t Coord(std::string_view text) {
  const double v = rt::ToDouble(text);
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::trunc(std::clamp(v, -1073741824.0, 1073741824.0)));
}

float Real(std::string_view text) {
  const double v = rt::ToDouble(text);
  if (!std::isfinite(v)) return 0.0f;
  return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38));
}

std::string RemoveChar(std::string_view s, char c) {
  std::string out;
  for (char k : s)
    if (k != c) out += k;
  return out;
}

// The value part of a key line: the text after the first `" "`, without quotes.
bool ValuePart(std::string_view line, std::string& value) {
  const size_t p = line.find("\" \"");
  if (p == std::string_view::npos) return false;
  value = RemoveChar(line.substr(p + 3), '"');
  return true;
}

// The end (one past the closing brace) of the braced block that opens at text[open].
size_t BlockEnd(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

std::string Number(std::string_view text, int first) {
  return std::to_string(static_cast<int64_t>(rt::ToInt(text)) + first);
}

using Turn = std::function<void(int64_t&, int64_t&)>;

// A brush plane line, parsed once: parentheses removed, each pair of blanks made one, trimmed
// and split at blanks; the parts 0-2, 4-6 and 8-10 are the points, 12-14 the offsets and the
// rotation (written in "%#.9g"), every other part is kept as it stands. The line is the
// pieces' texts with a point after each piece that has one.
struct PlaneLine {
  struct Piece {
    std::string text;
    bool point = false;
    int64_t x = 0, y = 0, z = 0;
  };
  std::vector<Piece> pieces;
};

PlaneLine ParsePlane(std::string_view line) {
  std::string flat, single;
  for (char c : line)
    if (c != '(' && c != ')') flat += c;
  for (size_t i = 0; i < flat.size();) {
    if (flat[i] == ' ' && i + 1 < flat.size() && flat[i + 1] == ' ') {
      single += ' ';
      i += 2;
    } else {
      single += flat[i++];
    }
  }
  PlaneLine plane;
  plane.pieces.emplace_back();
  int64_t X = 0, Y = 0;
  std::string_view xoff = "0", yoff = "0";
  const std::vector<std::string_view> parts = rt::Split(TrimBlanks(single), " ");
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    std::string& text = plane.pieces.back().text;
    if (i == 0 || i == 4 || i == 8) {
      X = Coord(p);
    } else if (i == 1 || i == 5 || i == 9) {
      Y = Coord(p);
    } else if (i == 2 || i == 6 || i == 10) {
      PlaneLine::Piece& piece = plane.pieces.back();
      piece.point = true;
      piece.x = X;
      piece.y = Y;
      piece.z = Coord(p);
      X = Y = 0;
      plane.pieces.emplace_back();
    } else if (i == 12) {
      xoff = p;
    } else if (i == 13) {
      yoff = p;
    } else if (i == 14) {
      text += rt::FloatToString(Real(xoff)) + " " + rt::FloatToString(Real(yoff)) + " " +
              rt::FloatToString(Real(p)) + " ";
    } else {
      text += p;
      text += ' ';
    }
  }
  return plane;
}

// Hashes a line as text, whether held as a string or viewed: the cache is searched without a copy.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

const PlaneLine& CachedPlane(std::string_view line) {
  thread_local std::unordered_map<std::string, PlaneLine, TextHash, std::equal_to<>> cache;
  auto it = cache.find(line);
  if (it == cache.end()) {
    if (cache.size() > 65536) cache.clear();
    it = cache.emplace(std::string(line), ParsePlane(line)).first;
  }
  return it->second;
}

void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

using Turn = std::function<void(int64_t&, int64_t&)>;

// The plane line moved by (x, y, z), each point turned first when turn is given.
void AppendPlane(std::string& out, std::string_view line, int64_t block, int x, int y, int z,
                 const Turn* turn) {
  for (const PlaneLine::Piece& piece : CachedPlane(line).pieces) {
    out += piece.text;
    if (!piece.point) continue;
    int64_t X = piece.x, Y = piece.y;
    if (turn != nullptr) (*turn)(X, Y);
    out += "( ";
    AppendInt(out, X + block + x);
    out += ' ';
    AppendInt(out, Y - block - y);
    out += ' ';
    AppendInt(out, piece.z + z);
    out += " ) ";
  }
}

}  // namespace

std::array<float, 2> TMapexport::RotateOrigin(std::array<float, 2>& p, const std::array<float, 2>& o,
                                              float angle) {
  const double r = (360.0 - static_cast<double>(angle)) * M_PI / 180.0;
  const float s = static_cast<float>(std::sin(r)), c = static_cast<float>(std::cos(r));
  p[0] -= o[0];
  p[1] -= o[1];
  return {p[0] * c - p[1] * s + o[0], p[0] * s + p[1] * c + o[1]};
}

std::string TMapexport::RelocatePrefab(const std::string& text, int x, int y, int z, float angle,
                                       int rotate) const {
  if (text.find(kPrefabEndMark) == std::string::npos) return "";
  const float B = static_cast<float>(BLOCKSIZE);
  std::string className;
  bool patch = false;
  std::string out;
  out.reserve(text.size() * 2);
  auto turns = [&] { return rotate != 0 && (className == "misc_gamemodel" || className == "light"); };
  const Turn turn = [&](int64_t& px, int64_t& py) {
    std::array<float, 2> p{static_cast<float>(px), static_cast<float>(py)};
    const auto r = RotateOrigin(p, {-64.0f, 64.0f}, angle);
    px = Coord(std::to_string(r[0]));
    py = Coord(std::to_string(r[1]));
  };
  for (std::string_view piece : rt::Split(text, "#")) {
    if (piece == kPrefabEndMark) break;
    // Brush planes, most of the lines, move without a copy of their text.
    if (!patch && piece.starts_with("( ") && !piece.starts_with("( ( ")) {
      AppendPlane(out, piece, BLOCKSIZE, x, y, z, turns() ? &turn : nullptr);
      out += '\n';
      continue;
    }
    std::string line(piece);
    std::string value;
    if (line.starts_with("\"classname\"") && ValuePart(line, value)) className = value;
    if (line.starts_with("\"angle\"") && ValuePart(line, value)) {
      line = "\"angle\" \"" + FILLZERO(Real(value) - angle, 6, 0) + "\"";
    } else if (line.starts_with("\"origin\"") && ValuePart(line, value)) {
      std::vector<std::string_view> parts;
      for (std::string_view p : rt::Split(value, " "))
        if (!p.empty()) parts.push_back(p);
      float X = parts.size() > 0 ? Real(parts[0]) : 0.0f;
      float Y = parts.size() > 1 ? Real(parts[1]) : 0.0f;
      const float Z = parts.size() > 2 ? Real(parts[2]) : 0.0f;
      if (turns()) {
        std::array<float, 2> p{X, Y};
        const auto r = RotateOrigin(p, {-64.0f, 64.0f}, angle);
        X = std::trunc(r[0]);
        Y = std::trunc(r[1]);
      }
      X += B;
      Y -= B;
      line = "\"origin\" \"" + FILLZERO(X + static_cast<float>(x), 6, 0) + " " +
             FILLZERO(Y - static_cast<float>(y), 6, 0) + " " + FILLZERO(Z + static_cast<float>(z), 6, 0) +
             "\"";
    }
    if (line.starts_with("patchDef"))
      patch = true;
    else if (line.starts_with("}"))
      patch = false;

    if (line.starts_with("( ( ")) {
      std::string rows = rt::ReplaceAll(rt::ReplaceAll(line, "( ( ", ""), " ) )", "");
      rows = rt::ReplaceAll(rows, " ) ( ", "|");
      std::string next = "(";
      for (std::string_view point : rt::Split(rows, "|")) {
        std::vector<std::string_view> parts;
        for (std::string_view p : rt::Split(point, " "))
          if (!p.empty()) parts.push_back(p);
        int64_t X = parts.size() > 0 ? Coord(parts[0]) : 0;
        int64_t Y = parts.size() > 1 ? Coord(parts[1]) : 0;
        int64_t Z = parts.size() > 2 ? Coord(parts[2]) : 0;
        if (turns()) turn(X, Y);
        X += BLOCKSIZE + x;
        Y = Y - BLOCKSIZE - y;
        Z += z;
        next += " ( " + rt::FloatToString(static_cast<float>(X)) + " " +
                rt::FloatToString(static_cast<float>(Y)) + " " + rt::FloatToString(static_cast<float>(Z)) +
                " ";
        for (size_t i = 3; i < parts.size(); ++i) next += rt::FloatToString(Real(parts[i])) + " ";
        next += ")";
      }
      line = next + " )";
    } else if (line.starts_with("( ") && !patch) {
      AppendPlane(out, line, BLOCKSIZE, x, y, z, turns() ? &turn : nullptr);
      out += '\n';
      continue;
    }
    out += line;
    out += '\n';
  }
  return out;
}

std::string TMapexport::FuncGroupToWorldSpawn(const std::string& text, int first, int /*custom*/) {
  if (text.empty()) return "";
  const std::string t = Joined(text, "// entity");
  PatternMatch group;
  if (!Pattern(PrefabPattern::FuncGroup).FindFirst(t, 0, group, matchLimit)) return "";
  const std::string body = std::string(group.Group(t, 1)) + "}";
  std::string out;
  out.reserve(body.size() + 64);
  size_t pos = 0;
  for (const PatternMatch& m : Pattern(PrefabPattern::Brush).FindAll(body, matchLimit)) {
    Step();
    ++BRUSHCOUNT;
    out.append(body, pos, m.begin - pos);
    out += "// brush " + Number(m.Group(body, 1), first) + "#";
    out += m.Group(body, 2);
    out += "}#";
    pos = m.end;
  }
  out.append(body, pos, std::string::npos);
  return Unjoined(std::move(out));
}

std::string TMapexport::FuncBrushToWorldSpawn(const std::string& text, int /*unused*/, int number,
                                              int custom) {
  if (text.empty()) return "";
  const std::string t = Joined(text, "// entity");
  if (custom == 0)
    BRUSHCOUNT += static_cast<int>(Pattern(PrefabPattern::BrushCount).FindAll(t, matchLimit).size());
  std::string out;
  for (const PatternMatch& m : Pattern(PrefabPattern::FuncBrush).FindAll(t, matchLimit)) {
    Step(2);
    ++BRUSHCOUNT;
    out += "// entity " + std::to_string(number) + "#";
    out += m.Group(t, 1);
  }
  return Unjoined(std::move(out));
}

std::string TMapexport::ParsePrefabEntities(const std::string& text, int first) {
  if (text.empty()) return "";
  const std::string t = Joined(text);
  std::string out;
  size_t start = 0;
  PatternMatch m;
  while (start <= t.size() && Pattern(PrefabPattern::Entity).FindFirst(t, start, m, matchLimit)) {
    Step();
    size_t next = m.end > m.begin ? m.end : m.end + 1;
    const std::string_view g2 = m.Group(t, 2);
    if (g2.find("func") == std::string_view::npos && g2.find("worldspawn") == std::string_view::npos) {
      const size_t open = m.groups[1].first;
      if (g2.find('{', 1) != std::string_view::npos) {
        // An entity with brushes (a trigger, say): kept whole, its braces balanced.
        const size_t end = BlockEnd(t, open);
        if (end != std::string_view::npos) {
          out += "// entity " + Number(m.Group(t, 1), first) + "#";
          out.append(t, open, end - open);
          out += "#";
          ++ENTITYCOUNT;
          next = end;
        }
      } else {
        out += "// entity " + Number(m.Group(t, 1), first) + "#";
        out += g2;
        out += "}#";
        ++ENTITYCOUNT;
      }
    }
    start = next;
  }
  return Unjoined(std::move(out));
}

std::string TMapexport::ParsePrefabDoors(const std::string& text, int /*unused*/) {
  if (text.empty()) return "";
  const std::string t = Joined(text);
  std::string out;
  for (const PatternMatch& m : Pattern(PrefabPattern::Entity).FindAll(t, matchLimit)) {
    Step();
    const std::string_view g2 = m.Group(t, 2);
    if (g2.find("func_door") == std::string_view::npos && g2.find("func_brush") == std::string_view::npos)
      continue;
    out += "// entity 999#";
    out += g2;
    // The match ends at the door's first brush; a door without brushes ends at its own brace.
    out += g2.find('{', 1) != std::string_view::npos ? "}#}#" : "}#";
    ++ENTITYCOUNT;
  }
  return Unjoined(std::move(out));
}

std::string TMapexport::AddCustomPrefab(const std::string& text, const std::string& category,
                                        std::vector<TMapPrefab>& list) {
  TMapPrefab p;
  p.x = -BLOCKSIZE;
  p.y = -BLOCKSIZE;
  p.cat = category;
  p.fullcat = "Custom " + category;
  ++PREFABCOUNT;
  list.push_back(std::move(p));
  return text;
}

}  // namespace editor
