/*
 * Checks the media registry end to end against a small data tree that the fixture writes to disk.
 * A test loads, creates or unloads media by key and then compares what the registry shows: the
 * returned record, the typed accessors, the byte total and list, and the last line of the log
 * file. The fixture builds the tree, the registry, the clock and the log anew for each test, so
 * totals and laps start from a known state. Time stands still unless a test moves g_now, which
 * makes the laps in the log exact.
 */
#include "game/media/media.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/core/stopwatch.h"
#include "game/locale/locale.h"
#include "game/media/loading.h"
#include "game/toolbox/modelwriters.h"
#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "runtime/core/program.h"
#include "runtime/graphics/input.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Reads the file anew at each call, so it sees what has reached the disk by then. A trailing
// carriage return is dropped so that expectations hold with either line ending. Callers take
// back() of the result, which needs at least one logged line after the title.
std::vector<std::string> LogLines() {
  std::ifstream in(LogFileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (!lines.empty()) lines.erase(lines.begin());  // title line
  return lines;
}

// Milliseconds returned by the clock source that SetUp installs. It lives at namespace scope
// because the lambda given to SetClockSource captures nothing.
int64_t g_now = 0;

// Thrown by a test's exit handler in place of ending the process, so that the test can go on and
// read the exit code.
struct ExitCalled {
  int code;
};

// A data root "root/" with one file per loader, locale texts for the registry's log lines, the
// null renderer and a clock that the test moves.
class MediaTest : public testing::Test {
 protected:
  void SetUp() override {
    LogEcho = 0;
    // Leftovers of an earlier test would spoil the set-up: CREATE TABLE below throws when the
    // table already exists.
    fs::remove_all("root");
    fs::remove_all("loc");
    for (const char* dir : {"root/data/textures/fx", "root/data/gfx", "root/data/fonts", "root/data/models",
                            "root/data/shader", "loc"})
      fs::create_directories(dir);
    rt::ClearPathCache();
    {
      // The surrounding braces close the database before LocaleTexts loads from the same folder.
      SQLite::Database db("loc/locale.db", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      db.exec(
          "CREATE TABLE locale (category TEXT, key TEXT, EN TEXT, DE TEXT);"
          "INSERT INTO locale VALUES ('LOG','ERRORLOADING','Error loading','Fehler beim Laden');"
          "INSERT INTO locale VALUES ('LOG','MEDIACREATED','Media created','Medium erstellt');"
          "INSERT INTO locale VALUES ('LOG','MESHASSIGNED','Mesh assigned','Mesh zugewiesen');");
    }
    LocaleTexts.path = "loc/";
    LocaleTexts.language = "EN";
    LocaleTexts.Load();

    // The three pictures differ in size (4x4, 8x2 and 3x5), so a width of 3 or a height of 5
    // proves that the logo was read and not another file.
    WritePicture("root/data/textures/notex.png", 4, 4);
    WritePicture("root/data/textures/fx/sphere2.png", 8, 2);
    WritePicture("root/data/gfx/logo.png", 3, 5);
    // copy_file throws when the system font is absent, so the tests of this fixture need DejaVu
    // Sans installed there.
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "root/data/fonts/face.ttf");
    // The two sources differ by one blank, 15 and 16 bytes, so that swapped stages show in the
    // text and one file counted twice shows in the size.
    std::ofstream("root/data/shader/test.vert") << "void main() {}\n";
    std::ofstream("root/data/shader/test.frag") << "void main() { }\n";
    // Present but undecodable, the counterpart to the missing files that the fallback test asks
    // for.
    std::ofstream("root/data/textures/broken.png") << "not a picture";

    // The engine has to run before the mesh below can be built. Only the saved file is wanted, so
    // the one-triangle mesh is freed again once it is written.
    engine::StartNull(64, 64);
    const engine::Entity mesh = engine::CreateMesh();
    const engine::Surface surface = engine::CreateSurface(mesh);
    engine::AddVertex(surface, 0, 0, 0);
    engine::AddVertex(surface, 1, 0, 0);
    engine::AddVertex(surface, 0, 1, 0);
    engine::AddTriangle(surface, 0, 1, 2);
    ASSERT_TRUE(SaveB3D(mesh, "root/data/models/tri.b3d"));
    engine::FreeEntity(mesh);

    TMedia::ResetRegistry();
    MediaRegistry.path = "root/";
    // The time is set before the stopwatch starts, so the first lap counts from 1000 and a test
    // that adds 5 reads 5 ms.
    g_now = 1000;
    rt::SetClockSource([] { return g_now; });
    StopWatch.Start("");
    OpenLogFile();
  }

  // The registry is emptied while the engine still runs, because its records hold engine textures
  // and meshes. The screen, clock and exit hooks are global and would otherwise carry over into
  // the next test.
  void TearDown() override {
    SetLoadingScreen(nullptr);
    TMedia::ResetRegistry();
    engine::EndGraphics();
    rt::SetClockSource(nullptr);
    rt::SetExitHandler(nullptr);
  }

  // A failed ASSERT returns from this helper only; the caller goes on with the failure recorded.
  static void WritePicture(const std::string& path, int w, int h) {
    ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(w, h, 0xff336699u), path));
  }

  // Loads without progress: the argument after option is 0 here, while loadShowingProgress below
  // passes 1.
  MediaRecord Load(const std::string& cat, const std::string& key, const std::string& file, int option = 0) {
    return MediaRegistry.Load(cat, key, file, option, 0, 0, 0, 1, 1);
  }
};

// The loading frames of a load reach the registered loading screen with the file's path; with
// none registered (or after nullptr) they only poll and nothing is drawn.
std::vector<std::string> g_frames;
// Joins status and scale into one string, such as "root/data/gfx/logo.png@1", so that a single
// vector comparison checks content, order and number of the frames.
void RecordFrame(const std::string& status, float scale) {
  g_frames.push_back(status + "@" + std::to_string(static_cast<int>(scale)));
}

TEST_F(MediaTest, LoadingFramesGoToTheRegisteredScreenOnly) {
  const auto loadShowingProgress = [](const std::string& key) {
    MediaRegistry.Load("IMG", key, "logo.png", 0, 1, 0, 0, 0, 1);
  };
  // The vector is global and keeps its content between tests, so it is emptied before counting.
  g_frames.clear();
  loadShowingProgress("BEFORE");
  EXPECT_TRUE(g_frames.empty());
  SetLoadingScreen(RecordFrame);
  loadShowingProgress("LOGO");
  Load("IMG", "QUIET", "logo.png");  // without progress: no frame
  MediaRegistry.Update("");
  // Two frames are expected from three calls: one from LOGO, none from QUIET, and one from Update
  // with its empty status.
  EXPECT_EQ(g_frames, (std::vector<std::string>{"root/data/gfx/logo.png@1", "@1"}));
  SetLoadingScreen(nullptr);
  loadShowingProgress("AFTER");
  EXPECT_EQ(g_frames.size(), 2u);
}

TEST_F(MediaTest, EachCategoryLoadsFromItsFolderAndLogsLapAndPath) {
  struct Case {
    const char* cat;
    const char* file;
    int option;
    const char* path;
    int64_t lap;
    const char* logLine;
  };
  // The lap column is at least three wide and grows when needed: 4 gives "  4ms", 1234 gives
  // "1234ms". SHA names a stem that stands for a .vert and a .frag file. TLM takes its file as a
  // full path, without the registry's path or a category folder in front.
  const Case cases[] = {
      {"TEX", "fx/sphere2.png", 9, "root/data/textures/fx/sphere2.png", 4,
       "  4ms: TEX root/data/textures/fx/sphere2.png"},
      {"IMG", "logo.png", 0, "root/data/gfx/logo.png", 12, " 12ms: IMG root/data/gfx/logo.png"},
      {"PIX", "logo.png", 0, "root/data/gfx/logo.png", 0, "  0ms: PIX root/data/gfx/logo.png"},
      {"FNT", "face.ttf", 16, "root/data/fonts/face.ttf", 1234, "1234ms: FNT root/data/fonts/face.ttf"},
      {"MOD", "tri.b3d", 0, "root/data/models/tri.b3d", 7, "  7ms: MOD root/data/models/tri.b3d"},
      {"SPR", "notex.png", 1, "root/data/textures/notex.png", 1, "  1ms: SPR root/data/textures/notex.png"},
      {"SHA", "test", 0, "root/data/shader/test", 2, "  2ms: SHA root/data/shader/test"},
      {"TLM", "root/data/gfx/logo.png", 9, "root/data/gfx/logo.png", 3, "  3ms: TLM root/data/gfx/logo.png"},
  };
  int64_t expectedTotal = 0;
  for (const Case& c : cases) {
    // Each load logs the time since the previous log entry, so moving the clock by lap just before
    // it yields exactly that number.
    g_now += c.lap;
    const MediaRecord record = Load(c.cat, std::string("K") + c.cat, c.file, c.option);
    EXPECT_EQ(record->path, c.path) << c.cat;
    EXPECT_EQ(record->option, c.option) << c.cat;
    EXPECT_EQ(LogLines().back(), c.logLine) << c.cat;
    // A shader counts both of its files, here 15 + 16 = 31 bytes.
    const int64_t size = std::string(c.cat) == "SHA"
                             ? static_cast<int64_t>(fs::file_size("root/data/shader/test.vert") +
                                                    fs::file_size("root/data/shader/test.frag"))
                             : static_cast<int64_t>(fs::file_size(c.path));
    // In spite of its name, kb holds plain bytes.
    EXPECT_EQ(record->kb, size) << c.cat;
    expectedTotal += size;
  }
  // The total adds up per record and not per file: logo.png counts three times, for IMG, PIX and
  // TLM.
  EXPECT_EQ(TMedia::ByteTotal(), expectedTotal);
  // Each accessor hands out the object of its own category only.
  EXPECT_TRUE(MediaRegistry.GetTexture("KTEX"));
  // Texture access covers more than the TEX category; TLM records are served as well.
  EXPECT_TRUE(MediaRegistry.GetTexture("KTLM"));
  EXPECT_EQ(rt::ImageWidth(MediaRegistry.GetImage("KIMG")), 3);
  EXPECT_EQ(MediaRegistry.GetPixmap("KPIX")->Height(), 5);
  EXPECT_TRUE(MediaRegistry.GetFont("KFNT"));
  EXPECT_TRUE(engine::EntityExists(MediaRegistry.GetMesh("KMOD")));
  EXPECT_TRUE(engine::EntityExists(MediaRegistry.GetSprite("KSPR")));
  EXPECT_TRUE(MediaRegistry.GetShader("KSHA"));
  // The condition keeps Find's result from being dereferenced when the shader did not load; the
  // comparison then fails instead of crashing.
  EXPECT_EQ(MediaRegistry.GetShader("KSHA") ? MediaRegistry.Find("KSHA")->vert : "", "void main() {}\n");
  EXPECT_FALSE(MediaRegistry.GetImage("KPIX"));
  EXPECT_FALSE(MediaRegistry.GetPixmap("KIMG"));
  EXPECT_FALSE(MediaRegistry.GetMesh("KSPR"));
  EXPECT_FALSE(MediaRegistry.GetFont("KTEX"));
  EXPECT_EQ(MediaRegistry.GetOption("KFNT"), 16);
  // An unknown key reads as 0, the same as a medium registered with option 0.
  EXPECT_EQ(MediaRegistry.GetOption("NOSUCHKEY"), 0);
}

TEST_F(MediaTest, TextureFallbacks) {
  // Before NOTEX exists a missing texture stays null: no recursion.
  const MediaRecord early = Load("TEX", "COMPASSINLAY", "fx/compass.tga", 9);
  // The key is registered but holds no texture, and the fallback lookup itself finds nothing.
  EXPECT_FALSE(MediaRegistry.GetTexture("COMPASSINLAY"));
  EXPECT_FALSE(MediaRegistry.GetTexture("NEVERLOADED"));
  EXPECT_EQ(LogLines().back(), "Error loading: root/data/textures/fx/compass.tga");
  EXPECT_EQ(early->kb, 0);

  Load("TEX", "NOTEX", "notex.png", 9);
  const engine::Texture notex = MediaRegistry.GetTexture("NOTEX");
  ASSERT_TRUE(notex);
  struct Case {
    const char* cat;
    const char* key;
    const char* file;
    bool fallsBack;
  };
  // Only TEX and ANI put NOTEX in place of a failed load. TXM stays null although it is asked for
  // through the same accessor, and even a category that the registry does not know gets a record.
  const Case cases[] = {
      {"TEX", "MISSING", "missing.png", true},     {"TEX", "BROKEN", "broken.png", true},
      {"ANI", "ANIMISSING", "missing.png", true},  {"TXM", "TXMMISSING", "missing.png", false},
      {"IMG", "IMGMISSING", "missing.png", false}, {"XYZ", "UNKNOWNCAT", "anything", false},
  };
  for (const Case& c : cases) {
    const MediaRecord record = Load(c.cat, c.key, c.file);
    EXPECT_EQ(MediaRegistry.GetTexture(c.key), c.fallsBack ? notex : engine::Texture{}) << c.key;
    // The size stays 0 after a failure, also for broken.png, which has bytes on disk, and for
    // records that show NOTEX.
    EXPECT_EQ(record->kb, 0) << c.key;
    EXPECT_EQ(record->err, 1) << c.key;
    EXPECT_EQ(LogLines().back(), "Error loading: " + record->path) << c.key;
    EXPECT_EQ(MediaRegistry.Find(c.key), record) << c.key;  // registered although it failed
  }
  // An unregistered key gets NOTEX too, now that it exists; the same call gave null at the start
  // of this test.
  EXPECT_EQ(MediaRegistry.GetTexture("NEVERLOADED"), notex);
  // The map loader's access gives registered textures only.
  EXPECT_EQ(MediaTexture("MISSING"), notex);
  EXPECT_FALSE(MediaTexture("NEVERLOADED"));
  EXPECT_FALSE(MediaRegistry.GetImage("NEVERLOADED"));
  Load("IMG", "LOGO", "logo.png");
  EXPECT_FALSE(MediaRegistry.GetTexture("LOGO"));  // registered, but not a texture
}

TEST_F(MediaTest, DoubleLoadKeepsBothRecordsAndFreesTheReplacedTexture) {
  const size_t before = TMedia::MediaList().size();
  const MediaRecord first = Load("TEX", "LOADBACK", "notex.png", 9);
  // The handle is kept now because the key leads to the second texture after the next load.
  const engine::Texture firstTexture = MediaRegistry.GetTexture("LOADBACK");
  const MediaRecord second = Load("TEX", "LOADBACK", "fx/sphere2.png", 9);
  EXPECT_EQ(MediaRegistry.Find("LOADBACK"), second);
  // The key moves to the new record, but the old one stays in the list and its bytes stay in the
  // total, even though its texture is freed.
  EXPECT_EQ(TMedia::MediaList().size(), before + 2);
  EXPECT_EQ(TMedia::ByteTotal(), first->kb + second->kb);
  EXPECT_GT(first->kb, 0);
  // The replaced picture does not stay resident.
  EXPECT_FALSE(engine::TextureExists(firstTexture));
  EXPECT_TRUE(engine::TextureExists(MediaRegistry.GetTexture("LOADBACK")));
}

TEST_F(MediaTest, FallbackRecordsNeverFreeTheSharedNotex) {
  Load("TEX", "NOTEX", "notex.png", 9);
  const engine::Texture notex = MediaRegistry.GetTexture("NOTEX");
  // A and B both hold the handle of NOTEX without owning it. Replacing A or unloading B must
  // therefore leave that texture alive, or every other fallback would point at a freed one.
  Load("TEX", "A", "missing.png", 9);
  Load("TEX", "B", "missing.png", 9);
  Load("TEX", "A", "missing.png", 9);  // replaces a fallback record
  MediaRegistry.Unload("B");           // unloads a fallback record
  EXPECT_TRUE(engine::TextureExists(notex));
  // An unloaded key stays registered and empty, so it yields null here and not NOTEX.
  EXPECT_FALSE(MediaRegistry.GetTexture("B"));
  EXPECT_EQ(MediaRegistry.GetTexture("A"), notex);
  // Re-registering NOTEX itself while others fall back to it keeps the old texture for them.
  Load("TEX", "NOTEX", "notex.png", 9);
  EXPECT_TRUE(engine::TextureExists(notex));
}

TEST_F(MediaTest, UnloadAccounting) {
  // With NOTEX loaded a fallback is available, which gives the null result after the unload below
  // its meaning.
  Load("TEX", "NOTEX", "notex.png", 9);
  const MediaRecord sphere = Load("TEX", "SPHERE", "fx/sphere2.png", 9);
  const MediaRecord model = Load("MOD", "HAND", "tri.b3d");
  const MediaRecord font = Load("FNT", "DEBUG", "face.ttf", 16);
  const MediaRecord logo = Load("IMG", "LOGO", "logo.png");
  // Handles are taken before the unloads, since the accessors no longer return them afterwards.
  const engine::Texture texture = MediaRegistry.GetTexture("SPHERE");
  const engine::Entity mesh = MediaRegistry.GetMesh("HAND");
  const int64_t total = TMedia::ByteTotal();
  const size_t count = TMedia::MediaList().size();

  MediaRegistry.Unload("SPHERE");
  EXPECT_FALSE(engine::TextureExists(texture));
  EXPECT_FALSE(MediaRegistry.GetTexture("SPHERE"));  // registered key: no NOTEX fallback
  EXPECT_EQ(TMedia::ByteTotal(), total - sphere->kb);
  EXPECT_EQ(TMedia::MediaList().size(), count - 1);

  MediaRegistry.Unload("HAND");
  EXPECT_FALSE(engine::EntityExists(mesh));
  MediaRegistry.Unload("DEBUG");
  EXPECT_FALSE(MediaRegistry.GetFont("DEBUG"));
  EXPECT_EQ(TMedia::ByteTotal(), total - sphere->kb - model->kb - font->kb);

  // Images are not unloaded; unknown keys and a second unload change nothing.
  MediaRegistry.Unload("LOGO");
  MediaRegistry.Unload("NOSUCHKEY");
  MediaRegistry.Unload("SPHERE");
  EXPECT_TRUE(MediaRegistry.GetImage("LOGO"));
  EXPECT_EQ(TMedia::ByteTotal(), total - sphere->kb - model->kb - font->kb);
  // Three records have left the list: SPHERE, HAND and DEBUG. The calls for LOGO, the unknown key
  // and the second SPHERE took nothing away.
  EXPECT_EQ(TMedia::MediaList().size(), count - 3);
  EXPECT_GT(logo->kb, 0);
}

TEST_F(MediaTest, CreatePixToTexAndAssign) {
  g_now += 5;
  const MediaRecord pix = MediaRegistry.Create("PIX", "SCRATCH", 16, 8, 0);
  EXPECT_EQ(pix->path, "NEW");
  // Created pixmaps count four bytes per pixel, here 512.
  EXPECT_EQ(pix->kb, 16 * 8 * 4);
  EXPECT_EQ(LogLines().back(), "  5ms: Media created: SCRATCH");
  EXPECT_EQ(MediaRegistry.GetPixmap("SCRATCH")->Width(), 16);

  const MediaRecord tex = MediaRegistry.Create("TEX", "MINIMAP", 512, 512, 9);
  EXPECT_EQ(engine::TextureWidth(MediaRegistry.GetTexture("MINIMAP")), 512);
  // The same product would give -4 * 8 * 4 = -128, which would lower the byte total.
  EXPECT_EQ(MediaRegistry.Create("MOD", "EMPTYMESH", -4, 8, 0)->kb, 0);  // no negative sizes
  EXPECT_TRUE(engine::EntityExists(MediaRegistry.GetMesh("EMPTYMESH")));

  // Categories that Create does not make are returned unregistered and add nothing.
  const int64_t total = TMedia::ByteTotal();
  EXPECT_FALSE(MediaRegistry.Find("NOPE"));
  MediaRegistry.Create("IMG", "NOPE", 4, 4, 0);
  EXPECT_FALSE(MediaRegistry.Find("NOPE"));
  EXPECT_EQ(TMedia::ByteTotal(), total);

  rt::Pixmap pixels(2, 3, 0xff00ff00u);
  const MediaRecord made = MediaRegistry.PixToTex("TEX", "GREEN", pixels);
  const engine::Texture green = MediaRegistry.GetTexture("GREEN");
  ASSERT_TRUE(green);
  EXPECT_EQ(made->kb, 2 * 3 * 4);
  // Index 5 is the last of the 2 x 3 pixels, so the copy is checked to its end.
  EXPECT_EQ(engine::TexturePixels(green)[5], 0xff00ff00u);
  MediaRegistry.PixToTex("TEX", "EMPTY", rt::Pixmap());
  EXPECT_FALSE(MediaRegistry.Find("EMPTY"));
  // Only GREEN adds to the total, with its 24 bytes; the empty pixmap left no record.
  EXPECT_EQ(TMedia::ByteTotal(), total + 24);

  // An assigned mesh stays the caller's property: the registry lists it but does not free it when
  // the key is assigned again.
  const engine::Entity mine = engine::CreateMesh();
  MediaRegistry.AssignMesh(mine, "MINE");
  EXPECT_EQ(LogLines().back(), "Mesh assigned: MINE");
  MediaRegistry.AssignMesh(engine::CreateMesh(), "MINE");  // replacing it leaves the caller's mesh
  EXPECT_TRUE(engine::EntityExists(mine));
}

TEST_F(MediaTest, EscapeDuringALoadingTickEndsTheProgram) {
  // The handler throws because control must not return to the loading code as if the exit had not
  // happened.
  rt::SetExitHandler([](int code) { throw ExitCalled{code}; });
  // The hook turns emitted events into key states; it must be in place before the Escape event is
  // sent.
  rt::InstallInputHook();
  MediaRegistry.Update("");  // no key: nothing happens
  rt::Event escape;
  escape.id = rt::EVENT_KEYDOWN;
  // 27 is the key code of Escape.
  escape.data = 27;
  rt::EmitEvent(escape);
  try {
    // Create registers the pixmap first and polls the input afterwards, so the exception leaves a
    // complete record behind.
    MediaRegistry.Create("PIX", "SCRATCH", 4, 4, 0);
    FAIL() << "Escape did not end the program";
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_TRUE(MediaRegistry.GetPixmap("SCRATCH"));  // registered before the tick
  // Clears the pressed Escape, which would otherwise end the program in a later test's loading
  // tick.
  rt::ResetInput();
}

}  // namespace
}  // namespace game
