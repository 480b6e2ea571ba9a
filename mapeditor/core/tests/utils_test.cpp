/*
 * Runs tables of inputs and expected results through the text, colour and angle helpers and the
 * texture and prefab path functions, so a new case there needs only a new row. The range and
 * progress tests spell out their calls; the progress result depends on call order and on a clock
 * the test moves by hand.
 */
#include "mapeditor/core/utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mapeditor/core/level_db.h"
#include "mapeditor/core/paths.h"
#include "runtime/core/clock.h"

namespace editor {
namespace {

TEST(EditorUtils, TextHelpers) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {FormatThousands(0), "0"},
      {FormatThousands(1000), "1.000"},
      {FormatThousands(1234567), "1.234.567"},
      {FormatThousands(123), "123"},
      {GroupDigits("123456", ","), "123,456"},
      {StripDigits("X12"), "X"},
      {StripDigits("DL2a3"), "DLa"},
      {StripDoubleZero("1005"), "15"},
      {StripDoubleZero("000"), "0"},
      {JoinStrings({}), ""},
      {JoinStrings({"a", "", "bc"}), "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// A part keeps its position even when it is empty: "10,,30" leaves the middle value at 0 and still
// puts 30 last. A fourth part is ignored, and a leading blank does not spoil the number.
TEST(EditorUtils, ParseRgb) {
  struct Case {
    const char* text;
    std::array<int, 3> want;
  } cases[] = {
      {"255,128", {255, 128, 0}}, {"", {0, 0, 0}},         {"a,2,3", {0, 2, 3}},
      {"1,2,3,4", {1, 2, 3}},     {"10,,30", {10, 0, 30}}, {" 7,8,9", {7, 8, 9}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRgb(c.text), c.want) << c.text;
}

// For -1e-20f the fraction of a turn rounds to exactly 1, which would give 360, just outside the
// half-open range. The expected 0 and the strict upper bound pin that case.
TEST(EditorUtils, WrapAngleStaysInOneTurn) {
  struct Case {
    float in, want;
  } cases[] = {{-90, 270}, {360, 0}, {720.5f, 0.5f}, {45, 45}, {-1e-20f, 0}};
  for (const auto& c : cases) {
    float r = WrapAngle(c.in);
    EXPECT_NEAR(r, c.want, 1e-3) << c.in;
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
  }
}

TEST(EditorUtils, RemapRange) {
  EXPECT_FLOAT_EQ(RemapRange(5, 0, 10, 0, 100, 0), 50);
  EXPECT_FLOAT_EQ(RemapRange(20, 0, 10, 0, 100, 0), 200);
  EXPECT_FLOAT_EQ(RemapRange(20, 0, 10, 0, 100, 1), 100);
  EXPECT_FLOAT_EQ(RemapRange(-5, 0, 10, 0, 100, 1), 0);
  EXPECT_FLOAT_EQ(RemapRange(20, 0, 10, 100, 0, 1), 0);  // falling target range
  EXPECT_FLOAT_EQ(RemapRange(3, 2, 2, 7, 9, 0), 7);      // empty source range
}

// The first call, at 1000, is past the initial next time of 0, so it shows 1/10 and moves the next
// time to 1100. The calls at 1010 to 1040 only add to the total; the sixth, at 1150, shows 6/10.
TEST(EditorProgress, BarUpdatesAtMostEvery100ms) {
  int64_t now = 1000;
  // The source reads now by reference, so the additions below move the clock. It is reset at the
  // end because now dies with this test.
  rt::SetClockSource([&] { return now; });
  std::vector<float> bar;
  ExportProgress p;
  p.ExportProgressMax = 10;
  p.SetBar = [&](float v) { bar.push_back(v); };
  for (int k = 0; k < 5; ++k) {
    AdvanceProgress(p, 1);
    now += 10;
  }
  now += 100;
  AdvanceProgress(p, 1);
  EXPECT_EQ(p.ExportProgressTotal, 6);
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_FLOAT_EQ(bar[0], 0.1f);
  EXPECT_FLOAT_EQ(bar[1], 0.6f);
  ExportProgress empty;
  empty.SetBar = [&](float v) { bar.push_back(v); };
  AdvanceProgress(empty, 3);
  EXPECT_FALSE(std::isnan(bar.back()));
  rt::SetClockSource(nullptr);
}

// The folder matches whatever its case, slash direction or missing final slash. Only a known image
// ending at the very end is cut, so "a.bmp" and the ".png" inside "my.png.d" stay.
TEST(EditorPaths, TextureNames) {
  struct Case {
    std::string answer, folder, want;
  } cases[] = {
      {"/w/Data/Textures/Walls/Stone.TGA", "/w/Data/Textures/", "walls/stone"},
      {"/W/DATA/textures/Walls/Stone.TGA", "/w/Data/Textures/", "walls/stone"},
      {"C:\\w\\tex\\Walls\\Stone.png", "C:/w/tex", "walls/stone"},
      {"/w/tex/my.png.d/x.tga", "/w/tex/", "my.png.d/x"},
      {"/w/tex/a.bmp", "/w/tex/", "a.bmp"},
      {"/elsewhere/Stone.jpg", "/w/tex/", "/elsewhere/stone"},
      {"/w/texture2/a.tga", "/w/tex", "/w/texture2/a"},  // a folder is a whole component
      {"", "/w/tex/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextureNameFromPath(c.answer, c.folder), c.want) << c.answer;
}

TEST(EditorPaths, PrefabChoice) {
  // The name keeps the case it was chosen in: on a case-sensitive file system a lower-cased
  // "castle.ini" is another file than "Castle.INI". The stored name names the same file again
  // after a reload (found whatever the case of ".ini"), a file outside the folder as well.
  struct Case {
    std::string answer, folder, path, shown, stored, reloaded;
  } cases[] = {
      {"/W/Maps/prefab/Castle.INI", "/W/Maps/prefab/", "/W/Maps/prefab/Castle.INI", "Castle.INI", "Castle",
       "/W/Maps/prefab/Castle.ini"},
      {"/w/maps/Prefab/Castle.ini", "/W/Maps/prefab/", "/W/Maps/prefab/Castle.ini", "Castle.ini", "Castle",
       "/W/Maps/prefab/Castle.ini"},
      {"/W/Maps/prefab/sub/A.initial.ini", "/W/Maps/prefab", "/W/Maps/prefab/sub/A.initial.ini",
       "sub/A.initial.ini", "sub/A.initial", "/W/Maps/prefab/sub/A.initial.ini"},
      {"/other/X.ini", "/W/Maps/prefab/", "/other/X.ini", "/other/X.ini", "/other/X", "/other/X.ini"},
  };
  for (const auto& c : cases) {
    const PrefabChoice choice = PrefabChoiceFromPath(c.answer, c.folder);
    EXPECT_EQ(choice.path, c.path) << c.answer;
    EXPECT_EQ(choice.shown, c.shown) << c.answer;
    // Storing starts from the chosen path, reloading from the expected stored name, so a fault in
    // one direction cannot hide one in the other.
    EXPECT_EQ(PrefabsValueFromPath(choice.path, c.folder), c.stored) << c.answer;
    EXPECT_EQ(PrefabsPathFromValue(c.stored, c.folder), c.reloaded) << c.answer;
  }
  EXPECT_EQ(PrefabsPathFromValue("", "/W/Maps/prefab/"), "") << "no settings file";
}

}  // namespace
}  // namespace editor
