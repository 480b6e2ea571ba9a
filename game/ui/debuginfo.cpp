/*
 * Shows the debug readings and the frame rate on screen. ReadDebugValues gathers the current state
 * into one record, which DrawDebugInformation turns into lines and draws. Both draw functions
 * choose their font before drawing.
 */
#include "game/ui/debuginfo.h"

#include <cmath>

#include "engine/engine.h"
#include "game/core/flags.h"
#include "game/core/globals.h"
#include "game/core/screen.h"
#include "game/hud/hud.h"
#include "game/locale/locale.h"
#include "game/map/current_map.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/ui/overlay.h"
#include "runtime/core/clock.h"

namespace game {

DebugReadings ReadDebugValues() {
  DebugReadings r;
  const char* keys[6] = {"DEBUG_RESOLUTION",        "DEBUG_MEMORYUSAGE", "DEBUG_PLAYERPOSITION",
                         "DEBUG_PLAYERORIENTATION", "DEBUG_FRAMEDROPS",  "DEBUG_SHADERMODE"};
  // The position in keys decides the label's slot, so a reordered list would put labels beside the
  // wrong readings.
  for (size_t i = 0; i < 6; ++i) r.labels[i] = LocaleTexts.Get(keys[i]);
  r.screenWidth = ScreenWidth;
  r.screenHeight = ScreenHeight;
  r.memory = MemoryInUse();
  if (ThePlayer) {
    // The absolute value keeps the cell index from going negative, and the cast cuts it down: with
    // cells of 8, x = -20 gives 2.
    r.column = static_cast<int>(std::fabs(engine::EntityX(ThePlayer->PIVOT)) / GridCellSize);
    r.row = static_cast<int>(std::fabs(engine::EntityZ(ThePlayer->PIVOT)) / GridCellSize);
    // The mask keeps the index within 0 to 3, whatever the facing value is.
    r.orientation = ThePlayer->ORIENTATION[static_cast<size_t>(PlayerFacing & 3)];
  }
  if (MainCamera) {
    r.cameraX = engine::EntityX(MainCamera->cam, true);
    r.cameraZ = engine::EntityZ(MainCamera->cam, true);
  }
  r.framedrops = FrameCounter.framedrops;
  r.shaderMode = ShaderModeTexts[static_cast<size_t>(GameFlags.Get("SHADERMODE"))];
  // Turns negative once the planned time has passed.
  r.millisecsToLightning = NextLightning - rt::Millisecs();
  r.lightningStrength = LightningStrength;
  r.lightningType = LightningType;
  // Upper bounds are enough here because column and row come from absolute values. The map is
  // tested before its members are read.
  if (CurrentMap && CurrentMap->LOADED != 0 && r.column < TBSP::GRID && r.row < TBSP::GRID) {
    const TBSPentities* entity =
        CurrentMap->MAPINFO[static_cast<size_t>(r.column)][static_cast<size_t>(r.row)];
    if (entity != nullptr) {
      r.hasCellClass = true;
      r.cellClass = entity->ClassName;
    }
  }
  return r;
}

void DrawDebugInformation() {
  const DebugReadings readings = ReadDebugValues();
  UseFont("DEBUG", 1.0f);
  // The option is scaled as a float and then cut to whole pixels: 13 at a scale of 1.5 gives 19.
  DrawDebugLines(DebugInformationLines(readings),
                 static_cast<int>(static_cast<float>(MediaRegistry.GetOption("DEBUG")) * PixelScale));
}

void DrawFPS() {
  UseFont("FPS", 1.0f);
  DrawFPSText(FrameCounter.FPS, ScreenWidth, PixelScale);
}

}  // namespace game
