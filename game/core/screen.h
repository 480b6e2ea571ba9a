// The game's screen: its size in pixels with the scale factors against the 2560 x 1440 reference
// screen, the desktop it opens on, and the graphics that show it (the game window, or for tests
// the null renderer). The launcher or the start-up opens the graphics and the resolution change
// resizes them; the overlay, the HUD and the placement of sprites by pixels read the size.
#pragma once

#include <memory>
#include <string>

namespace rt {
class GraphicsWindow;
}

namespace game {

// The title of the game's windows.
inline const std::string ProgramTitle = "Vorundale 1.000";
// The rate the graphics open with; the launcher lists the display modes of at least this rate.
inline constexpr int RefreshRate = 60;

extern int ScreenWidth, ScreenHeight;  // 1280 x 800
extern int DesktopWidth, DesktopHeight, DesktopDepth;
extern int DesktopCentreX, DesktopCentreY;
extern int GraphicsDepth, GraphicsRate, GraphicsMode;
extern float AspectRatio;  // ScreenWidth / ScreenHeight
extern float PixelScale, GuiScaleX, GuiScaleY;

// The game window in windowed mode; null in full-screen mode and without graphics.
extern std::unique_ptr<rt::GraphicsWindow> GameWindow;
// Set by tests: the graphics open with the null renderer and no window.
extern bool HeadlessGraphics;

// PixelScale = ScreenWidth / width (1 for a width of 0), AspectRatio, and GuiScaleX and GuiScaleY
// against 2560 x 1440, from the current screen size.
void UpdateScaleFactors(int width);
// Opens the game's graphics (an SDL window, or with HeadlessGraphics the null renderer) at
// width x height and starts the engine in it; false when no window could be opened.
bool OpenGameGraphics(int width, int height, bool fullscreen);

}  // namespace game
