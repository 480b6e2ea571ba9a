// The main window, its menus and its toolbar.
#include <QGuiApplication>
#include <QScreen>

#include "mapeditor/core/export_seam.h"
#include "mapeditor/ui/editor.h"
#include "runtime/gui/requester.h"

namespace editor {

namespace {
constexpr const char* Title = "Vorundale Database Editor beta";
constexpr int SidebarWidth = 300;

struct ToolItem {
  const char* tip;
};
constexpr ToolItem ToolItems[13] = {
    {"New Level"}, {"Save Changes to Database"}, {"Export current Map to Editor"}, {"Undo"}, {"Redo"},
    {"Switch Colors"}, {"Switch Raster"}, {"Switch Base Boundaries"}, {"Switch Highlight Boundaries"},
    {"Switch Icons"}, {"Save Screenshot"}, {"Edit Mode"}, {"Edit Heightmap"}};
}  // namespace

void Editor::CreateMainWindow() {
  rt::SetAppTitle(Title);
  int desktopW = 0, desktopH = 0;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    desktopW = screen->availableGeometry().width();
    desktopH = screen->availableGeometry().height();
  }
  // The client area holds the canvas and the side bar; menus, toolbar and status bar add to it.
  MainWindow = rt::CreateWindow(Title, desktopW / 2 - (CanvasSize + SidebarWidth) / 2,
                                desktopH / 2 - (CanvasSize + 108) / 2, CanvasSize + SidebarWidth, CanvasSize,
                                nullptr, rt::WINDOW_TITLEBAR | rt::WINDOW_MENU | rt::WINDOW_STATUS | rt::WINDOW_CLIENTCOORDS);
  EditorToolbar = rt::CreateToolbar(Assets.ToolbarIcons, MainWindow);
  rt::ClearGadgetItems(EditorToolbar);
  for (int i = 0; i < 13; ++i) rt::AddGadgetItem(EditorToolbar, "", i, ToolItems[i].tip);
  MapCanvas = rt::CreateCanvas(0, 0, CanvasSize, CanvasSize, MainWindow);
  rt::SetGadgetLayout(MapCanvas, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED, rt::EDGE_ALIGNED);
  Sidebar = rt::CreatePanel(CanvasSize, 0, SidebarWidth, CanvasSize, MainWindow, rt::PANEL_PLAIN);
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

void Editor::UpdateOptionChecks() {
  struct Link {
    int flag;
    rt::Gadget* item;
    int tool;
  } links[] = {{ShowColors, OptionItems[1], 5}, {ShowRaster, OptionItems[4], 6},
               {ShowBaseBoundaries, OptionItems[2], 7}, {ShowHighlightBoundaries, OptionItems[3], 8},
               {ShowIcons, OptionItems[0], 9}};
  for (const Link& l : links) {
    rt::CheckMenu(l.item, l.flag == 1);
    if (l.flag == 1)
      rt::SelectGadgetItem(EditorToolbar, l.tool);
    else
      rt::DeselectGadgetItem(EditorToolbar, l.tool);
  }
}

void Editor::PostMenuCommand(int tag) {
  rt::Event e;
  e.id = rt::EVENT_MENUACTION;
  e.data = tag;
  rt::EmitEvent(e);
}

void Editor::RunExport() {
  TExportRequest request;
  request.CurrentMap = CurrentMap;
  request.MapMatrix = &MapMatrix;
  request.MapHeight = &MapHeight;
  request.settings = SettingsFromFields();
  request.PrefabSettingsPath = PrefabSettingsPath;
  request.MapFolder = MapFolder;
  request.PrefabFolder = PrefabFolder;
  request.TextureFolder = TextureFolder;
  request.ModelFolder = ModelFolder;
  request.legend = &Legend;
  request.database = GameDatabase.get();
  ExportProgress progress;
  progress.SetBar = [this](float v) { rt::SetProgress(ExportProgressBar, v); };
  request.progress = &progress;
  request.ShowProgressBar = [this](bool show) {
    if (show)
      rt::ShowGadget(ExportProgressBar);
    else
      rt::HideGadget(ExportProgressBar);
  };
  ExportCurrentMap(request);
}

void Editor::ToolbarAction(int item) {
  switch (item) {
    case 0: rt::Notify("Not yet implemented!", false); break;
    case 1: SaveMapToDatabase(); break;
    case 2: RunExport(); break;
    case 3: Undo(); break;
    case 4: Redo(); break;
    case 5: PostMenuCommand(MenuColors); break;
    case 6: PostMenuCommand(MenuRaster); break;
    case 7: PostMenuCommand(MenuBase); break;
    case 8: PostMenuCommand(MenuHighlight); break;
    case 9: PostMenuCommand(MenuIcons); break;
    case 10: PostMenuCommand(MenuScreenshot); break;
    case 11:
      EditMode = 1 - EditMode;
      rt::ModifyGadgetItem(EditorToolbar, 11, "0", EditMode == 1 ? 12 : 11, "");
      UpdatePanelVisibility();
      break;
    case 12: PostMenuCommand(MenuHeightmap); break;
    default: break;
  }
}

}  // namespace editor
