/*
 * Moves levels, legend and lists between the SQLite file and the editor's records. Open comes
 * first, since the constructor is private. Rows hold display texts as ids, which GetLocalizedText
 * resolves, and LoadLevelList gives each level the rowid by which its settings, grids and save
 * later find the row. SQLite errors while reading end in empty, partial or default results,
 * whereas Open and SaveMap hand the reason back to the caller.
 */
#include "mapeditor/core/level_db.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <cstdio>

#include "mapeditor/core/paths.h"
#include "runtime/core/text.h"

namespace editor {

namespace {

constexpr const char* LanguageColumn = "en";

// A NULL, or an index past the last column, reads as "". The length comes from getBytes, so a text
// holding a zero byte is not cut there.
std::string Text(SQLite::Statement& q, int index) {
  if (index >= q.getColumnCount()) return "";
  SQLite::Column c = q.getColumn(index);
  if (c.isNull()) return "";
  return std::string(c.getText(""), static_cast<size_t>(c.getBytes()));
}

std::string Text(SQLite::Statement& q, const char* name) {
  try {
    // An unknown column name throws in getColumnIndex. Catching it here lets one absent column
    // read as "" without failing the whole row.
    return Text(q, q.getColumnIndex(name));
  } catch (const SQLite::Exception&) {
    return "";
  }
}

// Integers are read the way the runtime reads text, so "12abc" gives 12 and NULL gives 0.
long long Int(SQLite::Statement& q, int index) {
  if (index >= q.getColumnCount()) return 0;
  SQLite::Column c = q.getColumn(index);
  if (c.isNull()) return 0;
  if (c.isInteger()) return c.getInt64();
  return rt::ToLong(Text(q, index));
}

long long Int(SQLite::Statement& q, const char* name) {
  try {
    return Int(q, q.getColumnIndex(name));
  } catch (const SQLite::Exception&) {
    return 0;
  }
}

void Console(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

const TIcon* TLegend::ById(int id) const {
  auto it = LegendById.find(id);
  return it == LegendById.end() ? nullptr : &it->second;
}

const TIcon* TLegend::BySid(const std::string& sid) const {
  auto it = LegendBySid.find(sid);
  return it == LegendBySid.end() ? nullptr : &it->second;
}

// OPEN_READWRITE without OPEN_CREATE makes a missing file throw here, which Open turns into its
// null result.
LevelDatabase::LevelDatabase(const std::string& path) : path_(path), db_(path, SQLite::OPEN_READWRITE) {}

std::unique_ptr<LevelDatabase> LevelDatabase::Open(const std::string& path, std::string* error) {
  try {
    std::unique_ptr<LevelDatabase> db(new LevelDatabase(path));
    // Opening is lazy in SQLite: read the schema now so a file that is not a database fails here.
    SQLite::Statement probe(db->db_, "SELECT count(*) FROM sqlite_master");
    probe.executeStep();
    return db;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

std::string LevelDatabase::GetLocalizedText(long long id) {
  try {
    // A column name cannot be a bound parameter, so it is joined in from the constant, while the
    // id is bound.
    SQLite::Statement q(db_, std::string("SELECT \"") + LanguageColumn + "\" FROM text WHERE id=?");
    q.bind(1, static_cast<int64_t>(id));
    if (q.executeStep()) return Text(q, 0);
  } catch (const SQLite::Exception&) {}
  return "";
}

int LevelDatabase::StartPosition(const std::string& name) {
  try {
    // The level list's own order, so the position is the one its selector shows.
    SQLite::Statement q(db_, "SELECT name FROM maps ORDER BY id");
    // When several levels share the name, the one with the lowest id wins. An unknown name gives
    // 0, the same answer as the first level.
    for (int position = 0; q.executeStep(); ++position)
      if (Text(q, 0) == name) return position;
  } catch (const SQLite::Exception&) {}
  return 0;
}

TLegend LevelDatabase::LoadLegend(const rt::Pixmap& sheet) {
  TLegend legend;
  legend.LegendStrip = rt::Pixmap(LegendStripTiles * LegendTile, LegendTile, 0xff000000u);
  try {
    SQLite::Statement q(db_, "SELECT id,sid,text,x,y,solid,rgb FROM legend ORDER BY id");
    while (q.executeStep()) {
      TIcon icon;
      icon.id = static_cast<int>(Int(q, 0));
      icon.sid = Text(q, 1);
      long long textId = Int(q, 2);
      icon.x = static_cast<int>(Int(q, 3));
      icon.y = static_cast<int>(Int(q, 4));
      icon.solid = static_cast<int>(Int(q, 5));
      icon.rgb = Text(q, 6);
      icon.txt = GetLocalizedText(textId);
      icon.pixmap = rt::Pixmap(LegendTile, LegendTile, 0xff000000u);
      // The sum and product are done in 64 bits, because a huge stored x or y would overflow an
      // int. With 32-pixel tiles, x = 3 needs a sheet at least 128 pixels wide.
      bool tileInside = icon.x >= 0 && icon.y >= 0 &&
                        (static_cast<long long>(icon.x) + 1) * LegendTile <= sheet.Width() &&
                        (static_cast<long long>(icon.y) + 1) * LegendTile <= sheet.Height();
      if (tileInside) {
        for (int j = 0; j < LegendTile; ++j)
          for (int i = 0; i < LegendTile; ++i)
            icon.pixmap.WritePixel(
                i, j, sheet.ReadPixel(i + LegendTile * icon.x, j + LegendTile * icon.y) | 0xff000000u);
      }
      // Ids count from 1 and strip tiles from 0, so id 1 fills pixel columns 0 to 31 and id 52
      // fills 1632 to 1663.
      bool idInside = icon.id >= 1 && icon.id <= LegendStripTiles;
      if (tileInside && idInside) {
        for (int j = 0; j < LegendTile; ++j)
          for (int i = 0; i < LegendTile; ++i)
            legend.LegendStrip.WritePixel(i + LegendTile * (icon.id - 1), j, icon.pixmap.ReadPixel(i, j));
      } else {
        Console("Legend entry " + rt::IntToString(icon.id) + " [" + icon.sid + "] has no tile in the strip");
      }
      // The copy by sid has to come first, because the next statement moves icon's contents away.
      legend.LegendBySid[icon.sid] = icon;
      legend.LegendById[icon.id] = std::move(icon);
    }
  } catch (const SQLite::Exception& e) {
    Console(std::string("Legend not read: ") + e.what());
  }
  return legend;
}

std::vector<TMaps> LevelDatabase::LoadLevelList() {
  std::vector<TMaps> maps;
  try {
    SQLite::Statement q(
        db_, "SELECT name,text,level,size,type,ambient,matrix,height,prefabs,id FROM maps ORDER BY id");
    while (q.executeStep()) {
      TMaps m;
      // The id is the position in this list, not the database id, which goes to rowid. Rows with
      // ids 3, 7 and 9 get 0, 1 and 2, the same count StartPosition makes.
      m.id = static_cast<int>(maps.size());
      m.map = Text(q, 0);
      long long textId = Int(q, 1);
      m.maplevel = static_cast<int>(Int(q, 2));
      m.mapsize = static_cast<int>(Int(q, 3));
      m.maptype = static_cast<int>(Int(q, 4));
      m.mapambient = static_cast<int>(Int(q, 5));
      m.mapmatrix = Text(q, 6);
      m.mapheight = Text(q, 7);
      // An empty stored value becomes ".ini" here, while PrefabsPathFromValue answers "" for it.
      m.mapprefabs = Text(q, 8) + ".ini";
      m.rowid = Int(q, 9);
      m.mapname = GetLocalizedText(textId);
      if (m.maplevel > 0) m.mapname += " " + rt::IntToString(m.maplevel);
      maps.push_back(std::move(m));
    }
  } catch (const SQLite::Exception& e) {
    Console(std::string("Level list not read: ") + e.what());
  }
  return maps;
}

namespace {
// The statement's first column must be a text id. An id without a text still yields an empty name,
// so later entries keep their positions, which LoadTypes and LoadAmbients use as ids.
std::vector<std::string> NamesOf(LevelDatabase& db, const char* sql) {
  std::vector<long long> ids;
  try {
    SQLite::Statement q(db.Connection(), sql);
    while (q.executeStep()) ids.push_back(Int(q, 0));
  } catch (const SQLite::Exception&) {}
  std::vector<std::string> names;
  for (long long id : ids) names.push_back(db.GetLocalizedText(id));
  return names;
}
}  // namespace

std::vector<TTypes> LevelDatabase::LoadTypes() {
  std::vector<TTypes> out;
  for (auto& n : NamesOf(*this, "SELECT name FROM types GROUP BY name ORDER BY id"))
    out.push_back({static_cast<int>(out.size()), n});
  return out;
}

std::vector<TAmbients> LevelDatabase::LoadAmbients() {
  std::vector<TAmbients> out;
  for (auto& n : NamesOf(*this, "SELECT name FROM ambient GROUP BY name ORDER BY id"))
    out.push_back({static_cast<int>(out.size()), n});
  return out;
}

std::optional<TMapSettings> LevelDatabase::LoadMapSettings(const TMaps& map) {
  try {
    SQLite::Statement q(db_, "SELECT * FROM maps WHERE id=?");
    q.bind(1, static_cast<int64_t>(map.rowid));
    if (!q.executeStep()) return std::nullopt;
    TMapSettings s;
    // The order must match the rows of TMapSettings::textures and the columns in WriteMap. For r =
    // 1 the names read are floortex, floorang, floorxs and floorys.
    static const char* const prefix[4] = {"wall", "floor", "ceil", "top"};
    for (int r = 0; r < 4; ++r) {
      std::string p = prefix[r];
      s.textures[r].path = Text(q, (p + "tex").c_str());
      s.textures[r].ang = Text(q, (p + "ang").c_str());
      s.textures[r].xs = Text(q, (p + "xs").c_str());
      s.textures[r].ys = Text(q, (p + "ys").c_str());
    }
    // Going through Int normalises the start values: NULL is shown as "0" and a stored "12abc" as
    // "12".
    s.startx = rt::IntToString(Int(q, "startx"));
    s.starty = rt::IntToString(Int(q, "starty"));
    s.startang = rt::IntToString(Int(q, "startang"));
    s.prefabs = Text(q, "prefabs");
    return s;
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

bool LevelDatabase::ReloadGrids(TMaps& map) {
  try {
    SQLite::Statement q(db_, "SELECT matrix,height FROM maps WHERE id=?");
    q.bind(1, static_cast<int64_t>(map.rowid));
    // A missing row returns before either field is assigned, so the map keeps the grids it had.
    if (!q.executeStep()) return false;
    map.mapmatrix = Text(q, 0);
    map.mapheight = Text(q, 1);
    return true;
  } catch (const SQLite::Exception&) {
    return false;
  }
}

bool LevelDatabase::SaveMap(const TMaps& map, const std::string& matrix, const std::string& height,
                            const TMapSettings& settings, std::string* error) {
  // Runs at most twice: the continue after a successful reopen sets reopened, so a second
  // moved-file error is reported instead of retried. If the reopen itself fails, the reason given
  // is still that of the failed write.
  for (bool reopened = false;; reopened = true) {
    try {
      return WriteMap(map, matrix, height, settings, error);
    } catch (const SQLite::Exception& e) {
      // A build may have put a new file in the database's place while it was open (the data
      // step replaces a database nobody changed), and the connection's file is gone: the save
      // goes into the file now at the path, which from then on holds the user's work.
      if (!reopened && e.getExtendedErrorCode() == SQLITE_READONLY_DBMOVED) {
        try {
          // WriteMap's statement and transaction were destroyed as its exception left the
          // function, so neither still uses the old connection when it is replaced.
          db_ = SQLite::Database(path_, SQLite::OPEN_READWRITE);
          continue;
        } catch (const std::exception&) {}
      }
      if (error) *error = e.what();
      return false;
    } catch (const std::exception& e) {
      if (error) *error = e.what();
      return false;
    }
  }
}

bool LevelDatabase::WriteMap(const TMaps& map, const std::string& matrix, const std::string& height,
                             const TMapSettings& settings, std::string* error) {
  // Unless commit is reached, the destructor rolls back, on the early return as well as on an
  // exception.
  SQLite::Transaction transaction(db_);
  SQLite::Statement q(db_,
                      "UPDATE maps SET matrix=?,height=?,"
                      "walltex=?,wallang=?,wallxs=?,wallys=?,"
                      "floortex=?,floorang=?,floorxs=?,floorys=?,"
                      "ceiltex=?,ceilang=?,ceilxs=?,ceilys=?,"
                      "toptex=?,topang=?,topxs=?,topys=?,"
                      "startx=?,starty=?,startang=?,prefabs=? WHERE id=?");
  // Placeholders are numbered from 1 in the order of the SQL text: 2 grids, 16 texture values, 4
  // settings and the row id, 23 in all. A new column must be added at the same place in both.
  int k = 1;
  q.bind(k++, matrix);
  q.bind(k++, height);
  for (const TTextureRow& row : settings.textures) {
    q.bind(k++, row.path);
    q.bind(k++, row.ang);
    q.bind(k++, row.xs);
    q.bind(k++, row.ys);
  }
  q.bind(k++, settings.startx);
  q.bind(k++, settings.starty);
  q.bind(k++, settings.startang);
  q.bind(k++, settings.prefabs);
  q.bind(k++, static_cast<int64_t>(map.rowid));
  // SQLite counts the rows an UPDATE matches, even when the values stay the same, so saving an
  // unedited level still gives 1.
  if (q.exec() != 1) {
    if (error) *error = "the level's row (id " + rt::IntToString(map.rowid) + ") was not found";
    return false;  // the transaction rolls back
  }
  transaction.commit();
  return true;
}

// With the folder "data/prefabs", the path "data/prefabs/Caves/a.INI" gives "Caves/a": the suffix
// is matched without regard to case, but the name keeps its own.
std::string PrefabsValueFromPath(const std::string& settingsPath, const std::string& prefabFolder) {
  std::string name = RelativeTo(settingsPath, prefabFolder);
  return StripSuffixNoCase(name, ".ini");
}

std::string PrefabsPathFromValue(const std::string& prefabs, const std::string& prefabFolder) {
  if (prefabs.empty()) return "";
  if (prefabs.front() == '/') return prefabs + ".ini";
  // The folder may come with or without a final slash: "data/prefabs" and "data/prefabs/" both
  // turn "Caves/a" into "data/prefabs/Caves/a.ini".
  const bool slash = !prefabFolder.empty() && prefabFolder.back() == '/';
  return prefabFolder + (slash ? "" : "/") + prefabs + ".ini";
}

}  // namespace editor
