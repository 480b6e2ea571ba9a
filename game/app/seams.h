// Calls and values of game parts that other modules build: the launcher, the overlay and 2D
// drawing, the HUD objects and lightning, the torch and minimap, and the main menu. Each is
// defined in seams.cpp as a weak definition that the owner's definition replaces; until then
// they do nothing (the launcher's stand-in opens the graphics at the current size, windowed).
#pragma once

#include <string>

#include "engine/handles.h"
#include "game/objects/player.h"

namespace game {

// Launcher window: returns once the graphics are open.
void ShowLauncher();

// Overlay and 2D drawing.
void FitSpriteToScreen(engine::Entity sprite, int x, int y, int w, int h, int topAligned, int fov);
void DrawOverlay();
void Begin2D();
void End2D();
void UseFont(const std::string& key, float alpha);

// HUD scene objects and lightning.
void CreateHandRig();
void CreateCompass();
void CreateScrollSprite();
void CreateVisitedMap();
void PlaceHandRig();
void MarkVisitedCell();
void StartLightning();
void UpdateLightning();
extern engine::Entity Compass;
extern engine::Entity ScrollSprite;
extern engine::Entity VisitedPivot;
extern engine::Entity MinimapCamera;
extern engine::Entity PlayerMarker;
extern engine::Entity HandModel;
extern engine::Entity HandLight;
extern engine::Entity Crystal;
extern engine::Entity CrystalSprite;
extern engine::Entity CrystalGlow;
extern int NextLightning;
extern int LightningStrength;
extern int LightningType;

// Torch, light switch and minimap of the player.
void LightSwitch(TPlayer& player);
void UpdateMinimap(TPlayer& player);

// Main menu: takes the registered LOGO, BACKGROUND, BUTTON_OFF and BUTTON_ON into the menu,
// cuts the button skins and makes the six buttons titled MenuTexts[0..5].
void InitButtons();

}  // namespace game
