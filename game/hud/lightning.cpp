// Lightning flashes of levels with ambient 6: a flash starts when its time has come or key L
// asked for one, then fades with a random flicker; while it fades the torch and the map shader
// are brightened.
#include <algorithm>

#include "game/core/flags.h"
#include "game/hud/hud.h"
#include "game/objects/debugoverlay.h"
#include "runtime/core/clock.h"
#include "runtime/core/random.h"

namespace game {

int LightningActive = 0;
int64_t NextLightning = 0;
int LightningStrength = 0;
int LightningBrightness = 0;
int LightningType = 0;

void StartLightning() {
  const int64_t now = rt::Millisecs();
  if (!(now > NextLightning || GameFlags.Get("LIGHTNING") != 0)) return;
  LightningActive = 1;
  LightningStrength = rt::Rand(5, 30);
  NextLightning = now + rt::Rand(0, 30000);
  LightningBrightness = rt::Rand(64, 256);
  const int previous = LightningType;
  do {
    LightningType = rt::Rand(1, 5);
  } while (LightningType == previous);
  if (LightningStrength > 25 && LightningBrightness > 192) LightningType = 0;
  GameFlags.Set("LIGHTNING", 0);
}

void UpdateLightning() {
  if (LightningActive != 1) return;
  TorchIntensity = 2.0f;
  const int r = rt::Rand(static_cast<int>(-2.0f * static_cast<float>(LightningStrength)),
                         static_cast<int>(1.2f * static_cast<float>(LightningStrength)));
  const float b =
      static_cast<float>(LightningBrightness) + static_cast<float>(r) * 10.0f * FrameCounter.multi;
  LightningBrightness = std::clamp(static_cast<int>(b), 0, 255);
  if (LightningBrightness == 0) LightningActive = 0;
  LightningIntensity = static_cast<float>(LightningBrightness) / 16.0f;
}

}  // namespace game
