// The prefab table and its reading: a prefab settings file (".ini": one "key=value" line per
// prefab kind) names prefab map files in the prefab folder, which are read into the table in
// the joined-lines form (each trimmed line + "#", then the end mark "*****") or, for custom
// prefabs, as whole text. A file that is not named or cannot be read leaves the text "0".
//
// Every name is found whatever its case (the runtime's path resolver): the settings file's
// path and the prefab names, which stay inside the prefab folder (no climbing out with "..",
// no absolute path, regular files only). Custom numbers outside 0 .. 998 are refused. The
// table is emptied before each settings file is read, so one level's prefabs never reach
// another level's export.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr int kPrefabCustomSlots = 999;
inline constexpr const char* kPrefabEndMark = "*****";

struct PrefabTable {
  std::string PREFAB_BLOCK, PREFAB_DIG, PREFAB_BOOKSHELF, PREFAB_GRAVE, PREFAB_CEILING, PREFAB_COLUMN,
      PREFAB_TREE, PREFAB_INN, PREFAB_WELL;
  std::string PREFAB_STAIR_UP_N, PREFAB_STAIR_UP_E, PREFAB_STAIR_UP_S, PREFAB_STAIR_UP_W;
  std::string PREFAB_STAIR_DOWN_N, PREFAB_STAIR_DOWN_E, PREFAB_STAIR_DOWN_S, PREFAB_STAIR_DOWN_W;
  std::string PREFAB_DOOR_X, PREFAB_DOOR_Y;
  std::string PREFAB_SECRETDOOR_X, PREFAB_SECRETDOOR_Y;
  std::string PREFAB_DOORTOWALL_X, PREFAB_DOORTOWALL_Y;
  std::array<std::string, kPrefabCustomSlots> PREFAB_CUSTOM;
  int PREFAB_CUSTOMS = 0;
  // The prefab files the settings name that could not be read (their entries hold "0"), as
  // named, in the order read.
  std::vector<std::string> unreadable;
};

using ConsoleFn = std::function<void(const std::string&)>;

// Reads the settings file at path into table (which is reset first). prefabFolder ends in "/".
// Returns false when the file cannot be opened (the table is then empty).
bool LoadPrefabSettings(const std::string& path, const std::string& prefabFolder, PrefabTable& table,
                        const ConsoleFn& console);

// The prefab text of base + ".map" (base starts with prefabFolder): whole text when whole is
// set, else joined lines; "0" when the name is empty, leaves the folder or cannot be read (then
// the name goes to unreadable, when given).
std::string LoadPrefabFile(const std::string& base, bool whole, const std::string& prefabFolder,
                           const ConsoleFn& console, std::vector<std::string>* unreadable = nullptr);

// Settings-file parsing without the file: the text of one settings file applied to table.
void ApplyPrefabSettings(std::string_view text, const std::string& prefabFolder, PrefabTable& table,
                         const ConsoleFn& console);

// The joined-lines form of a file's bytes (LF, CR LF and a last line without LF alike).
std::string JoinPrefabLines(std::string_view bytes);

// Largest prefab file read, in bytes.
inline constexpr size_t kMaxPrefabFileBytes = 64u << 20;

}  // namespace editor
