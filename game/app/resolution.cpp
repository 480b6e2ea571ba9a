/*
 * Reshapes the game window and passes the new size on to the screen globals, the camera, the scale
 * factors and the mouse position. Both public functions go through SetScreenSize, and
 * UpdateScaleFactors has to follow it because it is given the new ScreenWidth. ApplyResolution
 * also works without a window or camera; ChangeResolution returns early without a window and
 * expects MainCamera to exist.
 */
#include "game/app/resolution.h"

#include "game/core/log.h"
#include "game/core/screen.h"
#include "game/core/stopwatch.h"
#include "game/hud/hud.h"
#include "game/locale/locale.h"
#include "game/objects/camera.h"
#include "game/toolbox/mousemodes.h"
#include "runtime/core/text.h"
#include "runtime/graphics/window.h"

namespace game {

namespace {

void SetScreenSize(int width, int height) {
  ScreenWidth = width;
  ScreenHeight = height;
  GraphicsDepth = DesktopDepth;
  GraphicsRate = RefreshRate;
  GraphicsMode = 1;
  if (MainCamera) {
    MainCamera->width = ScreenWidth;
    MainCamera->Height = ScreenHeight;
    // The camera's MX and MY are the middle of the screen, 640 and 400 for 1280 x 800.
    MainCamera->MX = ScreenWidth / 2;
    MainCamera->MY = ScreenHeight / 2;
  }
}

std::string SizeText(int width, int height) { return rt::IntToString(width) + "x" + rt::IntToString(height); }

}  // namespace

void ApplyResolution(int width, int height) {
  StopWatch.Start("");
  if (MainCamera) MainCamera->Update();
  if (GameWindow && !GameWindow->Fullscreen()) {
    // Half the size is taken from the desktop centre: with the centre at 960, a width of 1280 puts
    // the left edge at 320.
    GameWindow->SetShape(DesktopCentreX - width / 2, DesktopCentreY - height / 2, width, height);
  }
  SetScreenSize(width, height);
  if (MainCamera) MainCamera->Update();
  UpdateScaleFactors(ScreenWidth);
  CentreMouse();
  StopWatch.Stop(LocaleTexts.Get("LOG_SETRESOLUTION") + ": " + SizeText(width, height));
}

void ChangeResolution(int width, int height, int centre) {
  if (!GameWindow || GameWindow->Fullscreen()) {
    WriteLog(LocaleTexts.Get("LOG_SETRESOLUTION") + " " + SizeText(width, height) +
             ": no game window in full-screen mode, the size stays " + SizeText(ScreenWidth, ScreenHeight));
    return;
  }
  StopWatch.Start("");
  MainCamera->Update();
  // Position and angles are copied before the window changes and written back before the second
  // Update.
  const float x = MainCamera->OX, y = MainCamera->OY, z = MainCamera->OZ;
  const float pitch = MainCamera->OPitch, yaw = MainCamera->OYaw, roll = MainCamera->ORoll;
  if (centre != 0) {
    GameWindow->SetShape(DesktopCentreX - width / 2, DesktopCentreY - height / 2, width, height);
  } else {
    GameWindow->SetShape(0, 0, width, height);
  }
  SetScreenSize(width, height);
  MainCamera->X = x;
  MainCamera->Y = y;
  MainCamera->Z = z;
  MainCamera->Pitch = pitch;
  MainCamera->Yaw = yaw;
  MainCamera->Roll = roll;
  MainCamera->Update();
  UpdateScaleFactors(ScreenWidth);
  PlaceHandRig();
  CentreMouse();
  StopWatch.Stop(LocaleTexts.Get("LOG_SETRESOLUTION") + " " + SizeText(width, height));
}

}  // namespace game
