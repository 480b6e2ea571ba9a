// Window and task-bar records: the two Win32 record layouts the toolbox fills, filled on Linux
// from what the window system tells (SDL's display areas and window geometry), and the window
// icon set from an image file.
//
// Linux has no shell task-bar messages, window handles of 32 bits, window class atoms or creator
// versions: hwnd, uCallbackMessage, lParam, atomWindowType and wCreatorVersion stay 0. The style,
// extended style and status bits are those that the window's SDL state shows.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/graphics/window.h"

namespace game {

// 9 fields of 32 bits, 36 bytes, all 0 on creation.
struct APPBARDATA {
  int32_t cbSize = 0;
  int32_t hwnd = 0;
  int32_t uCallbackMessage = 0;
  int32_t uEdge = 0;
  int32_t _left = 0;
  int32_t _top = 0;
  int32_t _right = 0;
  int32_t _bottom = 0;
  int32_t lParam = 0;
};
static_assert(sizeof(APPBARDATA) == 36);

// 14 fields of 32 bits and 2 of 16 bits, 60 bytes, all 0 on creation. Rectangles are in desktop
// coordinates: the window with its frame, then the client area.
struct TWindowInfo {
  int32_t cbSize = 0;
  int32_t wl = 0, wt = 0, wr = 0, wb = 0;
  int32_t cl = 0, ct = 0, cr = 0, cb = 0;
  int32_t dwStyle = 0;
  int32_t dwExStyle = 0;
  int32_t dwWindowStatus = 0;
  int32_t cxWindowBorders = 0;
  int32_t cyWindowBorders = 0;
  int16_t atomWindowType = 0;
  int16_t wCreatorVersion = 0;
};
static_assert(sizeof(TWindowInfo) == 60);

// Edges of uEdge.
inline constexpr int32_t ABE_LEFT = 0, ABE_TOP = 1, ABE_RIGHT = 2, ABE_BOTTOM = 3;
// Style and status bits of TWindowInfo.
inline constexpr int32_t WS_POPUP = static_cast<int32_t>(0x80000000u);
inline constexpr int32_t WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_MAXIMIZE = 0x01000000;
inline constexpr int32_t WS_CAPTION = 0x00C00000;
inline constexpr int32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr int32_t WS_ACTIVECAPTION = 0x0001;

// Sets the window's icon to the image at path. Linux executables carry no icons, so path names
// an image file; false when it cannot be loaded or there is no window.
bool SetWindowIconFromExe(const std::string& path, rt::GraphicsWindow* window);

// The task bar's record: the strip between the display's full and usable areas (the panel along
// one edge), with cbSize 36. All 0 but cbSize when the usable area is the whole display.
APPBARDATA TaskbarRecord(const rt::Rect& full, const rt::Rect& usable);
// _bottom − _top of the first display's task-bar record; 0 without a display or a panel.
int TaskbarHeight();

// The window's information record with cbSize 60; only cbSize for no window.
TWindowInfo GetWindowInfoRec(rt::GraphicsWindow* window);

}  // namespace game
