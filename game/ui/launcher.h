// The launcher window shown before the game opens its graphics: the title picture, the
// resolution box (display modes of 720 rows or more at 60 Hz or more or of an unknown rate,
// each size once), the map
// box ("Main Menu" and the scanned levels), full-screen or windowed, launch and cancel.
// ShowLauncher builds it on the runtime's GUI gadgets, runs its event loop
// and returns once the graphics are open; cancel or close end the program.
//
// The choices are worked out apart from the gadgets (ListResolutionModes, ListMapChoices,
// ChooseLaunch, WantsAutoLaunch), so they hold without a display. A launch with nothing selected in a box
// takes the desktop size, or "Main Menu".
//
// The launch's values live here: the map to start with and the auto-launch switch (the command
// line sets them first), the levels found in the map folder and the listed sizes.
#pragma once

#include <string>
#include <vector>

#include "runtime/draw2d/image.h"
#include "runtime/graphics/window.h"

namespace rt {
class Gadget;
}

namespace game {

// The map the game starts with, or MainMenuName for the main menu.
extern std::string StartMapName;  // "castle1"
// "true" (in any case) launches at once with the preselected choices.
extern std::string AutoLaunch;  // "false"
inline const std::string MainMenuName = "Main Menu";
// The launcher window is this much higher than its title picture.
inline constexpr int LauncherExtraHeight = 200;

// The level names of the map folder, in scan order.
extern std::vector<std::string> MapFileList;
// Appends the level names of the ".bsp" files under folder (lower-cased, extension removed) to
// MapFileList; returns the index of the last entry equal to StartMapName, or -1.
int ScanMapFiles(const std::string& folder);

// At most this many sizes are listed (the slots of ResolutionList).
inline constexpr int MaxResolutions = 999;
// "WIDTHxHEIGHT" of the listed sizes, in the launcher's order; empty texts after them.
extern std::vector<std::string> ResolutionList;  // 999 entries
// The launcher's picture size when "data/gfx/title.tga" cannot be loaded.
inline constexpr int MissingTitleWidth = 512;
inline constexpr int MissingTitleHeight = 256;

struct ResolutionItems {
  std::vector<std::string> items;  // "1280x800 (32bit, 60Hz)"
  int selected = -1;               // the item of the requested size, -1 when it is not listed
};

// Lists the modes of at least 720 rows and 60 Hz (or of an unknown rate, which the display gives
// as 0 Hz), each width x height once with the depth and
// rate of its first such mode: fills ResolutionList[0 .. count - 1] with "WxH" (the other
// slots empty), writes "Found Resolution: WxH" for each, and selects the item of width x height
// (the desktop size when either is 0).
ResolutionItems ListResolutionModes(const std::vector<rt::DisplayMode>& modes, int width, int height);

struct MapItems {
  std::vector<std::string> items;  // "Main Menu", then the levels in scan order
  int selected = -1;               // the last level named StartMapName, -1 when there is none
};

// "Main Menu" and the levels that ScanMapFiles(folder) appends to MapFileList.
MapItems ListMapChoices(const std::string& folder);

struct LaunchChoice {
  int width = 0;
  int height = 0;
  std::string map;
  bool windowed = true;
};

// What a launch with these selections starts: the size of ResolutionList[resolutionIndex]
// (the desktop size when no item is selected or the entry is not "WxH"; the current screen size
// when there is no desktop either) and the map text (mapText "" when no map is selected:
// "Main Menu").
LaunchChoice ChooseLaunch(int resolutionIndex, const std::string& mapText, bool windowed);

// AutoLaunch in lower case is "true".
bool WantsAutoLaunch(const std::string& autoLaunch);

// The launcher's gadgets, alive while it is shown (null otherwise).
extern rt::ImageRef TitleImage;
extern rt::Gadget* LauncherWindow;
extern rt::Gadget* LauncherCanvas;
extern rt::Gadget* LauncherPanel;
extern rt::Gadget* ResolutionBox;
extern rt::Gadget* MapBox;
extern rt::Gadget* FullscreenButton;
extern rt::Gadget* WindowedButton;
extern rt::Gadget* LaunchButton;
extern rt::Gadget* CancelButton;
// 1 once the graphics are open.
extern int LauncherDone;

// Shows the launcher: returns once the graphics are open.
void ShowLauncher();

// Fills ResolutionBox from the display's modes (ListResolutionModes) and selects the item.
void ListResolutions(int width, int height);
// Frees the launcher, closes the graphics and ends the program with exit code 0.
[[noreturn]] void QuitGame();

}  // namespace game
