// Align/Offset and Rebuild Normals on small in-memory models.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "fakes.h"
#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/commands.h"
#include "modelforge/ui/geometry.h"

namespace modelforge::ui::test {
namespace {

// Each component is checked on its own against an absolute tolerance, which leaves room for the
// rounding of square roots and float tag axes. A NaN component fails, since EXPECT_NEAR does not
// accept it.
void ExpectVec(const Vec3& v, double x, double y, double z, double tol = 1e-6) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// Builds the dialog's answer for ground-plane mode. The y value is the height the reference point
// should end at, not a distance: with the lowest point at -3, Ground(0) asks for a shift of +3.
AlignOffsetValues Ground(float y, bool objectsAlso = false, bool framesAlso = false) {
  AlignOffsetValues v;
  v.mode = AlignMode::GroundPlane;
  v.position = {0, y, 0};
  v.selectedObjectsAlso = objectsAlso;
  v.selectedFramesAlso = framesAlso;
  return v;
}

// Model: mesh "low" whose lowest y in frame 0 is -3, mesh "other" selected, mesh "idle"
// unselected; 3 frames, frame 2 selected.
struct Align : ::testing::Test {
  ModelStore s;
  // Also called by hand between cases. MakeModel appends its objects, so the store has to be empty
  // before this runs or the object indexes used below would point at leftovers.
  void SetUp() override {
    MakeModel(s, 3, 3);
    // MakeMesh puts every vertex of frame f at y = f, so lowering vertex 1 to -1 makes it the
    // lowest point of each frame and gives the tests one vertex with the same known start
    // everywhere.
    for (auto& o : s.m_objects)
      for (auto& f : o->m_frames) f.m_positions[1].y = -1;
    // This point lies below all the others and exists in one object and one frame. A shift of 3
    // therefore proves that the current object and frame were measured; measuring elsewhere would
    // give 1.
    s.m_objects[0]->m_frames[0].m_positions[2].y = -3;
    s.m_objects[1]->m_selected = 1;
    // The selection flag of a frame is stored in each object's own frame list, so marking frame 2
    // means setting it in all three objects.
    for (auto& o : s.m_objects) o->m_frames[2].m_selected = 1;
  }
  double Y(int object, int frame, int vertex) {
    return s.m_objects[object]->m_frames[frame].m_positions[vertex].y;
  }
};

TEST_F(Align, GroundPlaneMovesByTheCurrentFramesLowestPoint) {
  struct Case {
    // Rows of the table are objects and columns are frames. Object 2 and frame 1 are neither
    // current nor selected, so their entries stay 0 in all four cases.
    bool objectsAlso, framesAlso;
    // expected shift of vertex 1 (y -1) for [object][frame]
    double shift[3][3];
  } cases[] = {
      {false, false, {{3, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {true, false, {{3, 0, 0}, {3, 0, 0}, {0, 0, 0}}},
      {false, true, {{3, 0, 3}, {0, 0, 0}, {0, 0, 0}}},
      {true, true, {{3, 0, 3}, {3, 0, 3}, {0, 0, 0}}},
  };
  for (const auto& c : cases) {
    // A moved model would start the next case at the wrong heights, so the store is emptied before
    // SetUp fills it again.
    s = ModelStore{};
    SetUp();
    GroundPlaneAlign(s, Ground(0, c.objectsAlso, c.framesAlso));
    // All nine object and frame pairs are checked, so a shift that reaches too far fails just as
    // one that is left out. Example: with both options on, object 1 in frame 2 goes from -1 to 2.
    for (int o = 0; o < 3; ++o)
      for (int f = 0; f < 3; ++f)
        EXPECT_DOUBLE_EQ(Y(o, f, 1), -1 + c.shift[o][f]) << c.objectsAlso << c.framesAlso << o << f;
    // Normals never move.
    ExpectVec(s.m_objects[0]->m_frames[0].m_normals[0], 0, 0, 1);
  }
}

// For a tag the reference is its origin: height 4 with target 1 gives a shift of 1 - 4 = -3. The
// tag gets three placements so that it has as many frames as the meshes.
TEST_F(Align, GroundPlaneWithATagPlacesItsOrigin) {
  TagPlacement p;
  p.origin = {0, 4, 0};
  s.m_objects.push_back(MakeTagObject("tag", {p, p, p}));
  s.m_currentObject = 3;
  GroundPlaneAlign(s, Ground(1, true, false));
  EXPECT_FLOAT_EQ(s.m_objects[3]->m_frames[0].m_tag.origin[1], 1);
  // The tag is held twice, as a placement and as vertices. Both must move together, or the drawn
  // tag and its stored origin would disagree.
  EXPECT_DOUBLE_EQ(s.m_objects[3]->m_frames[0].m_positions[0].y, 1);
  EXPECT_DOUBLE_EQ(Y(1, 0, 1), -4);  // the selected mesh moved by the same -3
  EXPECT_DOUBLE_EQ(Y(0, 0, 1), -1);  // not selected, not current
}

TEST_F(Align, GroundPlaneOnAnObjectWithoutVerticesChangesNothing) {
  auto empty = std::make_unique<ModelObject>();
  empty->m_name = "empty";
  // The object needs its three frames even without vertices, so that the current and the selected
  // frame still exist in it.
  empty->m_frames.resize(3);
  s.m_objects.push_back(std::move(empty));
  s.m_currentObject = 3;
  // Both options are on, so a shift worked out from an empty vertex list would show up in the
  // selected mesh "other". With no lowest point there is no shift to hand on.
  GroundPlaneAlign(s, Ground(0, true, true));
  EXPECT_DOUBLE_EQ(Y(1, 0, 1), -1);
  EXPECT_DOUBLE_EQ(Y(1, 2, 1), -1);
}

TEST(AbsoluteTagAlign, MovesSelectedObjectsWithTheTag) {
  ModelStore s;
  MakeModel(s, 2, 1);
  TagPlacement p;
  p.origin = {10, 0, 0};
  s.m_objects.push_back(MakeTagObject("tag", {p}));
  s.m_objects[0]->m_selected = 1;
  s.m_currentObject = 2;
  AlignOffsetValues v;
  v.mode = AlignMode::AbsoluteTag;
  v.selectedObjectsAlso = true;
  ASSERT_TRUE(AbsoluteTagAlign(s, v));
  // Vertex 2 starts at x = 2 and the tag at x = 10. Bringing the tag to the origin takes 10 off,
  // which leaves -8.
  ExpectVec(s.m_objects[0]->m_frames[0].m_positions[2], 2 - 10, 0, 0);
  ExpectVec(s.m_objects[1]->m_frames[0].m_positions[2], 2, 0, 0);  // not selected
  const TagPlacement& t = s.m_objects[2]->m_frames[0].m_tag;
  EXPECT_FLOAT_EQ(t.origin[0], 0);
}

TEST(AbsoluteTagAlign, TurnsByTheTagsPlacementFromBeforeTheChange) {
  ModelStore s;
  MakeModel(s, 1, 1);
  // The point and the normal both lie along the tag's X axis. Measured in the tag's axes they are
  // (1, 0, 0), since the dot products with axisX, axisY and axisZ are 1, 0 and 0.
  s.m_objects[0]->m_frames[0].m_positions[0] = {0, 0, -1};
  s.m_objects[0]->m_frames[0].m_normals[0] = {0, 0, -1};
  s.m_objects[0]->m_selected = 1;
  TagPlacement p;
  p.axisX = {0, 0, -1};
  p.axisY = {0, 1, 0};
  p.axisZ = {1, 0, 0};
  s.m_objects.push_back(MakeTagObject("tag", {p}));
  s.m_currentObject = 1;
  AlignOffsetValues v;
  v.mode = AlignMode::AbsoluteTag;
  v.selectedObjectsAlso = true;
  ASSERT_TRUE(AbsoluteTagAlign(s, v));
  // If the tag were reset to unit axes before the mesh was turned, the turn would be the identity
  // and this vertex would still stand at (0, 0, -1).
  ExpectVec(s.m_objects[0]->m_frames[0].m_positions[0], 1, 0, 0);
  ExpectVec(s.m_objects[0]->m_frames[0].m_normals[0], 1, 0, 0);
  const TagPlacement& t = s.m_objects[1]->m_frames[0].m_tag;
  const std::array<float, 3> unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The axes are compared exactly, without a tolerance: after the alignment they must be the unit
  // axes themselves, not values close to them.
  EXPECT_EQ(t.axisX, unit[0]);
  EXPECT_EQ(t.axisY, unit[1]);
  EXPECT_EQ(t.axisZ, unit[2]);
}

struct AlignCommand : ::testing::Test {
  ModelCompilerApp app;
  FakeBar bar;
  FakeUi ui;
  // Declared last because members are initialised in order and this one is built from app and ui.
  // Aligning needs no file readers or writer, so ModelIo stays empty.
  Commands commands{app, ui, ModelIo{}};
  void SetUp() override {
    app.AttachBar(&bar);
    MakeModel(app.store, 2, 1);
  }
};

// The current object is the plain mesh "o0", so tag alignment has nothing to align to. The message
// list holds one text per run, in order, which shows that neither run added another.
TEST_F(AlignCommand, NotATagAndPureOffsetOnlyTalk) {
  AlignOffsetValues v;
  v.mode = AlignMode::AbsoluteTag;
  ui.align = v;
  const Vec3 before = app.store.m_objects[0]->m_frames[0].m_positions[2];
  commands.Run(cmd::kAlignOffsetSelected);
  v.mode = AlignMode::PureOffset;
  // The fake dialog holds its own copy of the values, so changing the mode in v has no effect
  // until it is assigned again.
  ui.align = v;
  commands.Run(cmd::kAlignOffsetSelected);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{kNotATag, kPureOffsetText}));
  EXPECT_EQ(app.store.m_objects[0]->m_frames[0].m_positions[2].x, before.x);
}

TEST_F(AlignCommand, AppliesTheFrameNameFirst) {
  app.UpdateControls();
  bar.frameName = "typed";
  // The lowest y of frame 0 is 0, so target height 5 moves vertex 0 from 0 to 5.
  ui.align = Ground(5);
  commands.Run(cmd::kAlignOffsetSelected);
  EXPECT_EQ(app.store.m_frameNames[0], "typed");
  EXPECT_DOUBLE_EQ(app.store.m_objects[0]->m_frames[0].m_positions[0].y, 5);
}

// ---- Rebuild Normals ----

// Two triangles meeting along an edge stored twice: the first lies in the floor (normal
// (0, 1, 0)), the second in the wall x = 0 (normal (1, 0, 0)).
std::unique_ptr<ModelObject> Seam() {
  auto o = std::make_unique<ModelObject>();
  o->m_name = "seam";
  o->m_vertexCount = 6;
  o->m_triangleCount = 2;
  o->m_texCoords.resize(6);
  // The triangles share no index. The common edge is stored as vertices 0 and 1 for the floor and
  // again as 3 and 5 for the wall.
  o->m_triangles = {{0, 1, 2}, {3, 4, 5}};
  ModelFrame f;
  // floor: (0,0,0), (0,0,1), (1,0,0) -> (b-a) x (c-b) = (0,0,1) x (1,0,-1) = (0,1,0)
  // wall: (0,0,0), (0,1,0), (0,0,1) -> (0,1,0) x (0,-1,1) = (1,0,0)
  f.m_positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {-0.0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // A rebuilt normal has length 1 or 0, so (9, 9, 9) can't come out of a rebuild and marks a
  // normal that was left alone.
  f.m_normals.assign(6, Vec3{9, 9, 9});
  o->m_frames.push_back(f);
  return o;
}

TEST(RebuildNormals, FlatQuadGetsTheFaceNormal) {
  ModelStore s;
  auto o = MakeMesh("quad", 4, 2, 1);
  // MakeMesh repeats triangle 0, 1, 2, so the second half of the quad is set here. Both triangles
  // wind the same way and give (0, 0, 1); opposite winding would make them cancel at the shared
  // vertices.
  o->m_triangles = {{0, 1, 2}, {0, 2, 3}};
  o->m_frames[0].m_positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  s.m_objects.push_back(std::move(o));
  s.m_frameCount = 1;
  RebuildNormals(s, {});
  for (const Vec3& n : s.m_objects[0]->m_frames[0].m_normals) ExpectVec(n, 0, 0, 1);
}

TEST(RebuildNormals, SeamWithAndWithoutWelding) {
  // A welded edge vertex sums (0, 1, 0) and (1, 0, 0) to (1, 1, 0), whose length is the square
  // root of 2. The triangles have equal area, so weighting by area would give the same result.
  const double h = 1 / std::sqrt(2.0);
  struct Case {
    bool weld;
    double normals[6][3];
  } cases[] = {
      {false, {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
      {true, {{h, h, 0}, {h, h, 0}, {0, 1, 0}, {h, h, 0}, {1, 0, 0}, {h, h, 0}}},
  };
  for (const auto& c : cases) {
    ModelStore s;
    s.m_objects.push_back(Seam());
    s.m_frameCount = 1;
    NormalsOptions opt;
    opt.ignoreUvSplits = c.weld;
    RebuildNormals(s, opt);
    for (int j = 0; j < 6; ++j) {
      SCOPED_TRACE(::testing::Message() << "weld " << c.weld << " vertex " << j);
      ExpectVec(s.m_objects[0]->m_frames[0].m_normals[j], c.normals[j][0], c.normals[j][1], c.normals[j][2]);
    }
  }
}

TEST(RebuildNormals, UnusedVertexKeepsItsNormalOnlyWithoutWelding) {
  for (bool weld : {false, true}) {
    ModelStore s;
    auto o = MakeMesh("m", 4, 2, 1);
    o->m_triangles = {{0, 1, 2}, {0, 0, 1}};  // the second has no area; vertex 3 is unused
    o->m_frames[0].m_positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {7, 7, 7}};
    // The old normal differs from the face normal (0, 0, 1), so a kept value can be told from a
    // rebuilt one.
    o->m_frames[0].m_normals.assign(4, Vec3{0, 1, 0});
    s.m_objects.push_back(std::move(o));
    NormalsOptions opt;
    opt.ignoreUvSplits = weld;
    RebuildNormals(s, opt);
    const Vec3& n = s.m_objects[0]->m_frames[0].m_normals[3];
    // No triangle adds to vertex 3. With welding its sum is written back as zero, which must not
    // turn into NaN through division by a zero length.
    if (weld)
      ExpectVec(n, 0, 0, 0);
    else
      ExpectVec(n, 0, 1, 0);
    // Vertex 0 also belongs to the triangle without area, whose zero cross product must leave the
    // normal from the first triangle unchanged.
    ExpectVec(s.m_objects[0]->m_frames[0].m_normals[0], 0, 0, 1);
  }
}

TEST(RebuildNormals, SelectedOnlyOptions) {
  ModelStore s;
  s.m_objects.push_back(Seam());
  s.m_objects.push_back(Seam());
  // Two objects with two frames each give four combinations, of which only object 1 with frame 1
  // passes both filters.
  s.m_objects[0]->m_frames.push_back(s.m_objects[0]->m_frames[0]);
  s.m_objects[1]->m_frames.push_back(s.m_objects[1]->m_frames[0]);
  s.m_objects[1]->m_selected = 1;
  s.m_objects[0]->m_frames[1].m_selected = 1;
  s.m_objects[1]->m_frames[1].m_selected = 1;
  NormalsOptions opt;
  opt.selectedObjectsOnly = true;
  opt.selectedFramesOnly = true;
  RebuildNormals(s, opt);
  ExpectVec(s.m_objects[0]->m_frames[1].m_normals[0], 9, 9, 9);  // object not selected
  ExpectVec(s.m_objects[1]->m_frames[0].m_normals[0], 9, 9, 9);  // frame not selected
  ExpectVec(s.m_objects[1]->m_frames[1].m_normals[0], 0, 1, 0);
  // No frame selected: nothing changes.
  for (auto& o : s.m_objects)
    for (auto& f : o->m_frames) f.m_selected = 0;
  s.m_objects[1]->m_frames[0].m_normals[0] = {9, 9, 9};
  // With the object filter off, the frame filter alone has to hold the rebuild back.
  opt.selectedObjectsOnly = false;
  RebuildNormals(s, opt);
  ExpectVec(s.m_objects[1]->m_frames[0].m_normals[0], 9, 9, 9);
}

// Entry j holds the index of the vertex that j is welded to, or j itself. Vertices 0 and 1
// coincide in frame 0, but frame 1 puts vertex 1 at x = 5, so they weld only when frame 0 is
// considered alone.
TEST(WeldMap, WeldsOnlyWhereEveryConsideredFrameAgrees) {
  auto o = MakeMesh("m", 3, 1, 2);
  o->m_frames[0].m_positions = {{1, 1, 1}, {1, 1, 1}, {2, 2, 2}};
  o->m_frames[1].m_positions = {{1, 1, 1}, {5, 1, 1}, {2, 2, 2}};
  EXPECT_EQ(WeldMap(*o, {0, 1}), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(WeldMap(*o, {0}), (std::vector<std::int32_t>{0, 0, 2}));
}

TEST(WeldMap, ZeroSignsWeldAndNaNNever) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto o = MakeMesh("m", 5, 1, 1);
  // Vertices 0, 1 and 4 differ only in the sign of zero, so comparing or hashing raw bits would
  // split them. Vertices 2 and 3 look alike, but NaN equals nothing, and each keeps its own index.
  o->m_frames[0].m_positions = {{0.0, -0.0, 0}, {-0.0, 0.0, -0.0}, {nan, 0, 0}, {nan, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(WeldMap(*o, {0}), (std::vector<std::int32_t>{0, 0, 2, 3, 0}));
}

// The plain quadratic rule as the reference: each vertex takes the weld of the first earlier
// vertex that matches it in every frame.
std::vector<std::int32_t> NaiveWeld(const ModelObject& o, const std::vector<int>& frames) {
  std::vector<std::int32_t> w(static_cast<std::size_t>(o.m_vertexCount));
  for (int j = 0; j < o.m_vertexCount; ++j) {
    w[j] = j;
    for (int k = 0; k < j; ++k) {
      bool same = true;
      for (int f : frames) {
        const Vec3& a = o.m_frames[f].m_positions[k];
        const Vec3& b = o.m_frames[f].m_positions[j];
        // x is compared as double, y and z after rounding to float. So 1.0 and 1.0000000001 differ
        // in x but match in z.
        if (!(a.x == b.x && float(a.y) == float(b.y) && float(a.z) == float(b.z))) same = false;
      }
      if (same) {
        w[j] = w[k];
        break;
      }
    }
  }
  return w;
}

TEST(WeldMap, HashGivesTheFirstMatchResultOnRandomData) {
  // The fixed seed gives the same data on each run, so a failing round can be repeated.
  std::mt19937 rng(7);
  const double values[] = {0.0, -0.0, 1.0, 1.0000000001, 2.5, std::numeric_limits<double>::quiet_NaN()};
  for (int round = 0; round < 50; ++round) {
    auto o = MakeMesh("r", 60, 1, 3);
    // So few distinct values make matches frequent among 60 vertices, and the signed zeros, the
    // near-equal pair and NaN reach the special cases of the comparison.
    for (auto& f : o->m_frames)
      for (auto& p : f.m_positions) p = {values[rng() % 6], values[rng() % 3], values[rng() % 6]};
    // The set {0, 2} leaves out frame 1, which catches code that takes the number of frames for
    // their indexes.
    for (const std::vector<int>& frames :
         {std::vector<int>{0}, std::vector<int>{0, 2}, std::vector<int>{0, 1, 2}})
      ASSERT_EQ(WeldMap(*o, frames), NaiveWeld(*o, frames)) << round;
  }
}

}  // namespace
}  // namespace modelforge::ui::test
