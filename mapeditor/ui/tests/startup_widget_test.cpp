// Start-up on a database that is missing or holds no level.
#include <filesystem>

#include "mapeditor/ui/tests/editor_fixture.h"

namespace editor {
namespace {

// Starts an editor on work folders prepared in three ways and checks what StartEditor makes of the
// database there: a refusal with its reason in the error string, or a loaded start level. Each
// test has a folder of its own under the current directory, so a database written by one is not
// found by another. The file has to be written before StartEditor runs, since that call is what
// reads it.
TEST(EditorStartup, MissingOrEmptyDatabase) {
  rt::StartGui();
  const std::string work = std::filesystem::current_path().string() + "/empty";
  std::filesystem::create_directories(work + "/data/maps");
  {
    Editor ed(work, FixtureAssets(), std::make_shared<rt::RecordingBackend>(864, 864));
    std::string error;
    EXPECT_FALSE(ed.StartEditor(&error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(work + "/data/maps/zkr.db"));
  }
  fixture::WriteDatabase(work + "/data/maps/zkr.db", {});
  {
    Editor ed(work, FixtureAssets(), std::make_shared<rt::RecordingBackend>(864, 864));
    std::string error;
    EXPECT_FALSE(ed.StartEditor(&error));
    EXPECT_NE(error.find("holds no level"), std::string::npos) << error;
  }
}

TEST(EditorStartup, StartIdZeroWithOneLevel) {
  rt::StartGui();
  const std::string work = std::filesystem::current_path().string() + "/single";
  std::filesystem::create_directories(work + "/data/maps");
  auto levels = fixture::DefaultLevels();
  // Keeps castle1 alone. With its id set to 0, a lookup by id - 1 would ask for position -1.
  levels.resize(1);
  levels[0].id = 0;  // a row like any other: rows are found by their name, not by id - 1
  fixture::WriteDatabase(work + "/data/maps/zkr.db", levels);
  Editor ed(work, FixtureAssets(), std::make_shared<rt::RecordingBackend>(864, 864));
  std::string error;
  ASSERT_TRUE(ed.StartEditor(&error)) << error;
  ASSERT_NE(ed.CurrentMap, nullptr);
  EXPECT_EQ(ed.CurrentMap->map, "castle1");
}

TEST(EditorStartup, StartLevelWithGapsInTheIds) {
  rt::StartGui();
  const std::string work = std::filesystem::current_path().string() + "/gaps";
  std::filesystem::create_directories(work + "/data/maps");
  auto levels = fixture::DefaultLevels();
  levels[0].id = 7;  // castle1 comes last: dungeon (id 2), big (id 3), castle1
  fixture::WriteDatabase(work + "/data/maps/zkr.db", levels);
  Editor ed(work, FixtureAssets(), std::make_shared<rt::RecordingBackend>(864, 864));
  std::string error;
  ASSERT_TRUE(ed.StartEditor(&error)) << error;
  // Positions count from 0 in the order of the ids: 2, 3, 7 give 0, 1, 2, so castle1 stands at 2,
  // where id - 1 would give 6.
  EXPECT_EQ(ed.StartPosition, 2);
  ASSERT_NE(ed.CurrentMap, nullptr);
  EXPECT_EQ(ed.CurrentMap->map, "castle1");
  EXPECT_EQ(rt::SelectedGadgetItem(ed.MapSelector), 2);
  EXPECT_EQ(ed.MapMatrix, fixture::CastleMatrix());
  EXPECT_EQ(rt::GadgetText(ed.TexturePathFields[0]), "walls/castle1");
}

}  // namespace
}  // namespace editor
