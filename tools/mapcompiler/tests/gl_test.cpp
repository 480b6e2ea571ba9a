// Under a display: a compiled floor lit by one light, drawn by the GL renderer with the
// shipped map shaders and back-face culling, seen from above (its open side): the floor covers
// the view and its lightmap is bright under the light and dim far from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/map/render_state.h"
#include "game/map/tbsp.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/window.h"
#include "tools/mapcompiler/compiler.h"
#include "tools/mapcompiler/tests/map_builder.h"

// The system's D-Bus library, loaded with the display, keeps a buffer to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace mapc {
namespace {

namespace fs = std::filesystem;
constexpr int kSize = 64;

int Brightness(const rt::Pixmap& p, int x, int y) {
  const uint32_t c = p.ReadPixel(x, y);
  return static_cast<int>(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255));
}

TEST(MapCompilerGL, ALitFloorShowsItsLightmapFromAbove) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  rt::GraphicsSettings settings;
  settings.title = "compiled map test";
  settings.width = kSize;
  settings.height = kSize;
  auto window = rt::GraphicsWindow::Open(settings);
  ASSERT_TRUE(window) << rt::LastGraphicsError();
  ASSERT_TRUE(engine::StartGL(kSize, kSize));
  game::LogEcho = 0;
  game::OpenLogFile();

  ASSERT_TRUE(testing::MakeLoaderDataTree(0xFFFFFFFFu));
  const std::string text =
      testing::EntityText({{"classname", "worldspawn"}},
                          testing::BoxBrush(0, 512, 0, 512, -16, 0, "test/a")) +
      testing::EntityText(
          {{"classname", "light"}, {"origin", "256 256 64"}, {"_color", "1 1 1"}, {"light", "200"}});
  ASSERT_EQ(testing::CompileInto(text, "lit"), "");

  game::BaseColour[0] = game::BaseColour[1] = game::BaseColour[2] = 0;
  game::TorchIntensity = 0;
  game::LightningIntensity = 0;
  game::FogFlag = 0;
  {
    game::TBSP map;
    map.MAPNAME = "lit";
    map.Load();
    ASSERT_EQ(map.LIGHTMAPCOUNT, 1);
    const engine::Entity camera = engine::CreateCamera();
    engine::CameraRange(camera, 1.0f, 2000.0f);
    engine::CameraClsColor(camera, 0, 0, 255);
    // Engine axes: the floor lies at height 0 over x and z from 0 to 512; the camera looks down
    // on its middle from high enough to see only floor.
    engine::PositionEntity(camera, 256, 200, 256);
    engine::RotateEntity(camera, 90, 0, 0);
    engine::RenderWorld();
    const rt::Pixmap frame = rt::ReadBackBuffer(0, 0, kSize, kSize);
    ASSERT_EQ(frame.Width(), kSize);
    int blue = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const uint32_t c = frame.ReadPixel(x, y);
        blue += (c & 0xFFFFFFu) == 0x0000FFu ? 1 : 0;
      }
    EXPECT_EQ(blue, 0) << "the floor does not cover the view: culled, or seen from below";
    const int middle = Brightness(frame, kSize / 2, kSize / 2);
    for (const auto& [x, y] :
         {std::pair{1, 1}, std::pair{kSize - 2, 1}, std::pair{1, kSize - 2}, std::pair{kSize - 2, kSize - 2}})
      EXPECT_GT(middle, Brightness(frame, x, y) + 60) << x << "," << y;
    engine::FreeEntity(camera);
    map.Unload();
  }
  engine::EndGraphics();
  window.reset();
  fs::remove_all("data");
}

}  // namespace
}  // namespace mapc
