// The HUD tests' fixture: the null engine renderer (or none, for GL tests that start their own),
// the game's flags, a fake clock, the main camera and the player as the start-up makes them, and
// a small data tree with a one-triangle hand, a two-surface compass and the HUD textures, each
// of which a test can leave out.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "game/core/flags.h"
#include "game/core/input.h"
#include "game/core/screen.h"
#include "game/hud/hud.h"
#include "game/map/current_map.h"
#include "game/media/loading.h"
#include "game/media/media.h"
#include "game/objects/debugoverlay.h"
#include "game/toolbox/modelwriters.h"
#include "runtime/core/clock.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "runtime/core/random.h"

namespace game::hudtest {

inline engine::detail::EntityData& Data(engine::Entity e) {
  engine::detail::EntityData* d = engine::detail::GetEntity(e);
  EXPECT_NE(d, nullptr);
  static engine::detail::EntityData none;
  return d != nullptr ? *d : none;
}

class HudFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartScene(true); }

  // Starts the engine (null renderer unless the caller started GL), the flags, the clock and
  // the camera and player.
  void StartScene(bool nullRenderer) {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = fs::current_path();
    folder_ = home_ / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    rt::ClearPathCache();
    if (nullRenderer) engine::StartNull(1280, 800);
    rt::SetClockSource([this] { return now; });
    rt::SeedRnd(7);
    TFlag::RemoveAddedFlags();
    AddDefaultFlags();
    TMedia::ResetRegistry();
    SetLoadingScreen(nullptr);  // the HUD's loads draw no loading screen, they only poll
    FrameCounter = TFPS();
    FrameCounter.multi = 0.16f;
    AspectRatio = 1.6f;
    MouseClicked2 = 0;
    TorchFactor = 1.0f;
    ResetHudState();

    MainCamera = std::make_unique<TCam>();
    MainCamera->Add();
    ThePlayer = std::make_unique<TPlayer>();
    ThePlayer->CAMERA = MainCamera.get();
    engine::EntityParent(MainCamera->cam, ThePlayer->PIVOT, false);
    ThePlayer->TORCH = engine::CreateLight(3, MainCamera->cam);
    engine::PositionEntity(ThePlayer->TORCH, 0, -4, 0);
  }

  void TearDown() override {
    CurrentMap.reset();
    ThePlayer.reset();
    MainCamera.reset();
    engine::EndGraphics();
    TFlag::RemoveAddedFlags();
    TMedia::ResetRegistry();
    rt::SetClockSource(nullptr);
    std::filesystem::current_path(home_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  static void ResetHudState() {
    HandPivot = MinimapCamera = PlayerMarker = HandModel = Crystal = CrystalSprite = CrystalGlow =
        HandLight = {};
    Compass = ScrollSprite = VisitedPivot = VisitedMarker = {};
    MinimapTexture = {};
    NextLightning = 0;
    LightningActive = LightningStrength = LightningBrightness = LightningType = 0;
    LightningIntensity = TorchIntensity = 0;
    LightSwitchFlag = 0;
    TorchPhaseA = TorchPhaseB = TorchFlicker = 0;
    TorchLastUpdate = 0;
    LightScale = 0;
  }

  // Writes and registers the HUD media the way the start-up loads them, except the keys in
  // `missing` (their files are not written, so they fail to load).
  void LoadMedia(const std::set<std::string>& missing = {}) {
    namespace fs = std::filesystem;
    fs::create_directories("data/models/nav");
    fs::create_directories("data/textures/fx");
    if (!missing.contains("HAND")) WriteModel("data/models/nav/hand.b3d", 1);
    if (!missing.contains("COMPASS")) WriteModel("data/models/nav/compass.b3d", 2);
    const struct {
      const char* key;
      const char* file;
      uint32_t colour;
      int flags;
    } textures[] = {{"NOTEX", "notex.png", 0xFFFF00FF, 9},
                    {"COMPASSINLAY", "fx/compass.png", 0xFF804020, 9},
                    {"SPHERE", "fx/sphere2.png", 0xFF8080FF, 9},
                    {"SPHEREGLOW", "fx/glow.png", 0xFF4060FF, 9},
                    {"SCROLL", "fx/scroll.png", 0xFFE0D0A0, 11}};
    for (const auto& t : textures) {
      if (!missing.contains(t.key)) {
        ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(4, 4, t.colour), std::string("data/textures/") + t.file));
      }
    }
    rt::ClearPathCache();
    MediaRegistry.Load("MOD", "COMPASS", "nav/compass.b3d", 0, 0, 0, 0, 1, 1);
    MediaRegistry.Load("MOD", "HAND", "nav/hand.b3d", 0, 0, 0, 0, 1, 1);
    for (const auto& t : textures) MediaRegistry.Load("TEX", t.key, t.file, t.flags, 0, 0, 0, 1, 1);
  }

  // A mesh of `surfaces` surfaces of one triangle each, written as B3D.
  static void WriteModel(const std::string& path, int surfaces) {
    const engine::Entity mesh = engine::CreateMesh();
    for (int s = 0; s < surfaces; ++s) {
      const engine::Surface surface = engine::CreateSurface(mesh);
      engine::AddVertex(surface, 0, 0, 0);
      engine::AddVertex(surface, 1, 0, 0);
      engine::AddVertex(surface, 0, 1, 0);
      engine::AddTriangle(surface, 0, 1, 2);
    }
    ASSERT_TRUE(SaveB3D(mesh, path));
    engine::FreeEntity(mesh);
  }

  // The whole rig as the start-up makes it.
  void CreateAll() {
    CreateHandRig();
    CreateCompass();
    CreateScrollSprite();
    CreateVisitedMap();
  }

  int64_t now = 1000;
  std::filesystem::path home_;
  std::filesystem::path folder_;
};

}  // namespace game::hudtest
