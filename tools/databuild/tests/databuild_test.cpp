// The data builder's own behaviour (up-to-date skipping, refusing bad sources), and the shipped
// data tree it built for this build (VR_SHIPPED_DATA_DIR): the databases' rows, the pictures'
// sizes, the models.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "runtime/core/pixmap.h"

namespace {

namespace fs = std::filesystem;
const fs::path kData = VR_SHIPPED_DATA_DIR;

// The shell splits the arguments at blanks, and the builder's output goes to builder.out in the
// working directory, overwritten by each call. A shell that did not exit normally gives -1, which
// matches none of the expected codes.
int Build(const std::string& arguments) {
  const std::string command = std::string("\"") + DATABUILD_EXE + "\" " + arguments + " > builder.out 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rows of a query as texts (NULL as "<null>").
std::vector<std::vector<std::string>> Query(const fs::path& database, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  // These checks are EXPECT because ASSERT needs a function that returns nothing. If preparing
  // fails, st stays null, the loop is skipped and the caller gets no rows, so the failure is
  // reported here and the cleanup below still runs.
  EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << database;
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db);
  while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      // SQLite's text pointer lasts only until the next step, so each value is copied into a
      // string at once.
      const auto* text = sqlite3_column_text(st, i);
      row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
    }
    rows.push_back(row);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Keeps empty parts. getline drops the one after a final separator, so it is added by hand: "a;b;"
// gives "a", "b" and "". The map checks below depend on this, because a row may end in empty
// cells. An empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.push_back("");
  return parts;
}

// Runs one target through its life: built, skipped, then failing on a changed source. Each
// ofstream is a temporary that closes at the end of its statement, so the builder sees the
// complete file.
TEST(DataBuilder, DatabaseFromSqlIsSkippedWhenUpToDateAndKeptOnError) {
  std::ofstream("good.sql") << "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('ä');\n";
  ASSERT_EQ(Build("sql good.sql out/t.db"), 0);
  ASSERT_EQ(Query("out/t.db", "SELECT x FROM t"), (std::vector<std::vector<std::string>>{{"ä"}}));
  const auto built = fs::last_write_time("out/t.db");
  // Lets the clock move on, so that a needless rebuild would show as a different file time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(Build("sql good.sql out/t.db"), 0);
  EXPECT_EQ(fs::last_write_time("out/t.db"), built);  // up to date: not rebuilt

  // The source must become newer than the database; with equal times UpToDate would skip the build
  // and return 0 instead of reaching the bad SQL.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The first two statements are valid and run before the broken one fails. The error therefore
  // comes with a half-filled temporary database, which must not replace the old one.
  std::ofstream("good.sql") << "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('ä'); INSERT INTO broken;\n";
  EXPECT_EQ(Build("sql good.sql out/t.db"), 1);
  EXPECT_EQ(Query("out/t.db", "SELECT x FROM t").size(), 1u);  // the old database stays
  EXPECT_FALSE(fs::exists("out/t.db.new"));
  EXPECT_EQ(Build("sql missing.sql out/u.db"), 1);
  EXPECT_FALSE(fs::exists("out/u.db"));
}

// Feeds the builder one recipe per case and compares exit codes, then checks the content of a real
// copy.
TEST(DataBuilder, FontRecipesAreChecked) {
  std::ofstream("face.otf") << "font bytes";
  struct Case {
    const char* recipe;
    int exitCode;
  };
  // In order: a good recipe with a comment and an empty line, a line without an equals sign, a
  // target that climbs out of the folder, an absolute target, and a source that does not exist.
  const Case cases[] = {
      {"# comment\n\nA/a.otf = face.otf\n", 0},
      {"A/a.otf face.otf\n", 1},
      {"../a.otf = face.otf\n", 1},
      {"/tmp/a.otf = face.otf\n", 1},
      {"B/b.otf = not-installed.otf\n", 1},
  };
  for (const Case& c : cases) {
    // Each case starts without copies, so no result can come from a file that an earlier case left
    // behind.
    fs::remove_all("fonts");
    std::ofstream("fonts.txt") << c.recipe;
    EXPECT_EQ(Build("fonts fonts.txt fonts"), c.exitCode) << c.recipe;
  }
  // The target "../a.otf" under fonts would have landed here, in the working directory.
  EXPECT_FALSE(fs::exists("a.otf"));
  std::ofstream("fonts.txt") << "A/a.otf = face.otf\n";
  ASSERT_EQ(Build("fonts fonts.txt fonts"), 0);
  std::ifstream copy("fonts/A/a.otf");
  std::string text;
  std::getline(copy, text);
  EXPECT_EQ(text, "font bytes");
  EXPECT_NE(Build("unknown-step"), 0);
}

TEST(DataTree, LocaleHoldsEveryKeyInEnglishAndGerman) {
  const char* keys[] = {"ARRAY_ONOFF",
                        "ARRAY_YESNO",
                        "ARRAY_CAMERAMODE",
                        "ARRAY_MEDIAQUALITY",
                        "ARRAY_MENU",
                        "ARRAY_SHADERMODE",
                        "DEBUG_RESOLUTION",
                        "DEBUG_MEMORYUSAGE",
                        "DEBUG_PLAYERPOSITION",
                        "DEBUG_PLAYERORIENTATION",
                        "DEBUG_FRAMEDROPS",
                        "DEBUG_SHADERMODE",
                        "DEBUG_APPSUSPENDED",
                        "DEBUG_APPRESUMED",
                        "LOG_CREATECANVAS",
                        "MENU_PANEL",
                        "MENU_LAUNCH",
                        "MENU_CANCEL",
                        "LOG_INITIALIZESTART",
                        "LOG_INITIALIZESTOP",
                        "LOG_MEDIALOADED",
                        "LOG_ERRORLOADING",
                        "LOG_MEDIACREATED",
                        "LOG_MESHASSIGNED",
                        "LOG_LIGHTASSIGNED",
                        "LOG_LOCALIZATIONDATABASE",
                        "LOG_LOADED",
                        "LOG_SETRESOLUTION",
                        "TEST_TEST"};
  // Maps category and key joined by an underscore to the English and German texts, so the category
  // ARRAY with the key MENU is found as "ARRAY_MENU".
  std::map<std::string, std::pair<std::string, std::string>> texts;
  for (const auto& row : Query(kData / "locale/locale.db", "SELECT category, key, EN, DE FROM locale"))
    texts[row[0] + "_" + row[1]] = {row[2], row[3]};
  for (const char* key : keys) {
    // Checked before the lookups below, because operator[] would quietly insert an empty entry for
    // a missing key.
    ASSERT_TRUE(texts.count(key)) << key;
    EXPECT_FALSE(texts[key].first.empty()) << key;
    EXPECT_FALSE(texts[key].second.empty()) << key;
  }
  // The menu entry is a list parted by bars, and both languages need the same six parts so that a
  // position means the same in each.
  EXPECT_EQ(Split(texts["ARRAY_MENU"].first, '|').size(), 6u);
  EXPECT_EQ(Split(texts["ARRAY_MENU"].second, '|').size(), 6u);
  EXPECT_NE(texts["LOG_SETRESOLUTION"].second.find("\xC3\xB6"), std::string::npos);  // ö in UTF-8
}

TEST(DataTree, LevelDatabaseHasLegendLevelsAndTexts) {
  const fs::path db = kData / "maps/zkr.db";
  const auto legend = Query(db, "SELECT id, sid, text, x, y, solid, rgb FROM legend ORDER BY id");
  ASSERT_EQ(legend.size(), 52u);
  // Ids whose short codes are pinned. The loop below proves that ids run from 1 without gaps,
  // which is why id 2 can be looked up at index 1; the largest, 49, lies within the 52 rows
  // asserted above.
  const std::map<int, std::string> fixed = {{2, "W"},   {11, "D"},  {12, "DL"}, {14, "DS"},  {16, "B"},
                                            {18, "SU"}, {19, "SD"}, {34, "?"},  {35, "PLO"}, {49, "PAT"}};
  std::set<std::string> sids;
  for (size_t i = 0; i < legend.size(); ++i) {
    EXPECT_EQ(legend[i][0], std::to_string(i + 1));
    EXPECT_TRUE(sids.insert(legend[i][1]).second) << "duplicate sid " << legend[i][1];
    // Together with the next check this bounds the position: x is at most 14 and y at most 7, so
    // that y + 1 is still at most 8.
    EXPECT_LT(std::stoi(legend[i][3]), 15);
    EXPECT_LT(std::stoi(legend[i][4]) + 1, 9);  // the variant row below exists
    // The legend's text column is an id into the text table and must match exactly one row there.
    EXPECT_EQ(Query(db, "SELECT en, de FROM text WHERE id = " + legend[i][2]).size(), 1u) << legend[i][1];
  }
  for (const auto& [id, sid] : fixed) EXPECT_EQ(legend[static_cast<size_t>(id - 1)][1], sid) << id;
  EXPECT_EQ(Query(db, "SELECT name FROM types").size(), 3u);
  EXPECT_EQ(Query(db, "SELECT name FROM ambient").size(), 7u);

  const auto maps = Query(db,
                          "SELECT id, name, matrix, height, startx, starty, startang, walltex, floortex, "
                          "ceiltex, toptex FROM maps ORDER BY id");
  ASSERT_GE(maps.size(), 3u);
  bool castle = false;
  for (size_t m = 0; m < maps.size(); ++m) {
    const auto& row = maps[m];
    SCOPED_TRACE(row[1]);
    EXPECT_EQ(row[0], std::to_string(m + 1));  // ids 1 .. n without gaps
    castle = castle || row[1] == "castle1";
    // Map names must be lower-case already, so the lowered copy has to equal the name.
    std::string lower = row[1];
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(row[1], lower);
    // Both texts hold 36 lines parted by newlines, without one at the end: Split would turn a
    // final newline into a 37th, empty line. The asserts on the sizes also guard the indexing in
    // the loop below.
    const auto lines = Split(row[2], '\n');
    const auto heights = Split(row[3], '\n');
    ASSERT_EQ(lines.size(), 36u);
    ASSERT_EQ(heights.size(), 36u);
    std::set<std::string> codes;
    std::vector<std::vector<std::string>> grid;
    for (size_t y = 0; y < 36; ++y) {
      grid.push_back(Split(lines[y], ';'));
      ASSERT_EQ(grid.back().size(), 36u) << y;
      ASSERT_EQ(Split(heights[y], ';').size(), 36u) << y;
      // Collects the distinct cell codes of the whole map, empty cells included, for the checks
      // that follow.
      for (const auto& cell : grid.back()) codes.insert(cell);
    }
    EXPECT_TRUE(codes.count("W"));
    EXPECT_TRUE(codes.count("D"));
    EXPECT_TRUE(codes.count("SU") || codes.count("SD"));
    // At least one cell code must begin with X, F, P or B. Open cells are empty strings, so
    // emptiness is tested before the first character is read.
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](const std::string& c) {
      return !c.empty() && (c[0] == 'X' || c[0] == 'F' || c[0] == 'P' || c[0] == 'B');
    }));
    const int sx = std::stoi(row[4]), sy = std::stoi(row[5]);
    ASSERT_TRUE(sx >= 0 && sx < 36 && sy >= 0 && sy < 36);
    // The grid is stored by rows, so y comes first. The range check above has to pass before this
    // lookup.
    EXPECT_EQ(grid[static_cast<size_t>(sy)][static_cast<size_t>(sx)], "");  // an open floor cell
    // Columns 7 to 10 of the query are the wall, floor, ceiling and top textures. Each needs a
    // picture and a matching _NRM file, so a map has eight files to find.
    for (size_t t = 7; t <= 10; ++t)
      for (const char* suffix : {".png", "_NRM.png"})
        EXPECT_TRUE(fs::is_regular_file(kData / "textures" / (row[t] + suffix))) << row[t] << suffix;
  }
  EXPECT_TRUE(castle);
}

TEST(DataTree, PicturesHaveTheirSizes) {
  struct Case {
    const char* file;
    int width, height;
  };
  const Case cases[] = {
      {"gfx/toolbar.png", 312, 24},       {"gfx/minimap.png", 480, 288},
      {"gfx/button_on.png", 1024, 128},   {"gfx/button_off.png", 1024, 128},
      {"gfx/title.tga", 800, 300},        {"gfx/logo.tga", 1024, 256},
      {"gfx/back.tga", 1024, 1024},       {"gfx/sword.png", 128, 128},
      {"textures/notex.png", 64, 64},     {"textures/nodiffuse.png", 64, 64},
      {"textures/nonormals.png", 64, 64}, {"models/nodiffuse.png", 64, 64},
      {"models/nonormals.png", 64, 64},   {"textures/fx/compass.tga", 256, 256},
  };
  for (const Case& c : cases) {
    const auto pixmap = rt::LoadPixmap((kData / c.file).string());
    ASSERT_TRUE(pixmap) << c.file;
    EXPECT_EQ(pixmap->Width(), c.width) << c.file;
    EXPECT_EQ(pixmap->Height(), c.height) << c.file;
  }
  // Counts only the .jpg and .tga files of the loader folder and loads each of them; other files
  // are passed over. At least five must be there, one with the title in its name.
  int loaders = 0;
  bool title = false;
  for (const auto& entry : fs::directory_iterator(kData / "textures/loader")) {
    const std::string name = entry.path().filename().string();
    const std::string ext = entry.path().extension().string();
    if (ext != ".jpg" && ext != ".tga") continue;
    ++loaders;
    title = title || name.find("vorundale title") != std::string::npos;
    EXPECT_TRUE(rt::LoadPixmap(entry.path().string())) << name;
  }
  EXPECT_GE(loaders, 5);
  EXPECT_TRUE(title);
}

// What the game does with each picture decides what its pixels must hold.
TEST(DataTree, PicturesSuitHowTheGameDrawsThem) {
  // ReadPixel gives alpha in the top byte, then red, green and blue. Brightest takes the strongest
  // colour channel, so a pixel counts as black only when all three are low.
  struct Pixels {
    std::optional<rt::Pixmap> pixmap;
    int Alpha(int x, int y) const { return static_cast<int>(pixmap->ReadPixel(x, y) >> 24); }
    int Brightest(int x, int y) const {
      const uint32_t p = pixmap->ReadPixel(x, y);
      return static_cast<int>(std::max({(p >> 16) & 255u, (p >> 8) & 255u, p & 255u}));
    }
  };
  enum class Rule {
    Opaque,           // drawn solid or loaded without alpha: every pixel opaque
    OpaqueBlackEdge,  // loaded without alpha and added to the scene: opaque, black outside its circle
    TransparentEdge,  // blended with its alpha over what lies below: clear corners, a dense shape
    Cursor,           // as TransparentEdge, but its top-left corner is the pointer's tip
  };
  struct Case {
    const char* file;
    Rule rule;
  };
  const Case cases[] = {
      {"gfx/back.tga", Rule::Opaque},
      {"gfx/button_on.png", Rule::Opaque},
      {"gfx/button_off.png", Rule::Opaque},
      {"gfx/logo.tga", Rule::TransparentEdge},
      {"gfx/sword.png", Rule::Cursor},
      {"textures/fx/compass.tga", Rule::Opaque},
      {"textures/fx/sphere2.tga", Rule::OpaqueBlackEdge},
      {"textures/fx/glow.tga", Rule::OpaqueBlackEdge},
      {"textures/fx/scroll.tga", Rule::TransparentEdge},
      {"textures/fx/light.tga", Rule::TransparentEdge},
      {"textures/fx/lightglow.tga", Rule::TransparentEdge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Pixels p{rt::LoadPixmap((kData / c.file).string())};
    ASSERT_TRUE(p.pixmap);
    const int w = p.pixmap->Width(), h = p.pixmap->Height();
    // One pass over the picture gathers the number of fully opaque pixels, the highest alpha and
    // the brightest channel; the rules below are judged from these and from a few single pixels.
    int opaque = 0, bright = 0, densest = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        opaque += p.Alpha(x, y) == 255;
        densest = std::max(densest, p.Alpha(x, y));
        bright = std::max(bright, p.Brightest(x, y));
      }
    EXPECT_GT(bright, 64);  // something to see
    switch (c.rule) {
      case Rule::Opaque:
      // Every pixel must have alpha 255; a single softer one makes the count fall short of w * h.
      case Rule::OpaqueBlackEdge: EXPECT_EQ(opaque, w * h); break;
      case Rule::TransparentEdge:
      // Somewhere the shape must be nearly solid, or it would hardly show when blended.
      case Rule::Cursor: EXPECT_GT(densest, 192); break;
    }
    const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const auto& [x, y] : corners) {
      if (c.rule == Rule::OpaqueBlackEdge) {
        EXPECT_LE(p.Brightest(x, y), 2) << x << "," << y;
      }
      // The sum x + y is 0 only at the top-left corner, so a cursor is excused there and must be
      // clear at the other three, such as (127, 0) in a picture 128 wide.
      if (c.rule == Rule::TransparentEdge || (c.rule == Rule::Cursor && x + y > 0)) {
        EXPECT_EQ(p.Alpha(x, y), 0) << x << "," << y;
      }
    }
    if (c.rule == Rule::Cursor) {
      // One pixel in from the corner the pointer must be more than half opaque, so its visible tip
      // sits where the picture starts.
      EXPECT_GT(p.Alpha(1, 1), 128);
    }
    if (c.rule == Rule::OpaqueBlackEdge) {  // the middle of each side, on the circle's edge
      // A circle that fills the picture touches the sides at these points, so a little light is
      // allowed: up to 8, against 2 in the corners.
      for (const auto& [x, y] :
           {std::pair{w / 2, 0}, std::pair{0, h / 2}, std::pair{w / 2, h - 1}, std::pair{w - 1, h / 2}}) {
        EXPECT_LE(p.Brightest(x, y), 8) << x << "," << y;
      }
    }
  }
}

TEST(DataTree, MenuBackgroundTilesWithoutSeams) {
  const auto tile = rt::LoadPixmap((kData / "gfx/back.tga").string());
  ASSERT_TRUE(tile);
  const int w = tile->Width(), h = tile->Height();
  // Reads the green channel alone as the brightness.
  auto grey = [&](int x, int y) { return static_cast<double>((tile->ReadPixel(x, y) >> 8) & 255u); };
  // The step across the tile's wrap against the mean step between neighbours inside it.
  double inside = 0, acrossX = 0, acrossY = 0;
  // inside sums the steps between horizontal neighbours, w - 1 for each of the h rows. acrossX
  // sums the steps from the last column back to the first, which lie side by side when the tile
  // repeats.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x + 1 < w; ++x) inside += std::abs(grey(x + 1, y) - grey(x, y));
    acrossX += std::abs(grey(0, y) - grey(w - 1, y));
  }
  for (int x = 0; x < w; ++x) acrossY += std::abs(grey(x, 0) - grey(x, h - 1));
  inside /= static_cast<double>((w - 1) * h);
  // A seam shows as a wrap step far above the usual one. Three times the mean plus 1 leaves room
  // for noise: with a mean step of 2, up to 7 passes. The added 1 keeps a very smooth tile from
  // failing on rounding.
  EXPECT_LE(acrossX / h, 3 * inside + 1);
  EXPECT_LE(acrossY / w, 3 * inside + 1);
}

TEST(DataTree, ModelsLoadInTheEngine) {
  engine::StartNull(64, 64);
  for (const char* file : {"nav/hand.b3d", "nav/compass.b3d", "props/chest/chest.b3d", "nature/tree.b3d"}) {
    const engine::Entity model = engine::LoadAnimMesh((kData / "models" / file).string());
    ASSERT_TRUE(engine::EntityExists(model)) << file;
    // A file may load as a root without surfaces of its own, with the mesh in its first child.
    // Children and surfaces are counted from 1 here.
    const engine::Entity mesh = engine::CountSurfaces(model) > 0 ? model : engine::GetChild(model, 1);
    EXPECT_GT(engine::CountSurfaces(mesh), 0) << file;
    EXPECT_GT(engine::CountTriangles(engine::GetSurface(mesh, 1)), 0) << file;
  }
  engine::EndGraphics();
}

// The game scales the hand's mesh by 1.1, pitches it by -25 degrees, hangs it 1.0 below and
// 0.8 in front of the camera (on a 16:10 screen, field of view 120) and draws the crystal lens
// (0.3 across, 0.33 up, centred 0.33 above the hand) over it: some of the hand must lie in view
// beside the lens on either side.
TEST(DataTree, HandShowsBesideTheCrystal) {
  engine::StartNull(64, 64);
  const engine::Entity hand = engine::LoadAnimMesh((kData / "models/nav/hand.b3d").string());
  ASSERT_TRUE(engine::EntityExists(hand));
  // The scale and the pitch change the mesh itself, in the order the game applies them, so the
  // vertices read below are already in their final pose.
  engine::ScaleMesh(hand, 1.1f, 1.1f, 1.1f);
  engine::RotateMesh(hand, -25, 0, 0);
  // Half of the 120 degree view is 60 degrees, whose tangent is about 1.732: the view's half width
  // at depth 1. Divided by 1.6 for the screen's shape, the half height is about 1.083.
  const float halfWidth = std::tan(60.0f * 3.14159265f / 180.0f), halfHeight = halfWidth / 1.6f;
  int left = 0, right = 0, inView = 0, all = 0;
  for (int s = 1; s <= engine::CountSurfaces(hand); ++s) {
    const engine::Surface surface = engine::GetSurface(hand, s);
    for (int v = 0; v < engine::CountVertices(surface); ++v) {
      const float x = engine::VertexX(surface, v), y = engine::VertexY(surface, v),
                  z = engine::VertexZ(surface, v);
      const float depth = z + 0.8f;
      ++all;
      // Points at or behind the camera would divide by zero or flip sides in the projection. They
      // are counted in all but not in inView.
      if (depth <= 0.05f) continue;
      // Projects the vertex by dividing by its depth. At z = 0 the depth is 0.8: a point at y =
      // 0.4 gives -0.75 and is in view, while one at y = 0 gives -1.25 and falls below the bottom
      // edge.
      const bool visible = std::abs(x / depth) < halfWidth && std::abs((y - 1.0f) / depth) < halfHeight;
      // Scales the offset from the lens centre by the lens radii, so the squared sum is 1 on its
      // rim. Asking for 1.1 keeps points that barely touch the rim from counting: at the centre's
      // height, x = 0.3 gives 1.0 and is skipped, x = 0.32 gives about 1.14 and counts.
      const float lx = x / 0.3f, ly = (y - 0.33f) / 0.33f;
      inView += visible;
      if (!visible || lx * lx + ly * ly < 1.1f) continue;
      // A vertex exactly on the middle line counts for neither side.
      left += x < 0;
      right += x > 0;
    }
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_LT(inView, all);  // the wrist leaves the view at its bottom edge
  engine::EndGraphics();
}

}  // namespace
