// The 2D layer's state, placement and fonts, through the recording backend (no display).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "runtime/draw2d/draw2d.h"
#include "runtime/draw2d/geometry.h"
#include "runtime/draw2d/recording.h"

namespace {

// Checks the drawing calls by what they record rather than by what appears on a screen. Tests on
// the Draw2D fixture issue rt:: calls against a recording backend, then read back the recorded
// calls, the state stored with them or the back buffer's pixels. The plain TEST cases install no
// backend: they give the geometry functions and the UTF-8 decoder inputs with hand-computed
// results, or load fonts and compare them with FreeType or with themselves. Backend, colour, scale
// and image font are set through free functions rather than on an object, so a test sets what it
// depends on before it draws. The font tests read the system files named here.
constexpr const char* kTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kOtf = "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf";

// GoogleTest builds a new fixture object for each test, so every test starts with its own empty
// recorder.
class Draw2D : public ::testing::Test {
 protected:
  void SetUp() override { rt::SetDrawBackend(recorder); }
  // Null takes the override away again, so that a later test does not draw into this test's
  // recorder.
  void TearDown() override { rt::SetDrawBackend(nullptr); }
  // Expected values below rest on this size: the default viewport is 640 by 480, and the grab at x
  // 638 runs over the right edge.
  std::shared_ptr<rt::RecordingBackend> recorder = std::make_shared<rt::RecordingBackend>(640, 480);
};

// Components outside 0 to 255 go to the nearer end, so 300 becomes 255 and -4 becomes 0, while 128
// passes unchanged.
TEST_F(Draw2D, ColourAndAlphaAreKeptInRange) {
  rt::SetColor(300, -4, 128);
  const rt::DrawState& state = rt::CurrentDrawState();
  EXPECT_EQ(state.red, 255);
  EXPECT_EQ(state.green, 0);
  EXPECT_EQ(state.blue, 128);

  struct Case {
    float in, out;
  };
  // NaN has its own case because every ordered comparison with it is false, so a clamp built from
  // plain comparisons can let it through. It has to end as 0.
  for (const Case c : {Case{-3.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{9.0f, 1.0f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    rt::SetAlpha(c.in);
    EXPECT_EQ(rt::GetAlpha(), c.out) << c.in;
  }
}

// BLEND_ADD is set first so that there is a known mode to keep. Both 0 and 6 are outside the
// accepted modes and must leave it alone.
TEST_F(Draw2D, UnknownBlendModeKeepsTheCurrentOne) {
  rt::SetBlend(rt::BLEND_ADD);
  rt::SetBlend(0);
  rt::SetBlend(6);
  EXPECT_EQ(rt::GetBlend(), rt::BLEND_ADD);
}

TEST_F(Draw2D, CallsCarryTheStateTheyWereMadeIn) {
  rt::SetColor(1, 2, 3);
  rt::SetAlpha(0.5f);
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetScale(2.0f, 3.0f);
  rt::SetOrigin(5.0f, 6.0f);
  rt::DrawRect(1, 2, 3, 4);
  // Changing the colour between the two draws shows that a recorded call holds a copy of the
  // state: the rectangle must still report red 1 after this.
  rt::SetColor(9, 9, 9);
  rt::DrawLine(0, 0, 10, 0, false);
  // A fatal check, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(recorder->Calls().size(), 2u);
  const rt::DrawCall& rect = recorder->Calls()[0];
  EXPECT_EQ(rect.state.red, 1);
  EXPECT_EQ(rect.state.alpha, 0.5f);
  EXPECT_EQ(rect.state.blend, rt::BLEND_ALPHA);
  EXPECT_EQ(rect.state.scaleY, 3.0f);
  EXPECT_EQ(rect.state.originX, 5.0f);
  EXPECT_EQ(rect.state.viewport, (rt::Viewport{0, 0, 640, 480}));  // the whole target by default
  const rt::DrawCall& line = recorder->Calls()[1];
  EXPECT_EQ(line.state.red, 9);
  EXPECT_FALSE(line.lastPixel);
  EXPECT_EQ(line.x2, 10.0f);
}

// A negative size extends to the left or upwards from the given point. For x 10 and width -5 the
// shape covers 5 to 10, recorded as x 5, width 5; for y 10 and height -8 it becomes y 2, height 8.
// A zero width stays 0 while the height of the same call is still turned round.
TEST_F(Draw2D, NegativeSizesAreNormalised) {
  struct Case {
    float x, y, w, h;
    float nx, ny, nw, nh;
  };
  const Case cases[] = {
      {10, 10, 5, 5, 10, 10, 5, 5}, {10, 10, -5, 5, 5, 10, 5, 5}, {10, 10, 5, -5, 10, 5, 5, 5},
      {10, 10, -5, -8, 5, 2, 5, 8}, {0, 0, 0, -1, 0, -1, 0, 1},
  };
  for (const Case& c : cases) {
    // Without this the loop below would also compare the calls of earlier cases with this case's
    // numbers.
    recorder->ClearCalls();
    rt::DrawRect(c.x, c.y, c.w, c.h);
    rt::DrawOval(c.x, c.y, c.w, c.h);
    for (const rt::DrawCall& call : recorder->Calls()) {
      EXPECT_EQ(call.x, c.nx);
      EXPECT_EQ(call.y, c.ny);
      EXPECT_EQ(call.width, c.nw);
      EXPECT_EQ(call.height, c.nh);
    }
  }
}

TEST_F(Draw2D, NullImageNullFontAndNoBackendDrawNothing) {
  rt::ImageRef none;
  rt::DrawImage(none, 1, 1);
  rt::DrawImageRect(none, 1, 1, 2, 2);
  rt::DrawSubImageRect(none, 1, 1, 2, 2, 0, 0, 1, 1);
  rt::GrabImage(none, 0, 0);
  rt::MidHandleImage(none);
  EXPECT_EQ(rt::ImageWidth(none), 0);
  // With no font set, text measures 0 in both directions and DrawText leaves no record.
  rt::SetImageFont(nullptr);
  rt::DrawText("text", 0, 0);
  EXPECT_EQ(rt::TextWidth("text"), 0.0f);
  EXPECT_EQ(rt::TextHeight("text"), 0.0f);
  // One check after all the null calls is enough, since a single stray record from any of them
  // would make the list non-empty.
  EXPECT_TRUE(recorder->Calls().empty());

  // Without a backend (no override, no current graphics) every call is a no-op.
  rt::SetDrawBackend(nullptr);
  EXPECT_EQ(rt::CurrentDrawBackend(), nullptr);
  rt::Cls();
  rt::DrawRect(0, 0, 5, 5);
  // The image is a real one here, so it is the missing backend, not a null image, that has to stop
  // the call.
  rt::DrawImage(rt::CreateImage(2, 2), 0, 0);
}

TEST_F(Draw2D, ImageCallsCarryHandleAndSourceRectangle) {
  rt::ImageRef image = rt::CreateImage(40, 20);
  // Half of 40 by 20 puts the handle at (20, 10), the values expected of the first call.
  rt::MidHandleImage(image);
  rt::DrawImage(image, 100, 50);
  // Width doubles from 40 to 80 and height halves from 20 to 10, so the handle (20, 10) is
  // recorded as (40, 5).
  rt::DrawImageRect(image, 0, 0, 80, 10);  // the handle stretches with the image
  // An 8 by 16 source area at (32, 0) is drawn 24 by 24. The part is placed by its top left
  // corner: its recorded handle is 0 although the image's own handle is (20, 10).
  rt::DrawSubImageRect(image, 3, 4, 24, 24, 32, 0, 8, 16);
  const auto& calls = recorder->Calls();
  ASSERT_EQ(calls.size(), 3u);
  // Comparing addresses shows that the call refers to the caller's image and not to a duplicate.
  EXPECT_EQ(calls[0].image, image.get());
  EXPECT_EQ(calls[0].imageDraw.handleX, 20.0f);
  EXPECT_EQ(calls[0].imageDraw.handleY, 10.0f);
  EXPECT_EQ(calls[0].imageDraw.sourceWidth, 40.0f);
  EXPECT_EQ(calls[1].imageDraw.handleX, 40.0f);
  EXPECT_EQ(calls[1].imageDraw.handleY, 5.0f);
  const rt::ImageDraw& part = calls[2].imageDraw;
  EXPECT_EQ(part.handleX, 0.0f);
  EXPECT_EQ(part.sourceX, 32.0f);
  EXPECT_EQ(part.sourceHeight, 16.0f);
  EXPECT_EQ(part.width, 24.0f);
}

TEST(Draw2DImages, LoadAndCreateRefuseEmptyAndMissingPictures) {
  EXPECT_EQ(rt::LoadImage("no-such-picture.png"), nullptr);
  EXPECT_EQ(rt::LoadImage(rt::Pixmap()), nullptr);
  EXPECT_EQ(rt::CreateImage(0, 5), nullptr);
  EXPECT_EQ(rt::CreateImage(5, -1), nullptr);
  rt::Pixmap pixmap(3, 2, 0xFF112233u);
  rt::ImageRef image = rt::LoadImage(pixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(rt::ImageWidth(image), 3);
  EXPECT_EQ(rt::ImageHeight(image), 2);
  // (2, 1) is the last pixel of a 3 by 2 picture, so reading it also shows that the far corner was
  // taken over.
  EXPECT_EQ(image->Pixels().ReadPixel(2, 1), 0xFF112233u);
}

TEST_F(Draw2D, GrabCopiesTheBackBufferAndMarksTheImageChanged) {
  rt::SetClsColor(10, 20, 30);
  rt::Cls();
  recorder->BackBuffer().WritePixel(5, 5, 0xFFABCDEFu);
  rt::ImageRef image = rt::CreateImage(4, 4);
  // Only a difference is checked later, which leaves open how the version advances.
  const uint64_t before = image->Version();
  // The grab starts at (3, 3), so the pixel written at (5, 5) lands at (2, 2) of the image. Pixel
  // (0, 0) shows the clear colour 10, 20, 30, which is 0A 14 1E in hex, with full alpha.
  rt::GrabImage(image, 3, 3);
  EXPECT_NE(image->Version(), before);
  EXPECT_EQ(image->Pixels().ReadPixel(2, 2), 0xFFABCDEFu);
  EXPECT_EQ(image->Pixels().ReadPixel(0, 0), 0xFF0A141Eu);
  // A grab that reaches past the target's edge leaves those pixels 0.
  rt::GrabImage(image, 638, 0);
  // Image column 3 is target column 638 + 3 = 641, beyond the last column 639.
  EXPECT_EQ(image->Pixels().ReadPixel(3, 0), 0u);
}

TEST_F(Draw2D, TextMetricsIgnoreScaleAndControlCharacters) {
  rt::SetImageFont(rt::MakeFixedMetricFont(10, 20));
  rt::SetScale(3.0f, 2.0f);
  struct Case {
    const char* text;
    float width;
  };
  // Every counted character is 10 wide. In "a\tb\r\n" only a and b count, giving 20, whereas a
  // space does count. The last case is four bytes but two code points, so it gives 20 and not 40.
  // The scale of 3 by 2 set above must not show in any result, and the height is 20 even for empty
  // text.
  for (const Case c : {Case{"", 0}, Case{"abc", 30}, Case{"a b", 30}, Case{"a\tb\r\n", 20},
                       Case{"\x01\x1f", 0}, Case{"\xc3\xa4\xc3\x9f", 20}}) {
    EXPECT_EQ(rt::TextWidth(c.text), c.width) << c.text;
    EXPECT_EQ(rt::TextHeight(c.text), 20.0f) << c.text;
  }
  // The line feed stays in the recorded string although it adds no width, and the scale travels in
  // the call's state instead of in the metrics.
  rt::DrawText("Hi\n", 4, 5);
  ASSERT_EQ(recorder->Texts(), std::vector<std::string>{"Hi\n"});
  EXPECT_EQ(recorder->Calls()[0].state.scaleX, 3.0f);
}

TEST(Draw2DGeometry, PlacementFollowsOriginScaleAndHandle) {
  rt::DrawState state;
  state.originX = 10;
  state.originY = 20;
  state.scaleX = 2;
  state.scaleY = 3;
  // Only the size is scaled; origin and position are simply added. Left is 10 + 1 = 11 and right
  // 11 + 4 * 2 = 19; top is 20 + 2 = 22 and bottom 22 + 5 * 3 = 37.
  const rt::geometry::Box rect = rt::geometry::ShapeBox(state, 1, 2, 4, 5);
  EXPECT_EQ(rect.left, 11);
  EXPECT_EQ(rect.top, 22);
  EXPECT_EQ(rect.right, 19);
  EXPECT_EQ(rect.bottom, 37);

  const rt::geometry::Box image = rt::geometry::ImageBox(state, {100, 100, 40, 20, 20, 10, 0, 0, 40, 20});
  EXPECT_EQ(image.left, 70);  // 10 + 100 - 20 * 2
  EXPECT_EQ(image.top, 90);   // 20 + 100 - 10 * 3
  // The scaled size is added to the left edge: 70 + 40 * 2 = 150, and below it 90 + 20 * 3 = 150.
  EXPECT_EQ(image.right, 150);
  EXPECT_EQ(image.bottom, 150);

  rt::geometry::Point start, end;
  rt::geometry::LineEnds(state, 5, 5, 8, 4, start, end);
  EXPECT_EQ(start.x, 15);
  EXPECT_EQ(start.y, 25);
  EXPECT_EQ(end.x, 21);  // the offset (3, -1) scaled from the start
  EXPECT_EQ(end.y, 22);
}

TEST(Draw2DGeometry, OvalOutlineStaysOnTheEllipse) {
  const rt::geometry::Box box{10, 20, 50, 40};
  const std::vector<rt::geometry::Point> points = rt::geometry::OvalOutline(box);
  ASSERT_GE(points.size(), 16u);
  for (const rt::geometry::Point& p : points) {
    // The box has its centre at (30, 30) and radii 20 and 10. Dividing by the radii maps the
    // ellipse to the unit circle, where the squares must add up to 1.
    const float nx = (p.x - 30.0f) / 20.0f, ny = (p.y - 30.0f) / 10.0f;
    EXPECT_NEAR(nx * nx + ny * ny, 1.0f, 1e-4f);
  }
}

// A broken sequence costs one byte per replacement character, so the three bytes of an encoded
// surrogate give three U+FFFD and decoding resumes at the next byte. For a valid case, E2 82 AC
// contributes 2, 2 and 2C from its payload bits, which join to 20AC.
TEST(Draw2DText, NextCodePointDecodesUtf8AndReplacesBrokenSequences) {
  struct Case {
    std::string text;
    std::vector<char32_t> points;
  };
  const Case cases[] = {
      {"aZ", {'a', 'Z'}},
      {"\xc3\xa4", {0xE4}},
      {"\xe2\x82\xac!", {0x20AC, '!'}},
      {"\xf0\x9f\x98\x80", {0x1F600}},
      {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong
      {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
      {"\xe2\x82", {0xFFFD, 0xFFFD}},              // cut short
      {"\x80x", {0xFFFD, 'x'}},                    // stray continuation byte
      {"\xff", {0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // The decoder moves pos itself and the loop has no step of its own, so each call has to
    // consume at least one byte for the loop to end.
    for (size_t pos = 0; pos < c.text.size();) got.push_back(rt::NextCodePoint(c.text, pos));
    EXPECT_EQ(got, c.points) << c.text;
  }
}

// The advance sum as FreeType itself reports it, for comparison.
int FreeTypeWidth(const char* path, int size, const std::vector<char32_t>& text) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // These are EXPECT checks because GoogleTest's fatal ASSERT macros can only be used in functions
  // returning void.
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Face(library, path, 0, &face), 0);
  // A width of 0 tells FreeType to use the same value as the height.
  EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)), 0);
  long total = 0;
  for (char32_t c : text) {
    EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_DEFAULT), 0);
    // Advances are in 64ths of a pixel, and adding 32 before the shift rounds to the nearest whole
    // one: 608 is 9.5 pixels and gives 640 >> 6 = 10. Rounding happens per glyph, before summing,
    // so the total can differ from a rounded sum.
    total += (face->glyph->advance.x + 32) >> 6;
  }
  // The face goes first, since closing the library also destroys the faces that belong to it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return static_cast<int>(total);
}

// The sample literal is split after its last escape because the e that follows is a hexadecimal
// digit and would otherwise be read as part of that escape.
TEST(Draw2DFonts, WidthMatchesFreeTypeAndHeightIgnoresText) {
  struct Case {
    const char* path;
    int size;
  };
  for (const Case c : {Case{kTtf, 16}, Case{kTtf, 37}, Case{kOtf, 24}}) {
    rt::FontRef font = rt::LoadImageFont(c.path, c.size, rt::FONT_SMOOTH);
    ASSERT_NE(font, nullptr) << c.path;
    // "Größe W." with a tab, which counts as nothing.
    const std::string text =
        "Gr\xc3\xb6\xc3\x9f"
        "e\tW.";
    // The tab is left out of FreeType's list, so the widths agree only if the font skips it as
    // well.
    EXPECT_EQ(font->TextWidth(text), FreeTypeWidth(c.path, c.size, {'G', 'r', 0xF6, 0xDF, 'e', 'W', '.'}))
        << c.path;
    EXPECT_GE(font->Height(), c.size);
    EXPECT_LE(font->Height(), c.size * 2);
    rt::SetImageFont(font);
    EXPECT_EQ(rt::TextHeight("jX"), rt::TextHeight("..."));
    EXPECT_EQ(rt::TextHeight(""), static_cast<float>(font->Height()));
  }
  // The current font outlives the local reference, so it is cleared for the tests that follow.
  rt::SetImageFont(nullptr);
}

TEST(Draw2DFonts, BrokenFontsAreRefused) {
  { std::ofstream("notafont.ttf") << "this is not a font file"; }
  // The stream that wrote this file lived in its own block, so it is flushed and closed before the
  // loader opens the file.
  EXPECT_EQ(rt::LoadImageFont("notafont.ttf", 16), nullptr);
  EXPECT_EQ(rt::LoadImageFont("missing.ttf", 16), nullptr);
  EXPECT_EQ(rt::LoadImageFont(kTtf, 0), nullptr);
  EXPECT_EQ(rt::LoadImageFont(kTtf, -5), nullptr);
  EXPECT_EQ(rt::LoadImageFont(std::vector<uint8_t>{}, 16), nullptr);
  // The same face from memory (an embedded file) measures like the file.
  std::ifstream in(kTtf, std::ios::binary);
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  rt::FontRef fromMemory = rt::LoadImageFont(std::move(bytes), 20);
  rt::FontRef fromFile = rt::LoadImageFont(kTtf, 20);
  ASSERT_NE(fromMemory, nullptr);
  EXPECT_EQ(fromMemory->TextWidth("Memory"), fromFile->TextWidth("Memory"));
}

TEST(Draw2DFonts, AtlasPlacesGlyphsWithoutOverlap) {
  // Flags of 0 leave out FONT_SMOOTH, which the coverage check at the end depends on.
  rt::FontRef font = rt::LoadImageFont(kTtf, 64, 0);
  ASSERT_NE(font, nullptr);
  std::vector<const rt::Glyph*> glyphs;
  // The pointers are kept while further glyphs are fetched, so the font must not move a glyph it
  // has already handed out.
  for (char32_t c = 33; c < 33 + 200; ++c) glyphs.push_back(font->GetGlyph(c));
  EXPECT_GT(font->Pages().size(), 1u);  // 200 glyphs of 64 px do not fit one page
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const rt::Glyph& a = *glyphs[i];
    const rt::AtlasPage& page = font->Pages()[static_cast<size_t>(a.page)];
    ASSERT_LE(a.atlasX + a.width, page.width);
    ASSERT_LE(a.atlasY + a.height, page.height);
    for (size_t j = i + 1; j < glyphs.size(); ++j) {
      const rt::Glyph& b = *glyphs[j];
      // Glyphs on different pages cannot collide, and one without width covers no pixels.
      if (a.page != b.page || a.width == 0 || b.width == 0) continue;
      // Two rectangles are apart when one ends at or before the start of the other on either axis.
      // Touching is allowed: a glyph at x 0 with width 10 and a neighbour at x 10 pass.
      const bool apart = a.atlasX + a.width <= b.atlasX || b.atlasX + b.width <= a.atlasX ||
                         a.atlasY + a.height <= b.atlasY || b.atlasY + b.height <= a.atlasY;
      ASSERT_TRUE(apart) << "glyphs " << i << " and " << j;
    }
  }
  // Mono rendering gives full coverage or none.
  const rt::Glyph& m = *font->GetGlyph('M');
  const rt::AtlasPage& page = font->Pages()[static_cast<size_t>(m.page)];
  for (int y = 0; y < m.height; ++y) {
    for (int x = 0; x < m.width; ++x) {
      // Coverage is one byte per pixel, row after row, with the page's width as the stride and not
      // the glyph's.
      const uint8_t v = page.coverage[static_cast<size_t>(m.atlasY + y) * static_cast<size_t>(page.width) +
                                      static_cast<size_t>(m.atlasX + x)];
      ASSERT_TRUE(v == 0 || v == 255);
    }
  }
}

TEST(Draw2DFonts, TextQuadsSitOnTheBaselineAndAdvance) {
  rt::FontRef font = rt::LoadImageFont(kTtf, 32);
  ASSERT_NE(font, nullptr);
  rt::DrawState state;
  state.scaleX = 2.0f;
  const std::vector<rt::geometry::GlyphQuad> quads = rt::geometry::TextQuads(state, *font, "H\nH", 100, 50);
  ASSERT_EQ(quads.size(), 2u);  // the line feed draws nothing and takes no room
  const rt::Glyph& h = *font->GetGlyph('H');
  // Both quads show the same glyph, so its side bearing cancels out and the distance between them
  // is the advance times the scale of 2.
  EXPECT_FLOAT_EQ(quads[1].box.left - quads[0].box.left, static_cast<float>(h.advance) * 2.0f);
  // The capital's top lies at the ascent minus its bearing below the drawing position.
  EXPECT_FLOAT_EQ(quads[0].box.top, 50.0f + static_cast<float>(font->Ascent() - h.bearingY));
  EXPECT_FLOAT_EQ(quads[0].box.right - quads[0].box.left, static_cast<float>(h.width) * 2.0f);
}

}  // namespace

namespace {

TEST(Draw2DGeometry, LinePixelsRunFromStartToEnd) {
  using rt::geometry::Point;
  struct Case {
    Point start, end;
    bool last;
    std::vector<std::pair<int, int>> pixels;
  };
  // Clearing the last flag drops the end pixel, so a line of no length then yields nothing. From
  // (0, 0) to (3, 1) the height is 0.33 at x 1 and 0.67 at x 2, so the step to row 1 comes at x 2.
  // Fractional ends fall to their whole pixel: 7.9 and 7.1 are both column 7.
  const Case cases[] = {
      {{2, 3}, {5, 3}, true, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {{2, 3}, {5, 3}, false, {{2, 3}, {3, 3}, {4, 3}}},
      {{4, 1}, {4, -1}, true, {{4, 1}, {4, 0}, {4, -1}}},
      {{0, 0}, {3, 3}, true, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {{0, 0}, {3, 1}, true, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {{7.9f, 1.2f}, {7.1f, 1.9f}, true, {{7, 1}}},  // one pixel
      {{7, 1}, {7, 1}, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> got;
    // The clip box reaches 50 pixels each way, so it cuts none of these cases.
    for (const Point& p : rt::geometry::LinePixels(c.start, c.end, c.last, {-50, -50, 50, 50})) {
      got.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    EXPECT_EQ(got, c.pixels) << c.start.x << "," << c.start.y << " -> " << c.end.x << "," << c.end.y;
  }
}

TEST(Draw2DGeometry, LinesAreWalkedOnlyInsideTheClipBox) {
  using rt::geometry::Point;
  const rt::geometry::Box clip{0, 0, 100, 50};
  // The line is two billion pixels long but the box only 100 wide. The bound of 104 allows a few
  // pixels of overrun, while the end checks make sure that columns 0 to 99 are still covered.
  const std::vector<Point> across = rt::geometry::LinePixels({-1e9f, 10}, {1e9f, 10}, true, clip);
  ASSERT_FALSE(across.empty());
  EXPECT_LE(across.size(), 104u);
  EXPECT_LE(across.front().x, 0.0f);
  EXPECT_GE(across.back().x, 99.0f);
  for (const Point& p : across) EXPECT_EQ(p.y, 10.0f);
  // This line crosses the box's rows but stays left of column 0, so nothing remains.
  EXPECT_TRUE(rt::geometry::LinePixels({-10, -10}, {-5, 200}, true, clip).empty());
  EXPECT_TRUE(rt::geometry::LinePixels({0, 0}, {std::nanf(""), 5}, true, clip).empty());
  EXPECT_TRUE(rt::geometry::LinePixels({0, 0}, {INFINITY, 5}, true, clip).empty());
  // A line inside the box keeps its exact pixels.
  EXPECT_EQ(rt::geometry::LinePixels({3, 4}, {6, 4}, true, clip).size(), 4u);
}

TEST(Draw2DGeometry, PartsOfImagesAreSampledInsideTheirEdges) {
  // An image drawn whole keeps the full 0 to 1 range, with no inset.
  const rt::geometry::Box whole = rt::geometry::SourceCoordinates({0, 0, 1, 1, 0, 0, 0, 0, 64, 32}, 64, 32);
  EXPECT_EQ(whole.left, 0.0f);
  EXPECT_EQ(whole.right, 1.0f);
  EXPECT_EQ(whole.bottom, 1.0f);
  // A part is pulled in by half a texel on each side, so that filtering does not blend in its
  // neighbours: columns 32 to 64 become 32.5 to 63.5 of 64.
  const rt::geometry::Box tile = rt::geometry::SourceCoordinates({0, 0, 1, 1, 0, 0, 32, 0, 32, 32}, 64, 32);
  EXPECT_FLOAT_EQ(tile.left, 32.5f / 64.0f);
  EXPECT_FLOAT_EQ(tile.right, 63.5f / 64.0f);
  EXPECT_FLOAT_EQ(tile.top, 0.5f / 32.0f);
  // For texel 1 of 2 the insets from both sides meet at 1.5 / 2 = 0.75.
  const rt::geometry::Box texel = rt::geometry::SourceCoordinates({0, 0, 1, 1, 0, 0, 1, 0, 1, 1}, 2, 1);
  EXPECT_FLOAT_EQ(texel.left, 0.75f);  // a single texel is sampled at its centre
  EXPECT_FLOAT_EQ(texel.right, 0.75f);
}

}  // namespace
