/*
 * Lets the program link whether or not the owning modules are present. Apart from ShowLauncher and
 * UseFont the functions have empty bodies, so callers can call them without a check. ShowLauncher
 * has to do real work because the start-up goes on to use open graphics.
 */
#include "game/app/seams.h"

#include "game/app/globals.h"
#include "game/app/mapswitch.h"
#include "game/app/startup.h"
#include "game/media/media.h"
#include "runtime/core/program.h"
#include "runtime/draw2d/draw2d.h"

// A weak symbol gives way to an ordinary definition of the same name at link time, with no
// duplicate-symbol error.
#define VR_SEAM __attribute__((weak))

namespace game {

// Until the launcher exists the game lists the maps and starts at once at the current size,
// windowed.
VR_SEAM void ShowLauncher() {
  ScanMapFiles(MapFolder);
  if (!OpenGameGraphics(ScreenWidth, ScreenHeight, false)) rt::End(1);
}

VR_SEAM void FitSpriteToScreen(engine::Entity, int, int, int, int, int, int) {}
VR_SEAM void DrawOverlay() {}
VR_SEAM void Begin2D() {}
VR_SEAM void End2D() {}
VR_SEAM void UseFont(const std::string& key, float alpha) {
  rt::SetImageFont(MediaRegistry.GetFont(key));
  rt::SetAlpha(alpha);
}

VR_SEAM void CreateHandRig() {}
VR_SEAM void CreateCompass() {}
VR_SEAM void CreateScrollSprite() {}
VR_SEAM void CreateVisitedMap() {}
VR_SEAM void PlaceHandRig() {}
VR_SEAM void MarkVisitedCell() {}
VR_SEAM void StartLightning() {}
VR_SEAM void UpdateLightning() {}
// These handles stay default-made until an owner fills them, which is why DrawLoadingScreen tests
// Compass with EntityExists first.
VR_SEAM engine::Entity Compass;
VR_SEAM engine::Entity ScrollSprite;
VR_SEAM engine::Entity VisitedPivot;
VR_SEAM engine::Entity MinimapCamera;
VR_SEAM engine::Entity PlayerMarker;
VR_SEAM engine::Entity HandModel;
VR_SEAM engine::Entity HandLight;
VR_SEAM engine::Entity Crystal;
VR_SEAM engine::Entity CrystalSprite;
VR_SEAM engine::Entity CrystalGlow;
VR_SEAM int NextLightning = 0;
VR_SEAM int LightningStrength = 0;
VR_SEAM int LightningType = 0;

VR_SEAM void LightSwitch(TPlayer&) {}
VR_SEAM void UpdateMinimap(TPlayer&) {}

VR_SEAM void InitButtons() {}

}  // namespace game
