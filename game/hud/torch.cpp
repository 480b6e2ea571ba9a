// The player's torch flicker, the light switch (right mouse button) and the minimap render.
#include <cmath>

#include "engine/engine.h"
#include "game/core/flags.h"
#include "game/core/input.h"
#include "game/hud/hud.h"
#include "game/map/current_map.h"
#include "game/objects/debugoverlay.h"
#include "game/toolbox/degrees.h"
#include "runtime/core/clock.h"
#include "runtime/core/random.h"

namespace game {

// Angles in degrees that only grow and are never wrapped; both carry over from one step to the
// next.
float TorchPhaseA = 0, TorchPhaseB = 0;
float TorchFlicker = 0;
int64_t TorchLastUpdate = 0;
// Starts at 0, and LightSwitch raises it to 128 before dividing by it.
float LightScale = 0;
float TorchFactor = 0;

// Takes one flicker step, or returns with the torch's colour and phases untouched when too little
// time has passed or base is not positive. The caller's r, g and b are the colour before the lift.
void UpdateTorch(TPlayer& player, int base, float amplitude, int r, int g, int b) {
  const int64_t now = rt::Millisecs();
  const float multi = FrameCounter.multi;
  if (!(static_cast<double>(now) > static_cast<double>(TorchLastUpdate) + static_cast<double>(multi)) ||
      base <= 0)
    return;
  TorchLastUpdate = now;
  TorchPhaseA += static_cast<float>(rt::Rand(5, 25)) * multi;
  // The upper limit is at least 25 and the lower at most 25, so the range is never reversed.
  // Changing the order of the draws changes the flicker for a given seed.
  const int hi = rt::Rand(25, 50);
  const int lo = rt::Rand(5, 25);
  TorchPhaseB += static_cast<float>(rt::Rand(lo, hi)) * multi;
  TorchFlicker = deg::Sin(TorchPhaseA) * deg::Cos(TorchPhaseB) * amplitude + static_cast<float>(base);
  // One lift for all channels keeps their distances: a flicker of 8 adds 32, so 100, 80, 60
  // becomes 132, 112, 92.
  const float lift = 4.0f * TorchFlicker;
  engine::LightColor(player.TORCH, static_cast<float>(r) + lift, static_cast<float>(g) + lift,
                     static_cast<float>(b) + lift);
}

void LightSwitch(TPlayer& player) {
  const float t = TorchFactor;
  if (LightScale < 128) LightScale = 128;
  // At most 1 after the line above, so the parts are dimmed or kept, never brightened.
  const float d = 128.0f / LightScale;
  // The six colour parts scaled by d and truncated (all equal to their base values in the game).
  auto part = [d](int base) { return static_cast<float>(static_cast<int>(static_cast<float>(base) * d)); };
  const float e = part(128), f = part(96), g = part(64), h = part(64), l = part(96), m = part(128);
  if (MouseClicked2 != 0) {
    MouseClicked2 = 0;  // the click is used up
    GameFlags.Switch("LIGHTSWITCH");
  }
  engine::LightRange(HandLight, (1 + d) * t);
  // Set anew on each call, so a flash has to raise it after this point in the frame.
  TorchIntensity = 1.0f;
  if (GameFlags.Get("LIGHTSWITCH") != 0) {
    engine::LightRange(player.TORCH, 512);
    // May skip its step, in which case the torch keeps its last colour, even the dark one just
    // after switching on.
    UpdateTorch(player, 8, 4.0f, 100, 80, 60);
    engine::LightColor(HandLight, (e + 32) * t, (f + 48) * t, (g + 64) * t);
    engine::EntityColor(CrystalGlow, 64 * t, 96 * t, 255 * t);
    engine::EntityColor(CrystalSprite, 255 * t, 255 * t, 255 * t);
    engine::EntityColor(PlayerMarker, 255, 0, 0);
    engine::EntityAlpha(PlayerMarker, 1.0f);
    LightSwitchFlag = 1;
  } else {
    engine::LightRange(player.TORCH, 256);
    engine::LightColor(player.TORCH, 20, 20, 20);
    engine::LightColor(HandLight, 8, 12, 24);
    engine::EntityColor(CrystalGlow, (h + 16) * t, (l + 24) * t, (m + 64) * t);
    engine::EntityColor(CrystalSprite, (h + 32) * t, (l + 32) * t, (m + 32) * t);
    engine::EntityColor(PlayerMarker, 64, 0, 0);
    engine::EntityAlpha(PlayerMarker, 0.75f);
    LightSwitchFlag = 0;
  }
}

// Leaves the main camera and the hand parts hidden and the minimap camera shown; the caller must
// undo that before drawing the normal view.
void UpdateMinimap(TPlayer& player) {
  if (player.CAMERA != nullptr) engine::HideEntity(player.CAMERA->cam);
  engine::ShowEntity(MinimapCamera);
  engine::LightConeAngles(player.TORCH, 0, 360);
  const bool loaded = CurrentMap && CurrentMap->LOADED != 0;
  // Flattens the map to a quarter of its height for this render only. Afterwards the scale is set
  // to 1, not to what it was before.
  if (loaded) engine::ScaleEntity(CurrentMap->MASTERPIVOT, 1, 0.25f, 1);
  engine::ShowEntity(player.TORCH);
  for (const engine::Entity e : {HandLight, HandModel, Crystal, CrystalSprite, CrystalGlow})
    engine::HideEntity(e);
  engine::RenderWorld();
  // Has to follow the render directly, since it copies whatever the back buffer holds.
  engine::BackBufferToTex(MinimapTexture, 0);
  if (loaded) engine::ScaleEntity(CurrentMap->MASTERPIVOT, 1, 1, 1);
}

}  // namespace game
