// The hand rig, compass, scroll and visited markers on the null renderer: placement for the
// screen's shape, the rig's parts and how they hang together, what a missing model or texture
// leaves out, and which cells get a marker.
#include <cmath>

#include "game/hud/tests/hud_fixture.h"

namespace game::hudtest {
namespace {

using HudRig = HudFixture;

TEST_F(HudRig, HandAndCompassSitAtTheBottomEdgeForEachScreenShape) {
  LoadMedia();
  CreateAll();
  struct Case {
    int width, height;
    float y;
  };
  // The expected heights are -0.9 * 1.77778 / ratio: 1.6 gives -1.0, 16:9 gives -0.9 and 4:3 gives
  // -1.2.
  const Case cases[] = {{1280, 800, -1.0f}, {1920, 1200, -1.0f}, {1920, 1080, -0.9f}, {1024, 768, -1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    AspectRatio = static_cast<float>(c.width) / static_cast<float>(c.height);
    // Sets a wrong viewport first, so the checks below show that PlaceHandRig puts it back to 512
    // x 512.
    engine::CameraViewport(MinimapCamera, 0, 0, c.width, c.height);
    PlaceHandRig();
    EXPECT_NEAR(engine::EntityY(HandModel), c.y, 1e-4);
    EXPECT_FLOAT_EQ(engine::EntityZ(HandModel), 0.8f);
    EXPECT_NEAR(engine::EntityY(Compass), c.y, 1e-4);
    EXPECT_FLOAT_EQ(engine::EntityZ(Compass), 1.25f);
    const auto& view = Data(MinimapCamera).camera;
    EXPECT_EQ(view.view_x, 0);
    EXPECT_EQ(view.view_y, 0);
    EXPECT_EQ(view.view_width, 512);
    EXPECT_EQ(view.view_height, 512);
  }
}

// Reads parent, draw order and hidden flag of the rig as CreateAll leaves it. The two pivots are
// the parts left visible; they draw nothing themselves, and what hangs under them has its own
// flag.
TEST_F(HudRig, TheRigHangsUnderTheCameraAndThePlayerAndStartsHidden) {
  LoadMedia();
  CreateAll();
  const engine::Entity cam = MainCamera->cam, pivot = ThePlayer->PIVOT;
  const struct {
    const char* name;
    engine::Entity entity, parent;
    int order;
    bool hidden;
  } parts[] = {
      {"HandPivot", HandPivot, cam, 0, false},
      {"MinimapCamera", MinimapCamera, pivot, 0, true},
      {"PlayerMarker", PlayerMarker, pivot, 0, true},
      {"HandModel", HandModel, HandPivot, -1000, true},
      {"Crystal", Crystal, HandModel, -1001, true},
      {"CrystalSprite", CrystalSprite, Crystal, -1002, true},
      {"CrystalGlow", CrystalGlow, Crystal, -1003, true},
      {"HandLight", HandLight, HandModel, 0, true},
      {"Compass", Compass, cam, -1001, true},
      {"ScrollSprite", ScrollSprite, cam, -2000, true},
      {"VisitedPivot", VisitedPivot, {}, 0, false},
      {"VisitedMarker", VisitedMarker, {}, 0, true},
  };
  for (const auto& p : parts) {
    SCOPED_TRACE(p.name);
    // Stops the test on a missing part, since the checks after it read the entity's data.
    ASSERT_TRUE(engine::EntityExists(p.entity));
    EXPECT_EQ(engine::GetParent(p.entity), p.parent);
    EXPECT_EQ(Data(p.entity).order, p.order);
    EXPECT_EQ(Data(p.entity).hidden, p.hidden);
  }
  // The compass is the registered model the loading screen shows, the hand the registered hand.
  EXPECT_EQ(Compass, MediaRegistry.GetMesh("COMPASS"));
  EXPECT_EQ(HandModel, MediaRegistry.GetMesh("HAND"));

  // The minimap camera looks straight down on the player from 512 units above.
  EXPECT_FLOAT_EQ(engine::EntityY(MinimapCamera), 512);
  EXPECT_NEAR(engine::EntityPitch(MinimapCamera, true), 90, 1e-3);
  EXPECT_FLOAT_EQ(Data(MinimapCamera).camera.near_distance, 1);
  EXPECT_FLOAT_EQ(Data(MinimapCamera).camera.far_distance, 1024);
  // The hand light shines down onto the hand from one unit above it.
  EXPECT_FLOAT_EQ(engine::EntityY(HandLight), 1);
  EXPECT_NEAR(engine::EntityPitch(HandLight, true), 90, 1e-3);
  EXPECT_FLOAT_EQ(Data(HandLight).light.outer_angle, 360);
}

// The skin colour sits in the mesh's vertices, and brush fx 2 makes the hand use them. The corner
// check works because the rig's -25 degree turn about x leaves an x coordinate alone, so only the
// scale shows.
TEST_F(HudRig, TheCrystalShowsTheMirroredMinimapAndTheHandIsSkinColoured) {
  LoadMedia();
  CreateHandRig();
  const auto* texture = engine::detail::GetTextureData(MinimapTexture);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 512);
  EXPECT_EQ(texture->height, 512);
  EXPECT_FLOAT_EQ(texture->u_scale, -0.5f);
  EXPECT_FLOAT_EQ(texture->v_scale, 0.8f);
  EXPECT_FLOAT_EQ(texture->u_pos, 0.5f);
  EXPECT_FLOAT_EQ(texture->v_pos, 0.15625f);
  // The crystal has to hold the very texture the minimap is copied into, not a copy of it.
  EXPECT_EQ(Data(Crystal).brush.layers[0].texture, MinimapTexture);
  EXPECT_FLOAT_EQ(Data(Crystal).brush.alpha, 0.95f);
  EXPECT_FLOAT_EQ(engine::EntityScaleZ(Crystal), 0.0f) << "a flat disc";
  EXPECT_EQ(Data(CrystalSprite).brush.layers[0].texture, MediaRegistry.GetTexture("SPHERE"));
  EXPECT_EQ(Data(CrystalGlow).brush.layers[0].texture, MediaRegistry.GetTexture("SPHEREGLOW"));
  EXPECT_EQ(Data(CrystalGlow).brush.blend, 3);

  const engine::Surface skin = engine::GetSurface(HandModel, 1);
  ASSERT_EQ(engine::CountVertices(skin), 3);
  for (int v = 0; v < 3; ++v) {
    EXPECT_FLOAT_EQ(engine::VertexRed(skin, v), 208);
    EXPECT_FLOAT_EQ(engine::VertexGreen(skin, v), 151);
    EXPECT_FLOAT_EQ(engine::VertexBlue(skin, v), 131);
  }
  EXPECT_EQ(Data(HandModel).brush.fx, 2);
  // The written triangle's corner (1, 0, 0), scaled by 1.1.
  EXPECT_NEAR(engine::VertexX(skin, 1), 1.1f, 1e-5);
}

// Each case leaves out the file of one media key and lists the objects that must then be missing;
// the rest must exist. The hand takes four other objects with it, a sprite's texture only that
// sprite, and the compass inlay no object at all.
TEST_F(HudRig, MissingMediaLeaveOutOnlyTheirObjects) {
  struct Case {
    const char* missing;
    std::vector<engine::Entity*> absent;
  };
  // COMPASSINLAY stays last: the check after the loop looks at the scene that its case leaves
  // behind.
  const Case cases[] = {
      {"HAND", {&HandModel, &Crystal, &CrystalSprite, &CrystalGlow, &HandLight}},
      {"COMPASS", {&Compass}},
      {"SPHERE", {&CrystalSprite}},
      {"SPHEREGLOW", {&CrystalGlow}},
      {"SCROLL", {&ScrollSprite}},
      {"COMPASSINLAY", {}},
  };
  // Pointers to the globals, not copies of the handles, because each round makes new ones.
  engine::Entity* all[] = {&HandPivot, &MinimapCamera, &PlayerMarker, &HandModel,
                           &Crystal,   &CrystalSprite, &CrystalGlow,  &HandLight,
                           &Compass,   &ScrollSprite,  &VisitedPivot, &VisitedMarker};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // SetUp has already started a scene; it is closed so that each case begins with a fresh engine
    // and registry.
    TearDown();
    StartScene(true);
    LoadMedia({c.missing});
    CreateAll();
    for (engine::Entity* e : all) {
      const bool absent = std::find(c.absent.begin(), c.absent.end(), e) != c.absent.end();
      EXPECT_EQ(engine::EntityExists(*e), !absent) << "object " << (e - &HandPivot);
    }
    EXPECT_TRUE(engine::TextureExists(MinimapTexture));
    // Placing and the frame's light switch and minimap work with what is there.
    PlaceHandRig();
    // No result is compared: the calls only have to get through with null handles.
    LightSwitch(*ThePlayer);
    UpdateMinimap(*ThePlayer);
  }
  // Without its inlay the compass keeps its own first surface: not painted with the fallback.
  const engine::Surface inlay = engine::GetSurface(Compass, 1);
  EXPECT_FALSE(engine::detail::GetSurfaceData(inlay)->brush.layers[0].texture);
}

TEST_F(HudRig, ThePaintedCompassInlayIsCentred) {
  LoadMedia();
  CreateCompass();
  const engine::Texture inlay = MediaRegistry.GetTexture("COMPASSINLAY");
  // CreateCompass frees the brush after painting, so this also shows that the surface keeps the
  // texture without it.
  EXPECT_EQ(engine::detail::GetSurfaceData(engine::GetSurface(Compass, 1))->brush.layers[0].texture, inlay);
  EXPECT_FALSE(engine::detail::GetSurfaceData(engine::GetSurface(Compass, 2))->brush.layers[0].texture);
  EXPECT_FLOAT_EQ(engine::detail::GetTextureData(inlay)->u_pos, 0.5f);
  EXPECT_FLOAT_EQ(engine::detail::GetTextureData(inlay)->v_pos, 0.5f);
}

class VisitedCells : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    CreateVisitedMap();
  }
  // Moves the player in world coordinates and marks at once; the height of 72 plays no part in
  // choosing the cell.
  void StandAt(float x, float z) {
    engine::PositionEntity(ThePlayer->PIVOT, x, 72, z, true);
    MarkVisitedCell();
  }
  int Markers() const { return engine::CountChildren(VisitedPivot); }
};

TEST_F(VisitedCells, ACellGetsOneMarkerInItsMiddleOnlyInsideTheTable) {
  struct Case {
    float x, z;
    int column, row;  // -1: no marker
  };
  // 4353 / 128 is just over 34, the last column; 4480 / 128 is 35 and outside. The sign is
  // dropped, so 200 / 128 = 1.56 puts x = -200 in column 1. The last three cases must be turned
  // away before the conversion to int.
  const Case cases[] = {
      {64, -64, 0, 0},        {34 * 128 + 1, 64, 34, 0}, {64, 34 * 128 + 127, 0, 34},
      {35 * 128, 64, -1, -1}, {64, -35 * 128, -1, -1},   {-200, 64, 1, 0},
      {1e12f, 64, -1, -1},    {INFINITY, 0, -1, -1},     {NAN, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
    // Each case needs a fresh table and pivot, or markers of earlier cases would be counted as
    // well.
    TearDown();
    StartScene(true);
    CreateVisitedMap();
    StandAt(c.x, c.z);
    if (c.column < 0) {
      EXPECT_EQ(Markers(), 0);
      continue;
    }
    ASSERT_EQ(Markers(), 1);
    EXPECT_EQ(ThePlayer->MOVEMATRIX[static_cast<size_t>(c.column)][static_cast<size_t>(c.row)], 1);
    const engine::Entity marker = engine::GetChild(VisitedPivot, 1);
    EXPECT_FALSE(Data(marker).hidden);
    // For x = -200 the marker is at +192: the position comes from the cell, not from where the
    // player stands.
    EXPECT_FLOAT_EQ(engine::EntityX(marker, true), (c.column + 0.5f) * 128);
    EXPECT_FLOAT_EQ(engine::EntityY(marker, true), 0.5f);
    EXPECT_FLOAT_EQ(engine::EntityZ(marker, true), -(c.row + 0.5f) * 128);
    // The copy lies flat, green and additive like the template.
    EXPECT_EQ(Data(marker).brush.blend, 3);
    EXPECT_EQ(Data(marker).brush.fx, 34);
    EXPECT_FLOAT_EQ(engine::EntityScaleX(marker), 124);
  }
}

// The x values 64, 192 and 320 fall in columns 0, 1 and 2, and 100 in column 0 again, all in row
// 0, so five stops leave three markers.
TEST_F(VisitedCells, WalkingBackAddsNoneAndTheFlagShowsThemAll) {
  StandAt(64, -64);
  StandAt(192, -64);
  StandAt(320, -64);
  StandAt(100, -100);  // back on the first cell
  StandAt(192, -64);
  EXPECT_EQ(Markers(), 3);

  // Only the pivot is handed over; the markers have to follow it.
  GameFlags.Check("VISITED", VisitedPivot);  // off at start
  for (int i = 1; i <= Markers(); ++i) EXPECT_TRUE(engine::EntityHidden(engine::GetChild(VisitedPivot, i)));
  GameFlags.Set("VISITED", 1);
  GameFlags.Check("VISITED", VisitedPivot);
  for (int i = 1; i <= Markers(); ++i) EXPECT_FALSE(engine::EntityHidden(engine::GetChild(VisitedPivot, i)));
  // The template has no parent, so showing the pivot does not reach it.
  EXPECT_TRUE(engine::EntityHidden(VisitedMarker)) << "the template stays hidden";
}

// The entry is set by hand, without a marker, to see that creating the map clears what an earlier
// walk would have left.
TEST_F(VisitedCells, ANewTableStartsEmpty) {
  ThePlayer->MOVEMATRIX[3][4] = 1;
  CreateVisitedMap();
  for (const auto& column : ThePlayer->MOVEMATRIX) {
    for (int entry : column) EXPECT_EQ(entry, 0);
  }
}

}  // namespace
}  // namespace game::hudtest
