/*
 * Checks the frame counter, the queued info lines and the texts of the debug block. Time comes
 * from a clock the test moves by hand, and drawing goes to a backend that records its calls, so
 * counts, positions and colours can be compared exactly.
 */
#include "game/objects/debugoverlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/core/clock.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/draw2d/recording.h"

namespace {

using namespace game;

// The clock source captures this fixture, so TearDown has to remove it before the object is
// destroyed.
class FakeClock : public testing::Test {
 protected:
  void SetUp() override {
    rt::SetClockSource([this] { return now; });
  }
  void TearDown() override { rt::SetClockSource(nullptr); }
  int64_t now = 1000;
};

using FrameCounterTest = FakeClock;

// The first interval runs from 1000 to 1999 and closes with 121 frames, the second ends at 2998
// with 61. The running total starts at 30 but that start is not counted as an interval, so the
// averages are 151 / 1 and then 212 / 2 = 106.
TEST_F(FrameCounterTest, IntervalsCountFramesAndAverageFromThirty) {
  TFPS fps;  // the interval starts at construction
  // The count is static and shared by every TFPS, so frames left by another object would spoil the
  // expected 121.
  TFPS::frames = 0;
  for (int i = 0; i < 120; ++i) {
    now += 8;  // 120 frames in 960 ms: the interval has not run out
    fps.Update();
  }
  EXPECT_EQ(fps.Ticks, 0);
  EXPECT_EQ(fps.looptime, 8);
  now = 1000 + 999;
  fps.memory = -1;  // the closing interval replaces it
  fps.Update();     // the 121st frame closes the interval
  EXPECT_EQ(fps.FPS, 121);
  EXPECT_EQ(fps.Ticks, 1);
  EXPECT_EQ(fps.averagefps, (30 + 121) / 1);
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer's allocator keeps none of the statistics mallinfo2 reports (it gives
  // 0): the interval still takes the allocator's figure.
  EXPECT_EQ(fps.memory, 0);
#else
  EXPECT_GT(fps.memory, 0);  // the interval took the allocator's figure
#endif
  for (int i = 0; i < 60; ++i) {
    now += 16;
    fps.Update();
  }
  now = 1999 + 999;
  fps.Update();
  EXPECT_EQ(fps.FPS, 61);
  EXPECT_EQ(fps.averagefps, (30 + 121 + 61) / 2);
}

// The font has a fixed width of 10 pixels a character, which makes right-aligned positions
// predictable.
class InfoLinesTest : public testing::Test {
 protected:
  void SetUp() override {
    rt::SetDrawBackend(recorder);
    rt::SetImageFont(rt::MakeFixedMetricFont(10, 16));
  }
  void TearDown() override { rt::SetDrawBackend(nullptr); }
  std::shared_ptr<rt::RecordingBackend> recorder = std::make_shared<rt::RecordingBackend>(1280, 800);
};

// Four calls are two visible lines, each drawn as shadow and text. Update also takes the style
// object out of the list, so the second Update has nothing to draw and the destructor later runs
// on an object that has already left.
TEST_F(InfoLinesTest, EmptyLinesTakeNoSpaceAndTheListEmpties) {
  TInfo style;
  style.Scale = 20;
  style.shadow = 1;
  style.shadowoffset = 2;
  style.rgb = {0, 255, 0};
  style.Add("one", 0);
  style.Add("", 0);
  style.Add("two", 5);
  style.Update();
  const auto texts = recorder->CallsOf(rt::DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 4u);
  // Shadow first, offset right and down, then the text.
  EXPECT_EQ(texts[0].text, "one");
  EXPECT_FLOAT_EQ(texts[0].x, 2);
  EXPECT_FLOAT_EQ(texts[0].y, 2);
  EXPECT_EQ(texts[0].state.green, 0);
  EXPECT_FLOAT_EQ(texts[1].y, 0);
  EXPECT_EQ(texts[1].state.green, 255);
  // The empty line takes no space; the third line adds its own offset.
  EXPECT_EQ(texts[3].text, "two");
  EXPECT_FLOAT_EQ(texts[3].y, 20 + 5);
  EXPECT_TRUE(TInfo::List().empty()) << "the style object leaves the list too";
  recorder->ClearCalls();
  style.Update();
  EXPECT_TRUE(recorder->Calls().empty());
}

// The readings are chosen to show cutting towards zero: -704.7 becomes -704, and -1500 ms becomes
// -1 second where rounding down would give -2. The last two labels cover the padding limit, one of
// exactly 26 characters and one longer, neither of which gets extra dots.
TEST(DebugLinesTest, LinesHaveTheirExactTexts) {
  DebugReadings r;
  r.labels = {"Resolution",
              "Memory Usage",
              "Player Position",
              "Player Orientation",
              "Exactly twenty-six chars..",
              "A label of thirty characters.."};
  r.screenWidth = 1280;
  r.screenHeight = 800;
  r.memory = 1234567;
  r.column = 3;
  r.row = 5;
  r.cameraX = 448.9f;
  r.cameraZ = -704.7f;
  r.orientation = "E";
  r.framedrops = 2;
  r.shaderMode = "Normal";
  r.millisecsToLightning = -1500;
  r.lightningStrength = 12;
  r.lightningType = 3;
  const auto lines = DebugInformationLines(r);
  const std::vector<std::string> expected = {
      "Resolution................: 1280x800",
      "Memory Usage..............: 1.234.567",
      "Player Position...........: 3x5 (448,-704)",
      "Player Orientation........: E",
      "Exactly twenty-six chars..: 2",
      "A label of thirty characters..: Normal",
      "Next Lighting in..........: -1 Seconds [Intensity: 12, Type: 3]",
  };
  EXPECT_EQ(lines, expected);
  // The cell's class is appended as the last line when the flag is set; the expected list above
  // ends with the lightning line.
  r.hasCellClass = true;
  r.cellClass = "info_stair";
  EXPECT_EQ(DebugInformationLines(r).back(), "info_stair");
}

// Index 3 is the text of the second line, after the shadow and text of the first and its own
// shadow. "60" is 20 pixels wide in the fixture's font, so the yellow text starts at 1260 and the
// first black copy one pixel further left.
TEST_F(InfoLinesTest, DebugLinesAreGreenWithAShadowAndFpsIsYellowAtTheRightEdge) {
  DrawDebugLines({"a", "b"}, 16);
  auto texts = recorder->CallsOf(rt::DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_FLOAT_EQ(texts[3].y, 16);
  EXPECT_EQ(texts[3].state.red, 0);
  EXPECT_EQ(texts[3].state.green, 255);
  recorder->ClearCalls();

  DrawFPSText(60, 1280, 1.0f);
  texts = recorder->CallsOf(rt::DrawCall::Kind::Text);
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_FLOAT_EQ(texts[4].x, 1280 - 20);
  EXPECT_FLOAT_EQ(texts[4].y, 3);
  EXPECT_EQ(texts[4].state.blue, 0);
  EXPECT_EQ(texts[4].state.red, 255);
  EXPECT_FLOAT_EQ(texts[0].x, 1280 - 21);
  EXPECT_EQ(texts[0].state.red, 0);
}

}  // namespace
