/*
 * Replaces the current level by another one behind a loading picture. StartNewMap leaves the menu
 * and calls LoadGameMap, which picks the picture, frees the old map, loads the new one and moves
 * the player to the start cell. Fade and spin are plain globals: the beat functions change them,
 * DrawLoadingScreen reads them and LoadGameMap resets them. LoadCompassMedia has to run before a
 * loading frame is drawn or a map is loaded, since both use the sprites it makes.
 */
#include "game/app/mapswitch.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "game/app/leveldb.h"
#include "game/app/startup.h"
#include "game/core/flags.h"
#include "game/core/globals.h"
#include "game/core/input.h"
#include "game/core/log.h"
#include "game/core/quit.h"
#include "game/core/screen.h"
#include "game/hud/hud.h"
#include "game/map/current_map.h"
#include "game/map/render_state.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/objects/debugoverlay.h"
#include "game/objects/player.h"
#include "game/toolbox/maths.h"
#include "game/toolbox/mousemodes.h"
#include "game/toolbox/textbox.h"
#include "game/ui/launcher.h"
#include "game/ui/overlay.h"
#include "runtime/core/files.h"
#include "runtime/core/keys.h"
#include "runtime/core/random.h"
#include "runtime/core/text.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/target.h"

namespace game {

std::unique_ptr<rt::TBeat> FadeBeat, SpinBeat;
// The logo and the status text are drawn with alpha 1 - FadeValue: 0 shows them fully, 1 or more
// gives an alpha of zero or less.
float FadeValue = 0;
// 1 lowers FadeValue and so brings logo and text in, -1 raises it, 0 holds it.
int FadeDirection = 0;
float SpinAngle = 0;
engine::Entity LoadingBackground, FadeSprite, LoaderCompass;
std::vector<std::string> LoaderBackgroundList;

std::string MapTitle;
int MapType = 0, MapAmbient = 0;
int64_t MemoryBefore = 0;

bool MapLoadRunning = false;
bool StairHold = false;
int StairHoldColumn = 0, StairHoldRow = 0;

namespace {

// Guards LoadGameMap against a load started from inside it (keys and stairs poll during loads).
struct LoadGuard {
  LoadGuard() { MapLoadRunning = true; }
  // Clearing the flag in the destructor also covers an early return or an exception that leaves
  // the load.
  ~LoadGuard() { MapLoadRunning = false; }
};

engine::Entity CameraEntity() { return MainCamera ? MainCamera->cam : engine::Entity{}; }
int CameraFov() { return MainCamera ? static_cast<int>(MainCamera->FOV) : FieldOfView; }

}  // namespace

void ScanLoaderBackgrounds(const std::string& folder) {
  // Trailing slashes are cut before the folder test, so "loader//" becomes "loader"; a lone "/" is
  // kept.
  std::string root = folder;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (rt::FileType(root) != rt::FILETYPE_DIR) {
    WriteLog("No Loader Backgrounds found!");
    return;
  }
  for (const std::string& file : rt::FilesUnder(root)) {
    // Lower-casing first makes the suffix and title tests ignore case: "Vorundale Title.TGA"
    // passes both.
    const std::string path = rt::Lower(file);
    if (!path.ends_with(".jpg") && !path.ends_with(".tga")) continue;
    LoaderBackgroundList.push_back(path);
    if (rt::StripDir(path).find("vorundale title") != std::string::npos) {
      // The push above guarantees that entry 0 exists. Whatever stood there is overwritten, so the
      // first pick of a run shows the title picture.
      LoaderBackgroundList[0] = path;
      WriteLog("Titlescreen found");
    }
  }
}

int PickLoaderBackground() {
  const int n = static_cast<int>(LoaderBackgroundList.size());
  if (n <= 0) return -1;
  // RandomNoRepeat is asked for a number from 1 to n, so 1 is subtracted to get an index; the
  // clamp keeps the result inside the list.
  return std::clamp(RandomNoRepeat(1, n, 1) - 1, 0, n - 1);
}

int FadeBeatTick(rt::TBeat*, rt::Event*) {
  // Each tick moves the value by 0.00125. From the 2.0 set by LoadGameMap it takes 800 ticks to
  // reach 1, where the logo starts to appear, and 800 more to reach 0.
  FadeValue = std::clamp(FadeValue - 0.00125f * static_cast<float>(FadeDirection), 0.0f, 10.0f);
  return 0;
}

int SpinBeatTick(rt::TBeat*, rt::Event*) {
  // Three degrees a tick, made 60 times a second by the start-up, is half a turn a second. fmod
  // keeps the angle from growing without bound.
  SpinAngle = std::fmod(SpinAngle - 3.0f, 100000.0f);
  return 0;
}

void TeleportPlayerTo(int x, int z, float angle) {
  if (!ThePlayer) return;
  ThePlayer->X = static_cast<float>(x);
  ThePlayer->Z = static_cast<float>(z);
  // The wrapped angle picks one of four facings by whole quarter turns: 200 / 90 is 2.2, so index
  // 2. The clamp keeps the array access in range.
  const int index = std::clamp(static_cast<int>(WrapFraction(angle) / 90.0f), 0, 3);
  // Cells are counted from the absolute coordinates, so a point with negative z still gives a row
  // of 0 or more.
  ThePlayer->TeleportCoordinates(static_cast<int>(std::fabs(ThePlayer->X) / GridCellSize),
                                 static_cast<int>(std::fabs(ThePlayer->Z) / GridCellSize),
                                 ThePlayer->TRANSLATOR[static_cast<size_t>(index)]);
}

void LoadCompassMedia() {
  MediaRegistry.Load("FNT", "LARGE", "Cinzel/CinzelMedium.otf", 100, 0, 0, 0, 1, 1);
  MediaRegistry.Load("MOD", "COMPASS", "nav/compass.b3d", 0, 0, 0, 0, 1, 1);
  MediaRegistry.Load("TEX", "COMPASSINLAY", "fx/compass.tga", 9, 0, 0, 0, 1, 1);
  // The compass and both sprites become children of the camera, so the camera has to exist before
  // this runs.
  const engine::Entity camera = CameraEntity();
  LoaderCompass = MediaRegistry.GetMesh("COMPASS");
  engine::EntityParent(LoaderCompass, camera, true);
  engine::PositionEntity(LoaderCompass, 0, -0.8f, 1000.5f);
  engine::EntityFX(LoaderCompass, 1);
  // The compass and the picture stay hidden in normal play; DrawLoadingScreen shows them just for
  // its own render.
  engine::HideEntity(LoaderCompass);
  LoadingBackground = engine::CreateSprite(camera);
  engine::EntityFX(LoadingBackground, 1);
  engine::HideEntity(LoadingBackground);
  const engine::Brush brush = engine::CreateBrush();
  engine::BrushTexture(brush, MediaRegistry.GetTexture("COMPASSINLAY"));
  // The inlay painted on here is the texture DrawLoadingScreen turns by SpinAngle. The compass
  // seems to spin although its mesh is not rotated.
  engine::PaintSurface(engine::GetSurface(LoaderCompass, 1), brush);
  engine::FreeBrush(brush);
  FadeSprite = engine::CreateSprite(camera);
  engine::EntityFX(FadeSprite, 1);
  engine::EntityColor(FadeSprite, 0, 0, 0);
  engine::EntityOrder(FadeSprite, -1000);
  FitSpriteToScreen(FadeSprite, 0, 0, ScreenWidth, ScreenHeight, 1, CameraFov());
}

void DrawLoadingScreen(const std::string& status, float) {
  if (FrameCounter.multi == 0.0f) FrameCounter.multi = 1.0f;
  if (rt::KeyHit(rt::KEY_ESCAPE) != 0) QuitProgram();
  const engine::Texture inlay = MediaRegistry.GetTexture("COMPASSINLAY");
  engine::RotateTexture(inlay, SpinAngle);
  engine::ScaleTexture(inlay, 1.025f, 1.025f);
  FitSpriteToScreen(LoadingBackground, 0, 0, ScreenWidth, ScreenHeight, 1, CameraFov());
  engine::ShowEntity(LoaderCompass);
  engine::ShowEntity(LoadingBackground);
  engine::ShowEntity(FadeSprite);
  FitSpriteToScreen(FadeSprite, 0, 0, ScreenWidth, ScreenHeight, 1, CameraFov());
  // Fog is switched off for this render and set back from MainCamera->FOGmode below, so a loading
  // frame leaves the level's fog mode as it was.
  engine::CameraFogMode(CameraEntity(), 0);
  // The checks are needed because the start-up draws loading frames before CreateHandRig and
  // CreateCompass have run.
  if (engine::EntityExists(HandPivot)) engine::HideEntity(HandPivot);
  if (engine::EntityExists(Compass)) {
    // The height follows the aspect ratio: at 16:9 it is -0.75, at 1280 x 800 (ratio 1.6) it is
    // about -0.83.
    engine::PositionEntity(Compass, 0, -0.75f * 1.77778f / AspectRatio, 1.25f);
  }
  // With alpha 0 the black sprite covers nothing of the picture.
  engine::EntityAlpha(FadeSprite, 0);
  engine::RenderWorld();
  engine::HideEntity(LoaderCompass);
  engine::HideEntity(LoadingBackground);
  // The texture scale changed for this frame is put back to 1.
  engine::ScaleTexture(inlay, 1, 1);
  if (MainCamera) engine::CameraFogMode(MainCamera->cam, MainCamera->FOGmode);
  if (engine::EntityExists(HandPivot)) {
    engine::ShowEntity(HandPivot);
    PlaceHandRig();
  }

  Begin2D();
  rt::SetBlend(3);
  rt::SetColor(255, 255, 255);
  rt::SetAlpha(1.0f - FadeValue);
  rt::SetScale(GuiScaleX * 1.25f, GuiScaleX * 1.25f);
  const rt::ImageRef logo = MediaRegistry.GetImage("LOGO");
  rt::MidHandleImage(logo);
  rt::DrawImage(logo, static_cast<float>(ScreenWidth / 2), static_cast<float>(ScreenHeight / 2));

  UseFont("STANDARD", 1.0f);
  rt::SetColor(0, 0, 0);
  rt::SetAlpha(1.0f - FadeValue);
  rt::SetScale(GuiScaleX * 1.5f, GuiScaleX * 1.5f);
  // Half the scaled text width is taken from the screen centre. With a width of 2560, GuiScaleX 1
  // and a text 200 wide, x is 1280 - 150 = 1130.
  const float x = static_cast<float>(ScreenWidth) / 2.0f - rt::TextWidth(status) * GuiScaleX * 1.5f / 2.0f;
  const float y = static_cast<float>(ScreenHeight) * 0.61f;
  rt::DrawText(status, x, y);
  rt::SetColor(255, 255, 255);
  // The white copy is drawn second and slightly up and left (x 1130 becomes 1124.35), so the black
  // text under it reads as a shadow.
  rt::DrawText(status, x * 0.995f, y * 0.995f);
  End2D();
  rt::Flip(0);
  rt::Delay(1);
}

void LoadGameMap(const std::string& requested) {
  if (MapLoadRunning) return;
  // This test has to come before the old map is freed and before Rand is asked for an index, which
  // an empty list could not supply.
  if (requested.empty() && MapFileList.empty()) {
    WriteLog("No Maps found for a random level!");
    return;
  }
  const LoadGuard guard;

  // Black is the fallback: the colour goes back to white further down just when a picture was
  // picked.
  engine::EntityColor(LoadingBackground, 0, 0, 0);
  engine::HideEntity(HandPivot);
  engine::HideEntity(Compass);
  engine::RenderWorld();
  Begin2D();
  End2D();
  rt::Flip(0);

  // Measured while the old map is still loaded, so the difference logged at the end is the net
  // change between the two levels.
  MemoryBefore = MemoryInUse();
  SpinAngle = 180;
  FadeDirection = 1;
  FadeValue = 2.0f;

  const int pick = PickLoaderBackground();
  if (pick >= 0) {
    MediaRegistry.Load("TEX", "LOADBACK", "loader/" + LoaderBackgroundList[static_cast<size_t>(pick)], 9, 0,
                       0, 0, 1, 1);
    const engine::Texture background = MediaRegistry.GetTexture("LOADBACK");
    engine::EntityTexture(LoadingBackground, background);
    engine::ScaleTexture(background, 0.5f, 0.5f);
    engine::EntityColor(LoadingBackground, 255, 255, 255);
  }
  WriteLog("\nMemory before: " + rt::IntToString(MemoryBefore));

  // The start-up's first CurrentMap holds no loaded level, so Unload is called only when LOADED
  // says there is one.
  if (CurrentMap && CurrentMap->LOADED != 0) CurrentMap->Unload();
  // The old object is destroyed before the new one is built. Assigning make_unique directly would
  // keep both alive while the new map is constructed.
  CurrentMap.reset();

  CurrentMap = std::make_unique<TBSP>();
  CurrentMap->MAPPATH = MapFolder;
  CurrentMap->MODELPATH = ModelFolder;
  CurrentMap->MAPNAME =
      !requested.empty()
          ? requested
          : MapFileList[static_cast<size_t>(rt::Rand(0, static_cast<int>(MapFileList.size()) - 1))];
  CurrentMap->Load();

  // The lookup uses MAPNAME rather than the requested name, which is empty for a random level.
  const LevelRow row = ReadLevelRow(CurrentMap->MAPNAME);
  if (row.found) {
    MapTitle = row.name;
    MapType = row.type;
    MapAmbient = row.ambient;
  }
  // The start cell is applied even without a row: the defaults put the player on cell (0, 0) with
  // facing 0.
  if (ThePlayer) {
    ThePlayer->TeleportCoordinates(row.startx, row.starty,
                                   ThePlayer->ORIENTATION[static_cast<size_t>(row.startang)]);
  }
  // The facing 0..3 becomes degrees, so startang 2 gives 180.
  PlayerHeading = static_cast<float>(row.startang * 90);
  StairHold = true;
  StairHoldColumn = row.startx;
  StairHoldRow = row.starty;

  // Clicks made on the loading screen were meant for nothing in the level.
  MouseClicked1 = MouseClicked2 = MouseClicked3 = 0;
  const int64_t memory = MemoryInUse();
  WriteLog("\nMemory after:  " + rt::IntToString(memory) + " (" + rt::IntToString(memory - MemoryBefore) +
           ")\n");
}

void StartNewMap() {
  // Tested here as well as in LoadGameMap, so that a refused call leaves the menu flags and the
  // old map's visibility alone.
  if (MapLoadRunning) return;
  WriteLog("\n### NEW MAP ###");
  GameFlags.Set("MAINMENU", 0);
  GameFlags.Set("SCROLL", 0);
  engine::HideEntity(ScrollSprite);
  // The old level is hidden before the render, so it does not show once the menu is gone.
  if (CurrentMap && CurrentMap->LOADED != 0) engine::HideEntity(CurrentMap->MASTERPIVOT);
  engine::RenderWorld();
  Begin2D();
  LoadGameMap("");
  CentreMouse();
  CentreMouse();
  End2D();
  rt::Flip(0);
}

}  // namespace game
