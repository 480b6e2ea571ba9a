// Under a display: the running game shows the hand at the bottom of the view with the crystal
// on it. The game starts in a window of its own on a small written level, with the models and
// textures of the built data tree; the last frame is kept as hud_frame.png in the test folder
// (VR_KEEP_TEST_DIRS keeps it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/app/frameloop.h"
#include "game/app/startup.h"
#include "game/hud/tests/hud_fixture.h"
#include "game/map/tests/bsp_writer.h"
#include "runtime/core/pixmap.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/window.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace game::hudtest {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const rt::Pixmap& p, int x, int y) {
  const uint32_t argb = p.ReadPixel(x, y);
  return {int((argb >> 16) & 255), int((argb >> 8) & 255), int(argb & 255)};
}

class RunningGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    const fs::path data = VR_SHIPPED_DATA_DIR;
    if (!fs::exists(data / "models/nav/hand.b3d") || !fs::exists(data / "textures/fx/sphere2.tga")) {
      GTEST_SKIP() << "the data tree is not built";
    }
    home_ = fs::current_path();
    folder_ = home_ / "running_game";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data/maps");
    fs::current_path(folder_);
    for (const char* sub : {"locale", "fonts", "gfx", "models", "textures", "shader"}) {
      if (fs::exists(data / sub)) fs::create_directory_symlink(data / sub, fs::path("data") / sub);
    }
    fs::copy_file(data / "maps/zkr.db", "data/maps/zkr.db");
    WriteLevel("data/maps/hudroom.bsp");
    rt::ClearPathCache();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    HeadlessGraphics = false;
    LaunchStep = OpenWithoutLauncher;  // straight into a 1280 x 800 window, no launcher
    ScreenWidth = 1280;
    ScreenHeight = 800;
  }
  void TearDown() override {
    if (folder_.empty()) return;
    ShutDownGame();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    fs::current_path(home_);
    if (std::getenv("VR_KEEP_TEST_DIRS") == nullptr) {
      std::error_code ec;
      fs::remove_all(folder_, ec);
    }
  }
  // A floor of 4 x 4 cells (both windings) in the file's axes, z up.
  static void WriteLevel(const std::string& path) {
    testing::BspWriter w;
    w.entities = "{\n\"classname\" \"worldspawn\"\n}\n";
    w.shaders = {"textures/base/floor"};
    auto v = [](float x, float y) {
      ibsp::Vertex vertex;
      vertex.pos[0] = x;
      vertex.pos[1] = y;
      vertex.st[0] = x / 128;
      vertex.st[1] = y / 128;
      return vertex;
    };
    const ibsp::Vertex up[4] = {v(0, 0), v(512, 0), v(512, 512), v(0, 512)};
    const ibsp::Vertex down[4] = {up[0], up[3], up[2], up[1]};
    w.AddQuad(up, 0, -1);
    w.AddQuad(down, 0, -1);
    w.models.push_back({{0, 0, 0}, {512, 512, 0}, 0, 2});
    ASSERT_TRUE(w.Write(path));
  }
  fs::path home_, folder_;
};

TEST_F(RunningGame, TheHandHoldsTheCrystalWithTheMinimapAtTheBottomOfTheView) {
  StartGame({"dungeon", "hudroom"});
  ASSERT_TRUE(GameWindow) << "no window";
  ASSERT_EQ(CurrentMap->LOADED, 1);
  for (int i = 0; i < 20; ++i) {
    rt::Delay(5);
    RunFrame();
  }
  // The scene as the last frame drew it, once whole and once without the crystal's layers
  // (which lie over the hand).
  engine::RenderWorld();
  const rt::Pixmap frame = rt::ReadBackBuffer(0, 0, ScreenWidth, ScreenHeight);
  ASSERT_EQ(frame.Width(), ScreenWidth);
  rt::SavePixmapPNG(frame, "hud_frame.png");
  for (const engine::Entity e : {Crystal, CrystalSprite, CrystalGlow}) engine::HideEntity(e);
  engine::RenderWorld();
  const rt::Pixmap hand = rt::ReadBackBuffer(0, 0, ScreenWidth, ScreenHeight);
  rt::SavePixmapPNG(hand, "hand_only.png");

  // Pixels of a kind in rows y0..y1 of the middle half of the view.
  auto count = [&](const rt::Pixmap& p, int y0, int y1, auto test) {
    int n = 0;
    for (int y = y0; y < y1; y += 2) {
      for (int x = ScreenWidth / 4; x < ScreenWidth * 3 / 4; x += 2) n += test(PixelAt(p, x, y)) ? 1 : 0;
    }
    return n;
  };
  auto skin = [](Rgb p) { return p.r > 60 && p.r > p.g + 15 && p.g > p.b; };
  auto glow = [](Rgb p) { return p.b > 80 && p.b > p.r + 20; };
  auto marker = [](Rgb p) { return p.r > 150 && p.g < 60 && p.b < 60; };
  const int half = ScreenHeight / 2, quarter = ScreenHeight / 4;
  EXPECT_GT(count(frame, half, ScreenHeight, glow), 50) << "no crystal";
  EXPECT_GT(count(frame, half, ScreenHeight, marker), 0) << "the crystal does not show the player's marker";
  EXPECT_EQ(count(frame, 0, quarter, glow), 0);
  EXPECT_GT(count(hand, half, ScreenHeight, skin), 200) << "no hand";
  EXPECT_EQ(count(hand, 0, quarter, skin), 0);
  EXPECT_EQ(count(hand, half, ScreenHeight, glow), 0);
}

}  // namespace
}  // namespace game::hudtest
