// The level editor: its state (the grids, the view and mode switches, the level records, the
// undo history, the gadgets), its start-up on a level database, the event hook through which
// every menu choice, toolbar click, gadget change, mouse event and timer tick arrives, one pass
// of the main loop, and the grid picture with the cursor layer drawn over it.
//
// Drawing goes through the 2D layer: the grid picture into a CPU raster (so it can be saved and
// checked without a display), the frame into the screen backend (the canvas's GL context, or a
// recording backend in tests). Questions and file requests go through the runtime's requester.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mapeditor/core/canvas_rules.h"
#include "mapeditor/core/history.h"
#include "mapeditor/core/level_db.h"
#include "mapeditor/core/records.h"
#include "mapeditor/ui/raster_backend.h"
#include "runtime/core/beat.h"
#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/gui/gui.h"

namespace editor {

// The editor's embedded files: the toolbar's icon strip (13 icons of 24 x 24), the legend's
// icon sheet (15 x 9 tiles of 32 x 32) and the font.
struct EditorAssets {
  rt::Pixmap ToolbarIcons;
  rt::Pixmap LegendIconSheet;
  rt::FontRef EditorFont;
};

inline constexpr const char* DiscardQuestion =
    "Warning: the current Map is not saved. Do you want to discard the changes?";

class Editor {
 public:
  // screen: the backend the frame is drawn with (nullptr: the canvas's GL context).
  Editor(const std::string& workFolder, EditorAssets assets, std::shared_ptr<rt::DrawBackend> screen);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Opens the database and builds the window; false with the reason when the database is
  // missing or holds no level.
  bool StartEditor(std::string* error);
  // Adds EditorEventHook to the event chain (after the highlight beat's hook).
  void AddHook();
  static rt::Event* EditorEventHook(int hookId, rt::Event* event, void* context);
  void HandleEvent(const rt::Event& event);
  // One pass of the main loop (without the flip and the poll): the picture and the cursor
  // layer, and once the canvas has its place on the screen the start-up pointer placement.
  void Pass();
  // True once the pointer was put on the canvas after start-up.
  bool StartPointerPlaced() const { return pointerPlaced_; }
  // True once the program should end; the exit code is 0.
  bool Ended() const { return ended_; }

  void ConfirmExit();
  int ConfirmDiscardChanges();

  // Level database.
  void LoadMatrixFromMap();
  void LoadMapSettings();
  void SaveMapToDatabase();
  TMapSettings SettingsFromFields();

  // Grid canvas.
  const TIcon* DrawIcon(int x, int y, int id, int variant);
  void RedrawMapCanvas();
  void DrawSolidOutlines();
  void DrawCursorCell();
  void PulseHighlightColor();
  void SaveMapScreenshot();

  // Painting, heights and undo. The held button edits the cell of the press and then every
  // cell the pointer crosses while it moves, as the mouse events arrive: a click whose press
  // and release come in one poll paints its cell, and a fast drag leaves no cell out.
  void PaintCellWithBrush(const std::vector<Cell>& cells);
  void ChangeCellHeight(const std::vector<Cell>& cells, int delta);
  void Undo();
  void Redo();

  // Window, menus, toolbar.
  void CreateMainWindow();
  void CreateMenus();
  void UpdateOptionChecks();
  void PostMenuCommand(int tag);
  void ToolbarAction(int item);
  // Exports the level shown (toolbar item 2 and File "Export Editor Map"): the canvas dimmed
  // and shown at once, the export with its progress bar painted as it advances, the frame
  // shown again and the summary (or the reason it stopped) in a message box.
  void ExportCurrentMap();

  // Side panels.
  void CreateLevelDetailsPanel();
  void CreateBrushesPanel();
  void CreateCurrentBrushPanel();
  void CreatePropertiesPanel();
  void CreateBaseTexturesPanel();
  void CreatePrefabSettingsPanel();
  void GadgetAction(const rt::Event& event);
  std::string SelectTextureFile();
  void ShowCellProperties();
  void UpdatePanelVisibility();

  // Folders and files.
  std::string WorkFolder, MapFolder, TextureFolder, ModelFolder, DatabasePath, PrefabFolder;
  std::string StartMapName = "castle1";
  int StartPosition = 0;
  EditorAssets Assets;
  rt::ImageRef LegendSheetImage;
  rt::ImageRef CanvasImage;

  // View and mode switches.
  int ShowIcons = 1, ShowColors = 0, ShowBaseBoundaries = 1, ShowHighlightBoundaries = 0, ShowRaster = 1;
  int HeightmapMode = 0, EditMode = 0, MapSaved = 1, CurrentBrush = 0;
  int MouseButton = 0, MouseX = 0, MouseY = 0;
  const void* MouseSource = nullptr;
  int HighlightPhase = 0;
  Rgb HighlightColor;

  // Grids.
  Grid MapMatrix, MapHeight, CellSolid, CellColor, PendingHeight;
  UndoHistory History;

  // Records.
  std::unique_ptr<LevelDatabase> GameDatabase;
  TLegend Legend;
  std::vector<TMaps> MapsByPos;
  std::vector<TTypes> TypesByPos;
  std::vector<TAmbients> AmbientsByPos;
  TMaps* CurrentMap = nullptr;
  std::string PrefabSettingsPath;

  // Gadgets.
  rt::Gadget* MainWindow = nullptr;
  rt::Gadget* EditorToolbar = nullptr;
  rt::Gadget* MapCanvas = nullptr;
  rt::Gadget* Sidebar = nullptr;
  rt::Gadget* ExportProgressBar = nullptr;
  rt::Gadget* FileMenu = nullptr;
  rt::Gadget* OptionsMenu = nullptr;
  std::array<rt::Gadget*, 5> OptionItems{};  // Icons, Colors, Base, Highlight, Raster
  rt::Gadget* LevelDetailsPanel = nullptr;
  rt::Gadget* BrushesPanel = nullptr;
  rt::Gadget* CurrentBrushPanel = nullptr;
  rt::Gadget* BaseTexturesPanel = nullptr;
  rt::Gadget* PrefabSettingsPanel = nullptr;
  rt::Gadget* MapSelector = nullptr;
  rt::Gadget* TypeSelector = nullptr;
  rt::Gadget* AmbientSelector = nullptr;
  rt::Gadget* StartXField = nullptr;
  rt::Gadget* StartYField = nullptr;
  rt::Gadget* StartFacingSelector = nullptr;
  std::array<std::array<rt::Gadget*, 7>, 7> BrushButtons{};  // [column][row]
  rt::Gadget* BrushSelector = nullptr;
  std::array<rt::Gadget*, 4> TextureButtons{};
  std::array<rt::Gadget*, 4> TexturePathFields{}, TextureAngleFields{}, TextureXScaleFields{},
      TextureYScaleFields{};
  rt::Gadget* PrefabSettingsButton = nullptr;
  // Event, Chest, Stair, Block, Door, Trap.
  std::array<rt::Gadget*, 6> PropertyGroups{};
  std::array<rt::Gadget*, 6> FieldIdFields{};

  std::shared_ptr<rt::Timer> RedrawTimer;
  rt::TBeat HighlightBeat;

 private:
  void SelectLevel();
  // The held button's edit (paint or height) on cells.
  void EditCells(const std::vector<Cell>& cells);
  void PlaceStartPointer();
  // Flips and shows the canvas's frame at once, also while an event is being handled.
  void ShowFrameNow();
  void PaintNow(rt::Gadget* gadget);
  void RepaintPicture();  // the picture grabbed from the raster into CanvasImage
  void UseRaster();
  void UseScreen();
  int FieldInt(rt::Gadget* field) const;

  std::shared_ptr<rt::DrawBackend> screen_;
  std::shared_ptr<RasterBackend> raster_;
  bool hooked_ = false;
  bool pointerPlaced_ = false;
  bool ended_ = false;
  std::string status_;
};

// The toolbar item of each view switch and the Options item tags (table of the window).
inline constexpr int MenuExit = 1, MenuExport = 2, MenuScreenshot = 3, MenuColors = 5, MenuBase = 6,
                     MenuHighlight = 7, MenuRaster = 8, MenuIcons = 9, MenuHeightmap = 10;

}  // namespace editor
