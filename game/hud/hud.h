// The heads-up display of the game, built from 3D objects under the camera and the player: the
// hand holding the crystal lens that shows the minimap, the compass that can take its place, the
// parchment scroll, the green markers on visited cells; the torch flicker, the light switch and
// the minimap render; and the lightning flashes of levels with ambient 6.
//
// The calls and most objects are declared where the frame loop and the map loader look for
// them (game/app/seams.h, game/map/seams.h); this header adds what only the HUD and its tests
// use. Every object is made once at start-up and lives until the program ends. A missing hand
// model leaves out the hand and what it carries (crystal, its sprites, the hand light); a
// missing compass model leaves out the compass; a HUD texture that did not load leaves out the
// sprite that shows it (a missing compass inlay leaves the compass unpainted).
#pragma once

#include <cstdint>

#include "engine/handles.h"
#include "game/app/seams.h"
#include "game/map/seams.h"
#include "game/objects/player.h"

namespace game {

// ---- Hand rig, compass, scroll and visited cells -------------------------------------------

// The 512 x 512 texture the minimap is copied into; shown on the crystal, mirrored and shifted.
extern engine::Texture MinimapTexture;
// The hidden green quad copied onto each visited cell (under VisitedPivot).
extern engine::Entity VisitedMarker;

inline constexpr int VisitedTableSize = 35;

// ---- Lightning -----------------------------------------------------------------------------

// The clock time after which the next flash starts, on the runtime's 64-bit clock: the int
// NextLightning (the debug overlay's copy) wraps once the clock passes 2^31 ms (24.8 days after
// the machine started), and a wrapped time would start a flash every frame.
extern int64_t NextLightningTime;
extern int LightningActive;      // 1 while a flash fades
extern int LightningBrightness;  // 0..255 while fading (starts at 64..256)

// ---- Torch and light switch ----------------------------------------------------------------

extern float TorchPhaseA, TorchPhaseB;  // flicker phases in degrees
extern float TorchFlicker;              // the last flicker value
extern int64_t TorchLastUpdate;         // clock of the last flicker step
extern float LightScale;                // colour divisor, raised to 128 by the light switch

// One flicker step of the player's torch colour: at most one per frame factor's worth of
// milliseconds, and none for a base of 0 or less.
void UpdateTorch(TPlayer& player, int base, float amplitude, int r, int g, int b);

}  // namespace game
