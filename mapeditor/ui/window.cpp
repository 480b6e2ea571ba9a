// The main window, its menus and its toolbar.
#include <QGuiApplication>
#include <QScreen>

#include "mapeditor/export/export_level.h"
#include "mapeditor/ui/editor.h"
#include "runtime/core/random.h"
#include "runtime/gui/requester.h"

namespace editor {

namespace {
// Builds the editor's window with its toolbar, canvas, side bar and menus, and turns toolbar
// clicks into actions. CreateMainWindow has to run before CreateMenus, which hangs its menus on
// the window, and both before UpdateOptionChecks, which marks the menu items and toolbar buttons
// from the Show flags. ToolbarAction calls some commands directly and posts others as menu events,
// so a button and its menu item take the same path. Exporting runs within the call, and therefore
// paints its own signs of progress.
constexpr const char* Title = "Vorundale Database Editor beta";
constexpr int SidebarWidth = 300;

struct ToolItem {
  const char* tip;
};
// The position in this table is the item's number on the toolbar, in ToolbarAction's cases and in
// UpdateOptionChecks (5 to 9), so an entry put in between shifts the meaning of those after it.
constexpr ToolItem ToolItems[13] = {{"New Level"},
                                    {"Save Changes to Database"},
                                    {"Export current Map to Editor"},
                                    {"Undo"},
                                    {"Redo"},
                                    {"Switch Colors"},
                                    {"Switch Raster"},
                                    {"Switch Base Boundaries"},
                                    {"Switch Highlight Boundaries"},
                                    {"Switch Icons"},
                                    {"Save Screenshot"},
                                    {"Edit Mode"},
                                    {"Edit Heightmap"}};
}  // namespace

void Editor::CreateMainWindow() {
  rt::SetAppTitle(Title);
  int desktopW = 0, desktopH = 0;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    desktopW = screen->availableGeometry().width();
    desktopH = screen->availableGeometry().height();
  }
  // The client area holds the canvas and the side bar; menus, toolbar and status bar add to it.
  MainWindow =
      rt::CreateWindow(Title, desktopW / 2 - (CanvasSize + SidebarWidth) / 2,
                       desktopH / 2 - (CanvasSize + 108) / 2, CanvasSize + SidebarWidth, CanvasSize, nullptr,
                       rt::WINDOW_TITLEBAR | rt::WINDOW_MENU | rt::WINDOW_STATUS | rt::WINDOW_CLIENTCOORDS);
  EditorToolbar = rt::CreateToolbar(Assets.ToolbarIcons, MainWindow);
  rt::ClearGadgetItems(EditorToolbar);
  for (int i = 0; i < 13; ++i) rt::AddGadgetItem(EditorToolbar, "", i, ToolItems[i].tip);
  MapCanvas = rt::CreateCanvas(0, 0, CanvasSize, CanvasSize, MainWindow);
  rt::SetGadgetLayout(MapCanvas, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED);
  Sidebar = rt::CreatePanel(CanvasSize, 0, SidebarWidth, CanvasSize, MainWindow, rt::PANEL_PLAIN);
  // Centred on the canvas, whose child it is: 432 - 100 = 332 and 432 - 10 = 422. It stays hidden
  // until an export shows it.
  ExportProgressBar = rt::CreateProgressBar(CanvasSize / 2 - 100, CanvasSize / 2 - 10, 200, 20, MapCanvas);
  rt::HideGadget(ExportProgressBar);
}

void Editor::CreateMenus() {
  rt::Gadget* root = rt::WindowMenu(MainWindow);
  FileMenu = rt::CreateMenu("File", 0, root);
  rt::CreateMenu("Export Editor Map", MenuExport, FileMenu);
  rt::CreateMenu("Save Screenshot", MenuScreenshot, FileMenu);
  rt::CreateMenu("Exit", MenuExit, FileMenu);
  OptionsMenu = rt::CreateMenu("Options", 0, root);
  OptionItems[0] = rt::CreateMenu("Show Icons", MenuIcons, OptionsMenu);
  OptionItems[1] = rt::CreateMenu("Show Colors", MenuColors, OptionsMenu);
  OptionItems[2] = rt::CreateMenu("Show Base Boundaries", MenuBase, OptionsMenu);
  OptionItems[3] = rt::CreateMenu("Show Highlight Boundaries", MenuHighlight, OptionsMenu);
  OptionItems[4] = rt::CreateMenu("Show Raster", MenuRaster, OptionsMenu);
}

// The table is needed because OptionItems follows the menu's order and the toolbar has another:
// Show Icons is menu item 0 but tool 9. The flags are copied when the table is built, so call this
// after changing one; a value other than 1 counts as off.
void Editor::UpdateOptionChecks() {
  struct Link {
    int flag;
    rt::Gadget* item;
    int tool;
  } links[] = {{ShowColors, OptionItems[1], 5},
               {ShowRaster, OptionItems[4], 6},
               {ShowBaseBoundaries, OptionItems[2], 7},
               {ShowHighlightBoundaries, OptionItems[3], 8},
               {ShowIcons, OptionItems[0], 9}};
  for (const Link& l : links) {
    rt::CheckMenu(l.item, l.flag == 1);
    if (l.flag == 1)
      rt::SelectGadgetItem(EditorToolbar, l.tool);
    else
      rt::DeselectGadgetItem(EditorToolbar, l.tool);
  }
}

// Puts the tag where a menu event carries it, in data.
void Editor::PostMenuCommand(int tag) {
  rt::Event e;
  e.id = rt::EVENT_MENUACTION;
  e.data = tag;
  rt::EmitEvent(e);
}

void Editor::ExportCurrentMap() {
  // The sign that work is under way: the canvas dimmed, shown at once.
  if (!screen_) rt::SetGraphics(rt::CanvasGraphics(MapCanvas));
  // The drawing state below applies to the current target, so this comes before the blend and
  // colour are set.
  UseScreen();
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetColor(0, 0, 0);
  // Black at 0.3 leaves 0.7 of the picture: a channel of 200 becomes 140. Alpha goes back to 1
  // afterwards so that later drawing is not see-through.
  rt::SetAlpha(0.3f);
  rt::DrawRect(0, 0, CanvasSize, CanvasSize);
  rt::SetAlpha(1);
  ShowFrameNow();

  ExportInput input;
  input.name = CurrentMap != nullptr ? CurrentMap->map : "";
  // Matrix and heights are handed over by address, not copied here, so the export works on the
  // editor's current, possibly unsaved, map.
  input.matrix = &MapMatrix;
  input.height = &MapHeight;
  input.settings = SettingsFromFields();
  input.mapFolder = MapFolder;
  input.prefabFolder = PrefabFolder;
  // A level without a settings name exports without prefabs; a named file must be found.
  input.prefabSettingsPath = input.settings.prefabs.empty() ? "" : PrefabSettingsPath;
  // The upper bound keeps the number within a non-negative int, so the cast does not change it. A
  // new seed is drawn for each export.
  input.seed = static_cast<uint32_t>(rt::Rand(0, 0x7fffffff));
  ExportProgress progress;
  // The bar is painted as it moves: the toolkit's own painting would wait for the export's end.
  progress.SetBar = [this](float v) {
    rt::SetProgress(ExportProgressBar, v);
    PaintNow(ExportProgressBar);
  };
  input.progress = &progress;
  input.showProgressBar = [this](bool show) {
    if (show) {
      rt::ShowGadget(ExportProgressBar);
      PaintNow(ExportProgressBar);
    } else {
      rt::HideGadget(ExportProgressBar);
    }
  };
  const ExportOutcome outcome = RunExport(input);
  // Shows the canvas once more before the message, which is given whatever the outcome was.
  ShowFrameNow();
  rt::Notify(outcome.message, false);
}

void Editor::ToolbarAction(int item) {
  switch (item) {
    case 0: rt::Notify("Not yet implemented!", false); break;
    case 1: SaveMapToDatabase(); break;
    case 2: ExportCurrentMap(); break;
    case 3: Undo(); break;
    case 4: Redo(); break;
    case 5: PostMenuCommand(MenuColors); break;
    case 6: PostMenuCommand(MenuRaster); break;
    case 7: PostMenuCommand(MenuBase); break;
    case 8: PostMenuCommand(MenuHighlight); break;
    case 9: PostMenuCommand(MenuIcons); break;
    case 10: PostMenuCommand(MenuScreenshot); break;
    case 11:
      // Flips between 0 and 1, which holds only while EditMode has one of these values. The
      // button's icon follows: 12 when the mode is now 1, otherwise 11.
      EditMode = 1 - EditMode;
      rt::ModifyGadgetItem(EditorToolbar, 11, "0", EditMode == 1 ? 12 : 11, "");
      UpdatePanelVisibility();
      break;
    // This tag has no item in the menus built by CreateMenus; it is posted from the button alone
    // here.
    case 12: PostMenuCommand(MenuHeightmap); break;
    default: break;
  }
}

}  // namespace editor
