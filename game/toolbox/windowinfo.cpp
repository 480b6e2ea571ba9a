/*
 * Fills the two window records from SDL's geometry and the display areas, and sets a window's icon
 * from an image. TaskbarRecord is pure arithmetic on two rectangles, so it can be tested without a
 * display; TaskbarHeight feeds it the real desktop bounds. GetWindowInfoRec widens the client
 * rectangle by the frame thickness and maps SDL flags to style bits.
 */
#include "game/toolbox/windowinfo.h"

#include <SDL2/SDL.h>

#include "runtime/core/pixmap.h"

namespace game {

bool SetWindowIconFromExe(const std::string& path, rt::GraphicsWindow* window) {
  if (window == nullptr || window->Handle() == nullptr) return false;
  const auto image = rt::LoadPixmap(path);
  if (!image || image->Empty()) return false;
  // The surface made below points into these pixels and does not copy them, so they must outlive
  // it.
  rt::Pixmap pixels = *image;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.Pixels(), pixels.Width(), pixels.Height(),
                                                            32, pixels.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return false;
  SDL_SetWindowIcon(window->Handle(), surface);
  // SDL keeps its own copy of the icon, so the surface can be freed at once.
  SDL_FreeSurface(surface);
  return true;
}

APPBARDATA TaskbarRecord(const rt::Rect& full, const rt::Rect& usable) {
  APPBARDATA bar;
  bar.cbSize = 36;
  const int fullRight = full.x + full.width, fullBottom = full.y + full.height;
  const int usableRight = usable.x + usable.width, usableBottom = usable.y + usable.height;
  // The panel is the widest gap between the usable area and an edge of the display.
  struct Gap {
    int32_t edge;
    int size;
  } gaps[] = {{ABE_BOTTOM, fullBottom - usableBottom},
              {ABE_TOP, usable.y - full.y},
              {ABE_LEFT, usable.x - full.x},
              {ABE_RIGHT, fullRight - usableRight}};
  const Gap* best = nullptr;
  // The strict comparison lets the earlier entry win a tie, in the order bottom, top, left, right.
  // Zero or negative gaps do not count.
  for (const Gap& g : gaps)
    if (g.size > 0 && (best == nullptr || g.size > best->size)) best = &g;
  // uEdge is then 0, the same value as ABE_LEFT, so a caller has to tell a missing panel by its
  // empty rectangle.
  if (best == nullptr) return bar;
  bar.uEdge = best->edge;
  // Starts from the whole display, then pulls one side in to the usable area. A bottom panel on a
  // 1080 high display with 1040 usable keeps _bottom at 1080 and gets _top 1040.
  bar._left = full.x;
  bar._top = full.y;
  bar._right = fullRight;
  bar._bottom = fullBottom;
  switch (best->edge) {
    case ABE_BOTTOM: bar._top = usableBottom; break;
    case ABE_TOP: bar._bottom = usable.y; break;
    case ABE_LEFT: bar._right = usable.x; break;
    default: bar._left = usableRight; break;
  }
  return bar;
}

int TaskbarHeight() {
  rt::Rect full, usable;
  if (!rt::DesktopBounds(full, usable)) return 0;
  const APPBARDATA bar = TaskbarRecord(full, usable);
  // For a panel at the left or right this is the height of the whole display.
  return bar._bottom - bar._top;
}

TWindowInfo GetWindowInfoRec(rt::GraphicsWindow* window) {
  TWindowInfo info;
  info.cbSize = 60;
  SDL_Window* w = window != nullptr ? window->Handle() : nullptr;
  if (w == nullptr) return info;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &width, &height);
  int top = 0, left = 0, bottom = 0, right = 0;
  // Borderless and full-screen windows have no frame; the call fails or reports 0 for them.
  if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  info.cl = x;
  info.ct = y;
  info.cr = x + width;
  info.cb = y + height;
  // SDL reports the position and size of the client area, so the frame is added outside it: x =
  // 100 with a left border of 4 gives wl = 96.
  info.wl = x - left;
  info.wt = y - top;
  info.wr = x + width + right;
  info.wb = y + height + bottom;
  const Uint32 flags = SDL_GetWindowFlags(w);
  if (flags & SDL_WINDOW_SHOWN) info.dwStyle |= WS_VISIBLE;
  // WS_POPUP is the sign bit, so dwStyle is negative for borderless windows; test its bits with &
  // and not by comparing with 0.
  if (flags & SDL_WINDOW_BORDERLESS)
    info.dwStyle |= WS_POPUP;
  else
    info.dwStyle |= WS_CAPTION;
  if (flags & SDL_WINDOW_MINIMIZED) info.dwStyle |= WS_MINIMIZE;
  if (flags & SDL_WINDOW_MAXIMIZED) info.dwStyle |= WS_MAXIMIZE;
  if (flags & SDL_WINDOW_ALWAYS_ON_TOP) info.dwExStyle |= WS_EX_TOPMOST;
  if (flags & SDL_WINDOW_INPUT_FOCUS) info.dwWindowStatus |= WS_ACTIVECAPTION;
  info.cxWindowBorders = left;
  info.cyWindowBorders = bottom;
  return info;
}

}  // namespace game
