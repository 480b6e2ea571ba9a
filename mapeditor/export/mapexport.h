// The map export: TMapexport turns a level's two grids, its base textures, start values and
// prefab table into the text of a brush-based map source file (worldspawn with the world and
// prefab brushes, then prefab entities, prefab doors and point entities) and writes it as
// MAP_PATH + MAP_NAME + ".map". The file is written to a temporary file that replaces the old
// one only when the whole export succeeded; a failed export leaves the old file whole.
//
// The exporter needs no window: console lines go to a callback, progress to an
// ExportProgress, and the random draws (chest and tree angles, tree scales) come from its own
// generator seeded by `seed`, so the same seed gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapeditor/core/records.h"
#include "mapeditor/core/regex.h"
#include "mapeditor/core/utils.h"
#include "mapeditor/export/prefab_settings.h"

namespace editor {

// The face bounds of one box brush.
struct BrushBox {
  int64_t xmin, xmax, ymin, ymax, zmin, zmax;
};

class TMapexport {
 public:
  TMapexport();

  // Where and what.
  std::string MAP_PATH, MAP_NAME;
  int MAP_SIZE = 0;
  const Grid* MAP_MATRIX = nullptr;
  const Grid* MAP_HEIGHT = nullptr;
  Grid MAP_FLAG;

  std::string TEXTURE_WALL, TEXTURE_FLOOR, TEXTURE_CEILING, TEXTURE_TOP, TEXTURE_CAULK;
  // The prefab texts (only the entries of PrefabTable that the export places are read).
  PrefabTable prefab;

  int BLOCKSIZE = 128, MINLIGHT = 0;
  float LIGHTMAPSCALE = 1.0f;
  int KEEPLIGHTS = 1, GRIDSIZE = 64;
  int STARTX = 17, STARTZ = 2, STARTANGLE = 270, STARTHEIGHT = 48;
  std::string CHESTMODELSOURCE = "models/props/chest/chest.md3";
  std::string TREEMODELSOURCE = "models/nature/tree.md3";

  int BRUSHCOUNT = 0, ENTITYCOUNT = 0, DOORCOUNT = 0, SECRETDOORCOUNT = 0, DOORTOWALLCOUNT = 0,
      STAIRCOUNT = 0, COLUMNCOUNT = 0, PREFABCOUNT = 0, BOOKSHELFCOUNT = 0, DIGCOUNT = 0, BLOCKCOUNT = 0;
  std::string CONTENT;

  // Services.
  ConsoleFn console;                   // default: stdout
  ExportProgress* progress = nullptr;  // null: no progress
  uint32_t seed = 1;
  uint32_t matchLimit = kDefaultMatchLimit;
  // Time stamps (ms) of the stages of the last ExportMap: passes, customs, placement, output.
  std::function<int64_t()> clock;  // null: no stage times
  std::array<int64_t, 5> stageMs{};

  // Builds CONTENT and writes the file. Returns "" on success, else the error text (which
  // starts with "Error : "); on error the old file is kept.
  std::string ExportMap();
  // Builds CONTENT without writing any file; throws ExportFailure.
  void BuildContent();

  // Pieces of the file text.
  std::string WriteBrush(int number, int64_t xmax, int64_t xmin, int64_t ymin, int64_t ymax, int64_t zmax,
                         int64_t zmin, const std::string& texture, int top, int north, int east, int bottom,
                         int south, int west, int topTexture, int ceilingTexture) const;
  std::string WriteEntity(int number, const TMapEntity& e);
  static std::string FILLZERO(float value, int decimals, int digits);

  // Prefab placement.
  std::string RelocatePrefab(const std::string& text, int x, int y, int z, float angle, int rotate) const;
  static std::array<float, 2> RotateOrigin(std::array<float, 2>& p, const std::array<float, 2>& o,
                                           float angle);
  std::string FuncGroupToWorldSpawn(const std::string& text, int first, int custom);
  std::string FuncBrushToWorldSpawn(const std::string& text, int unused, int number, int custom);
  std::string ParsePrefabEntities(const std::string& text, int first);
  std::string ParsePrefabDoors(const std::string& text, int unused);
  std::string AddCustomPrefab(const std::string& text, const std::string& category,
                              std::vector<TMapPrefab>& list);

  // The records of the last export (grid order).
  std::vector<TMapEntity> entities;
  std::vector<TMapPrefab> prefabs;

  // The summary of the message box.
  std::string Summary(int64_t elapsedMs) const;

 private:
  void Step(int amount = 1);
  void Console(const std::string& line) const;
  double Uniform(double low, double high);
  void FirstPass();
  void SecondPass();
  const std::string* PrefabText(const TMapPrefab& p, float& angle) const;

  uint64_t rngState_ = 0;
};

// The face texture text from a base-texture row as typed.
std::string FaceTexture(const std::string& path, const std::string& ang, const std::string& xs,
                        const std::string& ys);
// ((5 - f) mod 4) * 90 with the remainder's sign following the dividend.
int StartAngleFromFacing(int facing);
// True when name is a plain file name (no folder part, not "." or "..", not empty).
bool IsPlainLevelName(const std::string& name);

}  // namespace editor
