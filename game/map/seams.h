// Values and calls the map loader shares with parts of the game that live elsewhere: the
// loading screen, the hand pivot, the folders and shader colours of the start-up, the frame
// loop's flag copies, the torch, light switch and lightning values and the media registry's
// textures. Until their owners provide them, they are defined
// here with their start values as weak definitions, which the owners' definitions replace; the
// loading screen then only polls the system.
#pragma once

#include <string>

#include "engine/handles.h"

namespace game {

// One loading-screen frame with a status text (polls the system so timers and hooks run).
void DrawLoadingScreen(const std::string& text, float alpha);

// The pivot of the player's hand and torch; hidden while a map unloads.
extern engine::Entity HandPivot;

// Folders of the data tree.
inline const std::string DataFolder = "data/";
inline const std::string MapFolder = "data/maps/";
inline const std::string TextureFolder = "data/textures/";
inline const std::string ModelFolder = "data/models/";
inline const std::string ShaderFolder = "data/shader/";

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

// A texture of the media registry by name ("LIGHT", "RASTER"); null when it has none.
engine::Texture MediaTexture(const std::string& name);


}  // namespace game
