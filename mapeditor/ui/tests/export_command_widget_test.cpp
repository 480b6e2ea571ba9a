// The editor's export command as the user gives it: a prefab settings file chosen through the
// requester, a texture typed into a field, then the toolbar item or the File menu item.
#include <QObject>
#include <QProgressBar>

#include <algorithm>
#include <filesystem>

#include "mapeditor/export/tests/fixtures.h"
#include "mapeditor/ui/tests/editor_fixture.h"
#include "runtime/core/clock.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

class ExportCommandTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    test::WriteTestPrefabs(ed_->PrefabFolder);
    // A settings file in mixed case naming its prefab files in other cases again.
    test::WriteFile(ed_->PrefabFolder + "Castle.ini", "door=T_Door\nsecretdoor=t_DOOR.map\n");
    answers_.AnswerFile(ed_->PrefabFolder + "Castle.ini");
    Gadget(ed_->PrefabSettingsButton);
    rt::SetGadgetText(ed_->TexturePathFields[0], "walls/typed");
    Gadget(ed_->TexturePathFields[0]);
    map_ = ed_->MapFolder + "castle1.map";
  }
  std::string map_;
};

TEST_F(ExportCommandTest, FromTheToolbarAndTheFileMenu) {
  ASSERT_EQ(rt::GadgetText(ed_->PrefabSettingsButton), "Castle.ini");
  const std::function<void()> commands[] = {[&] { Tool(2); }, [&] { Menu(MenuExport); }};
  for (const auto& command : commands) {
    fs::remove(map_);
    const size_t notices = Notices().size();
    command();
    ASSERT_EQ(Notices().size(), notices + 1);
    const std::string summary = Notices().back();
    EXPECT_EQ(summary.rfind("Map castle1 has been exported:\n\n", 0), 0u) << summary;
    EXPECT_NE(summary.find("\n3 Doors\n"), std::string::npos) << summary;  // D, D and DL2
    const std::string text = test::ReadFile(map_);
    const test::MapFile map = test::CheckedMap(text);
    EXPECT_NE(text.find("// -------------------- PREFAB ENTITIES --------------------\n"), std::string::npos);
    EXPECT_NE(text.find("// -------------------- PREFAB DOORS --------------------\n"), std::string::npos);
    const auto doors = std::count_if(map.entities.begin(), map.entities.end(), [](const test::MapEntity& e) {
      return e.Key("classname") == "func_door";
    });
    EXPECT_EQ(doors, 3);
    // The wall texture as typed, with the row's angle and scales from the level.
    EXPECT_NE(text.find(") walls/typed 0 0 0 0.50 1 0 0 0\n"), std::string::npos);
    EXPECT_TRUE(rt::GadgetHidden(ed_->ExportProgressBar));
  }
}

TEST_F(ExportCommandTest, ASettingsFileThatCannotBeFoundStopsIt) {
  // Gone in every case, or the resolver would take the fixture's own castle.ini.
  fs::remove(ed_->PrefabFolder + "Castle.ini");
  fs::remove(ed_->PrefabFolder + "castle.ini");
  test::WriteFile(map_, "OLD");
  Tool(2);
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back(), "Error : the prefab settings file " + ed_->PrefabFolder +
                                  "Castle.ini cannot be read; the map was not exported");
  EXPECT_EQ(test::ReadFile(map_), "OLD");
  EXPECT_TRUE(rt::GadgetHidden(ed_->ExportProgressBar));
}

TEST_F(ExportCommandTest, WithoutASettingsNameItExportsTheLevelAlone) {
  answers_.AnswerFile(ed_->PrefabFolder + ".ini");  // what a level with an empty name shows
  Gadget(ed_->PrefabSettingsButton);
  Tool(2);
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back().rfind("Map castle1 has been exported:", 0), 0u) << Notices().back();
  EXPECT_EQ(test::ReadFile(map_).find("PREFAB ENTITIES"), std::string::npos);
}

TEST_F(ExportCommandTest, DimsTheCanvasAndMovesTheBar) {
  // What every poll during the command finds: the drawing calls so far and the notices. The
  // export polls only in its two flips.
  struct Poll {
    size_t calls, notices;
  };
  std::vector<Poll> polls;
  const int probe = rt::AddSystemPump([&](bool) {
    polls.push_back({screen_->Calls().size(), Notices().size()});
  });
  struct Value {
    int value;
    bool hidden;
  };
  std::vector<Value> values;
  auto* bar = static_cast<QProgressBar*>(rt::GadgetWidget(ed_->ExportProgressBar));
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { values.push_back({v, bar->isHidden()}); });
  // A slow clock: every reading is 3 ms later, so the bar moves while the export runs.
  int64_t now = rt::Millisecs();
  rt::SetClockSource([&] { return now += 3; });
  screen_->ClearCalls();
  const size_t notices = Notices().size();
  Tool(2);
  rt::SetClockSource(nullptr);
  rt::RemoveSystemPump(probe);

  ASSERT_EQ(Notices().size(), notices + 1);
  const auto& calls = screen_->Calls();
  const auto dim = std::find_if(calls.begin(), calls.end(), [](const rt::DrawCall& c) {
    return c.kind == rt::DrawCall::Kind::Rect && c.x == 0 && c.y == 0 && c.width == 864 && c.height == 864 &&
           c.state.red == 0 && c.state.green == 0 && c.state.blue == 0 && c.state.alpha == 0.3f &&
           c.state.blend == rt::BLEND_ALPHA;
  });
  ASSERT_NE(dim, calls.end());
  const size_t dimAt = static_cast<size_t>(dim - calls.begin());
  // The poll of the first Tool(2) delivery comes first; then a flip after the dimming and one
  // after the export, both before the summary.
  std::vector<Poll> flips;
  for (const Poll& p : polls)
    if (p.calls > dimAt) flips.push_back(p);
  ASSERT_GE(flips.size(), 2u);
  EXPECT_EQ(flips[0].notices, notices);
  EXPECT_EQ(flips[1].notices, notices);
  ASSERT_GE(values.size(), 4u);
  for (size_t i = 1; i < values.size(); ++i) {
    EXPECT_GT(values[i].value, values[i - 1].value) << i;
    EXPECT_FALSE(values[i].hidden) << i;
  }
  EXPECT_EQ(values.back().value, 1000);
  EXPECT_TRUE(bar->isHidden());
}

}  // namespace
}  // namespace editor
