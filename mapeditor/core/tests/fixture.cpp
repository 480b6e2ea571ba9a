/*
 * Builds the known data the editor tests compare against: legend ids with their tiles, a sheet
 * whose colours follow from the tile position, three levels with deliberate odd cells, and the
 * SQLite file holding them. The same small functions feed the database rows and the expected
 * values, so a test can compute what a loader has to return. MakeWorkFolder ties these together by
 * creating the folders, then the empty asset files, then the database.
 */
#include "mapeditor/core/tests/fixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <filesystem>
#include <fstream>

#include "mapeditor/core/grid.h"

namespace editor::fixture {

namespace {
// Indexed by legend id, so the order is part of the test data: 2 is "W" and 12 is "DL". Slot 0 is
// null and must not reach a std::string, which is why Sid checks the range first.
const char* const Named[] = {nullptr, "fl",  "W",   "F",   "I",   "O",   "*",   "E",   "#",   "X",   "!",
                             "D",     "DL",  "DM",  "DS",  "DW",  "B",   "G",   "SU",  "SD",  "Z",   "C",
                             "MT",    "ML",  "MX",  "MB",  "MD",  "Q",   "H",   "Y",   "R",   "A",   "U",
                             "N",     "?",   "PLO", "PHA", "PHB", "PAR", "PSP", "PBO", "PGA", "PGB", "PXA",
                             "PXB",   "PXC", "PFF", "PLT", "PLS", "PAT", "ra",  "cu",  "mk"};
}  // namespace

std::string Sid(int id) { return id >= 1 && id <= 52 ? Named[id] : ""; }
// Fifteen tiles fill a row: id 12 is at column 11, row 0; id 16 at column 0, row 2; id 52 at
// column 6, row 6.
int TileX(int id) { return (id - 1) % 15; }
int TileY(int id) { return 2 * ((id - 1) / 15); }

// Within the sheet no channel overflows into the next: column 14 gives red 238, row 8 gives green
// 248, and blue peaks at 122. Red alone identifies the column and green the row. Column 11, row 0
// is red 187, green 0, blue 73.
uint32_t TileColor(int column, int row) {
  return 0xff000000u | static_cast<uint32_t>((column * 17) << 16) | static_cast<uint32_t>((row * 31) << 8) |
         static_cast<uint32_t>(column * 3 + row * 5 + 40);
}

rt::Pixmap IconSheet() {
  rt::Pixmap sheet(480, 288);
  for (int y = 0; y < 288; ++y)
    for (int x = 0; x < 480; ++x) sheet.WritePixel(x, y, TileColor(x / 32, y / 32));
  return sheet;
}

Grid CastleMatrix() {
  Grid g;
  for (int x = 0; x < GridSize; ++x)
    for (int y = 0; y < GridSize; ++y) g[x][y] = (x == 0 || y == 0 || x == 35 || y == 35) ? "W" : "F";
  // The single cells replace what the fill above wrote, so they have to come after it.
  g[5][3] = "W";
  g[5][5] = "W";
  g[5][4] = "D";
  g[9][10] = "W";
  g[11][10] = "W";
  g[10][10] = "D";
  g[2][2] = "X3";
  g[3][3] = "DL2";
  g[7][7] = "";
  return g;
}

Grid CastleHeight() {
  Grid g;
  for (auto& column : g)
    for (auto& cell : column) cell = "2";
  g[8][8] = "";
  return g;
}

std::vector<Level> DefaultLevels() {
  Grid small;
  for (auto& column : small)
    for (auto& cell : column) cell = "F";
  Grid ones;
  for (auto& column : ones)
    for (auto& cell : column) cell = "1";
  // A third level whose texts hold a 37th line and a 37th cell.
  std::string big = GridToText(small);
  big.replace(big.find('\n'), 1, ";W\n");
  big += "\nW;W";
  return {
      {1, "castle1", 101, 0, 0, 0, GridToText(CastleMatrix()), GridToText(CastleHeight())},
      {2, "dungeon", 102, 3, 1, 6, GridToText(small), GridToText(ones)},
      {3, "big", 103, 0, 2, 1, big, GridToText(ones)},
  };
}

void WriteDatabase(const std::string& path, const std::vector<Level>& levels) {
  // CREATE TABLE would fail on a file that already has these tables. On POSIX systems a connection
  // still open on the old file keeps reading that one, so it has to be reopened to see the new
  // content.
  std::filesystem::remove(path);
  SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  // The text column of maps and legend, and the name column of types and ambient, are integers
  // that point to text.id; the words themselves stand only in the text table.
  db.exec(
      "CREATE TABLE maps (id INTEGER PRIMARY KEY, name TEXT, text INTEGER, level INTEGER, "
      "size INTEGER, type INTEGER, ambient INTEGER, matrix TEXT, height TEXT, prefabs TEXT, "
      "walltex TEXT, wallang TEXT, wallxs TEXT, wallys TEXT, floortex TEXT, floorang TEXT, "
      "floorxs TEXT, floorys TEXT, ceiltex TEXT, ceilang TEXT, ceilxs TEXT, ceilys TEXT, "
      "toptex TEXT, topang TEXT, topxs TEXT, topys TEXT, startx INTEGER, starty INTEGER, "
      "startang INTEGER);"
      "CREATE TABLE legend (id INTEGER, sid TEXT, text INTEGER, x INTEGER, y INTEGER, "
      "solid INTEGER, rgb TEXT);"
      "CREATE TABLE text (id INTEGER, en TEXT, de TEXT);"
      "CREATE TABLE types (id INTEGER, name INTEGER);"
      "CREATE TABLE ambient (id INTEGER, name INTEGER);");
  SQLite::Statement legend(db, "INSERT INTO legend VALUES (?,?,?,?,?,?,?)");
  SQLite::Statement text(db, "INSERT INTO text VALUES (?,?,?)");
  for (int id = 1; id <= 52; ++id) {
    legend.bind(1, id);
    legend.bind(2, Sid(id));
    legend.bind(3, id);
    legend.bind(4, TileX(id));
    legend.bind(5, TileY(id));
    legend.bind(6, (Sid(id) == "W" || Sid(id) == "B") ? 1 : 0);
    // Three numbers that differ per id: id 12 gives "48,243,12", and the largest first value is 52
    // * 4 = 208.
    legend.bind(7, std::to_string(id * 4) + "," + std::to_string(255 - id) + "," + std::to_string(id));
    legend.exec();
    // SQLite refuses new bindings on a statement that has been run and not reset.
    legend.reset();
    text.bind(1, id);
    text.bind(2, "Name " + std::to_string(id));
    text.bind(3, "Name de " + std::to_string(id));
    text.exec();
    text.reset();
  }
  // These ids start above 52, so they do not collide with the legend names: 101 to 103 name
  // levels, 201 to 203 types, 301 to 307 ambiences.
  const std::pair<int, const char*> texts[] = {
      {101, "Castle"}, {102, "Dungeon"}, {103, "Big"},  {201, "Town"}, {202, "Cave"},
      {203, "Tower"},  {301, "Calm"},    {302, "Wind"}, {303, "Rain"}, {304, "Night"},
      {305, "Fog"},    {306, "Drip"},    {307, "Storm"}};
  for (auto& [id, en] : texts) {
    text.bind(1, id);
    text.bind(2, en);
    text.bind(3, std::string(en) + " (de)");
    text.exec();
    text.reset();
  }
  for (int k = 0; k < 3; ++k)
    db.exec("INSERT INTO types VALUES (" + std::to_string(k + 1) + "," + std::to_string(201 + k) + ")");
  for (int k = 0; k < 7; ++k)
    db.exec("INSERT INTO ambient VALUES (" + std::to_string(k + 1) + "," + std::to_string(301 + k) + ")");
  SQLite::Statement maps(
      db,
      "INSERT INTO maps (id,name,text,level,size,type,ambient,matrix,height,prefabs,"
      "walltex,wallang,wallxs,wallys,floortex,floorang,floorxs,floorys,ceiltex,ceilang,ceilxs,"
      "ceilys,toptex,topang,topxs,topys,startx,starty,startang) "
      "VALUES (?,?,?,?,36,?,?,?,?,?,?,'0','0.50','1',?,'90','1','1',?,'0','1','1',?,'0','1','1',?,?,?)");
  for (const Level& l : levels) {
    // k counts placeholders, not columns: the literals in the statement take no number. The order
    // of the binds must therefore follow the question marks, with prefabs as 9, the four texture
    // paths as 10 to 13 and the start values as 14 to 16.
    int k = 1;
    maps.bind(k++, static_cast<int64_t>(l.id));
    maps.bind(k++, l.name);
    maps.bind(k++, l.text);
    maps.bind(k++, l.level);
    maps.bind(k++, l.type);
    maps.bind(k++, l.ambient);
    maps.bind(k++, l.matrix);
    maps.bind(k++, l.height);
    maps.bind(k++, l.name == "castle1" ? "castle" : "");
    maps.bind(k++, "walls/" + l.name);
    maps.bind(k++, "floors/" + l.name);
    maps.bind(k++, "ceil/" + l.name);
    maps.bind(k++, "top/" + l.name);
    // The start values follow from the id, so level 1 gets 4, 5 and 1; the remainder keeps the
    // last one within 0 to 3.
    maps.bind(k++, static_cast<int>(l.id + 3));
    maps.bind(k++, static_cast<int>(l.id + 4));
    maps.bind(k++, static_cast<int>(l.id % 4));
    maps.exec();
    maps.reset();
  }
}

std::string MakeWorkFolder(const std::string& root) {
  namespace fs = std::filesystem;
  // The folders must exist first, because std::ofstream creates a file but not its folder.
  fs::create_directories(root + "/data/maps/prefab");
  fs::create_directories(root + "/data/textures/Walls");
  std::ofstream(root + "/data/textures/Walls/Stone.TGA") << "";
  std::ofstream(root + "/data/maps/prefab/castle.ini") << "";
  WriteDatabase(root + "/data/maps/zkr.db", DefaultLevels());
  return root;
}

}  // namespace editor::fixture
