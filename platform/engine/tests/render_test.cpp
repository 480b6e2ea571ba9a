// What RenderWorld hands the renderer, checked on the null renderer's record: cameras and
// viewports, hiding, draw order, combined appearance, shader materials and their values.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace {

using namespace engine;

// Each test starts with an empty world on the null renderer and one camera, so pass 0 of the
// recorded frame belongs to that camera. A test sets up entities, calls RenderWorld and reads back
// what was recorded.
class RenderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The renderer has to be started first: StartNull ends any earlier session and clears the
    // scene, so a camera made before it would be lost.
    StartNull(640, 480);
    camera = CreateCamera();
  }
  void TearDown() override { EndGraphics(); }

  // Builds one surface with a single triangle, despite the name; that is enough for the entity to
  // appear in the record as one draw.
  static Entity Quad(Entity parent = {}) {
    const Entity m = CreateMesh(parent);
    const Surface s = CreateSurface(m);
    AddVertex(s, -1, 1, 0);
    AddVertex(s, 1, 1, 0);
    AddVertex(s, 1, -1, 0);
    AddTriangle(s, 0, 1, 2);
    return m;
  }

  // Gives an empty list when there is no record or no such pass, so a size check fails cleanly
  // instead of reading out of range. The reference points into the last recorded frame, so the
  // tests call this again after each RenderWorld.
  static const std::vector<RecordedDraw>& Draws(size_t pass = 0) {
    static const std::vector<RecordedDraw> none;
    const NullRecord* r = GetNullRecord();
    return r != nullptr && pass < r->last_frame.size() ? r->last_frame[pass].draws : none;
  }

  // Reduces the first pass to its entities in the order they were drawn, which lets one comparison
  // check both what was drawn and when.
  static std::vector<Entity> Order() {
    std::vector<Entity> order;
    for (const RecordedDraw& d : Draws()) order.push_back(d.entity);
    return order;
  }

  Entity camera;
};

TEST_F(RenderTest, EveryShownCameraRendersIntoItsOwnViewport) {
  const Entity minimap = CreateCamera();
  CameraViewport(minimap, 10, 20, 128, 64);
  Quad();
  RenderWorld();
  const NullRecord* r = GetNullRecord();
  // One pass per shown camera, in the order the cameras were created.
  ASSERT_EQ(r->last_frame.size(), 2u);
  EXPECT_EQ(r->last_frame[0].camera, camera);
  // A camera that was given no viewport covers the full width passed to StartNull.
  EXPECT_EQ(r->last_frame[0].view_width, 640);
  EXPECT_EQ(r->last_frame[1].camera, minimap);
  EXPECT_EQ(r->last_frame[1].view_x, 10);
  EXPECT_EQ(r->last_frame[1].view_height, 64);
  EXPECT_EQ(r->last_frame[1].draws.size(), 1u);
  // A hidden camera loses its pass altogether rather than leaving an empty one, so the minimap
  // moves from index 1 to index 0.
  HideEntity(camera);
  RenderWorld();
  ASSERT_EQ(r->last_frame.size(), 1u);
  EXPECT_EQ(r->last_frame[0].camera, minimap);
  // The counter goes up once per RenderWorld, not per pass: two calls made 2 + 1 = 3 passes, yet
  // the count is 2.
  EXPECT_EQ(r->frames, 2);
}

TEST_F(RenderTest, HiddenEntitiesAndTheirChildrenAreNotDrawn) {
  const Entity parent = Quad();
  const Entity child = Quad(parent);
  const Entity other = Quad();
  // Only the parent is hidden, yet the child must vanish with it; the unrelated quad shows that
  // the rest of the scene still draws.
  HideEntity(parent);
  RenderWorld();
  EXPECT_EQ(Order(), std::vector<Entity>{other});
  ShowEntity(parent);
  // The reverse case: hiding a child leaves its parent visible.
  HideEntity(child);
  RenderWorld();
  EXPECT_EQ(Order(), (std::vector<Entity>{parent, other}));
  // Empty surfaces and pivots draw nothing.
  CreateSurface(CreateMesh());
  CreatePivot();
  RenderWorld();
  // The count stays at the two quads from before, although a mesh with an empty surface and a
  // pivot now exist.
  EXPECT_EQ(Draws().size(), 2u);
}

// Positive orders come first, highest to lowest (5, 1), then order 0 with opaque before blended,
// then negative orders (-1, -1000). Blended entities go from far to near, here z 50, 20, 5, so
// nearer ones blend over what lies behind them.
TEST_F(RenderTest, DrawOrderPositiveWorldOpaqueWorldBlendedNegative) {
  // The entity expected last is created first, so drawing in creation order could not pass.
  const Entity last = Quad();
  EntityOrder(last, -1000);
  const Entity after = Quad();
  EntityOrder(after, -1);
  const Entity near_glass = Quad();
  EntityAlpha(near_glass, 0.5f);
  PositionEntity(near_glass, 0, 0, 5);
  const Entity far_glass = Quad();
  // Three different settings must each be enough to count as blended: alpha below 1 on the near
  // quad, this effect flag, and blend mode 3 below.
  EntityFX(far_glass, 32);
  PositionEntity(far_glass, 0, 0, 50);
  const Entity added = Quad();
  EntityBlend(added, 3);
  PositionEntity(added, 0, 0, 20);
  const Entity wall = Quad();
  const Entity first = Quad();
  EntityOrder(first, 5);
  const Entity second = Quad();
  EntityOrder(second, 1);
  RenderWorld();
  EXPECT_EQ(Order(), (std::vector<Entity>{first, second, wall, far_glass, added, near_glass, after, last}));
  for (const RecordedDraw& d : Draws()) {
    // Entities moved only by EntityOrder stay opaque; order and blending are independent.
    const bool blended = d.entity == near_glass || d.entity == far_glass || d.entity == added;
    EXPECT_EQ(d.alpha_blended, blended);
  }
}

TEST_F(RenderTest, AlphaTextureMakesASurfaceBlended) {
  const Entity m = Quad();
  // Both textures start with the same zero pixels, so the flag bit 2 is the only difference
  // between them. The blended quad is created first but must be drawn after the plain one.
  EntityTexture(m, CreateTexture(2, 2, 1 | 2));
  const Entity plain = Quad();
  EntityTexture(plain, CreateTexture(2, 2, 1));
  RenderWorld();
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Order(), (std::vector<Entity>{plain, m}));
  EXPECT_TRUE(Draws()[1].alpha_blended);
}

// Colour and alpha multiply, effect flags are joined, and a texture on the entity replaces the
// surface brush's texture in the same layer only.
TEST_F(RenderTest, EntityAndSurfaceAppearanceCombine) {
  const Entity m = Quad();
  const Brush brush = CreateBrush(255, 128, 0);
  BrushAlpha(brush, 0.5f);
  BrushFX(brush, 16);
  const Texture surface_texture = CreateTexture(2, 2);
  const Texture entity_texture = CreateTexture(2, 2);
  BrushTexture(brush, surface_texture, 0, 0);
  // The brush fills layers 0 and 1, so the result shows layer 1 being overridden while layer 0
  // keeps the brush's texture.
  BrushTexture(brush, surface_texture, 0, 1);
  PaintSurface(GetSurface(m, 1), brush);
  EntityColor(m, 128, 255, 255);
  EntityAlpha(m, 0.5f);
  EntityFX(m, 1);
  EntityTexture(m, entity_texture, 0, 1);
  RenderWorld();
  ASSERT_EQ(Draws().size(), 1u);
  const RecordedDraw& d = Draws()[0];
  // Red is 255 * 128 / 255 = 128 and green is 128 * 255 / 255 = 128: one is lowered by the entity,
  // the other by the brush. Alpha is 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(d.red, 128.0f, 1e-3f);
  EXPECT_NEAR(d.green, 128.0f, 1e-3f);
  EXPECT_NEAR(d.alpha, 0.25f, 1e-6f);
  // 16 from the brush and 1 from the entity.
  EXPECT_EQ(d.fx, 17);
  EXPECT_EQ(d.textures[0], surface_texture);
  EXPECT_EQ(d.textures[1], entity_texture);
}

TEST_F(RenderTest, CopiesAreDrawnWithTheSharedSurface) {
  const Entity original = Quad();
  const Entity copy = CopyEntity(original);
  PositionEntity(copy, 5, 0, 10);
  RenderWorld();
  ASSERT_EQ(Draws().size(), 2u);
  // Equal surface handles show that the copy refers to the original's geometry instead of
  // duplicating it.
  EXPECT_EQ(Draws()[0].surface, Draws()[1].surface);
}

TEST_F(RenderTest, BoundVariablesAreReadAtEveryDrawAndSetValuesAreCopies) {
  const Shader shader = CreateShader("lit", "void main(){}", "void main(){}");
  float intensity = 0.25f;
  int fog = 1;
  float colour[3] = {0.1f, 0.2f, 0.3f};
  SetFloat3(shader, "fogColor", colour[0], colour[1], colour[2]);
  // The Use calls keep the address, so the variable must stay alive for as long as the material is
  // drawn; these locals outlast both renders.
  UseFloat(shader, "torchintensity", &intensity);
  UseInteger(shader, "flagFog", &fog);
  const Entity m = Quad();
  ShadeSurface(GetSurface(m, 1), shader);
  // Looks a float up by name; -1 stands for a missing name and differs from the values expected
  // here.
  auto value = [](const RecordedDraw& d, const std::string& name) {
    for (const auto& [n, v] : d.floats) {
      if (n == name) return v;
    }
    return -1.0f;
  };
  RenderWorld();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].shader, shader);
  EXPECT_FLOAT_EQ(value(Draws()[0], "torchintensity"), 0.25f);
  // Nothing is passed to the shader again after these changes, so the second render can only see
  // them through the stored addresses.
  intensity = 0.75f;
  fog = 0;
  colour[0] = 0.9f;
  RenderWorld();
  EXPECT_FLOAT_EQ(value(Draws()[0], "torchintensity"), 0.75f);
  EXPECT_EQ(Draws()[0].ints.back(), (std::pair<std::string, int>{"flagFog", 0}));
  EXPECT_FLOAT_EQ(Draws()[0].floats[0].second, 0.1f);  // fogColor kept its copy
}

TEST_F(RenderTest, ProgramsAreSharedBySourceText) {
  const NullRecord* r = GetNullRecord();
  std::vector<Shader> shaders;
  // Twenty materials with equal source texts must share one built program.
  for (int i = 0; i < 20; ++i) shaders.push_back(CreateShader("", "vs A", "fs A"));
  EXPECT_EQ(r->programs_built, 1);
  // The stage-by-stage way builds the same program.
  const Shader staged = CreateShaderMaterial("main");
  EXPECT_TRUE(AttachVertShader(staged, CreateVertShaderString(staged, "vs A")));
  const ShaderStage fragment = CreateFragShaderString(staged, "fs A");
  EXPECT_FALSE(AttachVertShader(staged, fragment));  // a fragment stage is not a vertex stage
  EXPECT_TRUE(AttachFragShader(staged, fragment));
  // Linking finds the program already built from the same two texts, so the count stays at 1. The
  // material names differ, which shows that they play no part in the match.
  EXPECT_TRUE(LinkShader(staged));
  EXPECT_EQ(r->programs_built, 1);
  CreateShader("", "vs A", "fs B");
  EXPECT_EQ(r->programs_built, 2);
  // Once every user is freed the program goes; the next user builds it again.
  for (Shader s : shaders) FreeShader(s);
  FreeShader(staged);
  // Freeing the same material twice must do no harm.
  FreeShader(staged);
  CreateShader("", "vs A", "fs A");
  // The three builds are A with A, A with B, and A with A again after its last user was freed.
  EXPECT_EQ(r->programs_built, 3);
}

// Walks a material through incomplete, stale and freed states; each call must fail or do nothing,
// and rendering must still work at the end.
TEST_F(RenderTest, LinkNeedsBothStagesAndFreedObjectsAreIgnored) {
  const Shader s = CreateShaderMaterial();
  EXPECT_FALSE(LinkShader(s));
  const ShaderStage v = CreateVertShaderString(s, "vs");
  AttachVertShader(s, v);
  // A vertex stage alone is not enough to link.
  EXPECT_FALSE(LinkShader(s));
  DeleteFragShader(v);  // wrong kind: kept
  DeleteVertShader(v);
  DeleteVertShader(v);
  // The stage handle is stale after the delete, so attaching it is refused.
  EXPECT_FALSE(AttachVertShader(s, v));
  ShaderTexture(s, {}, "diffuseMap", 0);  // a null texture is accepted
  FreeShader(s);
  EXPECT_FALSE(CreateVertShaderString(s, "vs"));
  const Entity m = Quad();
  ShadeSurface(GetSurface(m, 1), s);  // a freed material draws as plain
  RenderWorld();
  ASSERT_EQ(Draws().size(), 1u);
  // The surface is still drawn, but the record carries an empty shader handle.
  EXPECT_FALSE(Draws()[0].shader);
}

TEST_F(RenderTest, LiveObjectsReturnToZeroAfterFreeing) {
  // The fixture's camera counts as a live object, so the world is restarted to begin from zero.
  EndGraphics();
  StartNull(640, 480);
  const Entity m = CreateSphere(8);
  const Texture t = CreateTexture(8, 8);
  const Shader s = CreateShader("", "a", "b");
  const Brush b = CreateBrush();
  EXPECT_GT(LiveObjectCount(), 0);
  FreeEntity(m);
  FreeTexture(t);
  FreeShader(s);
  FreeBrush(b);
  // The count includes surfaces and mesh data, so freeing the sphere must release those along with
  // the entity.
  EXPECT_EQ(LiveObjectCount(), 0);
  // This sphere is left alive on purpose: EndGraphics has to clear whatever the caller did not
  // free.
  CreateSphere(4);
  EndGraphics();
  EXPECT_EQ(LiveObjectCount(), 0);
}

}  // namespace
