/*
 * Runs the start window, from building its gadgets to opening the game's graphics. ShowLauncher
 * fills the two boxes, then waits in an event loop until Launch sets LauncherDone or QuitGame ends
 * the program. The lists and the final choice are worked out by functions that touch no gadget;
 * they share ResolutionList and MapFileList, whose order matches the rows shown. An index picked
 * in the resolution box is therefore looked up directly in ResolutionList, so the list must be
 * filled before ChooseLaunch reads it. The result goes out through ScreenWidth, ScreenHeight and
 * StartMapName.
 */
#include "game/ui/launcher.h"

#include <algorithm>
#include <cstddef>

#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/core/quit.h"
#include "game/core/screen.h"
#include "game/core/stopwatch.h"
#include "game/locale/locale.h"
#include "runtime/core/events.h"
#include "runtime/core/files.h"
#include "runtime/core/program.h"
#include "runtime/core/text.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/target.h"
#include "runtime/gui/gui.h"

namespace game {

std::string StartMapName = "castle1";
std::string AutoLaunch = "false";
std::vector<std::string> MapFileList;
std::vector<std::string> ResolutionList(999);

rt::ImageRef TitleImage;
rt::Gadget* LauncherWindow = nullptr;
rt::Gadget* LauncherCanvas = nullptr;
rt::Gadget* LauncherPanel = nullptr;
rt::Gadget* ResolutionBox = nullptr;
rt::Gadget* MapBox = nullptr;
rt::Gadget* FullscreenButton = nullptr;
rt::Gadget* WindowedButton = nullptr;
rt::Gadget* LaunchButton = nullptr;
rt::Gadget* CancelButton = nullptr;
int LauncherDone = 0;

namespace {

std::string SizeText(int width, int height) { return rt::IntToString(width) + "x" + rt::IntToString(height); }

// Only the window is passed to FreeGadget; the pointers to the gadgets created inside it are just
// cleared, so whatever is needed from them must be read before this call.
void FreeLauncher() {
  rt::FreeGadget(LauncherWindow);
  LauncherWindow = LauncherCanvas = LauncherPanel = nullptr;
  ResolutionBox = MapBox = nullptr;
  FullscreenButton = WindowedButton = LaunchButton = CancelButton = nullptr;
  TitleImage = nullptr;
}

// Runs on each paint event of the canvas, which is made the current drawing target first because
// the draw calls name no target.
void DrawTitle() {
  rt::SetGraphics(rt::CanvasGraphics(LauncherCanvas));
  rt::DrawImage(TitleImage, 0, 0);
  rt::Flip(1);
}

// Turns the selections into the screen size and the start map. The gadgets are read first, since
// FreeLauncher clears their pointers. With no map selected the index is negative and an empty text
// stands for it, which ChooseLaunch turns into the main menu.
void Launch() {
  const int map = rt::SelectedGadgetItem(MapBox);
  const LaunchChoice choice =
      ChooseLaunch(rt::SelectedGadgetItem(ResolutionBox), map >= 0 ? rt::GadgetItemText(MapBox, map) : "",
                   rt::ButtonState(WindowedButton));
  ScreenWidth = choice.width;
  ScreenHeight = choice.height;
  StartMapName = choice.map;
  // The launcher goes, and Qt deletes its widgets, before the game's window opens: the canvas's
  // GL context would otherwise be made current behind the game window's back when it goes. The
  // game has no gadgets after it, so Qt's event loop retires with it.
  FreeLauncher();
  rt::PollSystem();
  rt::StopGui();
  // Without graphics there is nothing to return to, as the launcher is already gone, so the
  // program ends with exit code 1.
  if (!OpenGameGraphics(ScreenWidth, ScreenHeight, !choice.windowed)) rt::End(1);
  rt::HideMouse();
  LauncherDone = 1;
}

}  // namespace

int ScanMapFiles(const std::string& folder) {
  // Trailing slashes are cut, so "maps//" becomes "maps", while a lone "/" stays as it is.
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  int selected = -1;
  for (const std::string& file : rt::FilesUnder(root)) {
    // Lower-casing comes before the extension test, so "Castle1.BSP" is accepted and listed as
    // "castle1".
    const std::string entry = rt::Lower(rt::StripDir(file));
    if (rt::ExtractExt(entry) != "bsp") continue;
    // Only the extension goes: a name with ".bsp" inside it keeps the rest.
    const std::string name = entry.substr(0, entry.size() - 4);
    MapFileList.push_back(name);
    // Names are lower case here, so a StartMapName with capitals matches nothing. Of several equal
    // names the last one wins, because each match overwrites the index.
    if (name == StartMapName) selected = static_cast<int>(MapFileList.size()) - 1;
  }
  return selected;
}

ResolutionItems ListResolutionModes(const std::vector<rt::DisplayMode>& modes, int width, int height) {
  // One missing dimension replaces both, so a requested width is never paired with the desktop's
  // height.
  if (width == 0 || height == 0) {
    width = DesktopWidth;
    height = DesktopHeight;
  }
  // All slots are emptied first, so no size of an earlier listing stays behind the new ones. A
  // list that was made shorter grows back to the full count, because the loop below writes by
  // index without a check.
  std::fill(ResolutionList.begin(), ResolutionList.end(), std::string());
  if (ResolutionList.size() < static_cast<size_t>(MaxResolutions)) ResolutionList.resize(MaxResolutions);
  ResolutionItems result;
  int count = 0;
  for (const rt::DisplayMode& mode : modes) {
    if (count >= MaxResolutions) break;
    // A mode of unknown rate (0 Hz, as virtual displays and remote desktops report it) is not
    // one below 60 Hz: its rows alone decide.
    if ((mode.hz != 0 && mode.hz < RefreshRate) || mode.height < 720) continue;
    const std::string size = SizeText(mode.width, mode.height);
    // Only the slots filled so far are searched. The first mode of a size wins: a second 1920x1080
    // with another rate is skipped, and count does not move.
    const auto listed = ResolutionList.begin() + count;
    if (std::find(ResolutionList.begin(), listed, size) != listed) continue;
    result.items.push_back(size + " (" + rt::IntToString(mode.depth) + "bit, " + rt::IntToString(mode.hz) +
                           "Hz)");
    // count is the row of the item just added and also its slot in ResolutionList, which keeps the
    // two in step.
    if (mode.width == width && mode.height == height) result.selected = count;
    ResolutionList[static_cast<size_t>(count)] = size;
    ++count;
    WriteLog("Found Resolution: " + size);
  }
  return result;
}

MapItems ListMapChoices(const std::string& folder) {
  MapItems result;
  result.items.push_back(MainMenuName);
  // ScanMapFiles appends and returns an index into the whole of MapFileList, so the old length
  // marks where this folder's levels begin.
  const size_t before = MapFileList.size();
  const int start = ScanMapFiles(folder);
  result.items.insert(result.items.end(), MapFileList.begin() + static_cast<std::ptrdiff_t>(before),
                      MapFileList.end());
  // The added 1 steps over the "Main Menu" row. With 5 older entries and a match at index 7, the
  // row is 7 - 5 + 1 = 3. A result of -1 fails the test and leaves nothing selected.
  if (start >= static_cast<int>(before)) result.selected = start - static_cast<int>(before) + 1;
  return result;
}

LaunchChoice ChooseLaunch(int resolutionIndex, const std::string& mapText, bool windowed) {
  LaunchChoice choice;
  choice.windowed = windowed;
  // Both desktop dimensions must be known before either is used, so width and height come from the
  // same source.
  choice.width = DesktopWidth > 0 && DesktopHeight > 0 ? DesktopWidth : ScreenWidth;
  choice.height = DesktopWidth > 0 && DesktopHeight > 0 ? DesktopHeight : ScreenHeight;
  if (resolutionIndex >= 0 && static_cast<size_t>(resolutionIndex) < ResolutionList.size()) {
    const std::string& size = ResolutionList[static_cast<size_t>(resolutionIndex)];
    // "1280x800" splits at position 4 into 1280 and 800. An empty slot has no "x" and keeps the
    // default size, as does an entry where either number is not positive.
    const size_t p = size.find('x');
    if (p != std::string::npos) {
      const int w = rt::ToInt(size.substr(0, p));
      const int h = rt::ToInt(size.substr(p + 1));
      if (w > 0 && h > 0) {
        choice.width = w;
        choice.height = h;
      }
    }
  }
  choice.map = mapText.empty() ? MainMenuName : mapText;
  return choice;
}

bool WantsAutoLaunch(const std::string& autoLaunch) { return rt::Lower(autoLaunch) == "true"; }

void ListResolutions(int width, int height) {
  const ResolutionItems listed = ListResolutionModes(rt::GraphicsModes(), width, height);
  for (const std::string& item : listed.items) rt::AddGadgetItem(ResolutionBox, item);
  if (listed.selected >= 0) rt::SelectGadgetItem(ResolutionBox, listed.selected);
}

void QuitGame() {
  FreeLauncher();
  QuitProgram();
}

// The order matters: the GUI starts before any gadget is made, the title picture decides the
// window's size, and both boxes have their selection before an automatic launch can read it.
void ShowLauncher() {
  rt::StartGui();
  TitleImage = rt::LoadImage(GfxFolder + "title.tga");
  const int w = TitleImage ? TitleImage->Width() : MissingTitleWidth;
  const int h = TitleImage ? TitleImage->Height() : MissingTitleHeight;

  LauncherWindow =
      rt::CreateWindow(ProgramTitle, DesktopCentreX - w / 2, DesktopCentreY - (h + LauncherExtraHeight) / 2,
                       w, h + LauncherExtraHeight, nullptr, rt::WINDOW_TITLEBAR | rt::WINDOW_CLIENTCOORDS);
  LauncherCanvas = rt::CreateCanvas(0, 0, w, h, LauncherWindow, 0);
  rt::SetGadgetLayout(LauncherCanvas, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED);
  rt::ActivateGadget(LauncherCanvas);
  rt::SetGraphics(rt::CanvasGraphics(LauncherCanvas));
  StopWatch.Stop(LocaleTexts.Get("LOG_CREATECANVAS"));

  // Reset before the loop, so the function can be shown again after an earlier launch left it at
  // 1.
  LauncherDone = 0;
  const int c = w / 2;
  LauncherPanel = rt::CreatePanel(20, h + 15, w - 40, LauncherExtraHeight - 35, LauncherWindow,
                                  rt::PANEL_GROUP, LocaleTexts.Get("MENU_PANEL"));
  rt::CreateLabel("Graphics Resolution:", c - 230, 15, 128, 24, LauncherPanel);
  ResolutionBox = rt::CreateComboBox(c - 80, 10, 250, 32, LauncherPanel);
  // The current screen size is preselected; if either value is 0 the desktop size is looked for
  // instead.
  ListResolutions(ScreenWidth, ScreenHeight);

  rt::CreateLabel("Select Map to load:", c - 230, 45, 128, 24, LauncherPanel);
  MapBox = rt::CreateComboBox(c - 80, 42, 250, 32, LauncherPanel);
  const MapItems maps = ListMapChoices(MapFolder);
  for (const std::string& item : maps.items) rt::AddGadgetItem(MapBox, item);
  if (maps.selected >= 0) rt::SelectGadgetItem(MapBox, maps.selected);

  rt::CreateLabel("Screen Mode:", c - 230, 75, 128, 24, LauncherPanel);
  FullscreenButton = rt::CreateButton("Fullscreen", c - 80, 75, 96, 24, LauncherPanel, rt::BUTTON_RADIO);
  WindowedButton = rt::CreateButton("Windowed", c + 20, 75, 96, 24, LauncherPanel, rt::BUTTON_RADIO);
  rt::SetButtonState(WindowedButton, true);
  rt::SetButtonState(FullscreenButton, false);

  LaunchButton =
      rt::CreateButton(LocaleTexts.Get("MENU_LAUNCH"), c - 168, 108, 128, 24, LauncherPanel, rt::BUTTON_OK);
  CancelButton =
      rt::CreateButton(LocaleTexts.Get("MENU_CANCEL"), c - 2, 108, 128, 24, LauncherPanel, rt::BUTTON_PUSH);
  rt::ActivateGadget(LaunchButton);

  // The automatic launch queues the same event that a click on the launch button gives, so it
  // takes the normal path through the loop below with the preselected rows.
  if (WantsAutoLaunch(AutoLaunch)) {
    rt::Event launch;
    launch.id = rt::EVENT_GADGETACTION;
    launch.source = LaunchButton;
    launch.data = 1;
    rt::EmitEvent(launch);
  }

  while (LauncherDone != 1) {
    const rt::Event event = rt::WaitEvent();
    switch (event.id) {
      case rt::EVENT_WINDOWCLOSE:
      // QuitGame does not return, so control cannot run on into the next case.
      case rt::EVENT_APPTERMINATE: QuitGame();
      case rt::EVENT_GADGETACTION:
        if (event.source == CancelButton) QuitGame();
        // Launch clears the gadget pointers, so nothing after it in this pass may use them;
        // LauncherDone then ends the loop.
        if (event.source == LaunchButton) Launch();
        break;
      case rt::EVENT_GADGETPAINT:
        if (event.source == LauncherCanvas) DrawTitle();
        break;
      default: break;
    }
  }
}

}  // namespace game
