// The forced pixel-format scan: which format wins and the text of the list.
#include <gtest/gtest.h>

#include "modelforge/ui/pixel_formats.h"

namespace modelforge::ui {
namespace {

// Builds a candidate that the scan accepts, so that each test can then change single flags to give
// one reason for rejection. Fields not set here, such as generic, keep their defaults, which the
// expected list below prints as 0.
PixelFormatInfo Accelerated(int number, int color, int depth) {
  PixelFormatInfo f;
  f.number = number;
  f.rgba = true;
  f.colorBits = color;
  f.depthBits = depth;
  f.doubleBuffer = f.drawToWindow = f.openGL = true;
  return f;
}

// Formats 1 and 4 tie at 24 and 24 bits, so the expected 4 pins that a tie goes to the later
// entry. The disqualified formats carry 32 and 32, so each would win if its flag were ignored.
TEST(PixelFormatScan, LastQualifyingFormatWins) {
  PixelFormatInfo indexed = Accelerated(2, 32, 32);
  indexed.rgba = false;
  PixelFormatInfo generic = Accelerated(5, 32, 32);
  generic.generic = true;
  PixelFormatInfo single = Accelerated(6, 32, 32);
  single.doubleBuffer = false;
  const std::vector<PixelFormatInfo> formats = {Accelerated(1, 24, 24), indexed, Accelerated(3, 24, 16),
                                                Accelerated(4, 24, 24), generic, single};
  const PixelFormatScan scan = ScanPixelFormats(formats);
  EXPECT_EQ(scan.best, 4);  // 3 has fewer depth bits than format 1; 5 is generic; 6 single-buffered
  // Equal depth is not enough: 16 colour bits against 24 leave format 1 in place.
  EXPECT_EQ(ScanPixelFormats({Accelerated(1, 24, 24), Accelerated(2, 16, 24)}).best, 1);
  EXPECT_EQ(ScanPixelFormats({}).best, -1);
  PixelFormatInfo onlyGeneric = Accelerated(1, 24, 24);
  onlyGeneric.generic = true;
  EXPECT_EQ(ScanPixelFormats({onlyGeneric}).best, -1);
}

// Format 3 is listed although it is generic and single-buffered, so the list takes in formats that
// could not win.
TEST(PixelFormatScan, ListsOnlyRgbaFormats) {
  PixelFormatInfo indexed = Accelerated(2, 8, 16);
  indexed.rgba = false;
  PixelFormatInfo soft = Accelerated(3, 24, 0);
  soft.generic = true;
  soft.doubleBuffer = false;
  const PixelFormatScan scan = ScanPixelFormats({Accelerated(1, 24, 24), indexed, soft});
  EXPECT_EQ(
      scan.dump,
      "Format Number: 1\n-Color: 24\n-Depth: 24\n-DBuffer: 1\n-DrawWindow: 1\n-OpenGL: 1\n-GenFormat: 0\n"
      "-GenAccel: 0\n-DDraw: 0\n"
      "Format Number: 3\n-Color: 24\n-Depth: 0\n-DBuffer: 0\n-DrawWindow: 1\n-OpenGL: 1\n-GenFormat: 1\n"
      "-GenAccel: 0\n-DDraw: 0\n");
}

}  // namespace
}  // namespace modelforge::ui
