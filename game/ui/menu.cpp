/*
 * Prepares and draws the parts of the main menu. InitButtons takes the media into GameGUI, has the
 * skins cut into pieces and then creates the buttons, whose constructor copies those pieces, so
 * the cutting has to come first. On each menu frame a button is laid out by Update, picks its skin
 * in Highlight and is painted by Draw. Draw also computes the hit rectangle that Hover tests, so
 * the mouse test depends on a Draw having run. Sizes follow ScreenWidth and ScreenHeight, while
 * the mouse position comes from MainCamera.
 */
#include "game/ui/menu.h"

#include <algorithm>

#include "game/core/flags.h"
#include "game/core/screen.h"
#include "game/locale/locale.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/toolbox/texts.h"
#include "game/ui/overlay.h"
#include "runtime/draw2d/draw2d.h"

namespace game {

TGUI GameGUI;
MenuActionFunction NewMapAction = nullptr;

namespace {

constexpr int kCapWidth = 32;
constexpr int kCentreWidth = 960;
// The skin height that is drawn at a vertical scale of 1; Draw divides the button's height by it.
constexpr float kSkinHeight = 128.0f;

// The list is created on first use. It holds pointers, so a reference returned by TButton::Add
// stays valid while the list grows, until ClearList.
std::vector<std::unique_ptr<TButton>>& Buttons() {
  static std::vector<std::unique_ptr<TButton>> buttons;
  return buttons;
}

// Copies the columns first .. first + width - 1 of source (rows 0 .. height - 1) into a new
// pixmap of pieceWidth x height; columns and rows outside the source stay transparent.
std::shared_ptr<rt::Pixmap> CutPiece(const rt::Pixmap& source, int first, int width, int pieceWidth,
                                     int height) {
  // An empty piece gives no pixmap, which ImageOf passes on as a null image.
  if (pieceWidth <= 0 || height <= 0) return nullptr;
  auto piece = std::make_shared<rt::Pixmap>(pieceWidth, height);
  for (int row = 0; row < height && row < source.Height(); ++row) {
    for (int column = 0; column < width && column < pieceWidth; ++column) {
      const int from = first + column;
      if (from < 0 || from >= source.Width()) continue;
      piece->WritePixel(column, row, source.ReadPixel(from, row));
    }
  }
  return piece;
}

rt::ImageRef ImageOf(const std::shared_ptr<rt::Pixmap>& pixmap) {
  return pixmap ? rt::LoadImage(*pixmap) : nullptr;
}

// Cuts toward zero, so -0.5 becomes 0 and not -1.
int Truncate(float value) { return static_cast<int>(value); }

}  // namespace

std::string UpperCaseText(std::string_view text) {
  std::u16string wide = DecodeUTF8(text);
  for (char16_t& c : wide) {
    // In these ranges a capital lies 0x20 below its small letter: "a" 0x61 gives 0x41, "ä" 0xE4
    // gives 0xC4. 0xF7 is the division sign and is left out; "ß" at 0xDF lies below the range.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
      c = static_cast<char16_t>(c - 0x20);
    } else if (c == 0xFF) {
      // The capital of "ÿ" lies outside Latin-1, so the fixed distance does not reach it.
      c = 0x178;
    }
  }
  return EncodeUTF8(wide);
}

std::string MenuTitle(int id) {
  // The cast to size_t below would turn a negative id into a huge index.
  if (id < 0) return "";
  return UpperCaseText(MenuTexts[static_cast<size_t>(id)]);
}

void TGUI::InitButtons() {
  // All pieces are dropped first, so a second call with a missing pixmap does not keep pieces of
  // the former skin.
  px_off_left = px_off_center = px_off_right = nullptr;
  px_on_left = px_on_center = px_on_right = nullptr;
  button_width = off_pixmap ? off_pixmap->Width() : 0;
  button_height = off_pixmap ? off_pixmap->Height() : 0;
  button_width_left = std::min(kCapWidth, button_width);
  button_width_right = std::min(kCapWidth, button_width);
  // A skin 256 wide gets 256 - 64 = 192 centre columns. At 50 wide the difference is -14, clamped
  // to 0, and the caps overlap: the right one starts at column 18.
  button_width_center = std::clamp(button_width - 2 * kCapWidth, 0, kCentreWidth);
  if (off_pixmap) {
    const int right = button_width - button_width_right;
    // Both skins are cut with the sizes of the normal one, so the highlighted pieces line up with
    // it; columns missing from a smaller skin stay transparent.
    const auto cut = [&](const rt::Pixmap& skin, std::shared_ptr<rt::Pixmap>& left,
                         std::shared_ptr<rt::Pixmap>& centre, std::shared_ptr<rt::Pixmap>& rightPiece) {
      left = CutPiece(skin, 0, button_width_left, button_width_left, button_height);
      centre = CutPiece(skin, kCapWidth, button_width_center, button_width_center, button_height);
      rightPiece = CutPiece(skin, right, button_width_right, button_width_right, button_height);
    };
    cut(*off_pixmap, px_off_left, px_off_center, px_off_right);
    if (on_pixmap) cut(*on_pixmap, px_on_left, px_on_center, px_on_right);
  }
  off_left = ImageOf(px_off_left);
  off_center = ImageOf(px_off_center);
  off_right = ImageOf(px_off_right);
  on_left = ImageOf(px_on_left);
  on_center = ImageOf(px_on_center);
  on_right = ImageOf(px_on_right);
}

void TGUI::DrawLogo() {
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetColor(255, 255, 255);
  rt::SetAlpha(1.0f);
  rt::SetScale(GuiScaleX * 1.25f, GuiScaleX * 1.25f);
  // The handle is moved to the image's middle, so the position below is the logo's centre.
  rt::MidHandleImage(logo);
  rt::DrawImage(logo, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight) * 0.15f);
}

void TGUI::DrawBackground() {
  rt::SetBlend(rt::BLEND_SOLID);
  rt::SetColor(128, 128, 128);
  rt::SetScale(1.0f, 1.0f);
  if (!background) return;
  // The extra tile covers the remainder of the integer division: at a width of 1920, 1920 / 1024
  // is 1 and i runs from 0 to 2, covering 3072 pixels.
  for (int i = 0; i <= ScreenWidth / 1024 + 1; ++i) {
    for (int j = 0; j <= ScreenHeight / 1024 + 1; ++j) {
      rt::DrawImage(background, static_cast<float>(1024 * i), static_cast<float>(1024 * j));
    }
  }
}

void TGUI::DrawCursor() {
  rt::SetBlend(rt::BLEND_SOLID);
  rt::SetColor(255, 255, 255);
  rt::SetScale(PixelScale * 0.25f, PixelScale * 0.25f);
  rt::SetBlend(rt::BLEND_ALPHA);
  if (!MainCamera) return;
  rt::DrawImage(MediaRegistry.GetImage("CURSORIMAGE"), static_cast<float>(MainCamera->MX),
                static_cast<float>(MainCamera->MY));
}

// Members are initialised in the order of their declaration, so scalex already holds 1 when w is
// computed. The width set here lasts only until Update, which uses a larger share of the screen.
TButton::TButton()
    : x(static_cast<float>(ScreenWidth / 2)),
      w(static_cast<float>(ScreenWidth) * 0.3f * scalex),
      h(static_cast<float>(ScreenHeight) * 0.05f),
      LF(GameGUI.off_left),
      CN(GameGUI.off_center),
      RT(GameGUI.off_right) {}

// y is not set here; the caller places the button vertically.
void TButton::Update() {
  x = static_cast<float>(ScreenWidth / 2);
  w = static_cast<float>(ScreenWidth) * 0.33f * scalex;
  h = static_cast<float>(ScreenHeight) * 0.05f;
}

// Tests the rectangle of the latest Draw. Before the first one all four edges are 0, and no point
// lies strictly inside.
bool TButton::Hover() const {
  if (!MainCamera) return false;
  const float mx = static_cast<float>(MainCamera->MX);
  const float my = static_cast<float>(MainCamera->MY);
  return x1 < mx && mx < x2 && y1 < my && my < y2;
}

int TButton::Highlight() {
  if (Hover()) {
    LF = GameGUI.on_left;
    CN = GameGUI.on_center;
    RT = GameGUI.on_right;
    BUTTON_STATE = 1;
    return 1;
  }
  LF = GameGUI.off_left;
  CN = GameGUI.off_center;
  RT = GameGUI.off_right;
  BUTTON_STATE = 0;
  return 0;
}

void TButton::Draw() {
  if (GameFlags.Get("MAINMENU") == 0) return;
  const float o = overscan;
  // The rectangle is somewhat larger than the skin. For x 960, w 633.6, y 356.4 and h 54 the skin
  // spans 643.2 to 1276.8, and the hit area about 635.2 to 1284.6 across and 351.9 to 415.5 down.
  x1 = (x - w / 2) * (1 - o);
  y1 = y * (1 - o);
  x2 = (w + x1) * (1 + o);
  y2 = (y + h) * (1 + o);

  if (BUTTON_STATE == 0) {
    rt::SetColor(255, 255, 255);
  } else {
    rt::SetColor(0, 255, 0);
  }
  const float s = h / kSkinHeight * scaley;
  const float left = static_cast<float>(rt::ImageWidth(LF));
  const float right = static_cast<float>(rt::ImageWidth(RT));
  rt::SetScale(scalex, s);
  rt::DrawImage(LF, x - w / 2, y);
  if (rt::ImageWidth(CN) > 0) {
    // The centre fills what the caps leave: with w 633.6, caps of 32 and scalex 1 the factor is
    // 569.6 / 960, about 0.59. The test above also keeps a missing centre from causing a division
    // by zero.
    rt::SetScale(scalex * (w - (left + right) * scalex) / static_cast<float>(rt::ImageWidth(CN)), s);
    rt::DrawImage(CN, x - w / 2 + left * scalex, y);
  }
  rt::SetScale(scalex, s);
  rt::DrawImage(RT, x + w / 2 - right * scalex, y);

  const bool hasFont = MediaRegistry.GetFont("LARGE") != nullptr;
  UseFont("LARGE", 1.0f);
  // Set after UseFont, which puts the scale back to 1 when the font exists.
  rt::SetScale(GuiScaleX / 2 * scalex, GuiScaleX / 2 * scaley);
  const float tw = hasFont ? rt::TextWidth(title) * GuiScaleX / 2 : 0.0f;
  const float th = hasFont ? rt::TextHeight(title) * GuiScaleX / 2 : 0.0f;
  const float ty = (h - th) / 2;

  // The lines need scale 1. EndLines brings back the title's scale for the text below, so no other
  // scale may be needed in between.
  BeginLines();
  rt::SetColor(0, 0, 0);
  DrawRectOutline(Truncate(x - w / 2 - 0.5f), Truncate(y - 0.5f), Truncate(w + 1), Truncate(h + 1));
  if (GameFlags.Get("DEBUG") != 0) {
    rt::SetColor(0, 255, 0);
    DrawLine2i(0, Truncate(y), ScreenWidth, Truncate(y));
    rt::SetColor(0, 0, 255);
    DrawLine2i(0, Truncate(y + h), ScreenWidth, Truncate(y + h));
    rt::SetColor(255, 0, 0);
    DrawLine2i(0, Truncate(y + ty), ScreenWidth, Truncate(y + ty));
    rt::SetColor(0, 255, 0);
    DrawRectOutline(Truncate(x - tw / 2 * scalex), Truncate(y + ty), Truncate(tw), Truncate(th));
    rt::SetColor(0, 0, 255);
    const int leftGuide = Truncate(x - w / 2 + 32 * scalex);
    const int rightGuide = Truncate(x + w / 2 - 32 * scalex);
    DrawLine2i(leftGuide, 0, leftGuide, ScreenHeight);
    DrawLine2i(rightGuide, 0, rightGuide, ScreenHeight);
  }
  EndLines();

  if (!hasFont) return;
  rt::SetColor(0, 0, 0);
  // The black copy lies one pixel right and down when scalex is 1, and is drawn first so that the
  // white title covers it.
  rt::DrawText(title, x - scalex * (tw / 2 - 1), y + ty + 1);
  rt::SetColor(255, 255, 255);
  rt::DrawText(title, x - tw / 2 * scalex, y + ty);
}

TButton& TButton::Add(int id) {
  Buttons().push_back(std::make_unique<TButton>());
  TButton& button = *Buttons().back();
  button.id = id;
  return button;
}

const std::vector<std::unique_ptr<TButton>>& TButton::List() { return Buttons(); }

void TButton::ClearList() { Buttons().clear(); }

void InitButtons() {
  GameGUI.logo = MediaRegistry.GetImage("LOGO");
  GameGUI.background = MediaRegistry.GetImage("BACKGROUND");
  GameGUI.off_pixmap = MediaRegistry.GetPixmap("BUTTON_OFF");
  GameGUI.on_pixmap = MediaRegistry.GetPixmap("BUTTON_ON");
  GameGUI.InitButtons();
  // Emptying the list keeps a repeated call from doubling the buttons. DrawMenu later replaces
  // these titles with their capitals on each frame.
  TButton::ClearList();
  for (int id = 0; id < 6; ++id) TButton::Add(id).title = MenuTexts[static_cast<size_t>(id)];
}

}  // namespace game
