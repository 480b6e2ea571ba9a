// The main menu drawn over the 3D view: TGUI (the one GameGUI) holds the menu's images, cuts the
// two button skins (normal and highlighted) into a left cap, a stretched centre and a right cap,
// and draws the tiled background, the logo and the mouse cursor; TButton is one menu button with
// its layout, hit rectangle and skin state. InitButtons fills GameGUI from the
// media registry and makes the six menu buttons.
//
// Missing media draw nothing: a null logo, background, cursor, skin piece or font is skipped.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/pixmap.h"
#include "runtime/draw2d/image.h"

namespace game {

class TGUI {
 public:
  rt::ImageRef logo;
  rt::ImageRef background;
  std::shared_ptr<rt::Pixmap> off_pixmap;
  std::shared_ptr<rt::Pixmap> on_pixmap;
  int button_width = 0, button_height = 0;
  // Widths of the pieces cut by InitButtons: 32, 960 and 32 for a skin 1024 pixels wide. A
  // narrower skin gets a centre of its own width less the caps (none below 65 pixels), a wider
  // one keeps 960 centre columns and loses the columns between the centre and the right cap.
  int button_width_left = 0, button_width_center = 0, button_width_right = 0;
  std::shared_ptr<rt::Pixmap> px_off_left, px_off_center, px_off_right;
  std::shared_ptr<rt::Pixmap> px_on_left, px_on_center, px_on_right;
  rt::ImageRef off_left, off_center, off_right;
  rt::ImageRef on_left, on_center, on_right;

  // Cuts off_pixmap and on_pixmap (read at the same positions, within its own size) into the six
  // pieces and makes images of them. Without off_pixmap every piece stays null; without
  // on_pixmap the on pieces stay null.
  void InitButtons();
  void DrawLogo();
  void DrawBackground();
  void DrawCursor();
};

extern TGUI GameGUI;

class TButton {
 public:
  // The layout of the start: x the integer half of ScreenWidth, w = ScreenWidth * 0.3 * scalex,
  // h = ScreenHeight * 0.05, the off pieces of GameGUI.
  TButton();

  int id = 0;
  std::string title;
  float overscan = 0.0125f;
  float scalex = 1.0f, scaley = 1.0f;
  float x = 0, y = 0, w = 0, h = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  rt::ImageRef LF, CN, RT;
  int BUTTON_STATE = 0;

  // x = ScreenWidth / 2 (integer half), w = ScreenWidth * 0.33 * scalex, h = ScreenHeight * 0.05.
  void Update();
  // The mouse (MX, MY of MainCamera) lies strictly inside the hit rectangle.
  bool Hover() const;
  // Takes the on pieces when hovered, else the off pieces; returns the new BUTTON_STATE.
  int Highlight();
  // Only while MAINMENU is on: computes the hit rectangle, draws the skin, the black frame, the
  // DEBUG guide lines and the title with its shadow.
  void Draw();

  // A new button appended to the menu's button list, which owns it.
  static TButton& Add(int id);
  // The buttons in creation order.
  static const std::vector<std::unique_ptr<TButton>>& List();
  static void ClearList();
};

// Takes the registered LOGO, BACKGROUND, BUTTON_OFF and BUTTON_ON into GameGUI, cuts the button
// skins and makes the six buttons titled MenuTexts[0..5].
void InitButtons();

// What a click on one of the first five buttons does: the program's StartNewMap, which the
// start-up sets (while it is null those buttons do nothing). The last button ends the program
// (QuitProgram).
using MenuActionFunction = void (*)();
extern MenuActionFunction NewMapAction;

// The title text of the menu button id: MenuTexts[id] in capitals ("" past the list's end).
std::string MenuTitle(int id);
// Capitals of UTF-8 text for the Latin letters and the Latin-1 accented ones (ä becomes Ä;
// ß, which has no single capital, stays).
std::string UpperCaseText(std::string_view text);

}  // namespace game
