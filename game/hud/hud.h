// The heads-up display of the game, built from 3D objects under the camera and the player: the
// hand holding the crystal lens that shows the minimap, the compass that can take its place, the
// parchment scroll, the green markers on visited cells; the torch flicker, the light switch and
// the minimap render; and the lightning flashes of levels with ambient 6.
//
// The HUD keeps the map shader's torch, lightning and light-switch values and the hand pivot
// (game/map/render_state.h) up to date. Every object is made once at start-up and lives until
// the program ends. A missing hand model leaves out the hand and what it carries (crystal, its
// sprites, the hand light); a missing compass model leaves out the compass; a HUD texture that
// did not load leaves out the sprite that shows it (a missing compass inlay leaves the compass
// unpainted).
#pragma once

#include <cstdint>

#include "engine/handles.h"
#include "game/map/render_state.h"
#include "game/objects/player.h"

namespace game {

// ---- Hand rig, compass, scroll and visited cells -------------------------------------------

// Made once at start-up, in this order.
void CreateHandRig();
void CreateCompass();
void CreateScrollSprite();
void CreateVisitedMap();
// Places the hand rig for the current screen size.
void PlaceHandRig();
// Marks the player's cell as visited.
void MarkVisitedCell();

extern engine::Entity Compass;
extern engine::Entity ScrollSprite;
extern engine::Entity VisitedPivot;
extern engine::Entity MinimapCamera;
extern engine::Entity PlayerMarker;
extern engine::Entity HandModel;
extern engine::Entity HandLight;
extern engine::Entity Crystal;
extern engine::Entity CrystalSprite;
extern engine::Entity CrystalGlow;

// The 512 x 512 texture the minimap is copied into; shown on the crystal, mirrored and shifted.
extern engine::Texture MinimapTexture;
// The hidden green quad copied onto each visited cell (under VisitedPivot).
extern engine::Entity VisitedMarker;

inline constexpr int VisitedTableSize = 35;
// Width and height in pixels of the minimap render.
inline constexpr int MinimapSize = 512;

// ---- Lightning -----------------------------------------------------------------------------

// Starts a flash when its time has come or key L asked for one; fades a running flash.
void StartLightning();
void UpdateLightning();

// The clock time after which the next flash starts, on the runtime's 64-bit clock.
extern int64_t NextLightning;
extern int LightningStrength;    // 5..30, the flicker's range
extern int LightningType;        // 0..5, shown by the debug overlay
extern int LightningActive;      // 1 while a flash fades
extern int LightningBrightness;  // 0..255 while fading (starts at 64..256)

// ---- Torch and light switch ----------------------------------------------------------------

extern float TorchPhaseA, TorchPhaseB;  // flicker phases in degrees
extern float TorchFlicker;              // the last flicker value
extern int64_t TorchLastUpdate;         // clock of the last flicker step
extern float LightScale;                // colour divisor, raised to 128 by the light switch
// 0.75 to 1.0, the slow flicker of the hand light and the crystal; set by the frame loop.
extern float TorchFactor;

// One flicker step of the player's torch colour: at most one per frame factor's worth of
// milliseconds, and none for a base of 0 or less.
void UpdateTorch(TPlayer& player, int base, float amplitude, int r, int g, int b);
// The torch, light switch and minimap of the player, once a frame; a right click (MouseClicked2)
// switches the light and is used up.
void LightSwitch(TPlayer& player);
void UpdateMinimap(TPlayer& player);

}  // namespace game
