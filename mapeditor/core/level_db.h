// The level database "zkr.db": opening it (never creating it), the legend with its icon strip,
// the display texts, the level, type and ambience lists, a level's settings and its save.
// Every statement binds its values; a level's row is addressed by its own `id` (TMaps::rowid).
#pragma once

#include <SQLiteCpp/Database.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mapeditor/core/records.h"

namespace editor {

inline constexpr int LegendStripTiles = 52;
inline constexpr int LegendTile = 32;

// The cell-code vocabulary: entries by id and by sid (a later sid replaces an earlier one),
// and the 52-tile strip in which tile n - 1 holds the entry of id n.
struct TLegend {
  std::map<int, TIcon> LegendById;
  std::map<std::string, TIcon> LegendBySid;
  rt::Pixmap LegendStrip;
  const TIcon* ById(int id) const;
  const TIcon* BySid(const std::string& sid) const;
};

// One base texture row (Wall, Floor, Ceiling, Top): path, angle, x scale, y scale as typed.
struct TTextureRow {
  std::string path, ang, xs, ys;
};

// A level's settings as the side panels show them and the save writes them.
struct TMapSettings {
  std::array<TTextureRow, 4> textures;  // Wall, Floor, Ceiling, Top
  std::string startx, starty, startang;
  std::string prefabs;  // settings file name without folder and ".ini"
};

class LevelDatabase {
 public:
  // Opens an existing file for reading and writing; nullopt with the reason when it cannot.
  static std::unique_ptr<LevelDatabase> Open(const std::string& path, std::string* error);

  // The `en` (LanguageColumn) text of a `text` row; "" when there is none.
  std::string GetLocalizedText(long long id);
  // The 0-based start position of the level named name: its row's position in the level list
  // (rows in id order, so ids need not run 1, 2, 3 ...); 0 when there is no such row.
  int StartPosition(const std::string& name);
  // Reads the legend and cuts the tiles from the sheet. Rows whose id lies outside 1..52 or
  // whose tile lies outside the sheet keep their record but get no strip tile (a console
  // line says so).
  TLegend LoadLegend(const rt::Pixmap& sheet);
  std::vector<TMaps> LoadLevelList();
  std::vector<TTypes> LoadTypes();
  std::vector<TAmbients> LoadAmbients();
  // The settings of the level's row; nullopt when the row cannot be read.
  std::optional<TMapSettings> LoadMapSettings(const TMaps& map);
  // Reads the level's stored grids into map.mapmatrix / map.mapheight; false when missing.
  bool ReloadGrids(TMaps& map);
  // Writes the grids and settings into the level's row in one transaction that must change
  // exactly one row; false with the reason otherwise (nothing is changed then). A file that
  // replaced the open one at its path is opened and written instead.
  bool SaveMap(const TMaps& map, const std::string& matrix, const std::string& height,
               const TMapSettings& settings, std::string* error);

  SQLite::Database& Connection() { return db_; }

 private:
  explicit LevelDatabase(const std::string& path);
  bool WriteMap(const TMaps& map, const std::string& matrix, const std::string& height,
                const TMapSettings& settings, std::string* error);
  std::string path_;
  SQLite::Database db_;
};

// The `prefabs` value for a settings path: the file name relative to the prefab folder
// without its ".ini" suffix; a path outside the folder keeps its full text (minus ".ini").
std::string PrefabsValueFromPath(const std::string& settingsPath, const std::string& prefabFolder);
// The settings path a `prefabs` value names, its inverse: "" for an empty value, the value with
// ".ini" for a full path (a file chosen outside the prefab folder), else the file of that name
// in the prefab folder.
std::string PrefabsPathFromValue(const std::string& prefabs, const std::string& prefabFolder);

}  // namespace editor
