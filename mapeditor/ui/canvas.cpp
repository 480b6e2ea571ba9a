// The grid picture, the cursor layer, painting, heights and undo.
#include <cmath>

#include "mapeditor/core/grid.h"
#include "mapeditor/core/utils.h"
#include "mapeditor/ui/editor.h"
#include "runtime/core/text.h"
#include "runtime/gui/requester.h"

namespace editor {

namespace {
constexpr float CellPx = CellPixels * CanvasScale;  // 24 pixels

// Changes a to z only, so the bytes of multibyte characters pass through untouched.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
}  // namespace

// Draws with the current backend, colour, alpha and blend, which the caller must set first. The
// icon's x and y count 32-pixel tiles in the sheet, and variant moves down by rows: an icon at (4,
// 2) with variant 1 is read from (128, 96). An unknown id draws nothing and returns null.
const TIcon* Editor::DrawIcon(int x, int y, int id, int variant) {
  const TIcon* icon = Legend.ById(id);
  if (!icon) return nullptr;
  rt::DrawSubImageRect(LegendSheetImage, x * CellPx, y * CellPx, CellPx, CellPx, 32.0f * icon->x,
                       32.0f * static_cast<float>(variant + icon->y), 32, 32);
  return icon;
}

// Grabs from the backend in use, so it must run after UseRaster and before UseScreen.
void Editor::RepaintPicture() { rt::GrabImage(CanvasImage, 0, 0); }

// Rebuilds the whole picture from the grids, and CellSolid and CellColor with it. The layers go
// bottom to top: icons, raster, colour or height tint, outlines. A change to a grid or view switch
// shows up in the picture only after this or one of the partial painters has run.
void Editor::RedrawMapCanvas() {
  UseRaster();
  rt::Cls();
  rt::SetBlend(rt::BLEND_SOLID);
  rt::SetAlpha(1);
  const int levelRow = CurrentMap && CurrentMap->maptype == 0 ? 1 : 0;
  for (int x = 0; x < GridSize; ++x) {
    for (int y = 0; y < GridSize; ++y) {
      rt::SetColor(255, 255, 255);
      const std::string& c = MapMatrix[x][y];
      // The last icon that was really drawn, the topmost, decides the cell's solidity and colour.
      // A cell without one gets "0" and an empty colour.
      const TIcon* last = nullptr;
      for (const Tile& t : TilesForCell(c, ShowIcons != 0, levelRow, CellOrientation(MapMatrix, x, y)))
        if (const TIcon* icon = DrawIcon(x, y, t.id, t.variant)) last = icon;
      CellSolid[x][y] = rt::IntToString(last ? last->solid : 0);
      CellColor[x][y] = last ? last->rgb : "";
    }
  }
  if (ShowRaster) {
    rt::SetBlend(rt::BLEND_ALPHA);
    rt::SetAlpha(0.75f);
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y) DrawIcon(x, y, 50, 0);
  }
  // The colour view takes precedence: with both switches on, the heights are not tinted.
  if (ShowColors) {
    rt::SetBlend(rt::BLEND_ALPHA);
    rt::SetAlpha(0.7f);
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y) {
        auto rgb = ParseRgb(CellColor[x][y]);
        rt::SetColor(rgb[0], rgb[1], rgb[2]);
        rt::DrawRect(x * CellPx, y * CellPx, CellPx, CellPx);
      }
  } else if (HeightmapMode) {
    rt::SetBlend(rt::BLEND_ALPHA);
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y) {
        Rgb c = HeightColor(rt::ToInt(MapHeight[x][y]));
        rt::SetAlpha(0.75f);
        rt::SetColor(c.red, c.green, c.blue);
        rt::DrawRect(x * CellPx, y * CellPx, CellPx, CellPx);
      }
  }
  // Must follow the cell loop, which fills the CellSolid values the outlines are computed from.
  DrawSolidOutlines();
  RepaintPicture();
  UseScreen();
}

void Editor::DrawSolidOutlines() {
  std::optional<OutlineStyle> style = OutlineStyleFor(ShowBaseBoundaries != 0, ShowHighlightBoundaries != 0);
  if (style) {
    rt::SetBlend(rt::BLEND_ALPHA);
    rt::SetAlpha(style->highlight ? 1.0f : 0.75f);
    if (style->highlight)
      rt::SetColor(0, 255, 0);
    else
      rt::SetColor(0, 0, 0);
    rt::SetOrigin(style->origin, style->origin);
    std::array<std::array<int, GridSize>, GridSize> solid{};
    for (int x = 0; x < GridSize; ++x)
      for (int y = 0; y < GridSize; ++y) solid[x][y] = rt::ToInt(CellSolid[x][y]);
    for (const Rect& r : OutlineRects(solid, style->thickness)) rt::DrawRect(r.x, r.y, r.width, r.height);
  }
  // Reset even when no outline was drawn, because the overlays before it leave alpha below 1.
  rt::SetOrigin(0, 0);
  rt::SetAlpha(1);
}

// Draws over the frame on the screen and leaves CanvasImage alone, so the marker and tooltip never
// enter a screenshot. Pass must have drawn the picture first. With the pointer off the grid, just
// the start marker is drawn.
void Editor::DrawCursorCell() {
  std::optional<Cell> at = CellAtPointer(MouseX, MouseY);
  std::string w;
  int h = 0;
  if (at) {
    const std::string& c = MapMatrix[at->x][at->y];
    h = rt::ToInt(MapHeight[at->x][at->y]);
    if (EditMode == 0) {
      rt::SetColor(0, 255, 0);
      rt::SetAlpha(0.5f);
      rt::SetBlend(rt::BLEND_ALPHA);
      rt::DrawRect(at->x * CellPx, at->y * CellPx, CellPx, CellPx);
      // CurrentBrush counts from 0 and legend ids from 1, so brush 0 is icon 1.
      DrawIcon(at->x, at->y, CurrentBrush + 1, 0);
      DrawIcon(at->x, at->y, 51, 0);
    } else {
      rt::SetColor(255, 0, 0);
      rt::SetAlpha(1);
      rt::SetBlend(rt::BLEND_ALPHA);
      const std::string first = c.substr(0, 1);
      // The empty test is needed because find returns 0 for an empty string, which would mark an
      // empty cell as a match.
      if (!first.empty() && std::string("E!SQHYP").find(first) != std::string::npos) {
        rt::SetColor(0, 255, 0);
        DrawIcon(at->x, at->y, 52, 0);
      }
      if (c.rfind("DL", 0) == 0) {
        rt::SetColor(0, 255, 0);
        DrawIcon(at->x, at->y, 52, 0);
      }
      DrawIcon(at->x, at->y, 51, 0);
    }
    if (const TIcon* icon = Legend.BySid(StripDigits(c))) w = icon->txt + " [" + c + "]";
    if (!w.empty()) {
      rt::SetImageFont(Assets.EditorFont);
      rt::SetBlend(rt::BLEND_ALPHA);
      const float th = rt::TextHeight(w);
      // The extra "O O" widens the box so that text starting one "X" in from the left still has
      // room on the right.
      TooltipBox box = TooltipPlacement(at->x, at->y, rt::TextWidth(w + "O O"), th);
      rt::SetAlpha(0.7f);
      rt::SetColor(0, 0, 0);
      rt::DrawRect(static_cast<float>(box.left), static_cast<float>(box.top), box.width, box.height);
      rt::SetAlpha(1);
      const float tx = static_cast<float>(box.left) + rt::TextWidth("X");
      const float ty = static_cast<float>(box.top) + 0.1f * th;
      // Drawn twice: a black copy two pixels down and right as a shadow, then the white text over
      // it.
      rt::DrawText(Upper(w), tx + 2, ty + 2);
      rt::SetColor(255, 255, 255);
      rt::DrawText(Upper(w), tx, ty);
    }
  }
  // The start marker.
  rt::SetAlpha(PulseAlpha(HighlightPhase));
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetColor(HighlightColor.red, HighlightColor.green, HighlightColor.blue);
  // Read from the fields on each pass, so a typed position moves the marker at once. For x = 2 the
  // cell spans 48 to 72, and the 12-pixel oval starts at (2 * 16 + 4) * 1.5 = 54, which centres it
  // on 60.
  const float sx = static_cast<float>(FieldInt(StartXField)), sy = static_cast<float>(FieldInt(StartYField));
  rt::DrawOval((sx * 16 + 4) * 1.5f, (sy * 16 + 4) * 1.5f, 8 * 1.5f, 8 * 1.5f);
  auto d = FacingOffset(rt::SelectedGadgetItem(StartFacingSelector));
  rt::DrawLine((sx + 0.5f) * CellPx, (sy + 0.5f) * CellPx, (sx + 0.5f + d[0]) * CellPx,
               (sy + 0.5f + d[1]) * CellPx, true);
  if (at) {
    std::string status =
        rt::IntToString(at->x) + "x" + rt::IntToString(at->y) + " [" + rt::IntToString(h) + "]: " + w;
    // The pass repeats constantly, so the window's status text is set only when it differs.
    if (status != status_) {
      status_ = status;
      rt::SetStatusText(MainWindow, status);
    }
  }
  rt::SetAlpha(1);
}

void Editor::PulseHighlightColor() {
  HighlightPhase = NextPulsePhase(HighlightPhase);
  HighlightColor = PulseColor(HighlightPhase);
}

void Editor::SaveMapScreenshot() {
  if (!CurrentMap) return;
  const std::string& map = CurrentMap->map;
  std::string path =
      rt::RequestFile("Save Screenshot of map " + map + " to...", "png", true, MapFolder + map + ".png");
  // An empty path means no file was chosen, and nothing is written.
  if (path.empty()) return;
  if (rt::SavePixmapPNG(CanvasImage->Pixels(), path, 0, rt::PngFormat::Rgb))
    rt::Notify("Screenshot of map '" + map + "' has been saved to\n" + path, false);
  else
    rt::Notify("ERROR saving " + map + ".png", false);
}

// Draws only the given cells, to keep a drag quick. CellSolid and CellColor are not updated here,
// so outlines catch up with the full redraw when the button is released. The cells must lie inside
// the grid.
void Editor::PaintCellWithBrush(const std::vector<Cell>& cells) {
  if (CurrentBrush < 0) return;
  const TIcon* brush = Legend.ById(CurrentBrush + 1);
  if (!brush) return;
  UseRaster();
  for (const Cell& at : cells) {
    MapMatrix[at.x][at.y] = brush->sid;
    rt::SetColor(255, 255, 255);
    rt::SetAlpha(1);
    rt::SetBlend(rt::BLEND_ALPHA);
    DrawIcon(at.x, at.y, CurrentBrush + 1, 0);
    rt::SetAlpha(0.75f);
    if (ShowRaster) DrawIcon(at.x, at.y, 50, 0);
  }
  if (CurrentMap) CurrentMap->mapmatrix = MatrixToString(MapMatrix);
  RepaintPicture();
  UseScreen();
}

// The height is proposed from MapHeight, which changes only at the release: a press changes
// each cell it touches by one level, however often the pointer passes over it.
void Editor::ChangeCellHeight(const std::vector<Cell>& cells, int delta) {
  UseRaster();
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetAlpha(0.75f);
  for (const Cell& at : cells) {
    const int v = rt::ToInt(MapHeight[at.x][at.y]) + delta;
    // Levels run from 1 to 5. A cell at 3 raised by one gets 4 pending; one at 5 would get 6, so
    // nothing is stored for it.
    if (v >= 1 && v <= 5) PendingHeight[at.x][at.y] = rt::IntToString(v);
    Rgb c = HeightColor(v);
    rt::SetColor(c.red, c.green, c.blue);
    rt::DrawRect(at.x * CellPx, at.y * CellPx, CellPx, CellPx);
  }
  RepaintPicture();
  UseScreen();
}

// A step that brings back a snapshot leaves the level unsaved.
void Editor::Undo() {
  // With no snapshot to go back to, neither the picture nor the saved mark is touched.
  if (!History.Undo(MapMatrix, MapHeight)) return;
  RedrawMapCanvas();
  MapSaved = 0;
}

void Editor::Redo() {
  if (!History.Redo(MapMatrix, MapHeight)) return;
  RedrawMapCanvas();
  MapSaved = 0;
}

}  // namespace editor
