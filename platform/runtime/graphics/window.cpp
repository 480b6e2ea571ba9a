// SDL2 window, GL context, display modes and the SDL event pump.
#include "runtime/graphics/window.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/sdlevents.h"

namespace rt {
namespace {

std::string g_error;

bool EnsureVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_error = SDL_GetError();
    return false;
  }
  return true;
}

DisplayMode FromSdl(const SDL_DisplayMode& m) {
  // Formats of 24 colour bits stored in 4 bytes count as 32-bit modes, as desktops report them.
  const int bytes = SDL_BYTESPERPIXEL(m.format);
  const int depth = bytes == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format));
  return DisplayMode{m.w, m.h, depth, m.refresh_rate};
}

// The open windows by SDL window id, and the one system pump they share.
std::vector<GraphicsWindow*> g_windows;
int g_pumpId = 0;

Uint32 WindowIdOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_WINDOWEVENT: return e.window.windowID;
    default: return 0;
  }
}

const void* SourceOf(const SDL_Event& e) {
  const Uint32 id = WindowIdOf(e);
  for (GraphicsWindow* w : g_windows)
    if (id != 0 && SDL_GetWindowID(w->Handle()) == id) return w;
  // Application events (quit) and events without a window go to the first window.
  return g_windows.empty() ? nullptr : g_windows.front();
}

void SdlPump(bool wait) {
  int timeout = 0;
  if (wait) {
    // Block until an SDL event comes, but not past the next timer tick.
    const int64_t due = MillisecsUntilNextTick();
    timeout = static_cast<int>(due < 0 ? 50 : std::clamp<int64_t>(due, 1, 50));
  }
  PumpSdlEvents(timeout);
}

}  // namespace

const std::string& LastGraphicsError() { return g_error; }

std::vector<DisplayMode> GraphicsModes() {
  std::vector<DisplayMode> modes;
  if (!EnsureVideo()) return modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back(FromSdl(m));
  }
  return modes;
}

DisplayMode DesktopMode() {
  SDL_DisplayMode m;
  if (!EnsureVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return {};
  return FromSdl(m);
}

int DesktopWidth() { return DesktopMode().width; }
int DesktopHeight() { return DesktopMode().height; }
int DesktopDepth() { return DesktopMode().depth; }

bool DesktopBounds(Rect& full, Rect& usable) {
  SDL_Rect f, u;
  if (!EnsureVideo() || SDL_GetDisplayBounds(0, &f) != 0 || SDL_GetDisplayUsableBounds(0, &u) != 0)
    return false;
  full = Rect{f.x, f.y, f.w, f.h};
  usable = Rect{u.x, u.y, u.w, u.h};
  return true;
}

void PumpSdlEvents(int timeoutMs) {
  // SDL's queue keeps the order: a hook that polls while an event is delivered runs this again,
  // which goes on with the events after it; this loop then carries on with what is left.
  SDL_Event e;
  bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
  while (have) {
    if (e.type == SDL_QUIT) RequestTerminate();
    if (auto ev = TranslateSdlEvent(e, SourceOf(e))) EmitEvent(std::move(*ev));
    have = SDL_PollEvent(&e) != 0;
  }
}

std::unique_ptr<GraphicsWindow> GraphicsWindow::Open(const GraphicsSettings& s) {
  g_error.clear();
  if (s.width <= 0 || s.height <= 0) {
    g_error = "invalid graphics size";
    return nullptr;
  }
  if (!EnsureVideo()) return nullptr;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  std::unique_ptr<GraphicsWindow> w(new GraphicsWindow());
  w->fullscreen_ = s.fullscreen;
  // A full-screen window gets its display mode before it is shown.
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= s.fullscreen ? (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIDDEN) : SDL_WINDOW_BORDERLESS;
  const int x = s.x == kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : s.x;
  const int y = s.y == kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : s.y;
  w->window_ = SDL_CreateWindow(s.title.c_str(), x, y, s.width, s.height, flags);
  if (w->window_ == nullptr) {
    // Some visuals have no stencil: try once more without it.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    w->window_ = SDL_CreateWindow(s.title.c_str(), x, y, s.width, s.height, flags);
  }
  if (w->window_ == nullptr) {
    g_error = SDL_GetError();
    return nullptr;
  }
  if (s.fullscreen) {
    SDL_DisplayMode want{};
    want.w = s.width;
    want.h = s.height;
    want.refresh_rate = s.hz;
    if (s.depth == 16) want.format = SDL_PIXELFORMAT_RGB565;
    SDL_DisplayMode got;
    if (SDL_GetClosestDisplayMode(0, &want, &got) != nullptr) SDL_SetWindowDisplayMode(w->window_, &got);
    SDL_ShowWindow(w->window_);
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) {
    g_error = SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->glContext_ = glXGetCurrentContext();
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  // GLEW built for GLX reports a missing GLX display under other window systems even though
  // the GL entry points load; only a failure to load GL itself is fatal.
  if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
    g_error = reinterpret_cast<const char*>(glewGetErrorString(glew));
    return nullptr;
  }
  w->pacer_.SetRate(s.hz);
  InstallInputHook();
  g_windows.push_back(w.get());
  if (g_pumpId == 0) g_pumpId = AddSystemPump(SdlPump);
  SetGraphics(w.get());
  return w;
}

GraphicsWindow::~GraphicsWindow() {
  ReleaseGraphics(this);
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), this), g_windows.end());
  if (g_windows.empty() && g_pumpId != 0) {
    RemoveSystemPump(g_pumpId);
    g_pumpId = 0;
  }
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void GraphicsWindow::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window_) {
    // SDL believes the context current and would skip the request. Another toolkit (a Qt GL
    // widget) may have switched contexts without SDL knowing: GL tells which one is current.
    // Only then is it released and made current again (without GLX, always).
    if (glContext_ != nullptr && glXGetCurrentContext() == glContext_) return;
    SDL_GL_MakeCurrent(window_, nullptr);
  }
  SDL_GL_MakeCurrent(window_, context_);
}

void GraphicsWindow::Present(int sync) {
  // -1: no vertical-blank wait, the flips are paced to the refresh rate by the clock instead.
  const int interval = sync > 0 ? 1 : 0;
  if (interval != swapInterval_) {
    SDL_GL_SetSwapInterval(interval);
    swapInterval_ = interval;
  }
  if (sync < 0) pacer_.Wait();
  SDL_GL_SwapWindow(window_);
}

int GraphicsWindow::TargetWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GraphicsWindow::TargetHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void GraphicsWindow::MovePointer(int x, int y) { SDL_WarpMouseInWindow(window_, x, y); }

void GraphicsWindow::SetPointerVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void GraphicsWindow::SetShape(int x, int y, int width, int height) {
  if (fullscreen_) return;
  if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, x == kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : x,
                        y == kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : y);
}

void GraphicsWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace rt
