/*
 * Runs the editor from start-up to exit: it opens the level database, builds the window, turns
 * events into edits and draws each frame. Events reach HandleEvent through the hook, change the
 * grids or switches, and have the picture redrawn into CanvasImage, which Pass then shows with the
 * cursor layer on top. StartEditor must succeed before events are handled or Pass is called, since
 * both use the gadgets it creates. MapSaved links the edits to the database: edits clear it, a
 * successful save sets it, and the exit question depends on it.
 */
#include "mapeditor/ui/editor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#include "mapeditor/core/grid.h"
#include "mapeditor/core/paths.h"
#include "runtime/core/text.h"
#include "runtime/gui/requester.h"

namespace editor {

namespace {
// Flushed per line so that output is seen at once even when stdout is a pipe or a file.
void Console(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}
}  // namespace

// Sets up paths, the raster and the images but no window; that is left to StartEditor. The body
// reads Assets, as the assets parameter has already been moved from.
Editor::Editor(const std::string& workFolder, EditorAssets assets, std::shared_ptr<rt::DrawBackend> screen)
    : WorkFolder(workFolder), Assets(std::move(assets)), screen_(std::move(screen)) {
  MapFolder = WorkFolder + "/data/maps/";
  TextureFolder = WorkFolder + "/data/textures/";
  ModelFolder = WorkFolder + "/data/models/";
  DatabasePath = MapFolder + "zkr.db";
  PrefabFolder = MapFolder + "prefab/";
  raster_ = std::make_shared<RasterBackend>(CanvasSize, CanvasSize);
  CanvasImage = rt::CreateImage(CanvasSize, CanvasSize);
  LegendSheetImage = rt::LoadImage(Assets.LegendIconSheet);
  RedrawTimer = rt::CreateTimer(10);
}

Editor::~Editor() {
  // The hook holds a bare pointer to this object, so it goes first, before freeing the window can
  // raise further events.
  if (hooked_) rt::RemoveHook(rt::EmitEventHook, &Editor::EditorEventHook, this);
  HighlightBeat.Free();
  rt::SetDrawBackend(nullptr);
  if (MainWindow) rt::FreeGadget(MainWindow);
}

// The backend is a global setting. Code that switches to the raster must switch back with
// UseScreen before it returns, or the next frame's drawing would land in the picture.
void Editor::UseRaster() { rt::SetDrawBackend(raster_); }
void Editor::UseScreen() { rt::SetDrawBackend(screen_); }

int Editor::FieldInt(rt::Gadget* field) const { return rt::ToInt(rt::GadgetText(field)); }

// The order matters: the legend is loaded before anything draws icons, and the panels exist before
// their gadgets are selected or filled. It can also return false after the window was built, when
// there is no level; the destructor then frees the window. The error pointer may be null.
bool Editor::StartEditor(std::string* error) {
  std::string reason;
  GameDatabase = LevelDatabase::Open(DatabasePath, &reason);
  if (!GameDatabase) {
    if (error) *error = "The level database " + DatabasePath + " cannot be opened: " + reason;
    return false;
  }
  Legend = GameDatabase->LoadLegend(Assets.LegendIconSheet);
  StartPosition = GameDatabase->StartPosition(StartMapName);

  CreateMainWindow();
  CreateMenus();
  rt::HideGadget(Sidebar);
  rt::HideGadget(MapCanvas);
  CreateLevelDetailsPanel();
  if (MapsByPos.empty()) {
    if (error) *error = "The level database " + DatabasePath + " holds no level.";
    return false;
  }
  // Kept inside the list, which a statement of its own read.
  if (StartPosition < 0 || StartPosition >= static_cast<int>(MapsByPos.size())) StartPosition = 0;
  CreateBrushesPanel();
  CreateCurrentBrushPanel();
  CreatePropertiesPanel();
  CreateBaseTexturesPanel();
  CreatePrefabSettingsPanel();

  // Needed just for drawing on the canvas itself; a backend passed to the constructor takes its
  // place.
  if (!screen_) rt::SetGraphics(rt::CanvasGraphics(MapCanvas));
  rt::ActivateGadget(MapCanvas);

  rt::SelectGadgetItem(MapSelector, StartPosition);
  const TMaps& start = MapsByPos[static_cast<size_t>(StartPosition)];
  rt::SelectGadgetItem(TypeSelector, start.maptype);
  rt::SelectGadgetItem(AmbientSelector, start.mapambient);
  rt::SelectGadgetItem(MapSelector, StartPosition);
  rt::ActivateGadget(MapSelector);

  // Points into MapsByPos, so adding or removing records there would leave CurrentMap dangling
  // until it is set again.
  CurrentMap = &MapsByPos[static_cast<size_t>(StartPosition)];
  rt::SelectGadgetItem(BrushSelector, CurrentBrush);

  // The grids must be loaded before the redraw, which reads them.
  LoadMatrixFromMap();
  RedrawMapCanvas();
  UpdateOptionChecks();
  LoadMapSettings();

  // The callback uses this object, so the destructor frees the beat before the members go away.
  HighlightBeat.Create(5, [this](rt::TBeat*, rt::Event*) {
    PulseHighlightColor();
    return 0;
  });
  // The pointer goes onto the canvas once the window shows it (PlaceStartPointer).
  rt::ShowGadget(Sidebar);
  rt::ShowGadget(MapCanvas);
  UpdatePanelVisibility();
  return true;
}

void Editor::AddHook() {
  // The flag keeps the hook from being added twice and tells the destructor whether there is one
  // to remove.
  if (hooked_) return;
  rt::AddHook(rt::EmitEventHook, &Editor::EditorEventHook, this, 0);
  hooked_ = true;
}

// Hooks are plain functions, so the editor itself travels as the context pointer.
rt::Event* Editor::EditorEventHook(int, rt::Event* event, void* context) {
  if (event != nullptr && context != nullptr) static_cast<Editor*>(context)->HandleEvent(*event);
  return nullptr;
}

// Only sets a flag: the window stays until the caller sees Ended and stops its loop.
void Editor::ConfirmExit() {
  if (MapSaved == 1 || rt::Confirm(DiscardQuestion, false) == 1) ended_ = true;
}

int Editor::ConfirmDiscardChanges() {
  // The question is asked only for an unsaved level. 1 means the caller may go on, 0 that the user
  // wants to keep the changes.
  return MapSaved == 1 || rt::Confirm(DiscardQuestion, false) == 1 ? 1 : 0;
}

void Editor::HandleEvent(const rt::Event& e) {
  // Once the end is confirmed, events still in the queue must not edit anything or ask again.
  if (ended_) return;
  switch (e.id) {
    case rt::EVENT_APPTERMINATE:
    case rt::EVENT_WINDOWCLOSE: ConfirmExit(); break;
    case rt::EVENT_TIMERTICK:
      if (e.source == RedrawTimer.get()) rt::RedrawGadget(MapCanvas);
      break;
    case rt::EVENT_MENUACTION:
      switch (e.data) {
        case MenuExit: ConfirmExit(); break;
        case MenuExport: ExportCurrentMap(); break;
        case MenuScreenshot: SaveMapScreenshot(); break;
        case MenuColors:
        case MenuBase:
        case MenuHighlight:
        case MenuRaster:
        case MenuIcons: {
          // All five switches hold 0 or 1, so 1 minus the value flips them. The overlays are part
          // of the stored picture, hence the full redraw.
          int* flag = e.data == MenuColors      ? &ShowColors
                      : e.data == MenuBase      ? &ShowBaseBoundaries
                      : e.data == MenuHighlight ? &ShowHighlightBoundaries
                      : e.data == MenuRaster    ? &ShowRaster
                                                : &ShowIcons;
          *flag = 1 - *flag;
          UpdateOptionChecks();
          RedrawMapCanvas();
          break;
        }
        case MenuHeightmap:
          HeightmapMode = 1 - HeightmapMode;
          Console(rt::IntToString(HeightmapMode));
          UpdateOptionChecks();
          RedrawMapCanvas();
          break;
        default: break;
      }
      break;
    case rt::EVENT_GADGETACTION: GadgetAction(e); break;
    case rt::EVENT_MOUSEDOWN:
      MouseButton = e.data;
      MouseSource = e.source;
      if (e.source == MapCanvas) {
        // The press's own position counts, so a click without a move first hits its cell.
        MouseX = e.x;
        MouseY = e.y;
        if (e.data == 1 && EditMode == 1 && HeightmapMode == 0) ShowCellProperties();
        // With any button: the first press after a load stores step 1, so its edit can be undone.
        History.BeginPress(MapMatrix, MapHeight);
        // A path that starts and ends at the same point yields just the pressed cell. The edit
        // comes after BeginPress, which needs the grids as they were before it.
        EditCells(CellsAlong(MouseX, MouseY, MouseX, MouseY));
      }
      break;
    case rt::EVENT_MOUSEUP:
      MouseButton = 0;
      MouseSource = e.source;
      if (e.source == MapCanvas && HeightmapMode == 1) {
        for (int x = 0; x < GridSize; ++x)
          for (int y = 0; y < GridSize; ++y) {
            // An empty pending entry reads as 0 and means the cell was not touched. Entries are
            // cleared so the next press starts with none.
            if (rt::ToInt(PendingHeight[x][y]) != 0) MapHeight[x][y] = PendingHeight[x][y];
            PendingHeight[x][y].clear();
          }
      }
      // Runs after the pending heights were taken over, because the tint is read from MapHeight.
      RedrawMapCanvas();
      MapSaved = 0;
      // Comes after the heights are in MapHeight, so the stored step includes them.
      if (e.source == MapCanvas) History.CommitPress(MapMatrix, MapHeight);
      break;
    case rt::EVENT_MOUSEMOVE:
      if (e.source == MapCanvas && MouseSource == MapCanvas && MouseButton != 0) {
        // The cell the pointer comes from was edited by the press or the move before: a move
        // inside one cell edits and redraws nothing.
        std::vector<Cell> cells = CellsAlong(MouseX, MouseY, e.x, e.y);
        // If the pointer was off the grid before, CellAtPointer is empty and equals no cell, so
        // the first cell entered is kept and edited.
        if (!cells.empty() && cells.front() == CellAtPointer(MouseX, MouseY)) cells.erase(cells.begin());
        EditCells(cells);
      }
      // Updated last, since the path above starts from the old position.
      MouseX = e.x;
      MouseY = e.y;
      MouseSource = e.source;
      break;
    default: break;
  }
}

// The picture is drawn solid and in white, so it covers the last frame untinted; the cursor layer
// must follow it.
void Editor::Pass() {
  UseScreen();
  rt::Cls();
  rt::SetBlend(rt::BLEND_SOLID);
  rt::SetAlpha(1);
  rt::SetColor(255, 255, 255);
  rt::DrawImage(CanvasImage, 0, 0);
  DrawCursorCell();
  PlaceStartPointer();
}

// The two modes exclude each other. The left button paints outside heightmap mode; in heightmap
// mode button 1 raises by one level and button 2 lowers by one.
void Editor::EditCells(const std::vector<Cell>& cells) {
  if (cells.empty()) return;
  if (MouseButton == 1 && EditMode == 0 && HeightmapMode == 0) PaintCellWithBrush(cells);
  if (HeightmapMode == 1 && (MouseButton == 1 || MouseButton == 2))
    ChangeCellHeight(cells, MouseButton == 1 ? 1 : -1);
}

// The window's layout and its place on the screen are final only once the window is shown: the
// pointer goes to the middle of cell (18, 19) then, not while the window is being built.
void Editor::PlaceStartPointer() {
  if (pointerPlaced_) return;
  QWidget* canvas = rt::GadgetWidget(MapCanvas);
  QWindow* window = canvas != nullptr ? canvas->window()->windowHandle() : nullptr;
  // Not ready yet: the next pass tries again.
  if (window == nullptr || !window->isExposed() || !canvas->isVisible()) return;
  // Set before the target is looked up, so the pointer is moved at most once and the user's own
  // movements are left alone.
  pointerPlaced_ = true;
  if (rt::GraphicsTarget* target = rt::CanvasGraphics(MapCanvas))
    target->MovePointer(static_cast<int>(18.5 * 16 * 1.5), static_cast<int>(19 * 16 * 1.5));
}

void Editor::ShowFrameNow() {
  rt::Flip(-1);
  // With a backend of its own there is no canvas frame to push out, so the flip is enough.
  if (!screen_) PaintNow(MapCanvas);
}

// An event handler runs inside the toolkit's event processing, which paints after it (and a
// repaint asked for within a frame of the last one waits as well): the gadget is painted and
// shown on the screen now, without handling any other event.
void Editor::PaintNow(rt::Gadget* gadget) {
  QWidget* widget = rt::GadgetWidget(gadget);
  if (widget == nullptr) return;
  widget->repaint();
  QCoreApplication::sendPostedEvents(widget->window(), QEvent::UpdateRequest);
}

// --- Level database -------------------------------------------------------------------------

void Editor::LoadMatrixFromMap() {
  if (!CurrentMap) return;
  // The namespace is spelled out because the member of the same name hides the free function.
  editor::LoadMatrixFromMap(*CurrentMap, MapMatrix, MapHeight);
  // Starts the undo history afresh, so an undo cannot bring back the grid of the level shown
  // before.
  History.Reset(MapMatrix, MapHeight);
}

void Editor::LoadMapSettings() {
  if (!CurrentMap) return;
  std::optional<TMapSettings> s = GameDatabase->LoadMapSettings(*CurrentMap);
  // Without stored settings the fields keep what they showed.
  if (!s) return;
  for (size_t r = 0; r < 4; ++r) {
    rt::SetGadgetText(TexturePathFields[r], s->textures[r].path);
    rt::SetGadgetText(TextureAngleFields[r], s->textures[r].ang);
    rt::SetGadgetText(TextureXScaleFields[r], s->textures[r].xs);
    rt::SetGadgetText(TextureYScaleFields[r], s->textures[r].ys);
  }
  rt::SetGadgetText(StartXField, s->startx);
  rt::SetGadgetText(StartYField, s->starty);
  rt::SelectGadgetItem(StartFacingSelector, rt::ToInt(s->startang));
  rt::SetGadgetText(PrefabSettingsButton, s->prefabs + ".ini");
  PrefabSettingsPath = PrefabsPathFromValue(s->prefabs, PrefabFolder);
}

// The reverse of LoadMapSettings. The prefab value is taken from PrefabSettingsPath and not from
// the button's text, so the two must be changed together.
TMapSettings Editor::SettingsFromFields() {
  TMapSettings s;
  for (size_t r = 0; r < 4; ++r) {
    s.textures[r] = {rt::GadgetText(TexturePathFields[r]), rt::GadgetText(TextureAngleFields[r]),
                     rt::GadgetText(TextureXScaleFields[r]), rt::GadgetText(TextureYScaleFields[r])};
  }
  s.startx = rt::GadgetText(StartXField);
  s.starty = rt::GadgetText(StartYField);
  s.startang = rt::IntToString(rt::SelectedGadgetItem(StartFacingSelector));
  s.prefabs = PrefabsValueFromPath(PrefabSettingsPath, PrefabFolder);
  return s;
}

void Editor::SaveMapToDatabase() {
  if (!CurrentMap) return;
  std::string matrix = GridToText(MapMatrix);
  std::string height = GridToText(MapHeight);
  // The record is updated before the write. If the write fails, it keeps the new grids while
  // MapSaved stays as it was, so unsaved changes are still asked about on exit.
  CurrentMap->mapmatrix = matrix;
  CurrentMap->mapheight = height;
  std::string error;
  if (!GameDatabase->SaveMap(*CurrentMap, matrix, height, SettingsFromFields(), &error)) {
    rt::Notify("DATABASE ERROR: " + error, false);
    return;
  }
  MapSaved = 1;
  rt::Notify("Database updated: " + CurrentMap->mapname, false);
}

}  // namespace editor
