// The hand rig, the compass, the scroll sprite and the visited-cell markers.
#include <cmath>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/screen.h"
#include "game/hud/hud.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/toolbox/procmesh.h"

namespace game {

engine::Entity MinimapCamera;
engine::Entity PlayerMarker;
engine::Texture MinimapTexture;
engine::Entity HandModel;
engine::Entity Crystal;
engine::Entity CrystalSprite;
engine::Entity CrystalGlow;
engine::Entity HandLight;
engine::Entity Compass;
engine::Entity ScrollSprite;
engine::Entity VisitedPivot;
engine::Entity VisitedMarker;

namespace {

// Height of the hand and the compass: the bottom edge of the view for the screen's shape.
float HudHeight() { return -0.9f * 1.77778f / AspectRatio; }

engine::Entity CameraEntity() { return MainCamera ? MainCamera->cam : engine::Entity{}; }
engine::Entity PlayerPivot() { return ThePlayer ? ThePlayer->PIVOT : engine::Entity{}; }

// A registered texture that loaded from its file; null when it is missing or fell back to
// another texture.
engine::Texture LoadedTexture(const std::string& key) {
  // Finding the key is not enough: a record with an error, or one that does not own its texture,
  // counts as not loaded, so a fallback picture does not end up on the HUD.
  const MediaRecord record = TMedia::Find(key);
  if (!record || record->err != 0 || !record->owned) return {};
  const auto* texture = std::get_if<engine::Texture>(&record->obj);
  return texture != nullptr && engine::TextureExists(*texture) ? *texture : engine::Texture{};
}

// A registered model that loaded; null when it is missing.
engine::Entity LoadedModel(const std::string& key) {
  const engine::Entity model = MediaRegistry.GetMesh(key);
  return engine::EntityExists(model) ? model : engine::Entity{};
}

// A full-bright additive sprite under the crystal.
engine::Entity CrystalLayer(engine::Texture texture, float sx, float sy, int order) {
  // A null texture gives a null sprite. Crystal must already exist, as the sprite is made as its
  // child.
  if (!texture) return {};
  const engine::Entity sprite = engine::CreateSprite(Crystal);
  engine::EntityTexture(sprite, texture);
  engine::ScaleSprite(sprite, sx, sy);
  engine::EntityFX(sprite, 1);
  engine::EntityBlend(sprite, 3);
  engine::EntityAlpha(sprite, 1);
  engine::EntityOrder(sprite, order);
  return sprite;
}

}  // namespace

// The main camera and the player should exist by now, since the parts hang under them; without
// them the parent is a null handle.
void CreateHandRig() {
  HandPivot = engine::CreatePivot(CameraEntity());

  MinimapCamera = engine::CreateCamera(PlayerPivot());
  engine::PositionEntity(MinimapCamera, 0, 512, 0);
  engine::RotateEntity(MinimapCamera, 90, 0, 0);
  engine::PointEntity(MinimapCamera, PlayerPivot());
  engine::CameraViewport(MinimapCamera, 0, 0, MinimapSize, MinimapSize);
  // From 512 above the player, the far plane at 1024 reaches 512 below the pivot.
  engine::CameraRange(MinimapCamera, 1, 1024);

  PlayerMarker = engine::CreateCone(8, true, PlayerPivot());
  engine::ScaleEntity(PlayerMarker, 24, 32, 48);
  engine::RotateEntity(PlayerMarker, 70, 0, 0);
  engine::EntityFX(PlayerMarker, 1);
  engine::EntityAlpha(PlayerMarker, 1);

  MinimapTexture = engine::CreateTexture(MinimapSize, MinimapSize, 1, 1);
  // The negative u scale mirrors the picture; the offset 0.15625 is 80 of the 512 texels.
  engine::ScaleTexture(MinimapTexture, -0.5f, 0.8f);
  engine::PositionTexture(MinimapTexture, 0.5f, 0.15625f);

  HandModel = LoadedModel("HAND");
  if (HandModel) {
    engine::EntityParent(HandModel, HandPivot, true);
    engine::ScaleMesh(HandModel, 1.1f, 1.1f, 1.1f);
    engine::RotateMesh(HandModel, -25, 0, 0);
    engine::EntityFX(HandModel, 2);
    SetMeshVertexColor(HandModel, 208, 151, 131, 1);

    Crystal = engine::CreateSphere(32, HandModel);
    engine::PositionEntity(Crystal, 0, 0.33f, 0);
    // Zero depth flattens the sphere into a disc.
    engine::ScaleEntity(Crystal, 0.3f, 0.33f, 0);
    engine::RotateMesh(Crystal, 10, 0, 0);
    engine::EntityTexture(Crystal, MinimapTexture);
    engine::EntityFX(Crystal, 1);
    engine::EntityAlpha(Crystal, 0.95f);

    CrystalSprite = CrystalLayer(LoadedTexture("SPHERE"), 0.3015f, 0.33165f, -1002);
    CrystalGlow = CrystalLayer(LoadedTexture("SPHEREGLOW"), 0.38f, 0.42f, -1003);

    HandLight = engine::CreateLight(3);
    engine::EntityParent(HandLight, HandModel, true);
    // The light is placed before it is pointed: from one unit above, aiming at the hand turns it
    // straight down.
    engine::PositionEntity(HandLight, 0, 1, 0);
    engine::LightConeAngles(HandLight, 0, 360);
    engine::PointEntity(HandLight, HandModel);

    // Lower orders are drawn later, so hand, crystal, sprite and glow stack from -1000 down to
    // -1003 whatever their depth.
    engine::EntityOrder(HandModel, -1000);
    engine::EntityOrder(Crystal, -1001);
  }

  PlaceHandRig();

  // Hidden one by one, so each part has its own flag to clear before it shows. A part that was
  // left out is a null handle here.
  for (const engine::Entity e :
       {Crystal, CrystalGlow, CrystalSprite, PlayerMarker, HandModel, HandLight, MinimapCamera}) {
    engine::HideEntity(e);
  }
}

void CreateCompass() {
  Compass = LoadedModel("COMPASS");
  if (!Compass) return;
  engine::EntityParent(Compass, CameraEntity(), true);
  engine::EntityOrder(Compass, -1001);
  engine::ScaleMesh(Compass, 0.66f, 0.66f, 0.66f);
  engine::RotateMesh(Compass, -5, 180, 0);
  if (const engine::Texture inlay = LoadedTexture("COMPASSINLAY")) {
    // The shift is set on the registered texture itself, so whatever else shows that texture is
    // shifted too.
    engine::PositionTexture(inlay, 0.5f, 0.5f);
    const engine::Brush brush = engine::CreateBrush();
    engine::BrushTexture(brush, inlay);
    engine::PaintSurface(engine::GetSurface(Compass, 1), brush);
    engine::FreeBrush(brush);
  }
  engine::HideEntity(Compass);
  // CreateHandRig placed the rig before the compass existed, so the height is set again here.
  PlaceHandRig();
}

void PlaceHandRig() {
  // At 1280 x 800 the ratio is 1.6 and the height -0.9 * 1.77778 / 1.6 = -1.0; at 16:9 it is -0.9.
  engine::PositionEntity(HandModel, 0, HudHeight(), 0.8f);
  if (engine::EntityExists(Compass)) engine::PositionEntity(Compass, 0, HudHeight(), 1.25f);
  // The viewport has to match the minimap texture, not the screen.
  engine::CameraViewport(MinimapCamera, 0, 0, MinimapSize, MinimapSize);
}

void CreateScrollSprite() {
  const engine::Texture scroll = LoadedTexture("SCROLL");
  if (!scroll) return;
  ScrollSprite = engine::CreateSprite(CameraEntity());
  engine::PositionEntity(ScrollSprite, 0, 0, 1.5f);
  engine::ScaleSprite(ScrollSprite, 1.25f, 0.75f);
  engine::EntityFX(ScrollSprite, 35);
  engine::EntityTexture(ScrollSprite, scroll);
  engine::EntityOrder(ScrollSprite, -2000);
  engine::HideEntity(ScrollSprite);
}

void CreateVisitedMap() {
  // An entry of 1 means a marker stands under VisitedPivot, so a new pivot needs a cleared table.
  if (ThePlayer) ThePlayer->MOVEMATRIX = {};
  VisitedPivot = engine::CreatePivot();
  VisitedMarker = CreateColorQuad(0, 255, 0, 0.5f, 34);
  engine::EntityColor(VisitedMarker, 0, 255, 0);
  // A cell is 128 wide; 124 leaves a gap of 2 on each side.
  engine::ScaleEntity(VisitedMarker, 124, 124, 124);
  engine::RotateMesh(VisitedMarker, 90, 0, 0);
  engine::EntityBlend(VisitedMarker, 3);
  engine::HideEntity(VisitedMarker);
}

void MarkVisitedCell() {
  if (!ThePlayer || !engine::EntityExists(VisitedMarker)) return;
  const float x = engine::EntityX(ThePlayer->PIVOT, true);
  const float z = engine::EntityZ(ThePlayer->PIVOT, true);
  // Cells past the int range are outside the table as well.
  const float fc = std::fabs(x) / GridCellSize, fr = std::fabs(z) / GridCellSize;
  // Written as negated tests so that NaN is turned away too; the conversion to int below is
  // undefined for values out of its range.
  if (!(fc < VisitedTableSize) || !(fr < VisitedTableSize)) return;
  // The sign was dropped above: x = -200 gives 1.56 and so column 1.
  const int column = static_cast<int>(fc), row = static_cast<int>(fr);
  int& entry = ThePlayer->MOVEMATRIX[static_cast<size_t>(column)][static_cast<size_t>(row)];
  if (entry != 0) return;
  const engine::Entity marker = engine::CopyEntity(VisitedMarker, VisitedPivot);
  engine::ShowEntity(marker);
  entry = 1;
  // Column 1, row 0 gives x = 192 and z = -64: rows run toward negative z.
  engine::PositionEntity(marker, (static_cast<float>(column) + 0.5f) * 128.0f, 0.5f,
                         -(static_cast<float>(row) + 0.5f) * 128.0f, true);
}

}  // namespace game
