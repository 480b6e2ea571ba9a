// The main menu through the recording 2D backend: button layout and hit rectangles at
// 1280 x 800, hovering, highlighting, the skin cut, DEBUG guide lines, titles in capitals,
// missing media, and clicks beside the buttons or without a click (the program's tests click
// the buttons).
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/overlay.h"
#include "game/ui/tests/ui_fixture.h"

namespace game::uitest {
namespace {

using Menu = UiFixture;

struct LineSeg {
  float x1, y1, x2, y2;
  bool operator==(const LineSeg&) const = default;
};

std::vector<LineSeg> Segments(const std::vector<rt::DrawCall>& lines) {
  std::vector<LineSeg> out;
  for (const rt::DrawCall& l : lines) out.push_back({l.x, l.y, l.x2, l.y2});
  return out;
}

TEST_F(Menu, ButtonsAt1280x800HaveTheirLayoutHitRectanglesAndFrames) {
  RegisterMenuMedia();
  InitButtons();
  ASSERT_EQ(TButton::List().size(), 6u);
  // The constructor's width is 0.3 of the screen; every frame's Update makes it 0.33.
  EXPECT_FLOAT_EQ(TButton::List()[0]->w, 384.0f);
  EXPECT_FLOAT_EQ(TButton::List()[0]->x, 640.0f);
  GameFlags.Set("MAINMENU", 1);
  GameFlags.Set("FPS", 0);
  DrawOverlay();

  const float tops[6] = {264, 324, 384, 444, 504, 564};
  for (const auto& button : TButton::List()) {
    SCOPED_TRACE(button->id);
    EXPECT_FLOAT_EQ(button->y, tops[button->id]);
    EXPECT_FLOAT_EQ(button->x, 640.0f);
    EXPECT_NEAR(button->w, 422.4f, 1e-3);
    EXPECT_FLOAT_EQ(button->h, 40.0f);
  }
  // The overscan multiplies the coordinates.
  const TButton& first = *TButton::List()[0];
  EXPECT_NEAR(first.x1, 423.44f, 1e-3);
  EXPECT_NEAR(first.y1, 260.7f, 1e-3);
  EXPECT_NEAR(first.x2, 856.413f, 1e-3);
  EXPECT_NEAR(first.y2, 307.8f, 1e-3);

  // Each button's black frame (428, 263, 423, 41) comes first among its lines.
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 24u);
  const std::vector<LineSeg> frame = {
      {428, 263, 851, 263}, {851, 263, 851, 304}, {428, 304, 851, 304}, {428, 263, 428, 304}};
  EXPECT_EQ(Segments({lines.begin(), lines.begin() + 4}), frame);
  for (const rt::DrawCall& l : lines) {
    EXPECT_EQ(l.state.red + l.state.green + l.state.blue, 0);
    EXPECT_FALSE(l.lastPixel);
    // Lines ignore the title's scale.
    EXPECT_FLOAT_EQ(l.state.scaleX, 1.0f);
  }
}

TEST_F(Menu, SkinIsDrawnInThreePiecesScaledToTheButton) {
  RegisterMenuMedia();
  InitButtons();
  GameFlags.Set("MAINMENU", 1);
  GameFlags.Set("CURSOR", 0);
  DrawOverlay();
  // Background tiles (one more than needed each way: 3 x 2 at 1280 x 800), the logo, then three
  // pieces per button.
  const auto images = Images();
  ASSERT_EQ(images.size(), 6u + 1u + 18u);
  EXPECT_FLOAT_EQ(images[5].imageDraw.x, 2048.0f);
  EXPECT_FLOAT_EQ(images[5].imageDraw.y, 1024.0f);
  const rt::DrawCall* left = &images[7];
  EXPECT_EQ(left->image, GameGUI.off_left.get());
  EXPECT_NEAR(left->imageDraw.x, 428.8f, 1e-3);
  EXPECT_FLOAT_EQ(left->imageDraw.y, 264.0f);
  EXPECT_FLOAT_EQ(left->state.scaleY, 40.0f / 128.0f);
  EXPECT_EQ(images[8].image, GameGUI.off_center.get());
  EXPECT_NEAR(images[8].imageDraw.x, 460.8f, 1e-3);
  EXPECT_NEAR(images[8].state.scaleX, (422.4f - 64.0f) / 960.0f, 1e-5);
  EXPECT_EQ(images[9].image, GameGUI.off_right.get());
  EXPECT_NEAR(images[9].imageDraw.x, 819.2f, 1e-3);
  EXPECT_FLOAT_EQ(images[9].state.scaleX, 1.0f);
  // The logo is centred at (640, 120), scaled GuiScaleX * 1.25.
  EXPECT_FLOAT_EQ(images[6].imageDraw.x, 640.0f);
  EXPECT_FLOAT_EQ(images[6].imageDraw.y, 120.0f);
  EXPECT_FLOAT_EQ(images[6].imageDraw.handleX, 32.0f);
  EXPECT_FLOAT_EQ(images[6].state.scaleX, 0.625f);
  EXPECT_EQ(images[0].state.red, 128);
}

TEST_F(Menu, HoverIsStrictlyInsideAndHighlightSwapsTheSkin) {
  RegisterMenuMedia();
  InitButtons();
  GameFlags.Set("MAINMENU", 1);
  DrawOverlay();  // computes the hit rectangles
  const struct {
    int x, y;
    bool hover;
  } cases[] = {{423, 280, false}, {424, 280, true}, {856, 280, true}, {857, 280, false},
               {500, 260, false}, {500, 261, true}, {500, 307, true}, {500, 308, false}};
  TButton& first = *TButton::List()[0];
  for (const auto& c : cases) {
    Mouse(c.x, c.y);
    EXPECT_EQ(first.Hover(), c.hover) << c.x << "," << c.y;
  }
  // A mouse exactly on the edge does not hover.
  first.x1 = 500;
  Mouse(500, 280);
  EXPECT_FALSE(first.Hover());

  Mouse(640, 280);
  recorder->ClearCalls();
  DrawOverlay();
  EXPECT_EQ(first.BUTTON_STATE, 1);
  EXPECT_EQ(first.LF, GameGUI.on_left);
  EXPECT_EQ(TButton::List()[1]->LF, GameGUI.off_left);
  const auto images = Images();
  ASSERT_GT(images.size(), 10u);
  // The hovered button's pieces are the on pieces, tinted green.
  EXPECT_EQ(images[7].image, GameGUI.on_left.get());
  EXPECT_EQ(images[7].state.red, 0);
  EXPECT_EQ(images[7].state.green, 255);
  EXPECT_EQ(images[10].image, GameGUI.off_left.get());
  EXPECT_EQ(images[10].state.red, 255);
}

TEST_F(Menu, DrawOutsideTheMenuDrawsNothingAndKeepsTheHitRectangle) {
  RegisterMenuMedia();
  InitButtons();
  GameFlags.Set("MAINMENU", 1);
  DrawOverlay();
  TButton& button = *TButton::List()[2];
  const float x1 = button.x1, y2 = button.y2;
  GameFlags.Set("MAINMENU", 0);
  recorder->ClearCalls();
  button.y = 10;
  button.Draw();
  EXPECT_TRUE(recorder->Calls().empty());
  EXPECT_FLOAT_EQ(button.x1, x1);
  EXPECT_FLOAT_EQ(button.y2, y2);
}

TEST_F(Menu, DebugAddsGuideLinesAndTheTextBoxToEveryButton) {
  RegisterMenuMedia();
  InitButtons();
  GameFlags.Set("MAINMENU", 1);
  GameFlags.Set("DEBUG", 1);
  GameFlags.Set("FPS", 0);
  DrawOverlay();
  // Frame 4, three horizontal guides, the text box 4, two vertical guides.
  const auto lines = Lines();
  ASSERT_GE(lines.size(), 6u * 13u);
  const std::vector<rt::DrawCall> first(lines.begin(), lines.begin() + 13);
  // Title "NEW": width 30 and height 20 at the title scale 0.25 give 7.5 x 5, ty = 17.5.
  const std::vector<LineSeg> guides = {{0, 264, 1280, 264},  {0, 304, 1280, 304},  {0, 281, 1280, 281},
                                       {636, 281, 643, 281}, {643, 281, 643, 286}, {636, 286, 643, 286},
                                       {636, 281, 636, 286}, {460, 0, 460, 800},   {819, 0, 819, 800}};
  EXPECT_EQ(Segments({first.begin() + 4, first.end()}), guides);
  const int colours[9][3] = {{0, 255, 0}, {0, 0, 255}, {255, 0, 0}, {0, 255, 0}, {0, 255, 0},
                             {0, 255, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 255}};
  for (int i = 0; i < 9; ++i) {
    const rt::DrawState& s = first[static_cast<size_t>(4 + i)].state;
    EXPECT_EQ((std::vector<int>{s.red, s.green, s.blue}),
              (std::vector<int>{colours[i][0], colours[i][1], colours[i][2]}))
        << i;
  }
  // The next button's guides follow its own top.
  EXPECT_FLOAT_EQ(lines[13 + 4].y, 324.0f);
}

TEST_F(Menu, TitlesAreCapitalsWithUmlautsAndAShadow) {
  RegisterMenuMedia();
  MenuTexts = TLocaleArray({"Neue Höhle", "laden", "straße", "öäü", "x"});
  InitButtons();
  GameFlags.Set("MAINMENU", 1);
  GameFlags.Set("FPS", 0);
  DrawOverlay();
  const auto texts = recorder->CallsOf(rt::DrawCall::Kind::Text);
  std::vector<std::string> titles;
  for (const rt::DrawCall& t : texts) titles.push_back(t.text);
  // Each title twice (shadow, then the title); button 5 has no text in the list.
  EXPECT_EQ(titles, (std::vector<std::string>{"NEUE HÖHLE", "NEUE HÖHLE", "LADEN", "LADEN", "STRAßE",
                                              "STRAßE", "ÖÄÜ", "ÖÄÜ", "X", "X", "", ""}));
  // "LADEN": width 50 * 0.25 = 12.5, ty = 17.5; black one pixel right and down of the white.
  const rt::DrawCall& shadow = texts[2];
  const rt::DrawCall& title = texts[3];
  EXPECT_EQ(shadow.state.red, 0);
  EXPECT_EQ(title.state.red, 255);
  EXPECT_FLOAT_EQ(title.x, 640.0f - 6.25f);
  EXPECT_FLOAT_EQ(title.y, 324.0f + 17.5f);
  EXPECT_FLOAT_EQ(shadow.x, title.x + 1.0f);
  EXPECT_FLOAT_EQ(shadow.y, title.y + 1.0f);
  EXPECT_FLOAT_EQ(title.state.scaleX, 0.25f);
}

TEST_F(Menu, MissingMediaDrawNothingButTheFrames) {
  MenuTexts = TLocaleArray({"New"});
  InitButtons();
  GameFlags.Set("MAINMENU", 1);
  GameFlags.Set("FPS", 0);
  Mouse(640, 280);
  DrawOverlay();
  DrawOverlay();  // hovered: the missing on pieces
  EXPECT_TRUE(Images().empty());
  EXPECT_TRUE(recorder->CallsOf(rt::DrawCall::Kind::Text).empty());
  EXPECT_EQ(Lines().size(), 2u * 6u * 4u);
  EXPECT_NEAR(TButton::List()[0]->x1, 423.44f, 1e-3);
}

struct CutCase {
  int offWidth, onWidth;
  int left, centre, right;  // piece widths
  int rightFirst;           // the skin column of the right piece's first column
};

TEST(SkinCut, PiecesAreCutWithinTheirOwnBounds) {
  const CutCase cases[] = {
      {1024, 1024, 32, 960, 32, 992},   // the skins the game ships
      {1100, 1100, 32, 960, 32, 1068},  // wider: the centre keeps its 960 columns
      {512, 512, 32, 448, 32, 480},     // narrower: a centre of what lies between the caps
      {1024, 600, 32, 960, 32, 992},    // an on skin narrower than the off skin
      {40, 40, 32, 0, 32, 8},           // no room for a centre
      {20, 20, 20, 0, 20, 0},           // narrower than a cap
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.offWidth);
    TGUI gui;
    gui.off_pixmap = ColumnSkin(c.offWidth, 8);
    gui.on_pixmap = ColumnSkin(c.onWidth, 4, 0xFF100000u);
    gui.InitButtons();
    ASSERT_TRUE(gui.px_off_left && gui.px_off_right);
    EXPECT_EQ(gui.px_off_left->Width(), c.left);
    EXPECT_EQ(gui.px_off_right->Width(), c.right);
    EXPECT_EQ(gui.button_width_center, c.centre);
    EXPECT_EQ(gui.px_off_center != nullptr, c.centre > 0);
    EXPECT_EQ(gui.off_center != nullptr, c.centre > 0);
    EXPECT_EQ(gui.px_off_left->Height(), 8);
    for (int x = 0; x < c.left; ++x)
      EXPECT_EQ(gui.px_off_left->ReadPixel(x, 7) & 0xFFFFFu, static_cast<uint32_t>(x));
    for (int x = 0; x < c.centre; ++x)
      EXPECT_EQ(gui.px_off_center->ReadPixel(x, 3) & 0xFFFFFu, static_cast<uint32_t>(32 + x));
    for (int x = 0; x < c.right; ++x)
      EXPECT_EQ(gui.px_off_right->ReadPixel(x, 0) & 0xFFFFFu, static_cast<uint32_t>(c.rightFirst + x));
    // The on pieces read the on skin at the same places; outside it they stay transparent.
    ASSERT_TRUE(gui.px_on_right);
    for (int x = 0; x < c.right; ++x) {
      const int column = c.rightFirst + x;
      const uint32_t expected = column < c.onWidth ? (0xFF100000u | static_cast<uint32_t>(column)) : 0u;
      EXPECT_EQ(gui.px_on_right->ReadPixel(x, 1), expected);
      EXPECT_EQ(gui.px_on_right->ReadPixel(x, 6), 0u);  // below the on skin's 4 rows
    }
  }
}

TEST(SkinCut, MissingSkinsLeaveThePiecesNull) {
  TGUI gui;
  gui.on_pixmap = ColumnSkin(1024, 128);
  gui.InitButtons();
  EXPECT_FALSE(gui.off_left || gui.off_center || gui.off_right || gui.on_left || gui.on_center ||
               gui.on_right);
  gui.off_pixmap = ColumnSkin(1024, 128);
  gui.on_pixmap = nullptr;
  gui.InitButtons();
  EXPECT_TRUE(gui.off_left && gui.off_center && gui.off_right);
  EXPECT_FALSE(gui.on_left || gui.on_center || gui.on_right);
}

TEST_F(Menu, WithoutAClickOrOffTheButtonsNothingStarts) {
  RegisterMenuMedia();
  InitButtons();
  GameFlags.Set("MAINMENU", 1);
  DrawOverlay();
  Mouse(640, 284);  // over button 0, no click
  DrawOverlay();
  Mouse(100, 284);  // beside it, with a click
  MouseClicked1 = 1;
  DrawOverlay();
  EXPECT_EQ(GameFlags.Get("MAINMENU"), 1);
}

TEST(MenuTitle, UpperCaseKeepsSharpSAndOtherScripts) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"abc xyz", "ABC XYZ"}, {"äöü", "ÄÖÜ"}, {"éàçñ", "ÉÀÇÑ"}, {"ß", "ß"}, {"÷", "÷"}, {"ÿ", "Ÿ"},
               {"Ωω", "Ωω"},           {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(UpperCaseText(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace game::uitest
