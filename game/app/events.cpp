/*
 * Turns runtime events into changes of shared game state. OnEvent first checks the quit keys, then
 * sorts by event id and hands keys to KeyPressed or KeyReleased; mouse events are stored directly
 * in the click, wheel and camera values. The game step and the rest of the frame loop read those
 * values and the flags later, so most handlers do no lasting work themselves. The player and the
 * camera may not exist yet when an event arrives, and are tested before use.
 */
#include "game/app/events.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/app/mapswitch.h"
#include "game/app/resolution.h"
#include "game/core/flags.h"
#include "game/core/input.h"
#include "game/core/log.h"
#include "game/core/quit.h"
#include "game/core/screen.h"
#include "game/locale/locale.h"
#include "game/objects/camera.h"
#include "game/objects/debugoverlay.h"
#include "game/objects/player.h"
#include "game/toolbox/screenshot.h"
#include "runtime/core/keys.h"
#include "runtime/graphics/input.h"

namespace game {

namespace {

// The order counts: the language is stored before Update, which takes no argument, and the locale
// arrays are rebuilt last so that they follow the new texts.
void SwitchLanguage(const char* language) {
  LocaleTexts.language = language;
  LocaleTexts.Update();
  BuildLocaleArrays();
}

// Does nothing while a map loads.
void Resolution(int width, int height) {
  // A resolution change inside a map load would reshape the screen under the loading frames.
  if (MapLoadRunning) return;
  ChangeResolution(width, height, 1);
}

void KeyPressed(int key) {
  switch (key) {
    case rt::KEY_1: Resolution(1024, 768); break;
    case rt::KEY_2: Resolution(1280, 800); break;
    case rt::KEY_3: Resolution(1920, 1200); break;
    case rt::KEY_4: Resolution(DesktopWidth, DesktopHeight); break;
    case rt::KEY_ESCAPE:
      // Escape during a loading frame ends the program, the last frame of a load included.
      if (MapLoadRunning) QuitProgram();
      // This Escape switches the menu and is used up here: the loading frames of a later load
      // test for an Escape hit since (one on the start-up's screen, before this hook, ends it).
      rt::KeyHit(rt::KEY_ESCAPE);
      // A click made before the switch was meant for the mode that is left.
      MouseClicked1 = MouseClicked2 = MouseClicked3 = 0;
      GameFlags.Switch("MAINMENU");
      break;
    case rt::KEY_SPACE: GameFlags.Switch("WIREFRAME"); break;
    case rt::KEY_F6: GameFlags.Switch("BUMPMODE"); break;
    case rt::KEY_F7: GameFlags.Switch("SPECMODE"); break;
    case rt::KEY_F8: GameFlags.Switch("DEBUGLIGHTS"); break;
    case rt::KEY_F9: GameFlags.Switch("SSAO"); break;
    case rt::KEY_F5: GameFlags.Switch("FOG"); break;
    case rt::KEY_M: GameFlags.Switch("MINIMAP"); break;
    case rt::KEY_N: GameFlags.Switch("VISITED"); break;
    case rt::KEY_TAB:
      // The copy is made before the flag flips, so ML_OLD keeps the value from before the switch.
      if (ThePlayer) ThePlayer->ML_OLD = ThePlayer->ML;
      GameFlags.Switch("MOUSELOOK");
      break;
    case rt::KEY_NUMSUBTRACT: TakeScreenshot(); break;
    case rt::KEY_X: StartNewMap(); break;
    case rt::KEY_F1: SwitchLanguage("EN"); break;
    case rt::KEY_F2: SwitchLanguage("DE"); break;
    case rt::KEY_ENTER: GameFlags.Switch("SCROLL"); break;
    case rt::KEY_V:
      GameFlags.Switch("VSYNC");
      // The average so far was measured with the other flip setting, so it starts again.
      FrameCounter.averagefps = 0;
      break;
    case rt::KEY_F11: GameFlags.Switch("CURSOR"); break;
    case rt::KEY_F12: GameFlags.Switch("FPS"); break;
    case rt::KEY_BACKSLASH: GameFlags.Switch("DEBUG"); break;
    // Set rather than switched: a second press leaves the flag at 1.
    case rt::KEY_L: GameFlags.Set("LIGHTNING", 1); break;
    default: break;
  }
  // The keys above work without a player; the movement keys below write to the player object.
  if (!ThePlayer) return;
  switch (key) {
    // A speed holds its sign until a release clears it. Of two opposite keys, the one pressed last
    // decides.
    case rt::KEY_W: ThePlayer->Zspeed = 1; break;
    case rt::KEY_S: ThePlayer->Zspeed = -1; break;
    case rt::KEY_Q: ThePlayer->Xspeed = -1; break;
    case rt::KEY_E: ThePlayer->Xspeed = 1; break;
    case rt::KEY_A: ThePlayer->Rspeed = -1; break;
    case rt::KEY_D: ThePlayer->Rspeed = 1; break;
    default: break;
  }
}

// Two keys share each axis, so the release of either sets that axis to 0.
void KeyReleased(int key) {
  if (!ThePlayer) return;
  switch (key) {
    case rt::KEY_W:
    case rt::KEY_S: ThePlayer->Zspeed = 0; break;
    case rt::KEY_A:
    case rt::KEY_D: ThePlayer->Rspeed = 0; break;
    case rt::KEY_Q:
    case rt::KEY_E: ThePlayer->Xspeed = 0; break;
    default: break;
  }
}

}  // namespace

rt::Event* OnEvent(int, rt::Event* event, void*) {
  if (event == nullptr) return nullptr;
  if (rt::KeyDown(rt::KEY_LALT) && rt::KeyDown(rt::KEY_X)) QuitProgram();
  switch (event->id) {
    case rt::EVENT_APPSUSPEND:
      GameFlags.Set("SUSPEND", 1);
      WriteLog(LocaleTexts.Get("DEBUG_APPSUSPENDED"));
      break;
    case rt::EVENT_APPRESUME:
      GameFlags.Set("SUSPEND", 0);
      WriteLog(LocaleTexts.Get("DEBUG_APPRESUMED"));
      break;
    case rt::EVENT_WINDOWCLOSE:
    case rt::EVENT_APPTERMINATE: QuitProgram();
    case rt::EVENT_KEYDOWN: KeyPressed(event->data); break;
    case rt::EVENT_KEYUP: KeyReleased(event->data); break;
    case rt::EVENT_MOUSEUP:
      // The value is a mark and not a count: two releases before the frame loop looks are one
      // click.
      if (event->data == 1) MouseClicked1 = 1;
      if (event->data == 2) MouseClicked2 = 1;
      if (event->data == 3) MouseClicked3 = 1;
      break;
    case rt::EVENT_MOUSEWHEEL:
      // The level stays within -2 to 2, the range the frame loop maps to the minimap zoom. At 2,
      // another step up gives min(3, 2) = 2.
      WheelLevel = event->data > 0 ? std::min(WheelLevel + 1, 2) : std::max(WheelLevel - 1, -2);
      break;
    case rt::EVENT_MOUSEMOVE:
      if (MainCamera) {
        // The old position is saved before the new one overwrites it. A move from x = 400 to 407
        // gives an Xspeed of 7.
        MainCamera->OMX = MainCamera->MX;
        MainCamera->OMY = MainCamera->MY;
        MainCamera->MX = event->x;
        MainCamera->MY = event->y;
        MainCamera->Xspeed = static_cast<float>(MainCamera->MX - MainCamera->OMX);
        MainCamera->Yspeed = static_cast<float>(MainCamera->MY - MainCamera->OMY);
      }
      break;
    default: break;
  }
  return nullptr;
}

}  // namespace game
