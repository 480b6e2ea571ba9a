// Pixel blending and image tools: known answers, and the TGA writer checked with stb_image.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#include <stb/stb_image.h>

#include "game/toolbox/pixels.h"
#include "runtime/draw2d/tests/gl_test_window.h"
#include "runtime/graphics/readback.h"

namespace {

// The shift is on an unsigned value, so the top byte comes down without sign extension: 0xFF000000
// gives 255, not -1.
int Alpha(uint32_t argb) { return static_cast<int>(argb >> 24); }
int Red(uint32_t argb) { return static_cast<int>((argb >> 16) & 255); }

TEST(BlendChannel, KnownAnswers) {
  struct Case {
    const char* mode;
    int a, b, expected;
  };
  // Each row can be worked out by hand, and several fix the rounding. Multiply fits a * b / 256
  // with the fraction dropped: 200 * 100 / 256 = 78.1 gives 78, and 255 * 255 / 256 gives 254, so
  // white times white is not quite white. Screen fits 255 - (255 - a) * (255 - b) / 256, which is
  // why two blacks give 1. The Hardlight rows are the Overlay rows with a and b swapped. Lowercase
  // "multiply" gives 0, so mode names are case-sensitive and an unknown one yields 0 rather than
  // either input.
  const Case cases[] = {
      {"Add", 200, 100, 255},
      {"Add", 300, -5, 255},
      {"Add", 10, 20, 30},
      {"Subtract", 200, 100, 45},
      {"Subtract", 100, 100, 0},
      {"Average", 200, 100, 150},
      {"Multiply", 200, 100, 78},
      {"Multiply", 255, 255, 254},
      {"Overlay", 200, 100, 189},
      {"Overlay", 100, 200, 156},
      {"Exclusion", 200, 100, 144},
      {"Exclusion", 255, 255, 2},
      {"Negation", 200, 100, 210},
      {"Difference", 200, 100, 100},
      {"Difference", 100, 200, 100},
      {"Darken", 200, 100, 100},
      {"Lighten", 200, 100, 200},
      {"Screen", 200, 100, 222},
      {"Screen", 0, 0, 1},
      {"Hardlight", 200, 100, 156},
      {"Hardlight", 100, 200, 189},
      {"Lineardodge", 200, 100, 255},
      {"Lineardodge", 10, 20, 30},
      {"Linearburn", 200, 100, 45},
      {"Linearburn", 100, 100, 0},
      {"Phoenix", 200, 100, 155},
      {"Hardmix", 200, 100, 255},
      {"Vividlight", 200, 100, 230},
      {"Vividlight", 100, 200, 185},
      {"Pinlight", 200, 100, 144},
      {"Pinlight", 100, 200, 200},
      {"Linearlight", 200, 100, 244},
      {"Linearlight", 100, 200, 145},
      {"Softlight", 200, 100, 190},
      {"Softlight", 100, 200, 134},
      {"Colordodge", 200, 100, 255},
      {"Colordodge", 100, 255, 255},
      {"Colorburn", 200, 100, 115},
      {"Colorburn", 100, 200, 57},
      {"Colorburn", 100, 0, 0},
      {"Glow", 200, 100, 181},
      {"Glow", 100, 200, 255},
      {"Glow", 255, 0, 255},
      {"multiply", 200, 100, 0},
      {"", 200, 100, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::BlendChannel(c.a, c.b, c.mode), c.expected) << c.mode << "(" << c.a << ", " << c.b << ")";
  }
}

TEST(BlendChannel, EveryModeStaysAChannelValue) {
  const char* modes[] = {"Add",         "Subtract",   "Average",    "Multiply",  "Overlay",    "Exclusion",
                         "Negation",    "Difference", "Darken",     "Lighten",   "Screen",     "Hardlight",
                         "Lineardodge", "Linearburn", "Phoenix",    "Hardmix",   "Vividlight", "Pinlight",
                         "Linearlight", "Softlight",  "Colordodge", "Colorburn", "Glow"};
  for (const char* mode : modes) {
    // The range runs 10 past both ends of a channel, and steps of 5 still land exactly on 0 and
    // 255, where a mode that divides by a channel or by its complement would meet a zero divisor.
    // The ASSERTs stop at the first value out of range, so one bad mode does not print thousands
    // of failures.
    for (int a = -10; a <= 265; a += 5) {
      for (int b = -10; b <= 265; b += 5) {
        const int v = game::BlendChannel(a, b, mode);
        ASSERT_GE(v, 0) << mode << " " << a << " " << b;
        ASSERT_LE(v, 255) << mode << " " << a << " " << b;
      }
    }
  }
}

TEST(GreyValue, KnownAnswers) {
  EXPECT_EQ(game::GreyValue(255, 255, 255, "Luminosity"), 255);  // 32-bit float arithmetic
  EXPECT_EQ(game::GreyValue(100, 0, 0, "Luminosity"), 21);
  // (10 + 20 + 31) / 3 = 20.33 gives 20. The lowercase mode name below yields 0, as an unknown
  // blend mode does.
  EXPECT_EQ(game::GreyValue(10, 20, 31, "Average"), 20);
  EXPECT_EQ(game::GreyValue(255, 255, 255, "Average"), 255);
  EXPECT_EQ(game::GreyValue(255, 255, 255, "average"), 0);
}

TEST(BlendPixel, MixesColourKeepsFirstAlpha) {
  // The factor is the share of the first pixel. Red is 255 * 0.25 = 63.75, cut to 63 (0x3F), and
  // blue is 255 * 0.75 = 191.25, cut to 191 (0xBF), so fractions are dropped, not rounded. The
  // alpha 0x10 comes from the first pixel whatever the factor is, even at 0 below, where the
  // colour is wholly the second one's.
  EXPECT_EQ(game::BlendPixel(0x10FF0000u, 0x800000FFu, 0.25f), 0x103F00BFu);
  EXPECT_EQ(game::BlendPixel(0xFF102030u, 0x00AABBCCu, 1.0f), 0xFF102030u);
  EXPECT_EQ(game::BlendPixel(0xFF102030u, 0x00AABBCCu, 0.0f), 0xFFAABBCCu);
}

TEST(BlurPixmap, RunningAverageAcrossRowsAndColumns) {
  rt::Pixmap row(3, 1);
  // The reds are 0, 100 and 200, which fit in a byte, so the shift cannot spill into the alpha
  // bits that are set afterwards.
  for (int x = 0; x < 3; ++x) row.WritePixel(x, 0, static_cast<uint32_t>(x * 100) << 16 | 0xFF000000u);
  game::BlurPixmap(row, 0.5f);
  // The forward pass mixes each pixel with the running value: 0, then (0 + 100) / 2 = 50, then (50
  // + 200) / 2 = 125. Going back, pixel 0 becomes (0 + 50) / 2 = 25. Pixel 1 stays at 50 instead
  // of taking in the 125 to its right, so the backward pass does not start from the last pixel.
  EXPECT_EQ(Red(row.ReadPixel(0, 0)), 25);
  EXPECT_EQ(Red(row.ReadPixel(1, 0)), 50);
  EXPECT_EQ(Red(row.ReadPixel(2, 0)), 125);

  // Columns blur alike: a 1 x 3 column gives the same values.
  rt::Pixmap column(1, 3);
  for (int y = 0; y < 3; ++y) column.WritePixel(0, y, static_cast<uint32_t>(y * 100) << 16);
  game::BlurPixmap(column, 0.5f);
  EXPECT_EQ(Red(column.ReadPixel(0, 0)), 25);
  EXPECT_EQ(Red(column.ReadPixel(0, 2)), 125);

  rt::Pixmap same(4, 4, 0xFF336699u);
  // One black pixel makes the image uneven. A blur of a single flat colour would return the same
  // colour at many factors and prove nothing about 1.0.
  same.WritePixel(1, 2, 0xFF000000u);
  // This must hold its own pixels, because the blur writes into the pixmap it is given.
  const rt::Pixmap before = same;
  game::BlurPixmap(same, 1.0f);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(same.ReadPixel(x, y), before.ReadPixel(x, y));

  // Two columns: the backward pass across the columns does not run.
  rt::Pixmap two(2, 1);
  two.WritePixel(1, 0, 200u << 16);
  game::BlurPixmap(two, 0.5f);
  // A backward pass would have pulled pixel 0 up to 50. Pixel 1 shows that the forward pass did
  // run: 200 * 0.5 = 100.
  EXPECT_EQ(Red(two.ReadPixel(0, 0)), 0);
  EXPECT_EQ(Red(two.ReadPixel(1, 0)), 100);

  // There is no value to compare here; the call only has to return when there are no rows or
  // columns to walk.
  rt::Pixmap empty;
  game::BlurPixmap(empty, 0.5f);
}

TEST(Pixmaps, SolidFrameAndGlow) {
  const rt::Pixmap solid = game::CreateSolidPixmap(3, 10, 20, 30, 0.5f);
  ASSERT_EQ(solid.Width(), 3);
  // Alpha is 0.5 * 255 = 127.5, cut to 127 (0x7F). The channels 10, 20 and 30 are 0x0A, 0x14 and
  // 0x1E.
  EXPECT_EQ(solid.ReadPixel(2, 2), 0x7F0A141Eu);
  EXPECT_TRUE(game::CreateSolidPixmap(0, 1, 2, 3, 1.0f).Empty());

  const rt::Pixmap frame = game::CreateFramePixmap(4, 255, 0, 0, 200);
  int border = 0, inner = 0;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t p = frame.ReadPixel(x, y);
      EXPECT_EQ(p & 0xFFFFFFu, 0xFF0000u);
      // A 4 x 4 square has 12 edge pixels and 4 inside. Counting only the pixels with the right
      // alpha turns any wrong one into a total that falls short.
      const bool edge = x == 0 || y == 0 || x == 3 || y == 3;
      if (edge && Alpha(p) == 200) ++border;
      if (!edge && Alpha(p) == 4) ++inner;
    }
  }
  EXPECT_EQ(border, 12);
  EXPECT_EQ(inner, 4);

  const rt::Pixmap glow = game::CreateGlowPixmap();
  ASSERT_EQ(glow.Width(), 512);
  ASSERT_EQ(glow.Height(), 512);
  EXPECT_EQ(glow.ReadPixel(256, 256), 0xFEFEFEFEu);  // radius 1 passes over the centre
  EXPECT_EQ(glow.ReadPixel(0, 0), 0u);               // no circle reaches the corners
  EXPECT_EQ(glow.ReadPixel(511, 511), 0u);
  for (int i = 0; i < 512; ++i) {
    EXPECT_EQ(glow.ReadPixel(i, 0), 0u);  // the drawn extent is 1 .. 511
    EXPECT_EQ(glow.ReadPixel(0, i), 0u);
  }
  // Values fall outward along a radius.
  EXPECT_GT(Red(glow.ReadPixel(256, 300)), Red(glow.ReadPixel(256, 400)));
}

std::vector<unsigned char> Bytes(const std::string& path) {
  // A file that cannot be opened reads as an empty vector, which the tests below use to show that
  // a file was not written. The streambuf iterator passes every byte through, including those that
  // formatted input would skip as white space.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so a caller can open
  // the file straight away. Opening also truncates, so a short case written over a longer one
  // leaves no old bytes behind.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds the 18-byte header of an uncompressed 8-bit grey TGA (type 3); the caller appends the
// pixel rows. Sizes are stored low byte first, so 300 becomes 44, 1, and a size must lie in 0 ..
// 65535 to survive the split into two bytes.
std::vector<unsigned char> RawHeader(int width, int height) {
  std::vector<unsigned char> bytes(18, 0);
  bytes[2] = 3;
  bytes[12] = static_cast<unsigned char>(width & 255);
  bytes[13] = static_cast<unsigned char>(width >> 8);
  bytes[14] = static_cast<unsigned char>(height & 255);
  bytes[15] = static_cast<unsigned char>(height >> 8);
  bytes[16] = 8;
  return bytes;
}

TEST(SaveTGA, WritesHeaderAndBottomUpRows) {
  rt::Pixmap pixmap(2, 2);
  pixmap.WritePixel(0, 0, 0xFF112233u);
  pixmap.WritePixel(1, 0, 0x80445566u);
  pixmap.WritePixel(0, 1, 0x00778899u);
  pixmap.WritePixel(1, 1, 0x01AABBCCu);
  ASSERT_TRUE(game::SaveTGA(pixmap, "shot"));
  // The header says type 2 (true colour), 2 x 2, 32 bits per pixel, and 8 alpha bits with the
  // origin at the bottom left. Pixels are stored blue, green, red, alpha, so 0x00778899 becomes 99
  // 88 77 00.
  const std::vector<unsigned char> expected = {
      0,    0,    2,    0,    0,    0,    0,    0,    0,    0,    0,    0,    2,
      0,    2,    0,    32,   8,    0x99, 0x88, 0x77, 0x00, 0xCC, 0xBB, 0xAA, 0x01,  // the bottom row first
      0x33, 0x22, 0x11, 0xFF, 0x66, 0x55, 0x44, 0x80,
  };
  EXPECT_EQ(Bytes("shot.tga"), expected);

  // An independent reader sees the pixmap's top-left pixel first.
  int w = 0, h = 0, channels = 0;
  const std::vector<unsigned char> file = Bytes("shot.tga");
  unsigned char* rgba =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  const std::vector<unsigned char> pixels(rgba, rgba + 16);
  stbi_image_free(rgba);
  EXPECT_EQ(pixels, (std::vector<unsigned char>{0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0x80, 0x77, 0x88,
                                                0x99, 0x00, 0xAA, 0xBB, 0xCC, 0x01}));
}

TEST(SaveTGA, NamesAndFailures) {
  const rt::Pixmap pixmap(1, 1, 0xFFFFFFFFu);
  // The extension is recognised whatever its case, so no second one is added. One pixel makes 18
  // header bytes plus 4, 22 in all.
  ASSERT_TRUE(game::SaveTGA(pixmap, "kept.TGA"));
  EXPECT_EQ(Bytes("kept.TGA").size(), 22u);
  EXPECT_TRUE(Bytes("kept.TGA.tga").empty());
  // This name is shorter than the extension itself, so a check of the last four characters must
  // cope with it.
  ASSERT_TRUE(game::SaveTGA(pixmap, "a"));
  EXPECT_EQ(Bytes("a.tga").size(), 22u);
  EXPECT_FALSE(game::SaveTGA(pixmap, "no-such-folder/shot"));
  // A TGA width has 16 bits, and 70000 would wrap to 4464. The save is refused, and the empty read
  // below shows that no bytes were left on disk.
  EXPECT_FALSE(game::SaveTGA(rt::Pixmap(70000, 1), "wide"));
  EXPECT_TRUE(Bytes("wide.tga").empty());
}

TEST(ReadRawImage, ReadsGreyRowsBottomUp) {
  std::vector<unsigned char> bytes = RawHeader(2, 2);
  for (unsigned char v : {10, 20, 30, 40}) bytes.push_back(v);
  Write("grey.tga", bytes);
  auto stream = rt::Stream::OpenRead("grey.tga");
  std::optional<rt::Pixmap> image = game::ReadRawImage(stream.get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->ReadPixel(0, 1), 0xFF0A0A0Au);  // the first file row is the bottom row
  EXPECT_EQ(image->ReadPixel(1, 1), 0xFF141414u);
  EXPECT_EQ(image->ReadPixel(0, 0), 0xFF1E1E1Eu);
  EXPECT_EQ(image->ReadPixel(1, 0), 0xFF282828u);

  bytes = RawHeader(2, 1);
  bytes.push_back(10);
  bytes.push_back(20);
  Write("pair.tga", bytes);
  stream = rt::Stream::OpenRead("pair.tga");
  image = game::ReadRawImage(stream.get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->ReadPixel(0, 0), 0xFF0A0A0Au);
  EXPECT_EQ(image->ReadPixel(1, 0), 0xFF141414u);
}

TEST(ReadRawImage, RefusesBrokenFiles) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<unsigned char> short_rows = RawHeader(2, 2);
  short_rows.insert(short_rows.end(), {1, 2, 3});
  // The header claims 65535 * 65535 = 4294836225 bytes of pixels, more than a signed 32-bit int
  // can hold, while only 64 follow.
  std::vector<unsigned char> huge = RawHeader(65535, 65535);
  huge.insert(huge.end(), 64, 7);
  const Case cases[] = {
      {"empty", {}},
      {"shorter than the offset", {0, 0, 3, 0, 0}},
      {"cut inside the header", {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0}},
      {"zero width", RawHeader(0, 4)},
      {"zero height", RawHeader(4, 0)},
      {"rows missing", short_rows},
      {"a size the file cannot hold", huge},
  };
  for (const Case& c : cases) {
    Write("broken.tga", c.bytes);
    auto stream = rt::Stream::OpenRead("broken.tga");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(game::ReadRawImage(stream.get())) << c.name;
  }
  EXPECT_FALSE(game::ReadRawImage(nullptr));
}

// Needs a display; without one (a plain unit run) it skips.
TEST(DrawPixmapGL, DrawsRowsDownwardFromTheTopLeftCorner) {
  rt::testing::GLTestWindow window(64, 48);
  if (!window.Ready()) GTEST_SKIP() << "no display for GL";
  rt::SetGraphics(&window);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel and y grows downward, so the position (10, 20) below means column 10,
  // row 20 from the top left.
  glOrtho(0, 64, 48, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Texturing is switched on beforehand so that the check at the end can tell whether the call
  // leaves it on.
  glEnable(GL_TEXTURE_2D);

  rt::Pixmap pixmap(2, 2);
  pixmap.WritePixel(0, 0, 0xFFFF0000u);
  pixmap.WritePixel(1, 0, 0xFF00FF00u);
  pixmap.WritePixel(0, 1, 0xFF0000FFu);
  pixmap.WritePixel(1, 1, 0xFFFFFFFFu);
  game::DrawPixmapGL(pixmap, 10, 20);
  // The captured square starts two pixels left of and above the drawing, so screen (10, 20) is (2,
  // 2) in the shot. The margin lets the black checks catch a pixmap drawn flipped, shifted or too
  // large.
  const rt::Pixmap shot = rt::ReadBackBuffer(8, 18, 5, 5);
  EXPECT_EQ(shot.ReadPixel(2, 2), 0xFFFF0000u);  // (10, 20)
  EXPECT_EQ(shot.ReadPixel(3, 2), 0xFF00FF00u);
  EXPECT_EQ(shot.ReadPixel(2, 3), 0xFF0000FFu);
  EXPECT_EQ(shot.ReadPixel(3, 3), 0xFFFFFFFFu);
  EXPECT_EQ(shot.ReadPixel(1, 2), 0xFF000000u);
  EXPECT_EQ(shot.ReadPixel(2, 4), 0xFF000000u);
  EXPECT_EQ(shot.ReadPixel(2, 1), 0xFF000000u);

  // The pixel settings are back as they were.
  GLfloat zoomY = 0;
  // The starting values differ from the expected ones, so a query that writes nothing cannot pass.
  GLint rowLength = -1;
  glGetFloatv(GL_ZOOM_Y, &zoomY);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  EXPECT_EQ(zoomY, 1.0f);
  EXPECT_EQ(rowLength, 0);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
