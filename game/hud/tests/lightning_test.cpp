// Lightning with a fake clock and a seeded generator: when a flash starts, what it draws, how it
// fades, and its place in the frame after the light switch.
#include <algorithm>

#include "game/hud/tests/hud_fixture.h"

namespace game::hudtest {
namespace {

using Lightning = HudFixture;

TEST_F(Lightning, AFlashStartsWhenItsTimeHasComeOrKeyLAskedForIt) {
  struct Case {
    const char* name;
    int64_t next;
    int flag;
    bool starts;
  };
  const Case cases[] = {
      {"first frame of a run", 0, 0, true},
      {"time has come", 999, 0, true},
      {"exactly now", 1000, 0, false},
      {"in the future", 5000, 0, false},
      {"key L with the next flash in the future", 5000, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetHudState();
    NextLightning = c.next;
    GameFlags.Set("LIGHTNING", c.flag);
    StartLightning();
    EXPECT_EQ(LightningActive, c.starts ? 1 : 0);
    EXPECT_EQ(GameFlags.Get("LIGHTNING"), 0);
    if (!c.starts) {
      EXPECT_EQ(NextLightning, c.next);
      continue;
    }
    EXPECT_GE(LightningStrength, 5);
    EXPECT_LE(LightningStrength, 30);
    EXPECT_GE(LightningBrightness, 64);
    EXPECT_LE(LightningBrightness, 256);
    EXPECT_GE(NextLightning, now);
    EXPECT_LE(NextLightning, now + 30000);
  }
}

// A clock past 2^31 ms (a machine up for more than 24.8 days) still waits for the next flash.
TEST_F(Lightning, ALongRunningClockStillWaitsForTheNextFlash) {
  now = int64_t{3} << 31;
  StartLightning();
  ASSERT_EQ(LightningActive, 1);
  LightningActive = 0;
  const int64_t next = NextLightning;
  EXPECT_GE(next, now);
  for (; now < next; now += 500) {
    StartLightning();
    ASSERT_EQ(LightningActive, 0) << "a flash " << next - now << " ms early";
  }
}

TEST_F(Lightning, KeyLOnAnotherLevelWaitsForTheNextLightningLevel) {
  NextLightning = 60000;
  GameFlags.Set("LIGHTNING", 1);
  now += 100;  // frames on a level without lightning leave the flag alone
  EXPECT_EQ(GameFlags.Get("LIGHTNING"), 1);
  StartLightning();
  EXPECT_EQ(LightningActive, 1);
  EXPECT_EQ(GameFlags.Get("LIGHTNING"), 0);
}

TEST_F(Lightning, TypesNeverRepeatAndHeavyFlashesAreTypeZero) {
  for (const uint32_t seed : {1u, 2u, 12345u}) {
    SCOPED_TRACE(seed);
    rt::SeedRnd(seed);
    ResetHudState();
    int previous = LightningType;
    int heavy = 0;
    for (int i = 0; i < 1000; ++i) {
      GameFlags.Set("LIGHTNING", 1);
      StartLightning();
      const bool isHeavy = LightningStrength > 25 && LightningBrightness > 192;
      heavy += isHeavy ? 1 : 0;
      if (isHeavy) {
        EXPECT_EQ(LightningType, 0);
      } else {
        EXPECT_GE(LightningType, 1);
        EXPECT_LE(LightningType, 5);
        EXPECT_NE(LightningType, previous);
      }
      previous = LightningType;
    }
    EXPECT_GT(heavy, 0);
  }
}

// One fade step against the formula, with the generator's draw taken beforehand from the same
// seed: r in [Int(-2 S), Int(1.2 S)], b = B + r * 10 * multi, truncated and clamped.
TEST_F(Lightning, AFadeStepFollowsTheDrawnFlicker) {
  struct Case {
    int strength, brightness;
    float multi;
  };
  const Case cases[] = {{7, 100, 0.16f}, {30, 256, 0.6f}, {5, 1, 0.16f}, {29, 250, 0.01f}, {13, 64, 0.0f}};
  for (const Case& c : cases) {
    for (const uint32_t seed : {3u, 4u, 5u, 6u}) {
      SCOPED_TRACE(std::to_string(c.strength) + "/" + std::to_string(c.brightness) + " seed " +
                   std::to_string(seed));
      rt::SeedRnd(seed);
      const int r = rt::Rand(static_cast<int>(-2.0f * c.strength), static_cast<int>(1.2f * c.strength));
      const int expected = std::clamp(static_cast<int>(c.brightness + r * 10 * c.multi), 0, 255);
      rt::SeedRnd(seed);
      LightningActive = 1;
      LightningStrength = c.strength;
      LightningBrightness = c.brightness;
      FrameCounter.multi = c.multi;
      TorchIntensity = 1.0f;
      UpdateLightning();
      EXPECT_EQ(LightningBrightness, expected);
      EXPECT_FLOAT_EQ(LightningIntensity, expected / 16.0f);
      EXPECT_EQ(LightningActive, expected > 0 ? 1 : 0);
      EXPECT_FLOAT_EQ(TorchIntensity, 2.0f);
    }
  }
}

TEST_F(Lightning, EveryFlashFadesOutWithinBoundsAndThenLeavesTheValuesAlone) {
  for (const float multi : {0.16f, 0.6f, 0.01f}) {
    SCOPED_TRACE(multi);
    ResetHudState();
    FrameCounter.multi = multi;
    for (int flash = 0; flash < 20; ++flash) {
      GameFlags.Set("LIGHTNING", 1);
      StartLightning();
      int frames = 0;
      while (LightningActive == 1 && frames < 100000) {
        UpdateLightning();
        ++frames;
        ASSERT_GE(LightningIntensity, 0.0f);
        ASSERT_LE(LightningIntensity, 255.0f / 16.0f);
      }
      ASSERT_EQ(LightningActive, 0) << "flash " << flash << " did not fade";
      EXPECT_EQ(LightningBrightness, 0);
      EXPECT_FLOAT_EQ(LightningIntensity, 0);
    }
  }
  TorchIntensity = 1.0f;
  LightningIntensity = 3.0f;
  UpdateLightning();
  EXPECT_FLOAT_EQ(TorchIntensity, 1.0f);
  EXPECT_FLOAT_EQ(LightningIntensity, 3.0f);
}

// The frame runs the light switch before the lightning: a flash wins in the same frame.
TEST_F(Lightning, AFlashOutshinesTheLightSwitchInTheSameFrame) {
  LoadMedia();
  CreateHandRig();
  LightSwitch(*ThePlayer);
  EXPECT_FLOAT_EQ(TorchIntensity, 1.0f);
  StartLightning();
  UpdateLightning();
  EXPECT_FLOAT_EQ(TorchIntensity, 2.0f);
  now += 16;
  LightSwitch(*ThePlayer);
  EXPECT_FLOAT_EQ(TorchIntensity, 1.0f);
}

}  // namespace
}  // namespace game::hudtest
