// Pixel tests of the GL backend: a hidden SDL window with a compatibility context, drawn into
// and read back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/draw2d/draw2d.h"
#include "runtime/draw2d/tests/gl_test_window.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/target.h"

namespace {

// Draws through the public 2D functions and compares pixels read back from the window. One window
// serves the whole suite, while SetUp gives each test a fresh drawing state on a black background.
// Most checks probe single pixels just inside and just outside a shape, so an error of one pixel
// shows. The last two tests go below the 2D layer and call SDL and GL directly, to switch contexts
// and to compare GL state before and after drawing.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr const char* kTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Rgb {
  int r, g, b;
};

class Draw2DPixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window = new rt::testing::GLTestWindow(kWidth, kHeight); }
  static void TearDownTestSuite() {
    // The textures go first, while the window and its context still exist.
    rt::ReleaseDrawResources(window);
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(window->Ready()) << "no GL context: " << SDL_GetError();
    // The order matters: the null backend set below resolves to whatever graphics are current.
    rt::SetGraphics(window);
    rt::SetDrawBackend(nullptr);  // the GL backend of the current graphics, fresh state
    rt::SetClsColor(0, 0, 0);
    rt::Cls();
  }

  static Rgb Pixel(int x, int y) {
    // Reads an area of 1 x 1, so the wanted pixel is at (0, 0) of the result. Alpha is dropped.
    const uint32_t argb = rt::ReadBackBuffer(x, y, 1, 1).ReadPixel(0, 0);
    return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
            static_cast<int>(argb & 255)};
  }
  // Allows a small difference per channel, since blending rounds to whole steps of 1 / 255.
  static bool Near(Rgb a, Rgb b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }
  // Tells drawn from undrawn only on a black background, and only for a colour other than black.
  static bool Lit(int x, int y) {
    const Rgb p = Pixel(x, y);
    return p.r + p.g + p.b > 0;
  }

  static rt::testing::GLTestWindow* window;
};
rt::testing::GLTestWindow* Draw2DPixels::window = nullptr;

// An expected value written with braces needs parentheses around it, as in (Rgb{255, 0, 0}),
// because the preprocessor would split it at the commas.
#define EXPECT_PIXEL(x, y, expected)                                                               \
  do {                                                                                             \
    const Rgb got_ = Pixel(x, y);                                                                  \
    EXPECT_TRUE(Near(got_, expected))                                                              \
        << "pixel (" << (x) << ", " << (y) << ") is " << got_.r << " " << got_.g << " " << got_.b; \
  } while (false)

TEST_F(Draw2DPixels, EachBlendModeOverAKnownBackground) {
  struct Case {
    int mode;
    float alpha;
    Rgb expected;
  };
  // Background (100, 150, 200), colour (200, 100, 50); alpha 0.5 is 128 / 255.
  const Case cases[] = {
      {rt::BLEND_MASK, 0.5f, {200, 100, 50}},    // alpha at the threshold: drawn opaque
      {rt::BLEND_MASK, 0.25f, {100, 150, 200}},  // below it: left out
      {rt::BLEND_SOLID, 0.25f, {200, 100, 50}},  // alpha does not count
      {rt::BLEND_ALPHA, 0.5f, {150, 125, 125}}, {rt::BLEND_ALPHA, 0.0f, {100, 150, 200}},
      {rt::BLEND_ADD, 0.5f, {200, 200, 225}},   {rt::BLEND_ADD, 1.0f, {255, 250, 250}},  // clamped at 255
      {rt::BLEND_MULTIPLY, 0.5f, {78, 59, 39}},  // background x colour / 255
  };
  for (const Case& c : cases) {
    rt::SetClsColor(100, 150, 200);
    rt::Cls();
    rt::SetBlend(c.mode);
    rt::SetAlpha(c.alpha);
    rt::SetColor(200, 100, 50);
    rt::DrawRect(10, 10, 20, 20);
    EXPECT_PIXEL(20, 20, c.expected);
    // Outside the rectangle the clear colour must be exact in each round, so neither the blend
    // mode nor the alpha left from the round before may affect Cls.
    EXPECT_PIXEL(5, 5, (Rgb{100, 150, 200}));
  }
}

TEST_F(Draw2DPixels, AlphaBeyondOneIsClampedToOpaque) {
  rt::SetClsColor(0, 0, 255);
  rt::Cls();
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetAlpha(9.5f);
  rt::SetColor(255, 0, 0);
  rt::DrawRect(0, 0, 10, 10);
  EXPECT_PIXEL(5, 5, (Rgb{255, 0, 0}));
  // The lower end: -3 acts as 0, so the green rectangle leaves the red one unchanged.
  rt::SetAlpha(-3.0f);
  rt::SetColor(0, 255, 0);
  rt::DrawRect(0, 0, 10, 10);
  EXPECT_PIXEL(5, 5, (Rgb{255, 0, 0}));
}

TEST_F(Draw2DPixels, RectangleCoversExactlyItsPixels) {
  rt::DrawRect(10, 20, 5, -4);  // normalised to (10, 16, 5, 4)
  // Columns 10 to 14 and rows 16 to 19 are covered. The four misses lie one pixel beyond the
  // right, bottom, left and top edges.
  EXPECT_TRUE(Lit(10, 16));
  EXPECT_TRUE(Lit(14, 19));
  EXPECT_FALSE(Lit(15, 19));
  EXPECT_FALSE(Lit(10, 20));
  EXPECT_FALSE(Lit(9, 16));
  EXPECT_FALSE(Lit(10, 15));
}

TEST_F(Draw2DPixels, LineIncludesItsLastPixelWhenAsked) {
  rt::DrawLine(10, 10, 20, 10);
  EXPECT_TRUE(Lit(10, 10));
  EXPECT_TRUE(Lit(15, 10));
  EXPECT_TRUE(Lit(20, 10));
  EXPECT_FALSE(Lit(21, 10));
  EXPECT_FALSE(Lit(9, 10));
  EXPECT_FALSE(Lit(15, 11));

  // Without its last pixel the line stops at row 19, so lines joined end to end do not draw the
  // shared pixel twice.
  rt::DrawLine(30, 10, 30, 20, false);
  EXPECT_TRUE(Lit(30, 10));
  EXPECT_TRUE(Lit(30, 19));
  EXPECT_FALSE(Lit(30, 20));

  // On a diagonal both coordinates advance together, so (46, 16) is the pixel that would follow
  // the end.
  rt::DrawLine(40, 10, 45, 15);
  EXPECT_TRUE(Lit(40, 10));
  EXPECT_TRUE(Lit(45, 15));
  EXPECT_FALSE(Lit(46, 16));
}

TEST_F(Draw2DPixels, OvalFillsItsEllipseOnly) {
  rt::SetColor(255, 255, 0);
  rt::DrawOval(100, 50, 40, 20);
  // The centre is (120, 60) with half axes 20 and 10. Pixel (101, 60) has its middle at (101.5,
  // 60.5), which gives 0.86 in the ellipse equation and is inside; (101, 51) gives 1.58 and is
  // outside.
  EXPECT_PIXEL(120, 60, (Rgb{255, 255, 0}));  // centre
  EXPECT_TRUE(Lit(101, 60));                  // left end of the long axis
  EXPECT_TRUE(Lit(120, 51));                  // top of the short axis
  EXPECT_FALSE(Lit(101, 51));                 // bounding box corners stay empty
  EXPECT_FALSE(Lit(138, 68));
  EXPECT_FALSE(Lit(99, 60));
  EXPECT_FALSE(Lit(120, 71));
}

TEST_F(Draw2DPixels, ImageDrawnScaledWithItsHandle) {
  rt::Pixmap pixmap(2, 1);
  pixmap.WritePixel(0, 0, 0xFFFF0000u);
  pixmap.WritePixel(1, 0, 0xFF0000FFu);
  rt::ImageRef image = rt::LoadImage(pixmap);
  rt::SetScale(10.0f, 10.0f);
  rt::DrawImage(image, 100, 100);  // 20 x 10 pixels from (100, 100)
  // Each source pixel becomes a block of 10 x 10: red in columns 100 to 109, blue in columns 110
  // to 119.
  EXPECT_PIXEL(101, 101, (Rgb{255, 0, 0}));
  EXPECT_PIXEL(103, 108, (Rgb{255, 0, 0}));
  EXPECT_PIXEL(118, 105, (Rgb{0, 0, 255}));
  EXPECT_FALSE(Lit(120, 105));
  EXPECT_FALSE(Lit(110, 110));
  EXPECT_FALSE(Lit(99, 105));

  // Mid handle: the image's centre lands on the position (the handle scales too).
  rt::Cls();
  // The handle becomes (1, 0.5), which is (10, 5) after scaling, so the image covers columns 190
  // to 209 and rows 95 to 104.
  rt::MidHandleImage(image);
  rt::DrawImage(image, 200, 100);
  EXPECT_PIXEL(191, 96, (Rgb{255, 0, 0}));
  EXPECT_PIXEL(208, 104, (Rgb{0, 0, 255}));
  EXPECT_FALSE(Lit(189, 100));
  EXPECT_FALSE(Lit(200, 106));

  // A part of the image, stretched.
  rt::Cls();
  rt::SetScale(1.0f, 1.0f);
  // Picks the single blue pixel at (1, 0) and stretches it to 8 x 8. Blue in both opposite corners
  // shows that the red neighbour does not bleed in.
  rt::DrawSubImageRect(image, 10, 10, 8, 8, 1, 0, 1, 1);
  EXPECT_PIXEL(10, 10, (Rgb{0, 0, 255}));
  EXPECT_PIXEL(17, 17, (Rgb{0, 0, 255}));
  EXPECT_FALSE(Lit(18, 17));
}

TEST_F(Draw2DPixels, ImageAlphaMixesInAlphaMode) {
  rt::Pixmap pixmap(4, 4, 0x80FFFFFFu);  // white at alpha 128
  rt::ImageRef image = rt::LoadImage(pixmap);
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetColor(255, 0, 0);  // the colour tints the image
  rt::DrawImage(image, 0, 0);
  // White tinted by red is (255, 0, 0), and 255 x 128 / 255 over black leaves 128.
  EXPECT_PIXEL(2, 2, (Rgb{128, 0, 0}));
}

TEST_F(Draw2DPixels, TextLiesWithinItsMeasuredBox) {
  rt::FontRef font = rt::LoadImageFont(kTtf, 24, rt::FONT_SMOOTH);
  ASSERT_NE(font, nullptr);
  rt::SetImageFont(font);
  rt::SetBlend(rt::BLEND_ALPHA);
  const int x = 40, y = 60;
  rt::DrawText("Hello", x, y);
  const int width = static_cast<int>(rt::TextWidth("Hello"));
  const int height = static_cast<int>(rt::TextHeight());
  // The box starts inside out, so the first lit pixel sets all four sides; maxX still at -1 means
  // that nothing was lit.
  int minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  const rt::Pixmap shot = rt::ReadBackBuffer(0, 0, kWidth, kHeight);
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      if ((shot.ReadPixel(px, py) & 0xFFFFFFu) == 0) continue;
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
  }
  ASSERT_GE(maxX, 0) << "nothing drawn";
  EXPECT_GE(minX, x);
  EXPECT_LE(minX, x + 4);      // "H" starts near the pen
  EXPECT_LT(maxX, x + width);  // the last glyph ends inside the advance
  EXPECT_GT(maxX, x + width - 6);
  EXPECT_GE(minY, y);
  EXPECT_LT(maxY, y + height);

  // Controls draw nothing; scale 2 doubles the lit extent.
  rt::Cls();
  rt::DrawText("\t\n\x01", x, y);
  EXPECT_TRUE(rt::ReadBackBuffer(0, 0, kWidth, kHeight).ReadPixel(x, y) == 0xFF000000u);
  rt::SetScale(2.0f, 2.0f);
  // Drawn at (0, 0), so distances from the old pen position double. Either of two neighbouring
  // pixels near the doubled corner may be the lit one.
  rt::DrawText("Hello", 0, 0);
  EXPECT_TRUE(Lit(2 * maxX - 2 * x - 2, 2 * (maxY - y) - 2) || Lit(2 * (maxX - x) - 1, 2 * (maxY - y) - 1));
  EXPECT_FALSE(Lit(2 * width + 2, 10));
}

TEST_F(Draw2DPixels, GlyphsFromLaterAtlasPagesAreDrawn) {
  rt::FontRef font = rt::LoadImageFont(kTtf, 64, 0);
  ASSERT_NE(font, nullptr);
  // The last code requested is 232, which is 0xE8, so the glyph examined below is the one placed
  // after all the others.
  for (char32_t c = 33; c < 233; ++c) font->GetGlyph(c);  // fill more than one page
  ASSERT_GT(font->Pages().size(), 1u);
  const rt::Glyph& late = *font->GetGlyph(0xE8);  // a glyph placed on a later page
  ASSERT_GT(late.page, 0);
  rt::SetImageFont(font);
  rt::SetBlend(rt::BLEND_ALPHA);
  // The two bytes are the UTF-8 form of U+00E8.
  rt::DrawText("\xc3\xa8", 10, 10);
  // One-bit glyphs drawn unscaled at whole pixels show their bitmap exactly.
  const rt::AtlasPage& page = font->Pages()[static_cast<size_t>(late.page)];
  // The baseline lies Ascent() below the drawing position, and the top row of the bitmap lies
  // bearingY above the baseline.
  const int left = 10 + late.bearingX, top = 10 + font->Ascent() - late.bearingY;
  const rt::Pixmap shot = rt::ReadBackBuffer(left, top, late.width, late.height);
  int mismatches = 0, lit = 0;
  for (int y = 0; y < late.height; ++y) {
    for (int x = 0; x < late.width; ++x) {
      const bool covered =
          page.coverage[static_cast<size_t>(late.atlasY + y) * static_cast<size_t>(page.width) +
                        static_cast<size_t>(late.atlasX + x)] != 0;
      lit += covered;
      // Counts disagreement both ways: a covered pixel that is not white and a white pixel that is
      // not covered.
      mismatches += covered != ((shot.ReadPixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu);
    }
  }
  // Guards the comparison below, which a blank glyph on a blank screen would also pass.
  EXPECT_GT(lit, 50);
  EXPECT_EQ(mismatches, 0);
}

TEST_F(Draw2DPixels, OriginMovesAndViewportClips) {
  rt::SetOrigin(50, 40);
  rt::DrawRect(0, 0, 4, 4);
  EXPECT_TRUE(Lit(50, 40));
  EXPECT_FALSE(Lit(0, 0));
  rt::SetOrigin(0, 0);
  rt::Cls();
  rt::SetViewport(0, 0, 30, 30);
  // Would reach column and row 59, but the viewport ends at 29 in both directions.
  rt::DrawRect(20, 20, 40, 40);
  EXPECT_TRUE(Lit(29, 29));
  EXPECT_FALSE(Lit(30, 25));
  EXPECT_FALSE(Lit(25, 30));
  // Cls clears the viewport only.
  rt::SetViewport(0, 0, kWidth, kHeight);
  rt::DrawRect(100, 100, 10, 10);
  // Leaves the rectangle at (100, 100) outside the viewport, so it has to survive the Cls.
  rt::SetViewport(0, 0, 50, 50);
  rt::Cls();
  EXPECT_FALSE(Lit(25, 25));
  EXPECT_TRUE(Lit(105, 105));
}

TEST_F(Draw2DPixels, GrabImageCopiesTheBackBuffer) {
  rt::SetColor(0, 255, 0);
  rt::DrawRect(10, 10, 4, 4);
  rt::ImageRef image = rt::CreateImage(8, 8);
  // Grabs from (8, 8), so the rectangle at (10, 10) starts at (2, 2) in the image.
  rt::GrabImage(image, 8, 8);
  EXPECT_EQ(image->Pixels().ReadPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(image->Pixels().ReadPixel(2, 2), 0xFF00FF00u);
  // Drawn back elsewhere, it shows the grabbed picture.
  rt::SetColor(255, 255, 255);
  rt::DrawImage(image, 100, 100);
  EXPECT_PIXEL(103, 103, (Rgb{0, 255, 0}));
  EXPECT_FALSE(Lit(100, 100));
}

TEST_F(Draw2DPixels, ANewContextOfTheTargetGetsItsOwnTextures) {
  rt::ImageRef image = rt::LoadImage(rt::Pixmap(4, 4, 0xFFFF00FFu));
  rt::DrawImage(image, 0, 0);  // the texture is made in the first context
  SDL_GLContext second = SDL_GL_CreateContext(window->Window());
  ASSERT_NE(second, nullptr);
  // Switched directly through SDL, without telling the 2D layer, which has to notice by itself
  // that its textures belong to another context.
  SDL_GL_MakeCurrent(window->Window(), second);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  rt::DrawImage(image, 10, 10);
  EXPECT_PIXEL(12, 12, (Rgb{255, 0, 255}));
  // Done while the second context is still current, because the textures to free were made in it.
  // The draw after the switch back then needs a new texture.
  rt::ReleaseDrawResources(window);
  SDL_GL_MakeCurrent(window->Window(), window->Context());
  SDL_GL_DeleteContext(second);
  rt::DrawImage(image, 20, 20);  // and back in the first one
  EXPECT_PIXEL(22, 22, (Rgb{255, 0, 255}));
}

TEST_F(Draw2DPixels, GLStateIsLeftAsFound) {
  // A state as the 3D engine might leave it.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Values unlike the GL defaults, so a backend that reset the state instead of restoring it would
  // be caught.
  glBlendFunc(GL_ONE, GL_ONE);
  glViewport(5, 6, 70, 80);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glTranslatef(1.0f, 2.0f, 3.0f);
  glMatrixMode(GL_MODELVIEW);
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);

  rt::FontRef font = rt::LoadImageFont(kTtf, 12);
  rt::SetImageFont(font);
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::DrawRect(0, 0, 5, 5);
  rt::DrawText("state", 0, 0);
  // The image dies at the end of this statement, so the calls after it also cover the freeing of
  // its texture.
  rt::DrawImage(rt::CreateImage(4, 4), 0, 0);
  rt::DrawLine(0, 0, 5, 5);
  rt::Cls();

  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  // Scissoring was off before the drawing, so it has to be off again.
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  GLint source = 0, destination = 0, viewport[4] = {}, bound = 0, mode = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(source, GL_ONE);
  EXPECT_EQ(destination, GL_ONE);
  EXPECT_EQ(viewport[0], 5);
  EXPECT_EQ(viewport[3], 80);
  EXPECT_EQ(bound, static_cast<GLint>(texture));
  EXPECT_EQ(mode, GL_MODELVIEW);
  GLfloat projection[16] = {}, colour[4] = {};
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_CURRENT_COLOR, colour);
  // GL stores matrices by column, so the translation (1, 2, 3) sits in elements 12 to 14.
  EXPECT_FLOAT_EQ(projection[12], 1.0f);
  EXPECT_FLOAT_EQ(projection[14], 3.0f);
  EXPECT_FLOAT_EQ(colour[1], 0.5f);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The context is shared with the other tests, so the switches, the projection and the viewport
  // are set back by hand.
  glDeleteTextures(1, &texture);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, kWidth, kHeight);
}

}  // namespace
