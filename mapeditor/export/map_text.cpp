// The text of the map source file: brushes, point entities, numbers, the header and the
// driver of one export (ExportMap).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mapeditor/export/mapexport.h"
#include "runtime/core/replace_file.h"
#include "runtime/core/text.h"

namespace editor {

namespace {

std::string KeyLine(const std::string& key, const std::string& value) {
  return "\"" + key + "\" \"" + value + "\"\n";
}

const char* const kBrushSection = "\n// -------------------- PREFAB BRUSHES --------------------\n";
const char* const kEntitySection = "\n// -------------------- PREFAB ENTITIES --------------------\n";
const char* const kDoorSection = "\n// -------------------- PREFAB DOORS --------------------\n";
const char* const kSeparator = "\n// --------------------------------------------------------\n";

}  // namespace

// The default console is set here so that a caller replaces it only when it has its own; an
// emptied callback silences the output.
TMapexport::TMapexport() {
  console = [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  };
}

void TMapexport::Step(int amount) {
  if (progress != nullptr) AdvanceProgress(*progress, amount);
}

void TMapexport::Console(const std::string& line) const {
  if (console) console(line);
}

// Each call moves the generator state on by one step, so results depend on the order of calls: an
// extra draw anywhere shifts all later ones for the same seed.
double TMapexport::Uniform(double low, double high) {
  // splitmix64: small, fast and the same on every platform.
  uint64_t z = (rngState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits fill a double's precision exactly; scaled by 2^-53 they give a value from 0 up
  // to but not including 1.
  const double unit = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
  return low + (high - low) * unit;
}

std::string TMapexport::FILLZERO(float value, int decimals, int digits) {
  double v = std::isfinite(value) ? static_cast<double>(value) : 0.0;
  const double n = std::trunc(v);
  // The integer part as text without a cast, so that any float value is safe.
  char digitsText[64];
  std::snprintf(digitsText, sizeof digitsText, "%.0f", std::fabs(n));
  const size_t length = std::strlen(digitsText);
  std::string integer = v < 0 ? "-" : "";
  if (static_cast<int>(length) < digits) integer.append(static_cast<size_t>(digits) - length, '0');
  integer.append(digitsText, length);
  if (decimals <= 0) return integer;
  int tenth = static_cast<int>(std::floor(std::fabs(v - n) * 10.0));
  if (tenth > 9) tenth = 9;
  return integer + "." + static_cast<char>('0' + tenth) + std::string(static_cast<size_t>(decimals - 1), '0');
}

// Mind the argument order: x and z take the maximum first, y the minimum first. A face flag of
// exactly 1 selects the given texture and any other value leaves caulk.
std::string TMapexport::WriteBrush(int number, int64_t xmax, int64_t xmin, int64_t ymin, int64_t ymax,
                                   int64_t zmax, int64_t zmin, const std::string& texture, int top, int north,
                                   int east, int bottom, int south, int west, int topTexture,
                                   int ceilingTexture) const {
  std::array<const std::string*, 6> face;
  face.fill(&TEXTURE_CAULK);
  const int args[6] = {top, north, east, bottom, south, west};
  for (size_t i = 0; i < 6; ++i)
    if (args[i] == 1) face[i] = &texture;
  // These two override the face flags, so the top or ceiling texture appears even where top or
  // bottom is 0.
  if (topTexture != 0) face[0] = &TEXTURE_TOP;
  if (ceilingTexture != 0) face[3] = &TEXTURE_CEILING;
  // The six bounds as text once; each plane point picks the minimum (0) or maximum (1) of x, y, z.
  struct Number {
    // Room for any int64_t, which needs at most 20 characters with its sign; no terminator is
    // stored, hence the size beside it.
    char text[24];
    size_t size;
  };
  auto format = [](int64_t v) {
    Number n{};
    n.size = static_cast<size_t>(std::to_chars(n.text, n.text + sizeof n.text, v).ptr - n.text);
    return n;
  };
  const Number bounds[3][2] = {
      {format(xmin), format(xmax)}, {format(ymin), format(ymax)}, {format(zmin), format(zmax)}};
  // The order of the three points matters as well as their position: in each row (second - first)
  // x (third - first) points into the box. Swapping two points would turn that plane to face the
  // other way.
  static constexpr int kPlanes[6][3][3] = {
      {{1, 1, 1}, {1, 0, 1}, {0, 1, 1}},  // top, Z = zmax
      {{1, 1, 1}, {0, 1, 1}, {1, 1, 0}},  // north, Y = ymax
      {{1, 1, 1}, {1, 1, 0}, {1, 0, 1}},  // east, X = xmax
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},  // bottom, Z = zmin
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},  // south, Y = ymin
      {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // west, X = xmin
  };
  const std::string head = "// brush " + std::to_string(number) + "\n{\n";
  // The exact length is added up first so that the text is filled in one allocation. The 2 is the
  // closing brace and its line end; the 7 per point is "( ", three blanks and ") ". Any change to
  // what is put below must be matched here, or the copies run past the buffer or leave zero bytes.
  size_t size = head.size() + 2;
  for (size_t i = 0; i < 6; ++i) {
    for (const auto& point : kPlanes[i])
      size += 7 + bounds[0][point[0]].size + bounds[1][point[1]].size + bounds[2][point[2]].size;
    size += face[i]->size() + 1;
  }
  std::string out(size, '\0');  // every byte is written below
  char* at = out.data();
  auto put = [&at](const char* text, size_t count) {
    std::memcpy(at, text, count);
    at += count;
  };
  put(head.data(), head.size());
  for (size_t i = 0; i < 6; ++i) {
    for (const auto& point : kPlanes[i]) {
      // "( x y z ) "
      put("( ", 2);
      for (size_t axis = 0; axis < 3; ++axis) {
        const Number& n = bounds[axis][point[axis]];
        put(n.text, n.size);
        put(" ", 1);
      }
      put(") ", 2);
    }
    put(face[i]->data(), face[i]->size());
    put("\n", 1);
  }
  put("}\n", 2);
  return out;
}

// The origin is shifted by half a block in x and y. With the default start values, x = (17 + 1) *
// 128 - 64 = 2240 and y = -2 * 128 - 64 = -320. Optional keys are left out when empty, while
// classname, origin and angle are written for every category.
std::string TMapexport::WriteEntity(int number, const TMapEntity& e) {
  const float half = static_cast<float>(BLOCKSIZE) / 2.0f;
  const bool start = e.cat == "start";
  const bool gameModel = e.cat == "chest" || e.cat == "tree";
  const std::string classname = start ? "info_player_start" : gameModel ? "misc_gamemodel" : "";
  const std::string spawnflags = gameModel ? "2" : "";
  std::string model, modelscale, id;
  if (gameModel) {
    model = e.cat == "chest" ? CHESTMODELSOURCE : TREEMODELSOURCE;
    // Only trees draw a random scale, and they do so while being written, so the order of the
    // entity list decides which tree gets which scale.
    modelscale = e.cat == "chest" ? "1" : rt::DoubleToString(Uniform(0.9f, 1.1f));
    id = std::to_string(e.id);
  }
  std::string out = "// entity " + std::to_string(number) + "\n{\n";
  out += KeyLine("classname", classname);
  out += KeyLine("origin",
                 FILLZERO(e.x - half, 6, 0) + " " + FILLZERO(e.y - half, 6, 0) + " " + FILLZERO(e.z, 6, 0));
  out += KeyLine("angle", FILLZERO(e.angle, 6, 0));
  if (!model.empty()) out += KeyLine("model", model);
  if (!modelscale.empty()) out += KeyLine("modelscale", modelscale);
  if (!spawnflags.empty()) out += KeyLine("spawnflags", spawnflags);
  if (!id.empty()) out += KeyLine("id", id);
  out += "}\n";
  return out;
}

// Returns a pointer into the prefab table, valid as long as the table is not changed, or null when
// the category or its angle has no text. Two-way prefabs accept only 0 and 90, so a door at 180
// gives null. Only bookshelves hand their angle back; the stairs and doors have a separate text
// for each direction instead.
const std::string* TMapexport::PrefabText(const TMapPrefab& p, float& angle) const {
  angle = 0;
  const int a = p.angle == 0 ? 0 : p.angle == 90 ? 90 : p.angle == 180 ? 180 : p.angle == 270 ? 270 : -1;
  auto two = [&](const std::string& x, const std::string& y) -> const std::string* {
    return a == 0 ? &x : a == 90 ? &y : nullptr;
  };
  auto four = [&](const std::string& n, const std::string& e, const std::string& s,
                  const std::string& w) -> const std::string* {
    return a == 0 ? &n : a == 90 ? &e : a == 180 ? &s : a == 270 ? &w : nullptr;
  };
  const PrefabTable& t = prefab;
  if (p.cat == "D") return two(t.PREFAB_DOOR_X, t.PREFAB_DOOR_Y);
  if (p.cat == "SD") return two(t.PREFAB_SECRETDOOR_X, t.PREFAB_SECRETDOOR_Y);
  if (p.cat == "DW") return two(t.PREFAB_DOORTOWALL_X, t.PREFAB_DOORTOWALL_Y);
  if (p.cat == "SUP")
    return four(t.PREFAB_STAIR_UP_N, t.PREFAB_STAIR_UP_E, t.PREFAB_STAIR_UP_S, t.PREFAB_STAIR_UP_W);
  if (p.cat == "SDN")
    return four(t.PREFAB_STAIR_DOWN_N, t.PREFAB_STAIR_DOWN_E, t.PREFAB_STAIR_DOWN_S, t.PREFAB_STAIR_DOWN_W);
  if (p.cat == "B") {
    angle = p.angle;
    return &t.PREFAB_BOOKSHELF;
  }
  if (p.cat == "COL") return &t.PREFAB_COLUMN;
  if (p.cat == "DIG") return &t.PREFAB_DIG;
  if (p.cat == "BLK") return &t.PREFAB_BLOCK;
  if (p.cat == "CEI") return &t.PREFAB_CEILING;
  return nullptr;
}

// Fills CONTENT in file order: worldspawn stays open through both passes and the prefab brushes,
// then come prefab entities, doors and point entities. The start point is queued before the passes
// run, so it leads the entity list unless they reorder it.
void TMapexport::BuildContent() {
  // Every export starts from scratch, so exporting twice gives the same bytes.
  BRUSHCOUNT = ENTITYCOUNT = DOORCOUNT = SECRETDOORCOUNT = DOORTOWALLCOUNT = STAIRCOUNT = COLUMNCOUNT =
      PREFABCOUNT = BOOKSHELFCOUNT = DIGCOUNT = BLOCKCOUNT = 0;
  MAP_FLAG = Grid{};
  rngState_ = seed;
  entities.clear();
  prefabs.clear();
  stageMs.fill(0);
  auto stamp = [&](size_t i) {
    if (clock) stageMs[i] = clock();
  };
  stamp(0);
  // Parsing one prefab yields brushes, entities and doors together, but brushes belong inside the
  // worldspawn block and the others after it. They are held apart here until each has its place.
  std::vector<std::string> brushTexts, entityTexts, doorTexts;

  TMapEntity start;
  start.cat = "start";
  // Widened to 64 bits before the arithmetic, so an extreme start value cannot overflow int. The
  // grid's second axis runs against the map's y, hence the minus sign below.
  start.x = static_cast<float>((static_cast<int64_t>(STARTX) + 1) * BLOCKSIZE);
  start.y = static_cast<float>(-static_cast<int64_t>(STARTZ) * BLOCKSIZE);
  start.z = static_cast<float>(STARTHEIGHT);
  start.angle = static_cast<float>(STARTANGLE);
  entities.push_back(start);

  CONTENT.clear();
  // About 2000 bytes per cell, to save reallocations only; MAP_SIZE must not be negative, as the
  // cast would turn it into a huge size.
  CONTENT.reserve(static_cast<size_t>(MAP_SIZE) * static_cast<size_t>(MAP_SIZE) * 2000);
  CONTENT += "\n// entity 0\n{\n";
  CONTENT += KeyLine("classname", "worldspawn");
  CONTENT += KeyLine("_minlight", std::to_string(MINLIGHT));
  CONTENT += KeyLine("_lightmapscale", rt::FloatToString(LIGHTMAPSCALE));
  CONTENT += KeyLine("_keeplights", std::to_string(KEEPLIGHTS));
  const std::string g = std::to_string(GRIDSIZE);
  CONTENT += KeyLine("gridsize", g + " " + g + " " + g);
  Console("-----= NEW EXPORT =-----");

  FirstPass();
  SecondPass();
  stamp(1);
  // Worldspawn was written as entity 0, so numbering goes on from 1 and the final count includes
  // it.
  ENTITYCOUNT = 1;

  // Slots are used from 1 up, and the cap keeps n inside the array when the settings name more
  // customs than it holds.
  const int customs = std::min(prefab.PREFAB_CUSTOMS, kPrefabCustomSlots - 1);
  for (int n = 1; n <= customs; ++n) {
    Step();
    const std::string& entry = prefab.PREFAB_CUSTOM[static_cast<size_t>(n)];
    if (entry.empty()) continue;
    const std::string T = AddCustomPrefab(entry, "C" + std::to_string(n), prefabs);
    Console("Parsing Custom Prefab #" + std::to_string(n));
    // The current counts are passed as offsets that are added to the numbers in the prefab text:
    // with 40 brushes so far, its "// brush 2" becomes 42. The calls raise the counts themselves,
    // so their order decides the numbers.
    brushTexts.push_back(FuncGroupToWorldSpawn(T, BRUSHCOUNT, n));
    entityTexts.push_back(ParsePrefabEntities(T, ENTITYCOUNT));
    entityTexts.push_back(FuncBrushToWorldSpawn(T, 0, ENTITYCOUNT, n));
  }
  stamp(2);

  for (size_t i = 0; i < prefabs.size(); ++i) {
    const TMapPrefab p = prefabs[i];
    Step();
    float angle = 0;
    const std::string* text = PrefabText(p, angle);
    // The records added for custom prefabs have categories such as "C1", which have no text here;
    // they are skipped because the loop above has already placed them.
    if (text == nullptr || text->empty()) continue;
    // With rotate 0 no coordinates are turned; the angle is only subtracted from the prefab's own
    // "angle" keys, so 90 at angle 90 becomes 0. Text lacking the end mark comes back empty, and
    // the parsers then return empty texts.
    const std::string S = RelocatePrefab(*text, p.x, p.y, p.z, angle, 0);
    brushTexts.push_back(FuncGroupToWorldSpawn(S, BRUSHCOUNT, 0));
    entityTexts.push_back(ParsePrefabEntities(S, ENTITYCOUNT));
    doorTexts.push_back(ParsePrefabDoors(S, 0));
    if (!p.fullcat.empty()) Console("Added " + p.fullcat + " Prefab");
  }
  stamp(3);

  Console("Adding Prefab Brushes to Worldspawn");
  CONTENT += kBrushSection;
  for (const std::string& t : brushTexts) {
    Step();
    CONTENT += t;
    CONTENT += '\n';
  }
  // Ends worldspawn; a brush added to CONTENT after this point would no longer belong to the
  // world.
  CONTENT += "}\n";
  Console("Adding Prefab Entities");
  for (const std::string& t : entityTexts) {
    Step();
    if (t.empty()) continue;
    CONTENT += kEntitySection;
    CONTENT += t;
    CONTENT += '\n';
  }
  Console("Adding Prefab Doors");
  for (const std::string& t : doorTexts) {
    Step();
    if (t.empty()) continue;
    CONTENT += kDoorSection;
    CONTENT += t;
    CONTENT += '\n';
  }
  Console("Adding other Entities");
  for (const TMapEntity& e : entities) {
    Step();
    CONTENT += kSeparator;
    CONTENT += WriteEntity(ENTITYCOUNT, e);
    ++ENTITYCOUNT;
  }
  entities.clear();
  stamp(4);
}

std::string TMapexport::ExportMap() {
  // Checked before the name becomes part of a path, so a refused name touches no file.
  if (!IsPlainLevelName(MAP_NAME)) {
    const std::string error =
        "Error : the level name \"" + MAP_NAME + "\" does not name a file in data/maps/";
    Console(error);
    return error;
  }
  const std::string path = MAP_PATH + MAP_NAME + ".map";
  // Opened before the build, so a folder that cannot be written to is reported before the long
  // work starts. Every return ahead of Commit abandons the new file.
  rt::ReplacingFile out(path);
  if (out.File() == nullptr) {
    const std::string error = "Error : cannot create " + path;
    Console(error);
    return error;
  }
  try {
    BuildContent();
  } catch (const ExportFailure& failure) {
    Console(failure.what());
    return failure.what();
  }
  // Commit is reached only if every byte was accepted, so a short write never replaces the old
  // map.
  if (std::fwrite(CONTENT.data(), 1, CONTENT.size(), out.File()) != CONTENT.size() || !out.Commit()) {
    const std::string error = "Error : cannot write " + path;
    Console(error);
    return error;
  }
  return "";
}

// Reads the counters left by the last build, so it must be called after an export and before the
// next one resets them.
std::string TMapexport::Summary(int64_t elapsedMs) const {
  std::string s = "Map " + MAP_NAME + " has been exported:\n\n";
  const std::pair<int, const char*> lines[] = {
      {BRUSHCOUNT, " Brushes"},           {ENTITYCOUNT, " Entities"},       {DOORCOUNT, " Doors"},
      {SECRETDOORCOUNT, " Secret Doors"}, {DOORTOWALLCOUNT, " Door2Walls"}, {STAIRCOUNT, " Stairs"},
      {COLUMNCOUNT, " Columns"},          {PREFABCOUNT, " Custom Prefabs"}, {DIGCOUNT, " Diggable Blocks"},
      {BLOCKCOUNT, " Solid Blocks"},
  };
  for (const auto& [count, label] : lines) s += FormatThousands(count) + label + "\n";
  s += "\nin " + std::to_string(elapsedMs) + "ms\n";
  // Said here too, not only on the console: the map lacks what these files hold.
  if (!prefab.unreadable.empty()) {
    s += "\nPrefab files that could not be read:\n";
    for (const std::string& name : prefab.unreadable) s += name + "\n";
  }
  return s;
}

std::string FaceTexture(const std::string& path, const std::string& ang, const std::string& xs,
                        const std::string& ys) {
  return path + " 0 0 " + ang + " " + xs + " " + ys + " 0 0 0";
}

// Facings 0, 1, 2 and 3 give 90, 0, 270 and 180. Above 5 the remainder can be negative, so 6 gives
// -90. The subtraction is done in 64 bits, so no int can overflow it.
int StartAngleFromFacing(int facing) {
  return static_cast<int>(((5 - static_cast<int64_t>(facing)) % 4) * 90);
}

// Both kinds of slash are refused on every platform, and a zero byte because it would cut the file
// name short. Dots inside a name are fine, so "a.b" passes.
bool IsPlainLevelName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace editor
