// GUI gadgets on Qt 6 Widgets: windows, canvases, panels, labels, text fields and areas, combo
// boxes, buttons, progress bars, toolbars and menus, placed at absolute positions in their
// parent's client area. What the user does with them reaches the runtime's event chain:
//   GadgetAction 8193  source = the gadget; data = the item index (combo box, toolbar), the
//                      button state (check and radio buttons) or 0
//   GadgetPaint 8194   source = the canvas, emitted while its GL context is current
//   WindowClose 16387  source = the window (the window stays open: the program decides)
//   MenuAction 32769   source = the menu item, data = its tag
//   MouseDown/Up/Move/Wheel and KeyDown/Up on a canvas, source = the canvas, x and y in pixels.
// Qt's event loop runs as a system pump of the runtime (PollSystem / WaitEvent), started by
// StartGui and retired by StopGui. Gadgets are handles owned by the runtime; freeing a gadget frees its
// children, and every call on a null handle does nothing and returns 0 or "".
#pragma once

#include <string>

#include "runtime/core/pixmap.h"
#include "runtime/graphics/target.h"

class QWidget;

namespace rt {

class Gadget;

// Window style bits.
enum WindowStyle : int {
  WINDOW_TITLEBAR = 1,
  WINDOW_RESIZABLE = 2,
  WINDOW_MENU = 4,
  WINDOW_STATUS = 8,
  WINDOW_CLIENTCOORDS = 32,  // the size is that of the client area
};
// Button styles.
enum ButtonStyle : int { BUTTON_PUSH = 0, BUTTON_CHECKBOX = 2, BUTTON_RADIO = 3, BUTTON_OK = 8 };
// Panel styles.
enum PanelStyle : int { PANEL_PLAIN = 0, PANEL_GROUP = 3 };
// Edge locks of SetGadgetLayout.
enum EdgeLock : int { EDGE_CENTERED = 0, EDGE_ALIGNED = 1, EDGE_RELATIVE = 2 };

// Creates the Qt application (once) and registers its event pump.
void StartGui();
// Retires the event pump once a program's gadgets are gone (the game after its launcher): the
// polls no longer run Qt's event loop, and with no gadget left the Qt application ends. Creating
// a gadget starts both again.
void StopGui();

// Windows are placed on the desktop; with no title-bar bit they are borderless.
Gadget* CreateWindow(const std::string& title, int x, int y, int width, int height, Gadget* parent = nullptr,
                     int style = WINDOW_TITLEBAR | WINDOW_CLIENTCOORDS);
Gadget* CreateCanvas(int x, int y, int width, int height, Gadget* parent, int style = 0);
Gadget* CreatePanel(int x, int y, int width, int height, Gadget* parent, int style = PANEL_PLAIN,
                    const std::string& title = "");
Gadget* CreateLabel(const std::string& text, int x, int y, int width, int height, Gadget* parent,
                    int style = 0);
Gadget* CreateTextField(int x, int y, int width, int height, Gadget* parent, int style = 0);
Gadget* CreateTextArea(int x, int y, int width, int height, Gadget* parent, int style = 0);
Gadget* CreateComboBox(int x, int y, int width, int height, Gadget* parent, int style = 0);
Gadget* CreateButton(const std::string& text, int x, int y, int width, int height, Gadget* parent,
                     int style = BUTTON_PUSH);
Gadget* CreateProgressBar(int x, int y, int width, int height, Gadget* parent, int style = 0);
// A toolbar of the window whose item icons are the square cells of strip (height × height).
Gadget* CreateToolbar(const Pixmap& strip, Gadget* window);

// Menus: the window's menu bar root, top-level menus under it, items under those. An item with
// empty text is a separator. Changes show at once; the menu bar needs no redraw.
Gadget* WindowMenu(Gadget* window);
Gadget* CreateMenu(const std::string& text, int tag, Gadget* parent);
void CheckMenu(Gadget* menu, bool checked = true);
bool MenuChecked(Gadget* menu);

void FreeGadget(Gadget* gadget);

void ShowGadget(Gadget* gadget);
void HideGadget(Gadget* gadget);
bool GadgetHidden(Gadget* gadget);
void SetGadgetText(Gadget* gadget, const std::string& text);
std::string GadgetText(Gadget* gadget);
void SetGadgetShape(Gadget* gadget, int x, int y, int width, int height);
int GadgetX(Gadget* gadget);
int GadgetY(Gadget* gadget);
int GadgetWidth(Gadget* gadget);
int GadgetHeight(Gadget* gadget);
// How each edge follows the parent when it is resized.
void SetGadgetLayout(Gadget* gadget, int left, int right, int top, int bottom);
void SetGadgetToolTip(Gadget* gadget, const std::string& tip);
void SetGadgetEnabled(Gadget* gadget, bool enabled);
void ActivateGadget(Gadget* gadget);  // focus
void SetStatusText(Gadget* window, const std::string& text);

// Check and radio buttons; toolbar items use the item calls.
void SetButtonState(Gadget* button, bool checked);
bool ButtonState(Gadget* button);
void SetProgress(Gadget* bar, double value);  // 0 .. 1
// The icon of a push button, shown at the pixmap's size.
void SetGadgetPixmap(Gadget* button, const Pixmap& pixmap);

// Item lists of combo boxes and toolbars. The icon is a cell of the gadget's icon strip, -1 none.
void SetGadgetIconStrip(Gadget* gadget, const Pixmap& strip);
int AddGadgetItem(Gadget* gadget, const std::string& text, int icon = -1, const std::string& tip = "");
void ModifyGadgetItem(Gadget* gadget, int index, const std::string& text, int icon = -1,
                      const std::string& tip = "");
void ClearGadgetItems(Gadget* gadget);
int CountGadgetItems(Gadget* gadget);
std::string GadgetItemText(Gadget* gadget, int index);
// Combo boxes select one item (-1 none); toolbar items are pressed or not.
void SelectGadgetItem(Gadget* gadget, int index);
void DeselectGadgetItem(Gadget* gadget, int index);
int SelectedGadgetItem(Gadget* gadget);
bool GadgetItemSelected(Gadget* gadget, int index);

// A canvas's drawing target: SetGraphics(CanvasGraphics(canvas)) makes its GL context current
// for the 2D layer; Flip shows what was drawn. RedrawGadget asks for a repaint (GadgetPaint).
GraphicsTarget* CanvasGraphics(Gadget* canvas);
void RedrawGadget(Gadget* gadget);

// The Qt widget behind a gadget (nullptr for menus), for tests and for callers that need Qt.
QWidget* GadgetWidget(Gadget* gadget);

}  // namespace rt
