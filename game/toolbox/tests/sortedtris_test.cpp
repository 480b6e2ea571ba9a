// Depth-sorted triangles: the sort itself, the banks Zorderize builds, and the re-ordering of a
// surface as the camera turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/toolbox/sortedtris.h"
#include "runtime/core/random.h"

namespace {

using engine::Entity;
using engine::Surface;

// Depths into a bank, and records whose first index tags where each depth started.
void Fill(const std::vector<float>& depths, rt::Bank& d, rt::Bank& t) {
  // Entry i takes 4 bytes of depth and 6 bytes of record, three shorts, so it starts at 4i and 6i.
  // The second and third shorts repeat the tag plus 1000 and 2000, which shows later whether a
  // record moved in one piece.
  d.Resize(depths.size() * 4);
  t.Resize(depths.size() * 6);
  for (size_t i = 0; i < depths.size(); ++i) {
    d.PokeFloat(static_cast<int64_t>(i) * 4, depths[i]);
    t.PokeShort(static_cast<int64_t>(i) * 6, static_cast<int>(i));
    t.PokeShort(static_cast<int64_t>(i) * 6 + 2, static_cast<int>(i) + 1000);
    t.PokeShort(static_cast<int64_t>(i) * 6 + 4, static_cast<int>(i) + 2000);
  }
}

// Sorts a copy of the input in descending order for the depths, then uses the tag in each record
// to look up the depth it started with. The helper has to return void because the ASSERT macros
// leave it with a plain return.
void ExpectSortedWithRecords(const std::vector<float>& input, const rt::Bank& d, const rt::Bank& t) {
  std::vector<float> expected = input;
  std::sort(expected.begin(), expected.end(), std::greater<>());
  for (size_t i = 0; i < input.size(); ++i) {
    const int64_t at = static_cast<int64_t>(i);
    ASSERT_EQ(d.PeekFloat(at * 4), expected[i]) << "position " << i;
    const int tag = t.PeekShort(at * 6);
    // The tag is used as an index just below, so it has to be in range first. The cast turns a
    // negative tag into a huge number, which fails here too.
    ASSERT_LT(static_cast<size_t>(tag), input.size());
    // Compares the depth the tag leads to and not the tag itself, so records of equal depth may
    // come out in any order among themselves.
    EXPECT_EQ(input[static_cast<size_t>(tag)], expected[i]) << "record moved without its depth at " << i;
    EXPECT_EQ(t.PeekShort(at * 6 + 2), tag + 1000);
    EXPECT_EQ(t.PeekShort(at * 6 + 4), tag + 2000);
  }
}

TEST(ZorderSort, DescendingWithRecordsMovedAlong) {
  const std::vector<std::vector<float>> cases = {
      {5},
      {1, 2},
      {2, 1},
      {3, 3, 3, 3},
      {-1, 4, -7, 4, 0, 2, 2, -1},
      {0.5f, -0.25f, 9, 9, 1, 0, -3, 8, 7, 7, 7},
  };
  for (const auto& input : cases) {
    rt::Bank d, t;
    Fill(input, d, t);
    // The last argument is the index of the last entry, not a count: three depths are sorted with
    // 0 and 2.
    game::ZorderSort(d, t, 0, static_cast<int>(input.size()) - 1);
    ExpectSortedWithRecords(input, d, t);
  }
  // 5000 whole numbers between -50 and 50 give long runs of equal depths, and the fixed seed keeps
  // the list the same on each run.
  rt::SeedRnd(7);
  std::vector<float> many;
  for (int i = 0; i < 5000; ++i) many.push_back(static_cast<float>(rt::Rand(-50, 50)));
  rt::Bank d, t;
  Fill(many, d, t);
  game::ZorderSort(d, t, 0, static_cast<int>(many.size()) - 1);
  ExpectSortedWithRecords(many, d, t);
}

TEST(ZorderSort, RangesOutsideTheBanksChangeNothing) {
  const std::vector<float> input{1, 3, 2};
  rt::Bank d, t;
  Fill(input, d, t);
  // With three entries the last valid index is 2, so 3 is past the end and -1 is before the start.
  // A sort that went ahead anyway would bring the 3 to the front.
  game::ZorderSort(d, t, 0, 3);
  game::ZorderSort(d, t, -1, 2);
  EXPECT_EQ(d.PeekFloat(0), 1.0f);
  EXPECT_EQ(d.PeekFloat(4), 3.0f);
  // Entry 0 holds the smallest depth but lies outside the range, so it stays in front. Entries 1
  // and 2 hold 3 and 2, which are already in descending order.
  game::ZorderSort(d, t, 1, 2);  // a part of the list
  EXPECT_EQ(d.PeekFloat(0), 1.0f);
  EXPECT_EQ(d.PeekFloat(4), 3.0f);
  EXPECT_EQ(d.PeekFloat(8), 2.0f);
}

// The code is 1, 2 or 3 for X, Y or Z, with the sign of that component, and 0 when no counted
// component is left. Y takes part only when include_y is set.
TEST(ZorderViewCode, DominantAxisAndDirection) {
  struct Case {
    float x, y, z;
    int include_y, expected;
  };
  const Case cases[] = {
      {1, 0, 0.5f, 0, 1},    {-1, 0, 0.5f, 0, -1}, {0.2f, 0, 1, 0, 3}, {0.2f, 0, -1, 0, -3},
      {0, -1, 0, 1, -2},     {0, 1, 0.5f, 1, 2},   {0, -1, 0, 0, 0},  // straight down, vertical ignored
      {0.5f, 0.9f, 0, 0, 1},                                          // the Y part ignored: X wins
      {1, 0, 1, 0, 3},                                                // a tie between X and Z goes to Z
      {0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::ZorderViewCode(c.x, c.y, c.z, c.include_y), c.expected)
        << c.x << "," << c.y << "," << c.z;
  }
}

// Gives each test a null engine with a camera and one surface of three triangles, whose order from
// far to near differs between X and Z.
class Zorder : public testing::Test {
 protected:
  void SetUp() override {
    engine::StartNull(640, 480);
    mesh = engine::CreateMesh();
    surface = engine::CreateSurface(mesh);
    // Three triangles with corner sums: x 3, 9, 6 and z 9, 3, 6.
    const float xs[3] = {1, 3, 2}, zs[3] = {3, 1, 2};
    for (int t = 0; t < 3; ++t) {
      // The three corners share x and z, so each sum is three times the value: x 2 gives 6.
      // Triangle t owns vertices 3t to 3t + 2, which makes its first corner identify it.
      const int a = engine::AddVertex(surface, xs[t], 0, zs[t]);
      const int b = engine::AddVertex(surface, xs[t], 1, zs[t]);
      const int c = engine::AddVertex(surface, xs[t], 0, zs[t]);
      engine::AddTriangle(surface, a, b, c);
    }
    camera = engine::CreateCamera();
  }
  void TearDown() override { engine::EndGraphics(); }
  // The first corner of each triangle of the surface, in order (triangle t starts at 3t).
  std::vector<int> FirstCorners() const {
    std::vector<int> corners;
    for (int t = 0; t < engine::CountTriangles(surface); ++t)
      corners.push_back(engine::TriangleVertex(surface, t, 0));
    return corners;
  }

  Entity mesh, camera;
  Surface surface;
};

TEST_F(Zorder, BanksHoldTheTrianglesFarthestFirst) {
  const game::TZorder z = game::Zorderize(mesh, 0);
  // n_tris is the index of the last triangle, so three triangles give 2.
  EXPECT_EQ(z.n_tris, 2);
  EXPECT_EQ(z.surf, surface);
  // Three records of three shorts, 2 bytes each, make 18 bytes.
  ASSERT_EQ(z.x.Size(), 18u);
  EXPECT_EQ(z.y.Size(), 0u);  // not built without include_y
  // The x sums 3, 9, 6 put the triangles in the order 1, 2, 0, whose first corners are 3, 6, 0.
  // The z sums 9, 3, 6 give 0, 2, 1 and so 0, 6, 3.
  const int xOrder[3] = {3, 6, 0}, zOrder[3] = {0, 6, 3};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(z.x.PeekShort(r * 6), xOrder[r]) << r;
    EXPECT_EQ(z.x.PeekShort(r * 6 + 2), xOrder[r] + 1) << r;
    EXPECT_EQ(z.z.PeekShort(r * 6), zOrder[r]) << r;
  }
  EXPECT_EQ(game::Zorderize(mesh, 1).y.Size(), 18u);
}

TEST_F(Zorder, TurningAcrossAxesReordersAndSmallTurnsDoNot) {
  game::TZorder z = game::Zorderize(mesh, 0);
  engine::RotateEntity(camera, 0, -90, 0);  // looking along +X
  game::ZorderUpdate(z, camera);
  EXPECT_EQ(z.prev, 1);
  EXPECT_EQ(FirstCorners(), (std::vector<int>{3, 6, 0}));
  // A sentinel triangle shows whether the list is rebuilt.
  engine::AddTriangle(surface, 0, 1, 2);
  // The forward vector is now about 0.93 along X and 0.34 along Z. X still dominates, the code
  // stays 1, and the fourth triangle survives because nothing is rebuilt.
  engine::RotateEntity(camera, 10, -70, 0);  // still mostly along +X
  game::ZorderUpdate(z, camera);
  EXPECT_EQ(engine::CountTriangles(surface), 4);
  // The code goes from 1 to -1, which counts as a change. The rebuild also removes the sentinel,
  // as only three corners are left.
  engine::RotateEntity(camera, 0, 90, 0);  // along -X: the same list in reverse
  game::ZorderUpdate(z, camera);
  EXPECT_EQ(z.prev, -1);
  EXPECT_EQ(FirstCorners(), (std::vector<int>{0, 6, 3}));
  engine::RotateEntity(camera, 0, 0, 0);  // along +Z
  game::ZorderUpdate(z, camera);
  EXPECT_EQ(FirstCorners(), (std::vector<int>{0, 6, 3}));
  // The records hold vertex indices, so a rebuild may replace the triangles but has to leave the
  // vertices they point to.
  EXPECT_EQ(engine::CountVertices(surface), 9);  // vertices stay
}

TEST_F(Zorder, ADirectionThatCountsForNothingLeavesNoTriangles) {
  game::TZorder z = game::Zorderize(mesh, 0);
  engine::RotateEntity(camera, 0, -90, 0);
  game::ZorderUpdate(z, camera);
  engine::ScaleEntity(camera, 1, 1, 0);  // the forward vector vanishes: code 0
  // Going from code 1 to 0 is a change as well: the triangles are cleared and no list is chosen to
  // refill them.
  game::ZorderUpdate(z, camera);
  EXPECT_EQ(z.prev, 0);
  EXPECT_EQ(engine::CountTriangles(surface), 0);
  engine::ScaleEntity(camera, 1, 1, 1);
  // The banks still hold the records, so the change from 0 back to 1 restores all three triangles.
  game::ZorderUpdate(z, camera);
  EXPECT_EQ(engine::CountTriangles(surface), 3);
}

TEST_F(Zorder, OneTriangleAndNoTriangles) {
  const Entity single = engine::CreateMesh();
  const Surface s = engine::CreateSurface(single);
  engine::AddVertex(s, 0, 0, 0);
  engine::AddVertex(s, 1, 0, 0);
  engine::AddVertex(s, 0, 1, 0);
  engine::AddTriangle(s, 2, 0, 1);
  game::TZorder one = game::Zorderize(single, 1);
  // A negative code walks the list backwards, but the corners inside a record keep their order 2,
  // 0, 1; reversing them would flip the side the triangle faces.
  engine::RotateEntity(camera, 0, 180, 0);  // along -Z
  game::ZorderUpdate(one, camera);
  ASSERT_EQ(engine::CountTriangles(s), 1);
  EXPECT_EQ(engine::TriangleVertex(s, 0, 0), 2);
  EXPECT_EQ(engine::TriangleVertex(s, 0, 2), 1);

  const Entity empty = engine::CreateMesh();
  const Surface e = engine::CreateSurface(empty);
  game::TZorder none = game::Zorderize(empty, 1);
  // A surface without triangles is accepted, and the last index is then -1. Only a mesh with no
  // surface at all is refused.
  EXPECT_EQ(none.n_tris, -1);
  EXPECT_EQ(none.x.Size() + none.y.Size() + none.z.Size(), 0u);
  game::ZorderUpdate(none, camera);
  EXPECT_EQ(engine::CountTriangles(e), 0);
}

TEST_F(Zorder, RefusedMeshesRaiseTheRuntimeError) {
  struct Case {
    std::string name;
    Entity mesh;
    std::string message;
  };
  const Entity noSurface = engine::CreateMesh();
  const Entity tooBig = engine::CreateMesh();
  const Surface big = engine::CreateSurface(tooBig);
  // The <= adds one vertex more than the limit, 65536 in all, while the loop for justFits stops at
  // exactly 65535.
  for (int v = 0; v <= game::kMaxZorderVertices; ++v) engine::AddVertex(big, 0, 0, 0);
  const Entity justFits = engine::CreateMesh();
  const Surface fits = engine::CreateSurface(justFits);
  for (int v = 0; v < game::kMaxZorderVertices; ++v) engine::AddVertex(fits, 0, 0, 0);
  engine::AddTriangle(fits, 65534, 0, 1);
  const Case cases[] = {
      {"no surface", noSurface, "Zorderize(): No surface found!"},
      {"null mesh", Entity{}, "Zorderize(): No surface found!"},
      {"65536 vertices", tooBig, "Zorderize(): More than 65535 vertices!"},
  };
  for (const Case& c : cases) {
    try {
      game::Zorderize(c.mesh, 0);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
      // The catch takes the base class so that a wrong type still reaches the message check; the
      // cast then demands the game's own error type.
      EXPECT_NE(dynamic_cast<const game::RuntimeError*>(&error), nullptr) << c.name;
    }
  }
  // 65534 is the highest index of a mesh at the limit. It comes back unchanged only if the short
  // is read as unsigned; a signed read would give -2.
  EXPECT_EQ(game::Zorderize(justFits, 0).x.PeekShort(0), 65534);
}

}  // namespace
