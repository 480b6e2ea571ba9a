#include "game/map/seams.h"

#include "runtime/core/events.h"

// Without this attribute, those second definitions would be duplicate symbols.
#define VR_SEAM __attribute__((weak))

namespace game {

VR_SEAM void DrawLoadingScreen(const std::string&, float) { rt::PollSystem(); }

VR_SEAM engine::Entity HandPivot;

VR_SEAM float FogColour[3] = {0.0125f, 0.0125f, 0.0125f};
VR_SEAM float BaseColour[3] = {0.025f, 0.03f, 0.05f};

VR_SEAM float GammaValue = 0;
VR_SEAM float LightningIntensity = 0;
VR_SEAM float TorchIntensity = 0;
VR_SEAM int LightSwitchFlag = 0;
VR_SEAM int FogFlag = 0;
VR_SEAM int BumpFlag = 0;
VR_SEAM int SpecFlag = 0;
VR_SEAM int DebugLightsFlag = 0;
VR_SEAM int SsaoFlag = 0;
VR_SEAM int ModelModeFlag = 0;

VR_SEAM engine::Texture MediaTexture(const std::string&) { return {}; }

}  // namespace game
