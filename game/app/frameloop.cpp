/*
 * Advances the game by one frame and draws it. RunFrame reads the clock once into FrameTime,
 * derives the limited step from it, and calls GameStep when the game is neither suspended nor in
 * the menu. It then sets light, zoom and visibility from the flags and input values which the
 * event hook left behind, and renders. StairCheck can replace the map in the middle of a frame, so
 * the map is tested again after it. The player and the main camera must exist before the first
 * call.
 */
#include "game/app/frameloop.h"

#include <cmath>

#include "engine/engine.h"
#include "game/app/mapswitch.h"
#include "game/core/flags.h"
#include "game/core/globals.h"
#include "game/core/input.h"
#include "game/core/screen.h"
#include "game/hud/hud.h"
#include "game/map/current_map.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/objects/debugoverlay.h"
#include "game/objects/player.h"
#include "game/toolbox/degrees.h"
#include "game/toolbox/maths.h"
#include "game/toolbox/mousemodes.h"
#include "game/ui/overlay.h"
#include "runtime/core/clock.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/target.h"

namespace game {

int64_t FrameTime = 0, LastFrameTime = 0;
int FrameDelta = 0;
// Clock values after which the next update is due. Starting at 0 makes both updates run in the
// first game step.
int64_t NextMinimapUpdate = 0, NextModelUpdate = 0;
std::shared_ptr<rt::Timer> TorchTimer;

namespace {

void GameStep() {
  GameFlags.Check("VISITED", VisitedPivot);
  ThePlayer->MouseMode();
  LightSwitch(*ThePlayer);
  if (FrameTime > NextMinimapUpdate) {
    // The next time counts from the clock now, not from the old due time, so missed updates are
    // not made up. Set at 1000, it lets the first frame later than 1015 update again.
    NextMinimapUpdate = rt::Millisecs() + 15;
    UpdateMinimap(*ThePlayer);
    MarkVisitedCell();
  }
  if (FrameTime > NextModelUpdate) {
    if (CurrentMap && CurrentMap->LOADED != 0) CurrentMap->UpdateGameModels(MainCamera->cam);
    // Set after the update, so the 300 ms pause starts when the work is done. It also moves on
    // when no map is loaded.
    NextModelUpdate = rt::Millisecs() + 300;
  }
  // Copies the flags into plain variables for the code that draws. GameStep does not run in the
  // menu or while suspended, so a key pressed then is not picked up here until play goes on.
  ModelModeFlag = GameFlags.Get("MODELMODE");
  FogFlag = GameFlags.Get("FOG");
  BumpFlag = GameFlags.Get("BUMPMODE");
  SpecFlag = GameFlags.Get("SPECMODE");
  DebugLightsFlag = GameFlags.Get("DEBUGLIGHTS");
  SsaoFlag = GameFlags.Get("SSAO");
  ThePlayer->PlayerMove();
  MainCamera->Update();
  MainCamera->GetCameraPosition(0);
}

// The player's cell by the absolute pivot position; loads a random level on a stair cell.
void StairCheck() {
  const float x = engine::EntityX(ThePlayer->PIVOT, true);
  const float z = engine::EntityZ(ThePlayer->PIVOT, true);
  // The absolute value lets positions on the negative side of an axis count too: x = -300 gives
  // 300 / 128, cut to column 2.
  const int column = static_cast<int>(std::fabs(x) / GridCellSize);
  const int row = static_cast<int>(std::fabs(z) / GridCellSize);
  // Keeps a player who has just been put on a stair from setting off the next load at once. In the
  // frame he leaves that cell the hold ends and his new cell is checked straight away.
  if (StairHold) {
    if (column == StairHoldColumn && row == StairHoldRow) return;
    StairHold = false;
  }
  // Guards the MAPINFO lookup below against a position beyond the grid.
  if (column < 0 || row < 0 || column >= TBSP::GRID || row >= TBSP::GRID) return;
  const TBSPentities* entity = CurrentMap->MAPINFO[static_cast<size_t>(column)][static_cast<size_t>(row)];
  if (entity == nullptr || entity->ClassName.empty() || entity->ClassName != "info_stair") return;
  if (MapLoadRunning) return;
  // The menu and scroll flags are cleared and the old map is hidden before the load starts.
  // Afterwards CurrentMap may be a different object.
  GameFlags.Set("MAINMENU", 0);
  GameFlags.Set("SCROLL", 0);
  engine::HideEntity(ScrollSprite);
  engine::HideEntity(CurrentMap->MASTERPIVOT);
  LoadGameMap("");
  CentreMouse();
  CentreMouse();
}

}  // namespace

void RunFrame() {
  FrameTime = rt::Millisecs();
  // Leaves before anything is drawn or changed, so a step is at least 1 ms.
  if (FrameTime <= LastFrameTime) return;
  int64_t delta = FrameTime - LastFrameTime;
  // A pause of 200 ms counts as 60, so the game slows down instead of leaping ahead, and is
  // recorded as one dropped frame.
  if (delta > FrameClamp) {
    delta = FrameClamp;
    FrameCounter.framedrops += 1;
  }
  FrameDelta = static_cast<int>(delta);
  rt::Cls();
  FrameCounter.Update();
  // The frame factor: 16 ms gives 0.16, and the limit above keeps it at 0.6 or less.
  FrameCounter.multi = 0.01f * static_cast<float>(FrameDelta);
  FitSpriteToScreen(LoadingBackground, 0, 0, ScreenWidth, ScreenHeight, 1, static_cast<int>(MainCamera->FOV));

  // The clicks since the last frame wait for the code that uses them up: the game step takes the
  // right button's (the light switch), the main menu the left button's (its buttons). A click
  // the frame's mode has no use for goes here, so that it cannot act later in another mode.
  if (GameFlags.Get("SUSPEND") == 0 && GameFlags.Get("MAINMENU") == 0) {
    MouseClicked1 = MouseClicked3 = 0;
    GameStep();
  } else if (GameFlags.Get("MAINMENU") != 0) {
    MouseClicked2 = MouseClicked3 = 0;
  }

  // A gamma of 0 gives the light 64, 72, 80; a gamma of 0.5 gives 96, 108, 120.
  const float ambient = 1.0f + GammaValue;
  engine::AmbientLight(64 * ambient, 72 * ambient, 80 * ambient);
  const double ticks = TorchTimer ? static_cast<double>(TorchTimer->Ticks()) : 0.0;
  // The torch factor swings between 0.75 and 1 once every 360 ticks.
  TorchFactor = MapRange(static_cast<float>(deg::Sin(ticks)), -1, 1, 0.75f, 1, 0);
  // Wheel level -2 gives a zoom of 0.2, level 0 gives 0.6 and level 2 gives 1.
  engine::CameraZoom(MinimapCamera, MapRange(static_cast<float>(WheelLevel), -2, 2, 0.2f, 1, 0));
  engine::Wireframe(GameFlags.Get("WIREFRAME") != 0);
  engine::UpdateWorld(1.0f);

  engine::HideEntity(MinimapCamera);
  engine::ShowEntity(MainCamera->cam);
  engine::LightConeAngles(ThePlayer->TORCH, 0, MainCamera->FOV);
  engine::ShowEntity(ThePlayer->TORCH);
  engine::ShowEntity(HandLight);
  engine::ShowEntity(HandModel);
  engine::ShowEntity(CrystalSprite);
  engine::ShowEntity(CrystalGlow);

  // The compass and the crystal take turns. With the minimap on, this hides again the two crystal
  // sprites shown just above.
  if (GameFlags.Get("MINIMAP") != 0) {
    engine::ShowEntity(Compass);
    engine::HideEntity(Crystal);
    engine::HideEntity(CrystalSprite);
    engine::HideEntity(CrystalGlow);
    engine::HideEntity(PlayerMarker);
    engine::RotateTexture(MediaRegistry.GetTexture("COMPASSINLAY"),
                          -engine::EntityYaw(ThePlayer->PIVOT) - 180.0f);
  } else {
    engine::HideEntity(Compass);
    engine::ShowEntity(Crystal);
    engine::ShowEntity(CrystalSprite);
    engine::ShowEntity(CrystalGlow);
    engine::ShowEntity(PlayerMarker);
  }

  if (MapAmbient == 6) {
    StartLightning();
    UpdateLightning();
  } else {
    // Clears what a flash may have left when the map changes to one without lightning.
    LightningIntensity = 0;
  }

  // Black is set anew in each frame, so the sky colour of one map does not stay on after a change
  // to another.
  engine::CameraClsColor(MainCamera->cam, 0, 0, 0);
  if (CurrentMap && CurrentMap->LOADED != 0) {
    if (CurrentMap->MAPNAME == "thyn") engine::CameraClsColor(MainCamera->cam, 118, 164, 224);
    StairCheck();
  }
  if (CurrentMap && CurrentMap->LOADED != 0 && engine::EntityExists(CurrentMap->LIGHTPIVOT)) {
    if (DebugLightsFlag != 0) {
      engine::ShowEntity(CurrentMap->LIGHTPIVOT);
    } else {
      engine::HideEntity(CurrentMap->LIGHTPIVOT);
    }
  }

  engine::RenderWorld();
  DrawOverlay();
  // The flip polls: what it delivers (a click, say) is for the next frame.
  rt::Flip(GameFlags.Get("VSYNC"));
  MainCamera->Xspeed = MainCamera->Yspeed = 0;
  const int delay = GameFlags.Get("DELAY");
  // A negative DELAY skips the call; 0 still makes it.
  if (delay >= 0) rt::Delay(delay);
  // Stores the time this frame began, so the next step also covers the drawing, the flip and the
  // delay.
  LastFrameTime = FrameTime;
}

}  // namespace game
