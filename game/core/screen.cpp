/*
 * Holds the screen state and opens the graphics that show it. OpenGameGraphics does not store the
 * size it is given, so ScreenWidth and ScreenHeight are set by the caller, and UpdateScaleFactors
 * has to run again after they change.
 */
#include "game/core/screen.h"

#include "engine/engine.h"
#include "game/core/log.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/window.h"

namespace game {

int ScreenWidth = 1280, ScreenHeight = 800;
int DesktopWidth = 0, DesktopHeight = 0, DesktopDepth = 0;
int DesktopCentreX = 0, DesktopCentreY = 0;
int GraphicsDepth = 0, GraphicsRate = 60, GraphicsMode = 1;
float AspectRatio = 1280 * 1.0f / 800;
float PixelScale = 0, GuiScaleX = 0, GuiScaleY = 0;

std::unique_ptr<rt::GraphicsWindow> GameWindow;
bool HeadlessGraphics = false;

void UpdateScaleFactors(int width) {
  // At 1280 x 800 a width of 640 gives PixelScale 2, and GuiScaleX becomes 1280 / 2560 = 0.5.
  PixelScale = width != 0 ? static_cast<float>(ScreenWidth) / static_cast<float>(width) : 1.0f;
  AspectRatio = ScreenHeight != 0 ? static_cast<float>(ScreenWidth) / static_cast<float>(ScreenHeight) : 1.0f;
  GuiScaleX = static_cast<float>(ScreenWidth) / 2560.0f;
  GuiScaleY = static_cast<float>(ScreenHeight) / 1440.0f;
}

bool OpenGameGraphics(int width, int height, bool fullscreen) {
  if (HeadlessGraphics) {
    engine::StartNull(width, height);
    return true;
  }
  rt::GraphicsSettings settings;
  settings.title = ProgramTitle;
  settings.width = width;
  settings.height = height;
  settings.depth = GraphicsDepth;
  settings.hz = RefreshRate;
  settings.fullscreen = fullscreen;
  GameWindow = rt::GraphicsWindow::Open(settings);
  if (!GameWindow) {
    WriteLog("Could not open the graphics: " + rt::LastGraphicsError());
    return false;
  }
  // A failed engine start is only logged: the window is open, so the result is still true.
  if (!engine::StartGL(width, height)) WriteLog("The 3D engine could not start in the graphics.");
  rt::HideMouse();
  return true;
}

}  // namespace game
