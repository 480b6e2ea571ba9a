// The game's graphics window on SDL2: a borderless window or a full-screen display mode with an
// OpenGL compatibility-profile context and GLEW initialised, the display's mode list and desktop
// size, and the SDL system pump that turns SDL's events into runtime events (PollSystem runs it).
//
// The window is a GraphicsTarget: opening it makes it the current graphics, and Flip shows it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/graphics/target.h"

struct SDL_Window;

namespace rt {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int depth = 0;  // bits per pixel
  int hz = 0;     // 0 when the driver does not say
};

// The modes of the first display in the driver's order; empty without a display.
std::vector<DisplayMode> GraphicsModes();
// The desktop's mode; all 0 without a display.
DisplayMode DesktopMode();
int DesktopWidth();
int DesktopHeight();
int DesktopDepth();

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};
// The first display's full and usable area (the usable area leaves out panels and task bars);
// nothing is filled and false is returned without a display.
bool DesktopBounds(Rect& full, Rect& usable);

// Position value that centres the window on the desktop.
inline constexpr int kCentred = -1;

struct GraphicsSettings {
  std::string title;
  int width = 1280;
  int height = 800;
  int depth = 0;  // 0: the desktop's
  int hz = 60;    // refresh rate; also paces Flip(-1)
  bool fullscreen = false;
  int x = kCentred;
  int y = kCentred;
};

class GraphicsWindow : public GraphicsTarget {
 public:
  // Opens the window and its context, makes it the current graphics and starts its event pump.
  // Nothing on failure; the reason is in LastGraphicsError().
  static std::unique_ptr<GraphicsWindow> Open(const GraphicsSettings& settings);
  ~GraphicsWindow() override;
  GraphicsWindow(const GraphicsWindow&) = delete;
  GraphicsWindow& operator=(const GraphicsWindow&) = delete;

  void MakeCurrent() override;
  void Present(int sync) override;
  int TargetWidth() const override;
  int TargetHeight() const override;
  void MovePointer(int x, int y) override;
  void SetPointerVisible(bool visible) override;

  // Moves and resizes a windowed window (kCentred centres an axis); full screen ignores it.
  void SetShape(int x, int y, int width, int height);
  void SetTitle(const std::string& title);
  bool Fullscreen() const { return fullscreen_; }
  SDL_Window* Handle() const { return window_; }

 private:
  GraphicsWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  const void* glContext_ = nullptr;  // the context as GLX knows it; null without GLX
  bool fullscreen_ = false;
  int swapInterval_ = -2;
  FramePacer pacer_;
};

const std::string& LastGraphicsError();

// Runs SDL's event queue once (waiting up to timeoutMs for the first event when it is positive)
// and emits every event as a runtime event whose source is the graphics window it belongs to.
// The open windows share one system pump that does this.
void PumpSdlEvents(int timeoutMs);

}  // namespace rt
