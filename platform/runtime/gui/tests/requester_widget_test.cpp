// Message boxes, questions and file requesters: scripted answers and the filter form.
#include "runtime/gui/requester.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// A bit of program logic of the kind that asks: discard changes, then pick a file.
std::string SaveAsAfterConfirm(bool saved) {
  // With saved true the && stops before Confirm, so no question is asked or recorded; otherwise an
  // answer of 0 ends here, before the file requester.
  if (!saved && Confirm("Warning: the current Map is not saved. Do you want to discard the changes?") == 0)
    return "kept";
  const std::string path =
      RequestFile("Select Prefabs Settings", "Prefab Config Files:ini", false, "prefab/");
  if (path.empty()) return "cancelled";
  Notify("Loaded " + path);
  return path;
}

TEST(RequesterTest, ScriptedAnswersDriveTheLogic) {
  struct Case {
    bool saved;
    std::vector<int> confirms;
    std::vector<std::string> files;
    std::string result;
    // Counts confirms, file requests and notices together: the saved row asks for a file and then
    // notifies, giving 2, while the last row confirms first, giving 3.
    size_t asked;
  } cases[] = {
      {true, {}, {"prefab/castle.ini"}, "prefab/castle.ini", 2},
      {false, {0}, {}, "kept", 1},
      {false, {1}, {""}, "cancelled", 2},
      {false, {1}, {"a.ini"}, "a.ini", 3},
  };
  for (const Case& c : cases) {
    ScriptedRequester script;
    for (int a : c.confirms) script.AnswerConfirm(a);
    for (const std::string& f : c.files) script.AnswerFile(f);
    SetRequester(&script);
    EXPECT_EQ(SaveAsAfterConfirm(c.saved), c.result);
    // The script is a local of this loop pass, so it is unhooked before it is destroyed, and
    // before the ASSERT below can return early.
    SetRequester(nullptr);
    ASSERT_EQ(script.AskedSoFar().size(), c.asked) << c.result;
    // An empty file answer that was scripted, as in the cancelled row, doesn't count as
    // unscripted.
    EXPECT_EQ(script.Unscripted(), 0);
  }
}

TEST(RequesterTest, RecordsWhatWasAskedAndAnswersNoBeyondTheScript) {
  ScriptedRequester script;
  SetRequester(&script);
  EXPECT_EQ(Confirm("Quit?", true), 0);
  EXPECT_EQ(RequestFile("Save Screenshot of map castle1 to...", "png", true, "maps/castle1.png"), "");
  Notify("DATABASE ERROR: locked", true);
  SetRequester(nullptr);
  // Two, though three calls were made: Notify needs no answer, so only Confirm and RequestFile ran
  // past the script.
  EXPECT_EQ(script.Unscripted(), 2);
  const auto& asked = script.AskedSoFar();
  // Must be an ASSERT, since the lines below index up to asked[2].
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].kind, ScriptedRequester::Asked::CONFIRM);
  EXPECT_TRUE(asked[0].serious);
  EXPECT_EQ(asked[1].kind, ScriptedRequester::Asked::FILE);
  EXPECT_EQ(asked[1].text, "Save Screenshot of map castle1 to...");
  EXPECT_EQ(asked[1].filter, "png");
  EXPECT_TRUE(asked[1].save);
  EXPECT_EQ(asked[1].path, "maps/castle1.png");
  EXPECT_EQ(asked[2].kind, ScriptedRequester::Asked::NOTIFY);
  EXPECT_EQ(asked[2].text, "DATABASE ERROR: locked");
}

// Semicolons part groups and commas part extensions; spaces and a leading "." or "*." are dropped,
// and a label without extensions gives an empty filter.
TEST(RequesterTest, FilterForms) {
  struct Case {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"Textures:tga,jpg,png", "Textures (*.tga *.jpg *.png)"},
      {"Prefab Config Files:ini", "Prefab Config Files (*.ini)"},
      {"png", "*.png"},
      {"Images:png;Text Files:txt", "Images (*.png);;Text Files (*.txt)"},
      {"All:*", "All (*)"},
      {"Textures: tga , .jpg,*.png", "Textures (*.tga *.jpg *.png)"},
      {"", ""},
      {"Nothing:", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QtFileFilter(c.filter), c.qt) << c.filter;
}

}  // namespace
}  // namespace rt
