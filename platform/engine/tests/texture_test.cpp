// Textures without a display: loading through the path resolver, flags, frames, pixel copies.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"

namespace {

using namespace engine;

// Each test gets a fresh null renderer without a camera, plus a real PNG written below the working
// directory, so loading runs through the actual path resolver and image decoder.
class TextureTest : public testing::Test {
 protected:
  void SetUp() override {
    StartNull(640, 480);
    std::filesystem::create_directories("Data/Textures");
    // 4 x 2: left half half-transparent red, right half opaque blue.
    rt::Pixmap image(4, 2);
    for (int y = 0; y < 2; ++y) {
      // Pixels are ARGB, so 0x80 in the top byte is the half alpha that the flag tests look for.
      for (int x = 0; x < 4; ++x) image.WritePixel(x, y, x < 2 ? 0x80FF0000u : 0xFF0000FFu);
    }
    ASSERT_TRUE(rt::SavePixmapPNG(image, "Data/Textures/Wall.png"));
    // The resolver caches lookups, so it must forget them once files have been added.
    rt::ClearPathCache();
  }
  void TearDown() override { EndGraphics(); }
};

TEST_F(TextureTest, LoadsThroughTheResolverInAnyCase) {
  // Differs from the file on disk in both separators and letter case.
  const Texture t = LoadTexture("data\\textures\\wall.PNG", 1);
  ASSERT_TRUE(TextureExists(t));
  EXPECT_EQ(TextureWidth(t), 4);
  EXPECT_EQ(TextureHeight(t), 2);
  EXPECT_EQ(TextureFrames(t), 1);
}

TEST_F(TextureTest, MissingOrBrokenFilesGiveNone) {
  EXPECT_FALSE(LoadTexture("data/textures/none.png"));
  std::FILE* f = std::fopen("Data/Textures/junk.png", "wb");
  std::fputs("not an image", f);
  std::fclose(f);
  // Without this the new file could be missed, and the test would check a missing file again
  // instead of a broken one.
  rt::ClearPathCache();
  EXPECT_FALSE(LoadTexture("Data/Textures/junk.png"));
  EXPECT_FALSE(LoadSprite("Data/Textures/junk.png"));
  EXPECT_FALSE(LoadAnimTexture("Data/Textures/none.png", 1, 2, 2, 0, 1));
  // The fixture makes no camera, so zero means the failed loads, LoadSprite included, left nothing
  // behind.
  EXPECT_EQ(LiveObjectCount(), 0);
}

// Only bit 2 matters: 1 and 9 (8 + 1) lack it and force the left half opaque, while 11 (8 + 2 + 1)
// and 2 keep its 0x80 alpha. The right half is opaque in the file and never changes.
TEST_F(TextureTest, AlphaFlagKeepsTheImageAlphaOtherwiseOpaque) {
  struct Case {
    int flags;
    uint32_t left;
  };
  for (const Case& c :
       {Case{1, 0xFFFF0000u}, Case{9, 0xFFFF0000u}, Case{11, 0x80FF0000u}, Case{2, 0x80FF0000u}}) {
    const Texture t = LoadTexture("Data/Textures/Wall.png", c.flags);
    ASSERT_NE(TexturePixels(t), nullptr);
    EXPECT_EQ(TexturePixels(t)[0], c.left) << c.flags;
    EXPECT_EQ(TexturePixels(t)[3], 0xFF0000FFu) << c.flags;
  }
}

// The 4 x 2 image holds two 2 x 2 frames. Loaded frames are numbered from 0 in the texture,
// whatever first frame was asked for.
TEST_F(TextureTest, AnimTextureCutsFramesLeftToRight) {
  const Texture t = LoadAnimTexture("Data/Textures/Wall.png", 3, 2, 2, 1, 1);
  ASSERT_TRUE(TextureExists(t));
  EXPECT_EQ(TextureFrames(t), 1);
  EXPECT_EQ(TextureWidth(t), 2);
  EXPECT_EQ(TexturePixels(t, 0)[0], 0xFF0000FFu);  // frame 1 is the right half
  const Texture both = LoadAnimTexture("Data/Textures/Wall.png", 3, 2, 2, 0, 2);
  EXPECT_EQ(TextureFrames(both), 2);
  EXPECT_EQ(TexturePixels(both, 0)[0], 0x80FF0000u);
  // Asking for more frames than the image holds, or impossible sizes, gives none.
  EXPECT_FALSE(LoadAnimTexture("Data/Textures/Wall.png", 1, 2, 2, 1, 2));
  // A frame 8 wide does not fit into 4 pixels, giving zero columns; the zero width below must be
  // refused before it is used as a divisor.
  EXPECT_FALSE(LoadAnimTexture("Data/Textures/Wall.png", 1, 8, 2, 0, 1));
  EXPECT_FALSE(LoadAnimTexture("Data/Textures/Wall.png", 1, 0, 2, 0, 1));
  EXPECT_EQ(TexturePixels(both, 2), nullptr);
}

TEST_F(TextureTest, CreateAndBufferToTex) {
  const Texture t = CreateTexture(2, 1, 9, 2);
  ASSERT_TRUE(TextureExists(t));
  // New frames start as zero pixels, even without the alpha flag.
  EXPECT_EQ(TexturePixels(t, 1)[0], 0u);
  const uint32_t pixels[2] = {0x00112233u, 0xFF445566u};
  BufferToTex(t, pixels, 1);
  EXPECT_EQ(TexturePixels(t, 1)[0], 0xFF112233u);  // no alpha flag: opaque
  BufferToTex(t, pixels, 2);                       // no such frame
  BufferToTex(t, nullptr, 0);
  // Frame 0 is untouched: the write went to frame 1, and the two calls above were ignored.
  EXPECT_EQ(TexturePixels(t, 0)[1], 0u);
  // Zero, negative and oversized sides are all refused.
  for (const auto& size : {std::pair{0, 4}, std::pair{4, -1}, std::pair{100000, 4}}) {
    EXPECT_FALSE(CreateTexture(size.first, size.second));
  }
  FreeTexture(t);
  FreeTexture(t);
  EXPECT_EQ(TexturePixels(t), nullptr);
  EXPECT_EQ(TextureWidth(t), 0);
  // A freed handle must be ignored here as well.
  BackBufferToTex(t);
}

TEST_F(TextureTest, LoadSpriteTexturesTheSprite) {
  const Entity sprite = LoadSprite("Data/Textures/Wall.png", 1);
  ASSERT_TRUE(EntityExists(sprite));
  EXPECT_EQ(CountSurfaces(sprite), 1);
  CreateCamera();
  PositionEntity(sprite, 0, 0, 10);
  RenderWorld();
  ASSERT_EQ(GetNullRecord()->last_frame.size(), 1u);
  ASSERT_EQ(GetNullRecord()->last_frame[0].draws.size(), 1u);
  // A width of 4 identifies the recorded texture as the loaded image.
  EXPECT_EQ(TextureWidth(GetNullRecord()->last_frame[0].draws[0].textures[0]), 4);
  FreeEntity(sprite);
  // Freeing the sprite must also free the texture that LoadSprite made for it, as the caller never
  // received a handle to it.
  EXPECT_EQ(LiveObjectCount(), 1);  // the camera
}

}  // namespace
