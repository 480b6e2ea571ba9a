// The torch flicker, the light switch and the minimap render on the null renderer.
#include "game/hud/tests/hud_fixture.h"

namespace game::hudtest {
namespace {

// Plain floats let the case tables brace-initialise expected colours, and the two readers below
// convert the engine's vectors to the same form.
struct Rgb {
  float r, g, b;
};

Rgb LightColour(engine::Entity light) {
  const glm::vec3 c = Data(light).light.colour;
  return {c.r, c.g, c.b};
}
Rgb EntityColour(engine::Entity e) {
  const glm::vec3 c = Data(e).brush.colour;
  return {c.r, c.g, c.b};
}
// Channels are on the 0 to 255 scale and compared within 0.001, which absorbs float rounding but
// not a part that was truncated differently. The label tells which light or entity failed.
void ExpectRgb(Rgb actual, Rgb expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-3) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-3) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-3) << what;
}

// The base set-up runs first, then the media and the hand rig, because LightSwitch and
// UpdateMinimap write to the hand light, crystal and marker on every call.
class Torch : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    LoadMedia();
    CreateHandRig();
  }
};

// LightScale is 128 in these cases, so d is 1 and the colour parts keep their base values. With
// the light on at factor 0.75 the hand light is (128 + 32) * 0.75 = 120, then 144 * 0.75 = 108 and
// 128 * 0.75 = 96. With it off the glow is (64 + 16) * 0.75 = 60, while the hand light and the
// marker ignore the factor.
TEST_F(Torch, TheSwitchSetsLightsCrystalAndMarkerForOnAndOff) {
  struct Case {
    int on;
    float t;
    float torchRange;
    Rgb hand, glow, sprite, marker;
    float markerAlpha;
  };
  const Case cases[] = {
      {1, 1.0f, 512, {160, 144, 128}, {64, 96, 255}, {255, 255, 255}, {255, 0, 0}, 1.0f},
      {1, 0.75f, 512, {120, 108, 96}, {48, 72, 191.25f}, {191.25f, 191.25f, 191.25f}, {255, 0, 0}, 1.0f},
      {0, 1.0f, 256, {8, 12, 24}, {80, 120, 192}, {96, 128, 160}, {64, 0, 0}, 0.75f},
      {0, 0.75f, 256, {8, 12, 24}, {60, 90, 144}, {72, 96, 120}, {64, 0, 0}, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " at " + std::to_string(c.t));
    GameFlags.Set("LIGHTSWITCH", c.on);
    TorchFactor = c.t;
    // Cleared so that the 1.0 expected below can only come from this call.
    TorchIntensity = 0;
    now += 16;
    LightSwitch(*ThePlayer);
    EXPECT_FLOAT_EQ(LightScale, 128);
    // The range is (1 + d) * t, which is 2 * t while d is 1.
    EXPECT_FLOAT_EQ(Data(HandLight).light.range, 2 * c.t);
    EXPECT_FLOAT_EQ(Data(ThePlayer->TORCH).light.range, c.torchRange);
    ExpectRgb(LightColour(HandLight), c.hand, "hand light");
    ExpectRgb(EntityColour(CrystalGlow), c.glow, "glow");
    ExpectRgb(EntityColour(CrystalSprite), c.sprite, "sprite");
    ExpectRgb(EntityColour(PlayerMarker), c.marker, "marker");
    EXPECT_FLOAT_EQ(Data(PlayerMarker).brush.alpha, c.markerAlpha);
    EXPECT_FLOAT_EQ(TorchIntensity, 1.0f);
    EXPECT_EQ(LightSwitchFlag, c.on);
    // Only the off state has a fixed torch colour. With the light on, UpdateTorch draws it from
    // the generator.
    if (c.on == 0) ExpectRgb(LightColour(ThePlayer->TORCH), {20, 20, 20}, "torch off");
  }
}

// A colour divisor above 128 dims the hand light and the crystal by truncated parts.
TEST_F(Torch, ALargerColourDivisorScalesTheTruncatedParts) {
  // The parts 128, 96 and 64 become 64, 48 and 32. Adding 32, 48 and 64 gives 96 in each channel,
  // and the range is 1 + 0.5.
  LightScale = 256;  // d = 0.5
  LightSwitch(*ThePlayer);
  EXPECT_FLOAT_EQ(LightScale, 256) << "only raised, never lowered";
  EXPECT_FLOAT_EQ(Data(HandLight).light.range, 1.5f);
  ExpectRgb(LightColour(HandLight), {96, 96, 96}, "hand light");
  // Truncation comes before the fixed amounts are added: 64 * 0.64 = 40.96 becomes 40, and 40 + 16
  // = 56 for the glow's red. Still above 128, so LightSwitch leaves the divisor as set.
  LightScale = 200;  // d = 0.64: parts 40, 61, 81
  GameFlags.Set("LIGHTSWITCH", 0);
  LightSwitch(*ThePlayer);
  ExpectRgb(EntityColour(CrystalGlow), {56, 85, 145}, "glow");
  ExpectRgb(EntityColour(CrystalSprite), {72, 93, 113}, "sprite");
}

TEST_F(Torch, ARightClickSwitchesInTheSameFrame) {
  ASSERT_EQ(GameFlags.Get("LIGHTSWITCH"), 1) << "the game starts with the light on";
  LightSwitch(*ThePlayer);
  EXPECT_EQ(LightSwitchFlag, 1);
  // LightSwitch handles the click before it reads the flag, so this one call must already give the
  // dark colours and ranges.
  MouseClicked2 = 1;
  now += 16;
  LightSwitch(*ThePlayer);
  EXPECT_EQ(GameFlags.Get("LIGHTSWITCH"), 0);
  EXPECT_EQ(LightSwitchFlag, 0);
  EXPECT_FLOAT_EQ(Data(ThePlayer->TORCH).light.range, 256);
  ExpectRgb(LightColour(ThePlayer->TORCH), {20, 20, 20}, "torch");
  ExpectRgb(EntityColour(PlayerMarker), {64, 0, 0}, "marker");
  EXPECT_FLOAT_EQ(Data(PlayerMarker).brush.alpha, 0.75f);
  // The switch uses the click up: the next frame keeps the light off until the next click.
  EXPECT_EQ(MouseClicked2, 0);
  now += 16;
  LightSwitch(*ThePlayer);
  EXPECT_EQ(LightSwitchFlag, 0);
  // The clock stands still here: the switch depends on the click alone, unlike the flicker.
  MouseClicked2 = 1;
  LightSwitch(*ThePlayer);
  EXPECT_EQ(LightSwitchFlag, 1);
}

// The flicker is sin * cos * 4 + 8, so it lies between 4 and 12. Red is 100 + 4 * flicker, hence
// 116 to 148, and green and blue follow it at fixed distances of 20 and 40.
TEST_F(Torch, TheFlickerStaysWithinItsBounds) {
  float lowest = 1e9f, highest = -1e9f;
  for (const float multi : {0.16f, 0.6f, 0.01f}) {
    FrameCounter.multi = multi;
    for (int i = 0; i < 1000; ++i) {
      // 16 ms is more than each of the three frame factors, so every call takes a step.
      now += 16;
      UpdateTorch(*ThePlayer, 8, 4.0f, 100, 80, 60);
      const Rgb c = LightColour(ThePlayer->TORCH);
      ASSERT_GE(c.r, 116 - 1e-3);
      ASSERT_LE(c.r, 148 + 1e-3);
      EXPECT_FLOAT_EQ(c.g, c.r - 20);
      EXPECT_FLOAT_EQ(c.b, c.r - 40);
      ASSERT_GE(TorchFlicker, 4 - 1e-4);
      ASSERT_LE(TorchFlicker, 12 + 1e-4);
      lowest = std::min(lowest, c.r);
      highest = std::max(highest, c.r);
    }
  }
  // The full span is 148 - 116 = 32, so the samples have to cover more than half of it.
  EXPECT_GT(highest - lowest, 16) << "the torch hardly flickers";
}

// The cases run in order and share one clock. A skipped step leaves TorchLastUpdate alone, so
// waiting time adds up: with a factor of 1.5, 1 ms is too short, and the next 1 ms makes 2 ms and
// steps. The base cases wait long enough, so only the base decides there.
TEST_F(Torch, AFlickerStepNeedsTimeAndABase) {
  FrameCounter.multi = 1.5f;
  UpdateTorch(*ThePlayer, 8, 4.0f, 100, 80, 60);
  ASSERT_EQ(TorchLastUpdate, now);
  struct Case {
    const char* name;
    int64_t advance;
    int base;
    bool steps;
  };
  const Case cases[] = {
      {"same millisecond", 0, 8, false},     {"within the frame factor", 1, 8, false},
      {"past the frame factor", 1, 8, true}, {"base zero", 10, 0, false},
      {"negative base", 10, -3, false},      {"base one", 10, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now += c.advance;
    const int64_t last = TorchLastUpdate;
    const float phaseA = TorchPhaseA, phaseB = TorchPhaseB;
    // A colour the flicker cannot produce shows whether UpdateTorch wrote to the light.
    engine::LightColor(ThePlayer->TORCH, 1, 2, 3);
    UpdateTorch(*ThePlayer, c.base, 4.0f, 100, 80, 60);
    if (c.steps) {
      EXPECT_EQ(TorchLastUpdate, now);
      // Both draws start at 5 or more and the factor is positive, so a step moves each phase
      // forward.
      EXPECT_GT(TorchPhaseA, phaseA);
      EXPECT_GT(TorchPhaseB, phaseB);
      ExpectRgb(LightColour(ThePlayer->TORCH),
                {100 + 4 * TorchFlicker, 80 + 4 * TorchFlicker, 60 + 4 * TorchFlicker}, "stepped");
    } else {
      EXPECT_EQ(TorchLastUpdate, last);
      // Exact comparison is right here, because a skipped step does no arithmetic on the phases.
      EXPECT_EQ(TorchPhaseA, phaseA);
      EXPECT_EQ(TorchPhaseB, phaseB);
      ExpectRgb(LightColour(ThePlayer->TORCH), {1, 2, 3}, "untouched");
    }
  }
}

TEST_F(Torch, TheMinimapRendersFromAboveWithoutTheHandAndRestoresTheMap) {
  const auto* record = engine::GetNullRecord();
  ASSERT_NE(record, nullptr);
  // Start from the opposite of the expected state, hand parts shown and torch hidden, so the
  // checks see changes made by UpdateMinimap.
  for (const engine::Entity e : {HandLight, HandModel, Crystal, CrystalSprite, CrystalGlow})
    engine::ShowEntity(e);
  engine::HideEntity(ThePlayer->TORCH);

  struct Case {
    const char* name;
    int loaded;
    float scaleAfter;
  };
  const Case cases[] = {{"no map", 0, 2.0f}, {"a loaded map", 1, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentMap = std::make_unique<TBSP>();
    CurrentMap->LOADED = c.loaded;
    CurrentMap->MASTERPIVOT = engine::CreatePivot();
    // A scale of 2 tells the cases apart: an unloaded map keeps it, a loaded one is set to 1 after
    // the render.
    engine::ScaleEntity(CurrentMap->MASTERPIVOT, 2, 2, 2);
    // The record keeps counting across cases, so the counts are compared as differences.
    const int frames = record->frames, copies = record->back_buffer_copies;

    UpdateMinimap(*ThePlayer);

    EXPECT_EQ(record->frames, frames + 1);
    EXPECT_EQ(record->back_buffer_copies, copies + 1);
    ASSERT_EQ(record->last_frame.size(), 1u) << "only the minimap camera renders";
    EXPECT_EQ(record->last_frame[0].camera, MinimapCamera);
    EXPECT_EQ(record->last_frame[0].view_width, 512);
    EXPECT_TRUE(engine::EntityHidden(MainCamera->cam));
    EXPECT_FALSE(Data(ThePlayer->TORCH).hidden);
    EXPECT_FLOAT_EQ(Data(ThePlayer->TORCH).light.inner_angle, 0);
    EXPECT_FLOAT_EQ(Data(ThePlayer->TORCH).light.outer_angle, 360);
    for (const engine::Entity e : {HandLight, HandModel, Crystal, CrystalSprite, CrystalGlow}) {
      EXPECT_TRUE(Data(e).hidden);
    }
    EXPECT_FLOAT_EQ(engine::EntityScaleY(CurrentMap->MASTERPIVOT), c.scaleAfter);
    EXPECT_FLOAT_EQ(engine::EntityScaleX(CurrentMap->MASTERPIVOT), c.scaleAfter);
    // UpdateMinimap leaves the cameras swapped. Swapping them back makes the next case prove the
    // change again.
    engine::ShowEntity(MainCamera->cam);
    engine::HideEntity(MinimapCamera);
  }
}

}  // namespace
}  // namespace game::hudtest
