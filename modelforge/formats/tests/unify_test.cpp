#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "modelforge/formats/unify.h"

namespace modelforge {
namespace {

// The rule as first stated: a linear search for the first listed entry within the tolerance.
std::vector<std::int32_t> LinearUnify(const std::vector<TexPair>& pairs, std::vector<TexPair>& entries) {
  entries.clear();
  std::vector<std::int32_t> result;
  for (const TexPair& pair : pairs) {
    std::int32_t found = -1;
    for (std::size_t e = 0; e < entries.size() && found < 0; ++e) {
      if (SameTexCoord(pair, entries[e])) {
        found = static_cast<std::int32_t>(e);
      }
    }
    if (found < 0) {
      found = static_cast<std::int32_t>(entries.size());
      entries.push_back(pair);
    }
    result.push_back(found);
  }
  return result;
}

TEST(UnifyTexCoords, JoinsTheFirstListedEntryWithinTheTolerance) {
  struct Case {
    const char* what;
    std::vector<TexPair> pairs;
    std::vector<std::int32_t> index;
    std::size_t entries;
  };
  const Case cases[] = {
      {"equal", {{0.5f, 0.5f}, {0.5f, 0.5f}}, {0, 0}, 1},
      {"apart by 0.0004 in u", {{0.1f, 0.1f}, {0.1004f, 0.1f}}, {0, 1}, 2},
      {"apart by 0.0004 in v", {{0.1f, 0.1f}, {0.1f, 0.1004f}}, {0, 1}, 2},
      {"within 0.0003", {{0.1f, 0.1f}, {0.1003f, 0.0997f}}, {0, 0}, 1},
      // Grouping is anchored on the listed entries, not transitive.
      {"chain", {{0, 0}, {0.0003f, 0}, {0.0006f, 0}}, {0, 0, 1}, 2},
      // 0.00035 is near both entries (0.00035 from each); the first listed wins.
      {"first listed wins", {{0, 0}, {0.0007f, 0}, {0.00035f, 0}}, {0, 1, 0}, 2},
      {"second entry when the first is too far", {{0, 0}, {0.0007f, 0}, {0.0005f, 0}}, {0, 1, 1}, 2},
      {"across zero", {{-0.0001f, 0}, {0.0001f, 0}}, {0, 0}, 1},
      {"NaN never matches", {{NAN, 0}, {NAN, 0}}, {0, 1}, 2},
      {"infinity never matches", {{INFINITY, 0}, {INFINITY, 0}}, {0, 1}, 2},
      {"huge equal values", {{3e30f, 1}, {3e30f, 1}, {-3e30f, 1}}, {0, 0, 1}, 2},
  };
  for (const Case& c : cases) {
    std::vector<TexPair> entries;
    EXPECT_EQ(UnifyTexCoords(c.pairs, entries), c.index) << c.what;
    EXPECT_EQ(entries.size(), c.entries) << c.what;
  }
}

TEST(UnifyTexCoords, GivesTheLinearRulesResultOnRandomInput) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    // Clusters of points around a few centres, spread over a few tolerances, so that many
    // pairs lie near cell borders and near several entries at once.
    const float spread = (1 + round % 5) * 0.0003f;
    std::uniform_real_distribution<float> centre(-2, 2);
    std::uniform_real_distribution<float> offset(-spread, spread);
    std::vector<TexPair> centres(1 + round % 7);
    for (TexPair& c : centres) {
      c = {centre(random), centre(random)};
    }
    std::vector<TexPair> pairs(300);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      TexPair& p = pairs[i];
      const TexPair& c = centres[random() % centres.size()];
      p = {c.u + offset(random), c.v + offset(random)};
      if (random() % 50 == 0) {
        p.u = std::nextafter(p.u, 10.0f);  // neighbours one float apart
      }
      if (i > 0 && random() % 4 == 0) {
        p = pairs[random() % i];  // corners sharing a coordinate exactly, as meshes do
      }
    }
    std::vector<TexPair> fast;
    std::vector<TexPair> slow;
    const auto fastIndex = UnifyTexCoords(pairs, fast);
    const auto slowIndex = LinearUnify(pairs, slow);
    ASSERT_EQ(fastIndex, slowIndex) << "round " << round;
    ASSERT_EQ(fast.size(), slow.size());
  }
}

// One frame whose vertex i is at (i, 0, 0) with normal (0, 0, i).
ModelObject Numbered(int vertices) {
  ModelObject object;
  ModelFrame frame;
  for (int i = 0; i < vertices; ++i) {
    frame.m_positions.push_back({double(i), 0, 0});
    frame.m_normals.push_back({0, 0, double(i)});
  }
  object.m_frames = {frame, frame};
  return object;
}

TEST(UnifyAndSplit, SplitsVerticesWithDifferentTextureCoordinates) {
  ModelObject object = Numbered(5);
  // Vertex 1 has the same coordinate in both triangles; vertex 2 does not. Vertex 4 is unused.
  const std::vector<Corner> corners = {{3, {0, 0}},          {1, {0.5f, 0.5f}}, {2, {1, 0}},
                                       {1, {0.5001f, 0.5f}}, {0, {0, 1}},       {2, {0, 0}}};
  UnifyAndSplit(object, corners);
  EXPECT_EQ(object.m_triangles, (std::vector<Triangle>{{0, 1, 2}, {1, 3, 4}}));
  EXPECT_EQ(object.m_vertexCount, 5);
  EXPECT_EQ(object.m_triangleCount, 2);
  // New vertices in order of first appearance: old 3, 1, 2, 0, 2.
  const double old[] = {3, 1, 2, 0, 2};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(object.m_frames[1].m_positions[k].x, old[k]) << k;
    EXPECT_EQ(object.m_frames[1].m_normals[k].z, old[k]) << k;
  }
  // The joined corner takes the representative's coordinate.
  EXPECT_EQ(object.m_texCoords[1].u, 0.5);
  EXPECT_EQ(object.m_texCoords[4].u, 0);
  EXPECT_EQ(object.m_texCoords[2].u, 1);
}

TEST(UnifyAndSplit, UnusedVerticesDisappearFromEveryFrame) {
  ModelObject object = Numbered(10);
  UnifyAndSplit(object, {{9, {0, 0}}, {5, {0, 0}}, {9, {0, 0}}});
  EXPECT_EQ(object.m_vertexCount, 2);
  for (const ModelFrame& frame : object.m_frames) {
    ASSERT_EQ(frame.m_positions.size(), 2u);
    EXPECT_EQ(frame.m_positions[0].x, 9);
    EXPECT_EQ(frame.m_positions[1].x, 5);
  }
  EXPECT_EQ(object.m_triangles, (std::vector<Triangle>{{0, 1, 0}}));
}

}  // namespace
}  // namespace modelforge
