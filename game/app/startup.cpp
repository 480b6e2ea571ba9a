/*
 * Brings the program up in a fixed order, runs its frames and takes it down again. Main calls
 * StartGame, which installs the callbacks and desktop values that InitGame relies on, and then
 * repeats RunFrame. InitGame opens the log first, gets the graphics open through LaunchStep, and
 * then builds the camera, the loading screen, the media and the first map, each step using the
 * ones before it. ShutDownGame releases the shared objects, which are globals used by other
 * modules too.
 */
#include "game/app/startup.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/engine.h"
#include "game/app/events.h"
#include "game/app/frameloop.h"
#include "game/app/leveldb.h"
#include "game/app/mapswitch.h"
#include "game/app/resolution.h"
#include "game/core/flags.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/core/quit.h"
#include "game/core/screen.h"
#include "game/core/stopwatch.h"
#include "game/hud/hud.h"
#include "game/locale/locale.h"
#include "game/map/current_map.h"
#include "game/media/loading.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/objects/player.h"
#include "game/toolbox/mousemodes.h"
#include "game/toolbox/screenshot.h"
#include "game/ui/launcher.h"
#include "game/ui/menu.h"
#include "runtime/core/files.h"
#include "runtime/core/program.h"
#include "runtime/core/text.h"
#include "runtime/graphics/window.h"

namespace game {

void ReadCommandLine(const std::vector<std::string>& args) {
  // A missing argument leaves its setting as it was: "dungeon one" sets StartMapName to "one" and
  // does not touch AutoLaunch.
  if (args.size() > 1) StartMapName = args[1];
  if (args.size() > 2) AutoLaunch = args[2];
}

bool ChangeToProgramFolder() {
  std::error_code error;
  // On Linux this link names the running executable. Passing an error code makes a failure return
  // false instead of throwing, and the working folder then stays unchanged.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return false;
  return rt::ChangeDir(exe.parent_path().string());
}

namespace {
// Resetting an empty pointer does nothing, so this can run in ShutDownGame and again at exit.
void ReleaseBeats() {
  FadeBeat.reset();
  SpinBeat.reset();
  TorchTimer.reset();
}
}  // namespace

void ShutDownGame() {
  // The beats go first, so no tick runs during the teardown. The map, the player and the camera
  // are then destroyed while the graphics are still open, and the window goes after them.
  ReleaseBeats();
  CurrentMap.reset();
  ThePlayer.reset();
  MainCamera.reset();
  engine::EndGraphics();
  GameWindow.reset();
  CloseDatabase();
}

void CreatePlayerAndCamera() {
  MainCamera = std::make_unique<TCam>();
  MainCamera->Add();
  ThePlayer = std::make_unique<TPlayer>();
  ThePlayer->X = 0;
  ThePlayer->Y = 72;
  ThePlayer->Z = 0;
  // The player holds a plain pointer to the camera, which MainCamera owns; ShutDownGame therefore
  // frees the player first.
  ThePlayer->CAMERA = MainCamera.get();
  MainCamera->parent = ThePlayer->PIVOT;
  MainCamera->RangeMin = 0.5f;
  MainCamera->RangeMax = 2500;
  MainCamera->Speed = 25;
  MainCamera->X = MainCamera->Y = MainCamera->Z = 0;
  MainCamera->CLScolor[0] = MainCamera->CLScolor[1] = MainCamera->CLScolor[2] = 0;
  MainCamera->TurnSpeed = 5;
  MainCamera->RollSpeed = 5;
  MainCamera->FOV = FieldOfView;
  MainCamera->UpdatePosition();
  MainCamera->Update();
  ThePlayer->TORCH = engine::CreateLight(3, MainCamera->cam);
  engine::PositionEntity(ThePlayer->TORCH, 0, -4, 0);
  // Called last because it writes the screen size into the camera made above.
  ApplyResolution(ScreenWidth, ScreenHeight);
}

void LoadGuiMedia() {
  MediaRegistry.Load("IMG", "CURSORIMAGE", "sword.png", 0, 0, 0, 0, 1, 1);
  MediaRegistry.Load("IMG", "LOGO", "logo.tga", 0, 0, 0, 0, 1, 1);
  MediaRegistry.Load("IMG", "BACKGROUND", "back.tga", 0, 0, 0, 0, 1, 1);
  MediaRegistry.Load("PIX", "BUTTON_ON", "button_on.png", 0, 0, 0, 0, 1, 1);
  MediaRegistry.Load("PIX", "BUTTON_OFF", "button_off.png", 0, 0, 0, 0, 1, 1);
  MediaRegistry.Load("FNT", "STANDARD", "Quintessential/Quintessential.otf", 42, 0, 0, 0, 1, 1);
  // Has to follow the loads, since the menu takes its pictures from the registry.
  InitButtons();
}

void LoadMedia() {
  StopWatch.Start("\n### Loading Media ###");
  // Draws one frame before the first load, so the status text is up while the files are read.
  DrawLoadingScreen("Initialize...", 1.0f);
  MediaRegistry.Load("FNT", "DEBUG", "Acorn/Acorn.otf", 16, 0, 0, 0, 1, 1);
  MediaRegistry.Load("FNT", "FPS", "Frapsy/Frapsy.otf", 24, 0, 0, 0, 1, 1);
  MediaRegistry.Load("MOD", "HAND", "nav/hand.b3d", 0, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "NOTEX", "notex.png", 9, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "SPHERE", "fx/sphere2.tga", 9, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "SPHEREGLOW", "fx/glow.tga", 9, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "SCROLL", "fx/scroll.tga", 11, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "LIGHT", "fx/light.tga", 11, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "LIGHTGLOW", "fx/lightglow.tga", 11, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "RASTER", "fx/raster.tga", 11, 0, 0, 0, 1, 1);
  StopWatch.Stop(LocaleTexts.Get("LOG_MEDIALOADED"));
}

LaunchStepFunction LaunchStep = ShowLauncher;

void OpenWithoutLauncher() {
  ScanMapFiles(MapFolder);
  if (!OpenGameGraphics(ScreenWidth, ScreenHeight, false)) rt::End(1);
}

void InitGame() {
  OpenLogFile();
  NextScreenshotName();
  FadeBeat = std::make_unique<rt::TBeat>();
  FadeBeat->Create(1, FadeBeatTick);
  // Every way out of the program (the registry's Escape, a failed window) ends through rt::End:
  // the beats leave the event hook before the hook table itself goes.
  static const bool releasedAtExit = std::atexit(ReleaseBeats) == 0;
  (void)releasedAtExit;
  OpenDatabase(DatabasePath);
  LocaleTexts.path = LocaleFolder;
  LocaleTexts.language = DefaultLanguage;
  // Load comes after path and language are set, and the arrays and log texts below are taken from
  // what it read.
  LocaleTexts.Load();
  BuildLocaleArrays();
  AddDefaultFlags();
  StopWatch.Start("\n### Initialize Game ###");
  ScanLoaderBackgrounds(LoaderFolder);
  WriteLog("Found " + rt::IntToString(static_cast<int64_t>(LoaderBackgroundList.size())) +
           " Loader Backgrounds");
  // Everything after this line needs open graphics, so a launch step must not return without them.
  LaunchStep();
  StopWatch.TotalStart(LocaleTexts.Get("LOG_INITIALIZESTART"));
  CreatePlayerAndCamera();
  LoadCompassMedia();
  SpinBeat = std::make_unique<rt::TBeat>();
  SpinBeat->CreateHertz(60, SpinBeatTick);
  LoadGuiMedia();
  // Counting up from 1.5 keeps 1 - FadeValue below zero, so logo and text stay out of sight during
  // the start-up loads. LoadGameMap later turns the direction round.
  FadeDirection = -1;
  FadeValue = 1.5f;
  DrawLoadingScreen("", 1.0f);
  LoadMedia();
  CreateHandRig();
  CreateCompass();
  CreateScrollSprite();
  CreateVisitedMap();
  // The menu branch loads no level, so this gives CurrentMap an object there too; LoadGameMap
  // replaces it.
  CurrentMap = std::make_unique<TBSP>();
  if (StartMapName != MainMenuName) {
    LoadGameMap(StartMapName);
  } else {
    GameFlags.Set("MAINMENU", 1);
  }
  CentreMouseReset();
  CentreMouse();
  StopWatch.TotalStop(LocaleTexts.Get("LOG_INITIALIZESTOP"));
}

void StartGame(const std::vector<std::string>& args) {
  NewMapAction = StartNewMap;
  ShutDownStep = ShutDownGame;
  rt::SetLogHandler([](const std::string& line) { WriteLog(line); });
  // Registered before InitGame, whose loaders already use the loading screen.
  SetLoadingScreen(DrawLoadingScreen);
  DesktopWidth = rt::DesktopWidth();
  DesktopHeight = rt::DesktopHeight();
  DesktopDepth = rt::DesktopDepth();
  DesktopCentreX = DesktopWidth / 2;
  DesktopCentreY = DesktopHeight / 2;
  // The casts avoid integer division: 1280 / 800 gives 1.6 instead of 1.
  AspectRatio = static_cast<float>(ScreenWidth) * 1.0f / static_cast<float>(ScreenHeight);
  TorchTimer = rt::CreateTimer(60);
  // Both times start equal, so the first frame does not measure from zero.
  FrameTime = LastFrameTime = rt::Millisecs();
  ReadCommandLine(args);
  InitGame();
  // Added after InitGame, so this hook passes no events to OnEvent while the game is still being
  // built.
  rt::AddHook(rt::EmitEventHook, OnEvent, nullptr, 0);
}

int Main(const std::vector<std::string>& args) {
  StartGame(args);
  while (!rt::AppTerminate()) RunFrame();
  // A normal end returns 0; a failure to open the graphics leaves earlier through rt::End(1).
  return 0;
}

}  // namespace game
