/*
 * Gives the shared render values their single ordinary definition and their start values; nothing
 * here updates them.
 */
#include "game/map/render_state.h"

namespace game {

engine::Entity HandPivot;

float FogColour[3] = {0.0125f, 0.0125f, 0.0125f};
float BaseColour[3] = {0.025f, 0.03f, 0.05f};

float GammaValue = 0;
float LightningIntensity = 0;
float TorchIntensity = 0;
int LightSwitchFlag = 0;
int FogFlag = 0;
int BumpFlag = 0;
int SpecFlag = 0;
int DebugLightsFlag = 0;
int SsaoFlag = 0;
int ModelModeFlag = 0;

}  // namespace game
