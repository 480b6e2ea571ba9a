// Values the map loader reads while it sets up and draws a level, owned here and set by the
// program: the map shader's colours, gamma and the frame loop's copies of the display flags;
// the torch, lightning and light-switch values the HUD keeps up to date; and the pivot of the
// player's hand and torch, which the HUD creates and the loader hides while a map unloads.
#pragma once

#include "engine/handles.h"

namespace game {

// The pivot of the player's hand and torch; null until the HUD makes it.
extern engine::Entity HandPivot;

// Colours of the map shader, copied into each program when it is set up.
extern float FogColour[3];
extern float BaseColour[3];

// Shader variables read at every draw.
extern float GammaValue;
extern float LightningIntensity;
extern float TorchIntensity;
extern int LightSwitchFlag;
extern int FogFlag;
extern int BumpFlag;
extern int SpecFlag;
extern int DebugLightsFlag;
extern int SsaoFlag;
extern int ModelModeFlag;

}  // namespace game
