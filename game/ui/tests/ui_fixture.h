// The test fixture of the menu and overlay: a screen of 1280 x 800 with its scale factors, the
// null engine renderer and a main camera, the recording 2D backend, the 24 default flags, a
// media registry whose entries the test fills with made-up skins, images and a fixed-metric
// font, and an exit handler that throws.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/core/flags.h"
#include "game/core/input.h"
#include "game/core/log.h"
#include "game/core/screen.h"
#include "game/locale/locale.h"
#include "game/media/loading.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/ui/launcher.h"
#include "game/ui/menu.h"
#include "runtime/core/program.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/draw2d/recording.h"
#include "runtime/graphics/input.h"

namespace game::uitest {

struct ExitCalled {
  int code;
};

// A skin whose pixel at column c is opaque with c in its low bits, so a piece shows which
// columns it was cut from.
inline std::shared_ptr<rt::Pixmap> ColumnSkin(int width, int height, uint32_t base = 0xFF000000u) {
  auto skin = std::make_shared<rt::Pixmap>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) skin->WritePixel(x, y, base | static_cast<uint32_t>(x));
  return skin;
}

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLoadingScreen(nullptr);  // the menu's loads draw no loading screen, they only poll
    LogEcho = 0;
    OpenLogFile();
    engine::StartNull(1280, 800);
    rt::SetDrawBackend(recorder);
    rt::SetExitHandler([](int code) { throw ExitCalled{code}; });
    rt::ResetInput();
    TFlag::RemoveAddedFlags();
    AddDefaultFlags();
    TMedia::ResetRegistry();
    MapFileList.clear();
    MouseClicked1 = 0;
    ScreenWidth = 1280;
    ScreenHeight = 800;
    UpdateScaleFactors(ScreenWidth);
    MainCamera = std::make_unique<TCam>();
    MainCamera->Add();
    MenuTexts = TLocaleArray({"New", "Load", "Save", "Options", "Credits", "Quit"});
    GameGUI = TGUI();
    TButton::ClearList();
  }

  void TearDown() override {
    TButton::ClearList();
    GameGUI = TGUI();
    MainCamera.reset();
    TMedia::ResetRegistry();
    TFlag::RemoveAddedFlags();
    rt::SetExitHandler(nullptr);
    rt::SetDrawBackend(nullptr);
    engine::EndGraphics();
  }

  // Registers an object under a key of the category as a load would (the file does not exist,
  // the record takes the object).
  template <class T>
  static void Register(const std::string& cat, const std::string& key, T object) {
    MediaRegistry.Load(cat, key, "missing-" + key, 0, 0, 0, 0, 1, 1);
    TMedia::Find(key)->obj = std::move(object);
  }

  // Every menu medium: 1024 x 128 skins, a 64 x 32 logo, a 1024 x 1024 background, a 16 x 16
  // cursor and the "LARGE" font with advance 10 and height 20.
  void RegisterMenuMedia() {
    Register("PIX", "BUTTON_OFF", ColumnSkin(1024, 128));
    Register("PIX", "BUTTON_ON", ColumnSkin(1024, 128, 0xFF100000u));
    Register("IMG", "LOGO", rt::CreateImage(64, 32));
    Register("IMG", "BACKGROUND", rt::CreateImage(1024, 1024));
    Register("IMG", "CURSORIMAGE", rt::CreateImage(16, 16));
    Register("FNT", "LARGE", rt::MakeFixedMetricFont(10, 20));
  }

  static void Mouse(int x, int y) {
    MainCamera->MX = x;
    MainCamera->MY = y;
  }

  std::vector<rt::DrawCall> Lines() const { return recorder->CallsOf(rt::DrawCall::Kind::Line); }
  std::vector<rt::DrawCall> Images() const { return recorder->CallsOf(rt::DrawCall::Kind::Image); }

  std::shared_ptr<rt::RecordingBackend> recorder = std::make_shared<rt::RecordingBackend>(1280, 800);
};

}  // namespace game::uitest
