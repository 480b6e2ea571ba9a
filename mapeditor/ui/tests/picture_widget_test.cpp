// The grid picture: drawn on the CPU, saved as an 864 x 864 PNG and checked at cell centres.
#include <cmath>
#include <fstream>

#include "mapeditor/ui/tests/editor_fixture.h"
#include "runtime/core/pixmap.h"

namespace editor {
namespace {

using fixture::TileColor;
using fixture::TileX;
using fixture::TileY;

uint32_t Tile(int id, int variant = 0) { return TileColor(TileX(id), TileY(id) + variant); }

uint32_t Mix(uint32_t over, uint32_t under, float a) {
  uint32_t out = 0xff000000u;
  for (int shift : {16, 8, 0}) {
    float v = static_cast<float>((over >> shift) & 0xff) * a +
              static_cast<float>((under >> shift) & 0xff) * (1 - a);
    out |= static_cast<uint32_t>(std::lround(v)) << shift;
  }
  return out;
}

class PictureTest : public EditorTest {
 protected:
  rt::Pixmap Saved(const std::string& name) {
    const std::string path = work_ + "/" + name;
    answers_.AnswerFile(path);
    Menu(MenuScreenshot);
    EXPECT_EQ(Notices().back(), "Screenshot of map 'castle1' has been saved to\n" + path);
    // A PNG of 864 x 864 pixels in 8-bit RGB: the header's width, height, depth and colour type.
    std::ifstream file(path, std::ios::binary);
    std::string header(26, '\0');
    file.read(header.data(), 26);
    EXPECT_EQ(header.substr(16, 10), std::string("\0\0\x03\x60\0\0\x03\x60\x08\x02", 10)) << name;
    auto p = rt::LoadPixmap(path);
    EXPECT_TRUE(p);
    return p ? *p : rt::Pixmap();
  }
  static uint32_t Centre(const rt::Pixmap& p, int x, int y) { return p.ReadPixel(x * 24 + 12, y * 24 + 12); }
};

TEST_F(PictureTest, TilesAtCellCentres) {
  Menu(MenuRaster);  // raster and outlines off: the tiles alone
  Menu(MenuBase);
  rt::Pixmap p = Saved("plain.png");
  ASSERT_EQ(p.Width(), 864);
  ASSERT_EQ(p.Height(), 864);
  struct Case {
    int x, y;
    uint32_t want;
  } cases[] = {
      {0, 0, Tile(2)},        // wall
      {1, 1, Tile(3, 1)},     // "F" on a level of type 0: the second row
      {5, 4, Tile(11, 1)},    // door with walls north and south
      {10, 10, Tile(11, 0)},  // door with walls east and west
      {2, 2, Tile(1, 1)},     // "X3" is not "X": floor
      {3, 3, Tile(12, 0)},    // "DL2" with no walls about it
      {7, 7, Tile(1, 1)},     // empty cell: floor
  };
  for (const auto& c : cases) EXPECT_EQ(Centre(p, c.x, c.y), c.want) << c.x << "," << c.y;
  EXPECT_EQ(ed_->CellSolid[0][0], "1");
  EXPECT_EQ(ed_->CellSolid[1][1], "0");
  EXPECT_EQ(ed_->CellColor[5][4], "44,244,11");
}

TEST_F(PictureTest, RasterColoursAndIconsSwitch) {
  rt::Pixmap raster = Saved("raster.png");
  EXPECT_EQ(Centre(raster, 1, 1), Mix(Tile(50), Tile(3, 1), 0.75f));
  Menu(MenuRaster);
  Menu(MenuIcons);  // icons off: the door shows as floor and takes the floor's solid and colour
  rt::Pixmap noIcons = Saved("noicons.png");
  EXPECT_EQ(Centre(noIcons, 5, 4), Tile(1, 1));
  EXPECT_EQ(Centre(noIcons, 0, 0), Tile(2));
  EXPECT_EQ(ed_->CellColor[5][4], "4,254,1");
  Menu(MenuColors);
  rt::Pixmap colours = Saved("colours.png");
  EXPECT_EQ(Centre(colours, 0, 0), Mix(0xff000000u | (8u << 16) | (253u << 8) | 2u, Tile(2), 0.7f));
}

TEST_F(PictureTest, HeightColoursAndOutlines) {
  Menu(MenuRaster);
  Menu(MenuHeightmap);
  rt::Pixmap heights = Saved("heights.png");
  EXPECT_EQ(Centre(heights, 1, 1), Mix(0xffff8000u, Tile(3, 1), 0.75f));  // level 2
  EXPECT_EQ(Centre(heights, 8, 8), Mix(0xffff00ffu, Tile(3, 1), 0.75f));  // empty: other colour
  Menu(MenuHeightmap);
  // Base outline on the open cell (1, 1) against the wall west of it: pixels 23..24 darkened.
  rt::Pixmap base = Saved("base.png");
  EXPECT_EQ(base.ReadPixel(24, 36), Mix(0xff000000u, Tile(3, 1), 0.75f));
  EXPECT_EQ(base.ReadPixel(30, 36), Tile(3, 1));
  Menu(MenuHighlight);
  rt::Pixmap high = Saved("highlight.png");
  EXPECT_EQ(high.ReadPixel(23, 36), 0xff00ff00u);  // half as thick
  EXPECT_EQ(high.ReadPixel(24, 36), Tile(3, 1));
}

TEST_F(PictureTest, PaintingDrawsTheCellAtOnce) {
  Menu(MenuRaster);
  ed_->CurrentBrush = 8;  // "X"
  const int px = 6 * 24 + 12, py = 6 * 24 + 12;
  Emit(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, px, py);
  Emit(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, 1, px, py);
  ed_->Pass();
  EXPECT_EQ(ed_->CanvasImage->Pixels().ReadPixel(px, py), Tile(9));
  Emit(rt::EVENT_MOUSEUP, ed_->MapCanvas, 1, px, py);
  EXPECT_EQ(ed_->CanvasImage->Pixels().ReadPixel(px, py), Tile(9, 1));  // the full redraw: level row
}

TEST_F(PictureTest, SavingFailsOrIsCancelled) {
  Menu(MenuScreenshot);  // cancelled
  EXPECT_TRUE(Notices().empty());
  answers_.AnswerFile(work_ + "/no/such/folder/x.png");
  Menu(MenuScreenshot);
  EXPECT_EQ(Notices().back(), "ERROR saving castle1.png");
}

TEST_F(PictureTest, CursorLayer) {
  Emit(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, 35 * 24 + 5, 5);  // the wall in column 35, row 0
  screen_->ClearCalls();
  ed_->Pass();
  auto texts = screen_->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "NAME 2 [W]");
  // The box ends at the canvas's right edge and starts at the top.
  auto rects = screen_->CallsOf(rt::DrawCall::Kind::Rect);
  const float width = 8.0f * static_cast<float>(std::string("Name 2 [W]O O").size());
  bool boxFound = false;
  for (const auto& r : rects)
    if (r.y == 0 && r.width == width) {
      boxFound = true;
      EXPECT_FLOAT_EQ(r.x + r.width, 864);
    }
  EXPECT_TRUE(boxFound);
  // The start marker at (4, 5) facing east.
  auto ovals = screen_->CallsOf(rt::DrawCall::Kind::Oval);
  ASSERT_EQ(ovals.size(), 1u);
  EXPECT_FLOAT_EQ(ovals[0].x, (4 * 16 + 4) * 1.5f);
  auto lines = screen_->CallsOf(rt::DrawCall::Kind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].x2 - lines[0].x, 0.75f * 24);
}

// The tiles the cursor layer draws for a cell: brush and frame in paint mode; in Edit Mode the
// property marker (52) for cells with properties, then the frame (51).
TEST_F(PictureTest, CursorTilesByMode) {
  auto tilesDrawn = [&](const char* code) {
    ed_->MapMatrix[9][9] = code;
    Emit(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, 9 * 24 + 3, 9 * 24 + 3);
    screen_->ClearCalls();
    ed_->Pass();
    std::vector<int> ids;
    for (const auto& call : screen_->CallsOf(rt::DrawCall::Kind::Image)) {
      if (call.image == ed_->CanvasImage.get()) continue;
      for (int id = 1; id <= 52; ++id)
        if (call.imageDraw.sourceX == 32.0f * TileX(id) && call.imageDraw.sourceY == 32.0f * TileY(id))
          ids.push_back(id);
    }
    return ids;
  };
  ed_->CurrentBrush = 4;
  EXPECT_EQ(tilesDrawn("W"), (std::vector<int>{5, 51}));
  Tool(11);
  struct Case {
    const char* code;
    std::vector<int> want;
  } cases[] = {{"W", {51}}, {"E1", {52, 51}}, {"P", {52, 51}}, {"DL2", {52, 51}}, {"D", {51}}, {"", {51}}};
  for (const auto& c : cases) EXPECT_EQ(tilesDrawn(c.code), c.want) << c.code;
}

}  // namespace
}  // namespace editor
