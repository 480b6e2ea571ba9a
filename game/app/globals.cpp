/*
 * Gives the shared globals their storage and the values they have before the start-up runs. The
 * window, camera, player and map pointers start out null. Whatever they still hold at exit is
 * destroyed in reverse order of definition: map, player, camera, then window.
 */
#include "game/app/globals.h"

#include "runtime/graphics/window.h"

namespace game {

std::string StartMapName = "castle1";
std::string AutoLaunch = "false";

int ScreenWidth = 1280, ScreenHeight = 800;
int DesktopWidth = 0, DesktopHeight = 0, DesktopDepth = 0;
int DesktopCentreX = 0, DesktopCentreY = 0;
int GraphicsDepth = 0, GraphicsRate = 60, GraphicsMode = 1;
// The 1.0f forces a float division, giving 1.6 where integers would give 1. The numbers repeat the
// starting screen size and must change with it.
float AspectRatio = 1280 * 1.0f / 800;
float PixelScale = 0, GuiScaleX = 0, GuiScaleY = 0;

std::unique_ptr<rt::GraphicsWindow> GameWindow;
bool HeadlessGraphics = false;

std::unique_ptr<TCam> MainCamera;
std::unique_ptr<TPlayer> ThePlayer;
std::unique_ptr<TBSP> CurrentMap;
std::shared_ptr<rt::Timer> TorchTimer;

int64_t FrameTime = 0, LastFrameTime = 0;
int FrameDelta = 0;
int64_t NextMinimapUpdate = 0, NextModelUpdate = 0;

std::unique_ptr<rt::TBeat> FadeBeat, SpinBeat;
float FadeValue = 0;
int FadeDirection = 0;
float SpinAngle = 0;

std::vector<std::string> LoaderBackgroundList;
std::vector<std::string> MapFileList;
// Starts with 999 empty strings, so entries 0 to 998 can be assigned by index.
std::vector<std::string> ResolutionList(999);

TLocaleArray OnOffTexts, YesNoTexts, CameraModeTexts, MediaQualityTexts, MenuTexts, ShaderModeTexts;

int WheelLevel = 0;
int MouseClicked1 = 0, MouseClicked2 = 0, MouseClicked3 = 0;
float TorchFactor = 0;

std::string MapTitle;
int MapType = 0, MapAmbient = 0;
int64_t MemoryBefore = 0;

engine::Entity LoadingBackground, FadeSprite, LoaderCompass;

bool MapLoadRunning = false;
bool StairHold = false;
int StairHoldColumn = 0, StairHoldRow = 0;

}  // namespace game
