// Under a display: the minimap texture holds what the minimap camera sees.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/hud/tests/hud_fixture.h"
#include "game/toolbox/procmesh.h"
#include "runtime/graphics/window.h"

// The system's D-Bus library, loaded with the display, keeps a buffer to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace game::hudtest {
namespace {

class MinimapGL : public HudFixture {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    rt::GraphicsSettings settings;
    settings.title = "minimap test";
    settings.width = 600;
    settings.height = 600;
    window_ = rt::GraphicsWindow::Open(settings);
    ASSERT_TRUE(window_) << rt::LastGraphicsError();
    ASSERT_TRUE(engine::StartGL(600, 600));
    StartScene(false);
  }
  void TearDown() override {
    if (!window_) return;
    HudFixture::TearDown();
    window_.reset();
  }
  static uint32_t Texel(int x, int y) {
    const uint32_t* pixels = engine::TexturePixels(MinimapTexture);
    return pixels != nullptr ? pixels[y * 512 + x] & 0xFFFFFFu : 0xDEADBEEFu;
  }
  std::unique_ptr<rt::GraphicsWindow> window_;
};

TEST_F(MinimapGL, ARedQuadUnderTheMinimapCameraReadsRedInTheTexture) {
  LoadMedia();
  CreateHandRig();
  engine::CameraClsColor(MinimapCamera, 0, 0, 255);
  engine::CameraClsColor(MainCamera->cam, 0, 255, 0);
  engine::PositionEntity(ThePlayer->PIVOT, 640, 72, -640);
  // A red floor tile 400 units wide under the player, seen from 584 units above.
  const engine::Entity tile = CreateColorQuad(255, 0, 0, 1, 1 + 2 + 16);
  engine::RotateMesh(tile, 90, 0, 0);
  engine::ScaleEntity(tile, 400, 400, 400);
  engine::PositionEntity(tile, 640, 0, -640);

  UpdateMinimap(*ThePlayer);

  EXPECT_EQ(Texel(256, 256), 0xFF0000u) << "the tile under the player";
  EXPECT_EQ(Texel(250, 270), 0xFF0000u);
  EXPECT_EQ(Texel(8, 8), 0x0000FFu) << "the minimap camera's background, not the main camera's";
  EXPECT_EQ(Texel(503, 503), 0x0000FFu);
}

}  // namespace
}  // namespace game::hudtest
