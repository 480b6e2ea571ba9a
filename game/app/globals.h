// The game program's global state: the fixed names and sizes (the folders are in
// game/core/globals.h), the command-line values, the
// screen size and scale factors, the singletons (camera, player, current map, beats), the frame
// timing, the loading-screen animation, the scanned lists, the locale lists, the mouse input
// values and the current level's row. The start-up sets them (startup.h); the frame loop, the
// event hook, the map switch and the resolution change work on them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/handles.h"
#include "game/core/globals.h"
#include "game/locale/locale.h"
#include "game/map/tbsp.h"
#include "game/objects/camera.h"
#include "game/objects/player.h"
#include "runtime/core/beat.h"
#include "runtime/core/clock.h"

namespace rt {
class GraphicsWindow;
}

namespace game {

inline const std::string ProgramTitle = "Vorundale 1.000";
inline const std::string DefaultLanguage = "EN";
inline const std::string DatabasePath = MapFolder + "zkr.db";
inline const std::string MainMenuName = "Main Menu";
inline constexpr int GridSize = 36;
inline constexpr int GridCellSize = 128;
inline constexpr int RefreshRate = 60;
inline constexpr int LauncherExtraHeight = 200;
inline constexpr int FrameClamp = 60;
inline constexpr int FieldOfView = 120;
inline constexpr int MinimapSize = 512;

extern std::string StartMapName;  // "castle1"
extern std::string AutoLaunch;    // "false"

extern int ScreenWidth, ScreenHeight;  // 1280 x 800
extern int DesktopWidth, DesktopHeight, DesktopDepth;
extern int DesktopCentreX, DesktopCentreY;
extern int GraphicsDepth, GraphicsRate, GraphicsMode;
extern float AspectRatio;  // ScreenWidth / ScreenHeight
extern float PixelScale, GuiScaleX, GuiScaleY;

// The game window in windowed mode; null in full-screen mode and without graphics.
extern std::unique_ptr<rt::GraphicsWindow> GameWindow;
// Set by tests: the graphics open with the null renderer and no window.
extern bool HeadlessGraphics;

extern std::unique_ptr<TCam> MainCamera;
extern std::unique_ptr<TPlayer> ThePlayer;
extern std::unique_ptr<TBSP> CurrentMap;
extern std::shared_ptr<rt::Timer> TorchTimer;

extern int64_t FrameTime, LastFrameTime;
extern int FrameDelta;
extern int64_t NextMinimapUpdate, NextModelUpdate;

extern std::unique_ptr<rt::TBeat> FadeBeat, SpinBeat;
extern float FadeValue;
extern int FadeDirection;
extern float SpinAngle;

extern std::vector<std::string> LoaderBackgroundList;
extern std::vector<std::string> MapFileList;
extern std::vector<std::string> ResolutionList;  // 999 entries

extern TLocaleArray OnOffTexts, YesNoTexts, CameraModeTexts, MediaQualityTexts, MenuTexts, ShaderModeTexts;

extern int WheelLevel;
// Releases of mouse buttons 1, 2 and 3 set by the event hook; the code that reads one uses it up.
extern int MouseClicked1, MouseClicked2, MouseClicked3;
extern float TorchFactor;

extern std::string MapTitle;
extern int MapType, MapAmbient;
extern int64_t MemoryBefore;

// Loading-screen objects.
extern engine::Entity LoadingBackground, FadeSprite, LoaderCompass;

// True while LoadGameMap runs: nothing starts another load or changes the resolution then.
extern bool MapLoadRunning;
// Set by every map load: the stair check does not fire while the player stands on the cell the
// load put him on (StairHoldColumn, StairHoldRow); leaving that cell clears it.
extern bool StairHold;
extern int StairHoldColumn, StairHoldRow;

}  // namespace game
