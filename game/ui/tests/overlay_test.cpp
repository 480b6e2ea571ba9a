// The overlay's branches and helpers without a display: the scroll's text box (with its DEBUG
// outline) at two screen sizes, the cursor only where it belongs, font selection with missing
// fonts, and the placement of a sprite by screen pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "game/hud/hud.h"
#include "game/ui/overlay.h"
#include "game/ui/tests/ui_fixture.h"

namespace game::uitest {
namespace {

class OverlayTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameFlags.Set("FPS", 0);
    ScrollSprite = engine::CreateSprite(MainCamera->cam);
    Resize(1280, 800);
  }
  void TearDown() override {
    engine::FreeEntity(ScrollSprite);
    ScrollSprite = {};
    UiFixture::TearDown();
  }
  static void Resize(int width, int height) {
    ScreenWidth = width;
    ScreenHeight = height;
    UpdateScaleFactors(width);
    engine::SetGraphicsSize(width, height);
    MainCamera->width = width;
    MainCamera->Height = height;
    MainCamera->FOV = 120;
    MainCamera->Update();
  }
  // The green rectangle of the last pass as x, y, width, height.
  std::vector<float> GreenBox() const {
    std::vector<rt::DrawCall> green;
    for (const rt::DrawCall& l : Lines())
      if (l.state.red == 0 && l.state.green == 255 && l.state.blue == 0) green.push_back(l);
    if (green.size() != 4) return {};
    return {green[0].x, green[0].y, green[0].x2 - green[0].x, green[1].y2 - green[1].y};
  }
};

TEST_F(OverlayTest, ScrollTextBoxCoversTheSameShareOfTheScreenAtEverySize) {
  GameFlags.Set("SCROLL", 1);
  GameFlags.Set("DEBUG", 1);
  std::vector<float> shares;
  for (const auto& size : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(size.first);
    Resize(size.first, size.second);
    recorder->ClearCalls();
    DrawOverlay();
    EXPECT_FALSE(engine::EntityHidden(ScrollSprite));
    const std::vector<float> box = GreenBox();
    ASSERT_EQ(box.size(), 4u);
    // Centred on the screen, 0.9 by 0.57 camera units each way at depth 1.5.
    EXPECT_NEAR(box[0] + box[2] / 2, static_cast<float>(size.first) / 2, 1.0f);
    EXPECT_NEAR(box[1] + box[3] / 2, static_cast<float>(size.second) / 2, 1.0f);
    EXPECT_NEAR(box[2] / box[3], 0.9f / 0.57f, 0.02f);
    shares.push_back(box[2] / static_cast<float>(size.first));
  }
  EXPECT_NEAR(shares[0], shares[1], 0.002f);
  // Without DEBUG there is no outline.
  GameFlags.Set("DEBUG", 0);
  recorder->ClearCalls();
  DrawOverlay();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(OverlayTest, CursorOnlyInTheMenuAndTheScrollWhileCursorIsOn) {
  RegisterMenuMedia();
  InitButtons();
  const rt::Image* cursor = MediaRegistry.GetImage("CURSORIMAGE").get();
  Mouse(100, 120);
  const struct {
    int menu, scroll, cursorFlag;
    bool drawn;
  } cases[] = {{1, 0, 1, true}, {1, 0, 0, false}, {0, 1, 1, true}, {0, 1, 0, false}, {0, 0, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu << c.scroll << c.cursorFlag);
    GameFlags.Set("MAINMENU", c.menu);
    GameFlags.Set("SCROLL", c.scroll);
    GameFlags.Set("CURSOR", c.cursorFlag);
    recorder->ClearCalls();
    DrawOverlay();
    std::vector<rt::DrawCall> cursors;
    for (const rt::DrawCall& i : Images())
      if (i.image == cursor) cursors.push_back(i);
    ASSERT_EQ(cursors.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_FLOAT_EQ(cursors[0].imageDraw.x, 100.0f);
      EXPECT_FLOAT_EQ(cursors[0].imageDraw.y, 120.0f);
      EXPECT_FLOAT_EQ(cursors[0].state.scaleX, 0.25f);
    }
    // The plain view hides the scroll.
    EXPECT_EQ(engine::EntityHidden(ScrollSprite), c.menu == 0 && c.scroll == 0);
  }
}

TEST_F(OverlayTest, AMissingFontSelectsNoneSoItsTextDrawsNothing) {
  Register("FNT", "LARGE", rt::MakeFixedMetricFont(10, 20));
  UseFont("LARGE", 0.5f);
  EXPECT_NE(rt::GetImageFont(), nullptr);
  EXPECT_EQ(rt::GetBlend(), rt::BLEND_ALPHA);
  EXPECT_FLOAT_EQ(rt::GetAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(rt::CurrentDrawState().scaleX, 1.0f);
  UseFontScaled("LARGE", 1.0f, 2.0f, 3.0f);
  EXPECT_FLOAT_EQ(rt::CurrentDrawState().scaleX, 0.5f * 2.0f);
  EXPECT_FLOAT_EQ(rt::CurrentDrawState().scaleY, 800.0f / 1440.0f * 3.0f);
  for (auto use : {+[] { UseFont("NOSUCHFONT", 1.0f); }, +[] { UseFontScaled("NOSUCHFONT", 1.0f, 1, 1); }}) {
    UseFont("LARGE", 1.0f);
    use();
    EXPECT_EQ(rt::GetImageFont(), nullptr);
    rt::DrawText("text", 0, 0);
  }
  EXPECT_TRUE(recorder->Texts().empty());
}

TEST_F(OverlayTest, SpriteFitsTheScreenAtTheDepthOfOnePixelPerUnit) {
  const engine::Entity sprite = engine::CreateSprite(MainCamera->cam);
  const struct {
    int x, y, w, h, top, fov;
    float px, py, pz;
  } cases[] = {
      {0, 0, 1280, 800, 1, 90, -640, 400, 640},   // a field of view of 90: depth ScreenWidth / 2
      {0, 0, 1280, 800, 0, 90, -640, -400, 640},  // bottom-aligned: y + h
      {100, 50, 10, 20, 1, 120, -540, 350, 640.0f / std::sqrt(3.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fov);
    for (int twice = 0; twice < 2; ++twice) {
      FitSpriteToScreen(sprite, c.x, c.y, c.w, c.h, c.top, c.fov);
      EXPECT_NEAR(engine::EntityX(sprite), c.px, 1e-3);
      EXPECT_NEAR(engine::EntityY(sprite), c.py, 1e-3);
      EXPECT_NEAR(engine::EntityZ(sprite), c.pz, 1e-2);
    }
  }
  // A field of view without such a depth leaves the place as it was.
  FitSpriteToScreen(sprite, 0, 0, 1280, 800, 1, 180);
  EXPECT_NEAR(engine::EntityX(sprite), -540, 1e-3);
  engine::FreeEntity(sprite);
}

}  // namespace
}  // namespace game::uitest
