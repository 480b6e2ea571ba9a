/*
 * Tests the MD3 normal codec, the reader and the writer, then reading and writing together. The
 * codec tests hold the fast encoder against the plain rule over all codes, random normals and edge
 * values. Reader tests build files with BuildMd3, change or cut them and inspect the store, while
 * writer tests encode hand-made objects and look at the bytes at fixed offsets. Round trips read,
 * write and read again and compare the two stores, and the last tests compare hashes, so that a
 * change of any written byte shows. Tests that write files do so relative to the current
 * directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <ios>

#include "modelforge/formats/md3.h"
#include "modelforge/formats/md3_normal.h"
#include "modelforge/formats/tests/md3_builder.h"
#include "modelforge/formats/tests/player_set.h"
#include "modelforge/formats/tests/test_helpers.h"
#include "runtime/core/binary.h"

namespace modelforge {
namespace {

using test::BuildMd3;
using test::Md3File;
using test::Md3Surface;
using test::Md3Tag;
using test::Md3Vertex;

// ---- Normal codec ---------------------------------------------------------------------------

TEST(Md3NormalCodec, DecodesLatitudeAndLongitudeBytes) {
  // The high byte is the latitude step and the low byte the longitude step. The direction is (cos
  // lat * sin lon, sin lat * sin lon, cos lon), so longitude 0 is straight up whatever the
  // latitude.
  const Vec3 up = DecodeMd3Normal(0);
  EXPECT_DOUBLE_EQ(up.x, 0);
  EXPECT_DOUBLE_EQ(up.y, 0);
  EXPECT_DOUBLE_EQ(up.z, 1);
  // Latitude 0, longitude 128 steps = 180.7 degrees.
  const Vec3 down = DecodeMd3Normal(128);
  // 128 * 360 / 255 is 180.7 degrees, 0.7 past straight down. The sine is therefore slightly
  // negative and x is -0.0123, not 0: no code means exactly (0, 0, -1).
  EXPECT_NEAR(down.x, -0.0123, 1e-4);
  EXPECT_DOUBLE_EQ(down.y, 0);
  EXPECT_NEAR(down.z, -0.99992, 1e-5);
  // Latitude 64 steps (90.35 degrees), longitude 64 steps: mostly +y.
  const Vec3 side = DecodeMd3Normal(64 * 256 + 64);
  // The formula uses the short pi 3.141592. The tolerance is tight enough to notice it: with the
  // full pi this product would differ by about 4e-9.
  EXPECT_NEAR(side.y,
              std::sin(64 * 360.0 / 255 * 3.141592 / 180) * std::sin(64 * 360.0 / 255 * 3.141592 / 180),
              1e-12);
  // The cosine of 90.35 degrees is just below zero.
  EXPECT_LT(side.x, 0);
}

TEST(Md3NormalCodec, AngleStepsHoldTheFormulasValues) {
  // A full turn has 255 steps, not 256, so one step is 1.41176 degrees. The tolerance of 3e-16
  // allows only a few units in the last place for values near 1, so a table made with the full pi
  // would fail.
  for (std::size_t step = 0; step < kMd3AngleSteps.size(); ++step) {
    const double angle = static_cast<double>(step) * 360.0 / 255.0 * 3.141592 / 180.0;
    EXPECT_NEAR(kMd3AngleSteps[step].cos, std::cos(angle), 3e-16) << step;
    EXPECT_NEAR(kMd3AngleSteps[step].sin, std::sin(angle), 3e-16) << step;
  }
}

TEST(Md3NormalCodec, EncodesByTruncatingAngles) {
  const double rad = 3.14159265358979323846 / 180;
  // The azimuth goes into the high byte of the code and the angle from +z into the low byte. Both
  // are given in degrees with the full pi.
  auto polar = [&](double azimuth, double polarAngle) {
    return Vec3{std::cos(azimuth * rad) * std::sin(polarAngle * rad),
                std::sin(azimuth * rad) * std::sin(polarAngle * rad), std::cos(polarAngle * rad)};
  };
  struct Case {
    const char* what;
    Vec3 normal;
    std::uint16_t code;
  };
  // With x and y both zero the code depends on z alone: above zero it is 0, otherwise 128. That
  // 128 cannot come from the angle, since 180 degrees is 127.5 steps and truncates to 127, as the
  // case of z below minus one shows. Likewise 90 degrees is 63.75 steps and gives 63.
  const Case cases[] = {
      {"straight up", {0, 0, 1}, 0},
      {"straight down", {0, 0, -1}, 128},
      {"zero vector", {0, 0, 0}, 128},
      {"z zero on the axis", {0, 0, 0.0}, 128},
      // 10 degrees = 7.08 steps, 45 degrees = 31.875 steps: both truncated.
      {"truncation", polar(10, 45), 7 * 256 + 31},
      // -14.5 degrees = -10.27 steps, truncated to -10 and wrapped to 246.
      {"negative latitude wraps", polar(-14.5, 90), 246 * 256 + 63},
      // z above 1 is clamped before acos: longitude 0, and -3 gives the last step 127.
      {"z above one", {0.1, 0, 2}, 0},
      {"z below minus one", {0.1, 0, -3}, 127},
      {"not finite", {NAN, 0, 1}, 0},
  };
  // Both encoders must give the listed code. The comparison tests further down show only that the
  // two agree, so these cases are what ties the rule itself to known values.
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeMd3Normal(c.normal), c.code) << c.what;
    EXPECT_EQ(EncodeMd3NormalByRule(c.normal), c.code) << c.what;
  }
}

// The fast encoder must give the rule's code for every normal. Collects the normals where the two
// differ (the first few are shown).
class SameCodeAsTheRule {
 public:
  void Check(const Vec3& n) {
    ++checked_;
    const std::uint16_t fast = EncodeMd3Normal(n);
    const std::uint16_t rule = EncodeMd3NormalByRule(n);
    // The right side runs only on a mismatch, so differ_ counts all of them while just the first
    // ten are printed. Hexfloat shows the exact doubles, which is needed to repeat a case that
    // turns on the last bit.
    if (fast != rule && differ_++ < 10) {
      ADD_FAILURE() << std::hexfloat << "(" << n.x << ", " << n.y << ", " << n.z << "): " << std::dec << fast
                    << " instead of " << rule;
    }
  }
  // The verdict falls when the object goes out of scope, so a test only declares one and feeds it.
  // It also reports mismatches that were counted but not printed.
  ~SameCodeAsTheRule() { EXPECT_EQ(differ_, 0) << "of " << checked_ << " normals"; }

 private:
  long checked_ = 0;
  long differ_ = 0;
};

// What the writer meets after a read: every code's decoded normal, and the same scaled (the
// encoding takes any length).
TEST(Md3NormalCodec, FastEncodingMatchesTheRuleForEveryCode) {
  SameCodeAsTheRule same;
  for (int code = 0; code < 65536; ++code) {
    const Vec3 n = DecodeMd3Normal(static_cast<std::uint16_t>(code));
    same.Check(n);
    // The encoder clamps z but does not normalise, so scaling changes the longitude. Off the axis,
    // times 1e-3 brings z near zero, about 90 degrees and low byte 63; times 7e4 drives z past 1
    // or -1 and into the clamp. The latitude depends only on the ratio of x and y.
    same.Check({n.x * 1e-3, n.y * 1e-3, n.z * 1e-3});
    same.Check({n.x * 7e4, n.y * 7e4, n.z * 7e4});
  }
}

TEST(Md3NormalCodec, FastEncodingMatchesTheRuleForRandomNormals) {
  SameCodeAsTheRule same;
  // The fixed seed makes a failure repeatable.
  test::SeededRandom random(23);
  for (int i = 0; i < 300000; ++i) {
    // Uniform on the sphere, then some off unit length.
    const double z = 2 * random.Unit() - 1;
    const double around = 6.283185307179586 * random.Unit();
    const double r = std::sqrt(1 - z * z);
    // Every third normal has length 1, the others a length from 0.5 to 1.5.
    const double length = i % 3 == 0 ? 1 : 0.5 + random.Unit();
    same.Check({length * r * std::cos(around), length * r * std::sin(around), length * z});
  }
}

TEST(Md3NormalCodec, FastEncodingMatchesTheRuleAtThePoles) {
  SameCodeAsTheRule same;
  // The values run from zero through denormals to 3e-5. The square of 1e-300 underflows to zero,
  // so a shortcut that works on squares could take such a normal for one exactly on the axis.
  const double tiny[] = {0.0, 4.9e-324, 1e-310, 1e-300, 1e-150, 1e-20, 1e-9, 3e-5};
  // On both sides of 1: the nearest double below it, where acos is steepest, and values above it
  // that need the clamp.
  const double poles[] = {1.0, std::nextafter(1.0, 0.0), 1 - 1e-12, 1 - 1e-6, 1.0000001, 2.0};
  for (double a : tiny) {
    for (double b : tiny) {
      for (double sx : {1.0, -1.0}) {
        for (double sy : {1.0, -1.0}) {
          for (double z : poles) {
            // With a or b equal to 0 the sign factor yields -0.0 as well, and atan2 tells the two
            // zeros apart.
            same.Check({sx * a, sy * b, z});
            same.Check({sx * a, sy * b, -z});
          }
        }
      }
    }
  }
  // An exact zero vector, negative zeros and values that are not finite, which the loops above do
  // not produce.
  same.Check({0, 0, 0});
  same.Check({-0.0, -0.0, -1});
  same.Check({NAN, 0, 1});
  same.Check({0, INFINITY, 1});
  same.Check({1, 0, -INFINITY});
}

// Normals whose angles lie on or right beside a step of either angle, where truncation turns.
TEST(Md3NormalCodec, FastEncodingMatchesTheRuleAtTheSeamsOfTheAngles) {
  SameCodeAsTheRule same;
  const double step = 360.0 / 255.0 * 3.141592 / 180.0;  // one step in radians, with the format's pi
  // Latitude: every whole step from -127 to 127, the half step at +-180 degrees (the seam of
  // atan2), and the axes, each passed at offsets from 1e-15 to 1e-6 radians.
  std::vector<double> azimuths;
  // atan2 returns at most 180 degrees either way, which is 127.5 steps, so 127 is the last whole
  // step on each side.
  for (int k = -127; k <= 127; ++k) {
    azimuths.push_back(k * step);
  }
  constexpr double kHalfTurn = 3.14159265358979323846;
  for (double a : {kHalfTurn, -kHalfTurn, kHalfTurn / 2, -kHalfTurn / 2}) {
    azimuths.push_back(a);
  }
  for (double azimuth : azimuths) {
    // Growing by a factor of 3.7 gives 18 offsets, the last about 4.6e-6, so the seam is tested
    // both within rounding error and well outside it.
    for (double offset = 1e-15; offset < 1e-5; offset *= 3.7) {
      for (double a : {azimuth - offset, azimuth, azimuth + offset}) {
        for (double z : {0.0, 0.6, -0.95}) {
          // Keeps the length at 1 while z places the normal on the equator, above it or near the
          // lower pole.
          const double r = std::sqrt(1 - z * z);
          same.Check({r * std::cos(a), r * std::sin(a), z});
        }
      }
    }
  }
  // The seam of atan2 itself: y of either sign of zero, or one denormal off it, with x < 0.
  for (double y : {0.0, -0.0, 4.9e-324, -4.9e-324}) {
    // For x below zero the sign of y alone chooses the side: +0.0 gives 180 degrees, truncated to
    // step 127, and -0.0 gives -180, truncated to -127 and wrapped to 129.
    same.Check({-1, y, 0});
    same.Check({-1e-300, y, 0.5});
  }
  // Longitude: z on every turn of the truncation and 3000 neighbouring values on either side.
  for (int k = 0; k <= 128; ++k) {
    // For k = 0 z is 1, so the neighbours above it pass 1 and test the clamp too.
    const double z = std::cos(k * step);
    double below = z;
    double above = z;
    for (int i = 0; i < 3000; ++i) {
      below = std::nextafter(below, -2.0);
      above = std::nextafter(above, 2.0);
      // x and y stay fixed at 53.13 degrees, about 37.6 steps, far from a latitude seam, so a
      // mismatch here points to the longitude.
      same.Check({0.3, 0.4, below});
      same.Check({0.3, 0.4, above});
    }
    same.Check({0.3, 0.4, z});
  }
}

// The writer produces longitudes of at most 127 steps; re-encoding such a normal moves it by
// at most one step in latitude and one in longitude.
constexpr double kCodecStep = 1.4142135623730951 * 360.0 / 255.0;

TEST(Md3NormalCodec, ReencodingStaysWithinOneStep) {
  double worst = 0;
  for (int code = 0; code < 65536; ++code) {
    // Such codes mean angles beyond 180 degrees. The encoder gives the same direction another
    // latitude and a longitude below 180, so they do not fit the bound for codes the writer makes
    // off the axis.
    if ((code & 0xFF) > 127) {
      continue;
    }
    const Vec3 n = DecodeMd3Normal(static_cast<std::uint16_t>(code));
    const Vec3 again = DecodeMd3Normal(EncodeMd3Normal(n));
    worst = std::max(worst, test::AngleDegrees(n, again));
  }
  // Truncation may lose one step of each angle. The bound is the diagonal of both, 1.4142 *
  // 1.41176, about 1.9965 degrees.
  EXPECT_LE(worst, kCodecStep);
}

// ---- Reader ---------------------------------------------------------------------------------

Md3Tag Tag(const std::string& name, std::array<float, 3> origin) {
  Md3Tag tag;
  tag.name = name;
  tag.origin = origin;
  // A quarter turn about file x instead of the identity, so that swapped axes or a lost sign show
  // up in the reader test.
  tag.axis = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  return tag;
}

// Two surfaces, two tags, three frames.
Md3File SmallModel() {
  Md3File f;
  // The second name fills its 16-byte field completely and leaves no terminating zero, so the
  // reader has to stop at the field's end.
  f.frameNames = {"first", "exactly16chars!!", "third"};
  for (int k = 0; k < 3; ++k) {
    const auto shift = static_cast<float>(k);
    // Only the first tag moves, by one unit along file x per frame, which lets a test tell its
    // frames apart. The long name is there to be cut by the reader.
    f.tags.push_back({Tag("tag_weapon_with_long_name", {shift, 2, 3}), Tag("tag_head", {0, 0, 8})});
  }
  Md3Surface a;
  a.name = "body";
  a.shaders = {"models/body.tga", "models/ignored.tga"};
  a.triangles = {{0, 1, 2}};
  a.st = {{0.25f, 0.5f}, {1, 0}, {0, 1}};
  for (int k = 0; k < 3; ++k) {
    // Vertex 1 lies at file x = k, since 64 * k is stored and the scale is 64. The three normals
    // use the codes that the decoding test checks.
    a.frames.push_back(
        {{64, -128, 32, 0}, {static_cast<std::int16_t>(64 * k), 0, 0, 128}, {0, 64, 0, 64 * 256 + 64}});
  }
  Md3Surface b;
  // No shaders are set, so this surface covers the case of a shader count of 0.
  b.name = "head";
  b.triangles = {{2, 1, 0}, {0, 2, 3}};
  b.st = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
  for (int k = 0; k < 3; ++k) {
    b.frames.push_back({{0, 0, 0, 0}, {640, 0, 0, 0}, {640, 640, 0, 0}, {0, 640, 0, 0}});
  }
  f.surfaces = {a, b};
  return f;
}

TEST(Md3Reader, ReadsEveryFieldOfASmallFile) {
  ModelStore store;
  // A name already in the list shows that the reader appends its frame names instead of replacing
  // the list.
  store.m_transferFrameNames = {"earlier"};
  ASSERT_TRUE(ReadMd3(BuildMd3(SmallModel()), store).ok());

  EXPECT_EQ(store.m_transferFrameNames,
            (std::vector<std::string>{"earlier", "first", "exactly16chars!!", "third"}));
  // Surfaces come first in file order, then the tags; the indices below rely on it.
  ASSERT_EQ(store.m_transferObjects.size(), 4u);
  const ModelObject& body = *store.m_transferObjects[0];
  const ModelObject& head = *store.m_transferObjects[1];
  const ModelObject& weapon = *store.m_transferObjects[2];
  const ModelObject& headTag = *store.m_transferObjects[3];
  for (const auto& object : store.m_transferObjects) {
    EXPECT_EQ(CheckObject(*object, 3), "") << object->m_name;
    EXPECT_EQ(object->m_selected, 0);
    EXPECT_EQ(object->m_matched, 0);
    EXPECT_EQ(object->m_matchIndex, -1);
  }

  EXPECT_EQ(body.m_name, "body");
  EXPECT_EQ(body.m_shader, "models/body.tga");  // the first shader only
  EXPECT_EQ(body.m_type, kMeshObject);
  EXPECT_EQ(body.m_vertexCount, 3);
  // The reader swaps the last two indices of each triangle, so (0, 1, 2) becomes (0, 2, 1). The
  // writer swaps them back.
  EXPECT_EQ(body.m_triangles, (std::vector<Triangle>{{0, 2, 1}}));
  EXPECT_EQ(body.m_texCoords[0].u, 0.25);
  EXPECT_EQ(body.m_texCoords[0].v, 0.5);
  // File (64, -128, 32) / 64 = (1, -2, 0.5) is internal (-2, 0.5, 1).
  const Vec3& p = body.m_frames[0].m_positions[0];
  EXPECT_EQ(p.x, -2);
  EXPECT_EQ(p.y, 0.5);
  EXPECT_EQ(p.z, 1);
  // Frame 2 stores 128 for vertex 1, so file x is 2, and file x is internal z.
  EXPECT_EQ(body.m_frames[2].m_positions[1].z, 2);  // file x of frame 2
  // Normal 0 is file (0, 0, 1), internal (0, 1, 0); 128 is file (-0.0123, 0, -0.9999).
  EXPECT_DOUBLE_EQ(body.m_frames[0].m_normals[0].y, 1);
  EXPECT_NEAR(body.m_frames[0].m_normals[1].z, -0.0123, 1e-4);
  EXPECT_NEAR(body.m_frames[0].m_normals[1].y, -0.99992, 1e-5);

  EXPECT_EQ(head.m_name, "head");
  EXPECT_EQ(head.m_shader, "");  // no shader record
  EXPECT_EQ(head.m_triangles, (std::vector<Triangle>{{2, 0, 1}, {0, 3, 2}}));

  EXPECT_EQ(weapon.m_name, "tag_weapon_w");  // cut at 12 characters
  EXPECT_EQ(weapon.m_type, kTagObject);
  EXPECT_EQ(weapon.m_shader, "");
  EXPECT_EQ(weapon.m_triangles, (std::vector<Triangle>{{0, 2, 1}}));
  EXPECT_EQ(headTag.m_name, "tag_head");
  // Origin file (2, 2, 3) is internal (2, 3, 2); axis[1] = file (0, 0, 1) becomes the axis
  // along internal x as internal (0, 1, 0); axis[2] = file (0, -1, 0) -> internal y (-1, 0, 0);
  // axis[0] = file (1, 0, 0) -> internal z (0, 0, 1).
  const TagPlacement& t = weapon.m_frames[2].m_tag;
  EXPECT_EQ(t.origin, (std::array<float, 3>{2, 3, 2}));
  EXPECT_EQ(t.axisX, (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(t.axisY, (std::array<float, 3>{-1, 0, 0}));
  EXPECT_EQ(t.axisZ, (std::array<float, 3>{0, 0, 1}));
  // Marker: origin, origin + 2 z, origin - x; normals along the tag's y axis.
  const ModelFrame& marker = weapon.m_frames[2];
  // The origin is (2, 3, 2). Twice the z axis (0, 0, 1) added gives z = 4, and the x axis (0, 1,
  // 0) subtracted gives y = 2.
  EXPECT_EQ(marker.m_positions[1].z, 4);
  EXPECT_EQ(marker.m_positions[2].y, 2);
  EXPECT_EQ(marker.m_normals[0].x, -1);
}

TEST(Md3Reader, SurfaceWithWrongIdentEndsTheSurfacesSilently) {
  Md3File f = SmallModel();
  // The ident of a surface is treated unlike that of the file: a wrong one here is no error but
  // ends the list of surfaces.
  f.surfaces[1].ident = "IDP2";
  ModelStore store;
  ASSERT_TRUE(ReadMd3(BuildMd3(f), store).ok());
  // The body and the two tags: reading goes on with the tags after the surfaces were cut short.
  ASSERT_EQ(store.m_transferObjects.size(), 3u);
  EXPECT_EQ(store.m_transferObjects[0]->m_name, "body");
  EXPECT_EQ(store.m_transferObjects[1]->m_type, kTagObject);
  EXPECT_EQ(store.m_transferObjects[2]->m_type, kTagObject);
}

TEST(Md3Reader, VersionUpToOneThousandIsAccepted) {
  Md3File f = SmallModel();
  // The highest accepted version; 1001 is among the broken files below. The builder's default and
  // the writer's output use 15.
  f.version = 1000;
  ModelStore store;
  EXPECT_TRUE(ReadMd3(BuildMd3(f), store).ok());
}

TEST(Md3Reader, MissingFileGivesTheLoadMessage) {
  ModelStore store;
  const FormatResult result = LoadMd3("no-such-file.md3", store);
  EXPECT_EQ(result.error, "There was an error loading the specified file!");
  EXPECT_TRUE(store.m_transferObjects.empty());
}

TEST(Md3Reader, LoadsFromAPath) {
  test::WriteFile("small.md3", BuildMd3(SmallModel()));
  ModelStore store;
  ASSERT_TRUE(LoadMd3("small.md3", store).ok());
  EXPECT_EQ(store.m_transferObjects.size(), 4u);
}

// Every broken file is refused with the format's message and adds nothing.
TEST(Md3Reader, RefusesBrokenFiles) {
  struct Case {
    const char* what;
    std::function<void(Md3File&)> change;
  };
  // Each case breaks one rule of an otherwise good file. Counts are tried negative and too large,
  // offsets both before and beyond the file, and the indices at the first value past the end, such
  // as 3 for a surface of 3 vertices.
  const Case cases[] = {
      {"ident IDP2", [](Md3File& f) { f.ident = "IDP2"; }},
      {"version 1001", [](Md3File& f) { f.version = 1001; }},
      {"negative frame count", [](Md3File& f) { f.numFrames = -1; }},
      {"negative tag count", [](Md3File& f) { f.numTags = -1; }},
      {"negative surface count", [](Md3File& f) { f.numSurfaces = -1; }},
      {"frames times tags far beyond the file", [](Md3File& f) { f.numFrames = f.numTags = 100000; }},
      {"tags of no frames beyond the file",
       [](Md3File& f) {
         // With no frames, frames times tags is 0 and takes no bytes, so a check of the product
         // alone would let this tag count through. It has to be bounded by itself.
         f.numFrames = 0;
         f.numTags = 0x3f010000;
       }},
      {"frames beyond the file", [](Md3File& f) { f.ofsFrames = 1 << 30; }},
      {"negative tag offset", [](Md3File& f) { f.ofsTags = -112; }},
      {"surfaces beyond the file", [](Md3File& f) { f.ofsSurfaces = 1 << 30; }},
      {"more surfaces than the file holds", [](Md3File& f) { f.numSurfaces = 3; }},
      {"surface end 0", [](Md3File& f) { f.surfaces[0].ofsEnd = 0; }},
      {"surface end beyond the file", [](Md3File& f) { f.surfaces[1].ofsEnd = 1 << 20; }},
      {"negative vertex count", [](Md3File& f) { f.surfaces[0].numVerts = -1; }},
      {"negative triangle count", [](Md3File& f) { f.surfaces[0].numTriangles = -3; }},
      {"negative surface frames", [](Md3File& f) { f.surfaces[0].numFrames = -1; }},
      {"negative shader count", [](Md3File& f) { f.surfaces[0].numShaders = -1; }},
      {"vertex count beyond the file", [](Md3File& f) { f.surfaces[1].numVerts = 1 << 24; }},
      {"frames of no vertices beyond the file's frames",
       [](Md3File& f) {
         // The same trap inside a surface: no vertices times any number of frames is 0 bytes, but
         // each frame would still take memory.
         f.surfaces[1].numVerts = 0;
         f.surfaces[1].numFrames = 0x7fffffff;
       }},
      {"triangles beyond the file", [](Md3File& f) { f.surfaces[0].ofsTriangles = 1 << 20; }},
      {"texture coordinates before the file", [](Md3File& f) { f.surfaces[0].ofsSt = -1000; }},
      {"vertices beyond the file", [](Md3File& f) { f.surfaces[1].ofsXyzNormals = 1 << 20; }},
      // surface 0 ends with 72 bytes of vertices; surface 1 needs 96 from there
      {"vertices shared with the surface before", [](Md3File& f) { f.surfaces[1].ofsXyzNormals = -72; }},
      {"records past the surface's end", [](Md3File& f) { f.surfaces[1].ofsEnd = 108 + 24; }},
      {"shader beyond the file", [](Md3File& f) { f.surfaces[0].ofsShaders = 1 << 20; }},
      {"triangle index equal to the vertex count", [](Md3File& f) { f.surfaces[0].triangles[0][1] = 3; }},
      {"negative triangle index", [](Md3File& f) { f.surfaces[1].triangles[1][2] = -1; }},
  };
  for (const Case& c : cases) {
    Md3File f = SmallModel();
    c.change(f);
    ModelStore store;
    // Present before the call, so the last check below proves that a refused file leaves earlier
    // names alone and adds none of its own.
    store.m_transferFrameNames = {"kept"};
    EXPECT_EQ(ReadMd3(BuildMd3(f), store).error, "This is not a MD3!") << c.what;
    EXPECT_TRUE(store.m_transferObjects.empty()) << c.what;
    EXPECT_EQ(store.m_transferFrameNames, std::vector<std::string>{"kept"}) << c.what;
  }
}

// Frames of surfaces without vertices take no bytes of the file, but memory in the store: the
// file's size bounds how many it may have in all.
TEST(Md3Reader, FramesWithoutVerticesAreBoundedByTheFileSize) {
  for (const auto& [surfaces, accepted] : {std::pair{100, true}, std::pair{300, false}}) {
    Md3File f;
    f.frameNames.assign(200, "frame");
    Md3Surface empty;
    empty.name = "empty";
    // The surface has no frame entries, so the builder would write 0. The override claims 200,
    // matching the header, and stays consistent because frames of no vertices take no bytes.
    empty.numFrames = 200;
    f.surfaces.assign(static_cast<std::size_t>(surfaces), empty);
    ModelStore store;
    // The header and 200 frame records take 108 + 200 * 56 = 11 308 bytes, and each empty surface
    // adds only its 108-byte header while claiming 200 more frames. Claimed frames thus grow
    // faster than the file.
    const std::vector<std::uint8_t> bytes = BuildMd3(f);
    // 100 surfaces: 20 000 frames in a file of 22 108 bytes; 300: 60 000 in 43 708
    EXPECT_EQ(ReadMd3(bytes, store).ok(), accepted) << surfaces << " surfaces, " << bytes.size() << " bytes";
    EXPECT_EQ(store.m_transferObjects.size(), accepted ? 100u : 0u);
  }
}

TEST(Md3Reader, RefusesEveryTruncationOfAFile) {
  const std::vector<std::uint8_t> whole = BuildMd3(SmallModel());
  // The whole file has 1560 bytes and ends with the last vertex of the second surface, so even the
  // loss of one byte cuts into needed data.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    ModelStore store;
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(ReadMd3(cut, store).error, "This is not a MD3!") << size << " bytes";
    EXPECT_TRUE(store.m_transferObjects.empty()) << size << " bytes";
  }
}

// ---- Writer ---------------------------------------------------------------------------------

std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) { return rt::LoadI32(b.data() + at); }
// These helpers take a byte offset from the start of the file and do not check it against the
// size; the caller must know that the bytes exist.
std::int16_t I16At(const std::vector<std::uint8_t>& b, std::size_t at) { return rt::LoadI16(b.data() + at); }
float F32At(const std::vector<std::uint8_t>& b, std::size_t at) { return rt::LoadF32(b.data() + at); }

// A one-triangle mesh with `frames` frames; vertex i of frame k at (i + k, 2i, -i).
std::unique_ptr<ModelObject> Mesh(const std::string& name, int frames) {
  auto object = std::make_unique<ModelObject>();
  object->m_name = name;
  object->m_shader = "skin";
  // The counts are kept beside the vectors and must agree with them: three texture coordinates,
  // three positions per frame and one triangle.
  object->m_vertexCount = 3;
  object->m_triangleCount = 1;
  object->m_triangles = {{0, 1, 2}};
  object->m_texCoords = {{0, 0}, {0.5, 0.25}, {1, 1}};
  for (int k = 0; k < frames; ++k) {
    ModelFrame frame;
    for (int i = 0; i < 3; ++i) {
      frame.m_positions.push_back({double(i + k), 2.0 * i, -double(i)});
      frame.m_normals.push_back({0, 1, 0});
    }
    object->m_frames.push_back(frame);
  }
  return object;
}

TEST(Md3Writer, LaysOutHeaderAndSurface) {
  ObjectList objects;
  objects.push_back(Mesh("quad", 2));
  std::vector<std::uint8_t> b;
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, {"a", "b"}, "internal"), b).ok());
  // The surface takes 260 bytes: header 108, one triangle 12, one shader record 68, three texture
  // coordinates 24 and two frames of three vertices 48.
  ASSERT_EQ(b.size(), 108u + 2 * 56 + 260);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "IDP3");
  EXPECT_EQ(I32At(b, 4), 15);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8])), "internal");
  // The fields from byte 72 on, after ident, version and the 64-byte name. Without tags, their
  // section is empty and starts at 220, the same place as the surfaces.
  const std::int32_t header[] = {
      0, 2, 0, 1, 0, 108, 108 + 112, 108 + 112, static_cast<std::int32_t>(b.size())};
  for (std::size_t i = 0; i < std::size(header); ++i) {
    EXPECT_EQ(I32At(b, 72 + 4 * i), header[i]) << "header field " << i;
  }
  const std::size_t s = 108 + 112;
  EXPECT_EQ(std::string(b.begin() + s, b.begin() + s + 4), "IDP3");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[s + 4])), "quad");
  // The fields after the surface's ident and name: flags, then the counts of frames, shaders,
  // vertices and triangles, then the offsets from the surface's start. Each offset is the one
  // before plus its section: 108 + 12 = 120, + 68 = 188, + 24 = 212, + 48 = 260.
  const std::int32_t surface[] = {0, 2, 1, 3, 1, 108, 120, 188, 212, 260};
  for (std::size_t i = 0; i < std::size(surface); ++i) {
    EXPECT_EQ(I32At(b, s + 68 + 4 * i), surface[i]) << "surface field " << i;
  }
  // Triangle (0, 1, 2) is written as (0, 2, 1); then the shader record and the coordinates.
  EXPECT_EQ(I32At(b, s + 108), 0);
  EXPECT_EQ(I32At(b, s + 112), 2);
  EXPECT_EQ(I32At(b, s + 116), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[s + 120])), "skin");
  EXPECT_EQ(I32At(b, s + 184), 0);
  // The second texture coordinate, (0.5, 0.25), 8 bytes into its section.
  EXPECT_EQ(F32At(b, s + 188 + 8), 0.5f);
  EXPECT_EQ(F32At(b, s + 188 + 12), 0.25f);
  // Frame 1 bounds: internal x 1..3, y 0..4, z -2..0, in file axes (z, x, y).
  const std::size_t frame1 = 108 + 56;
  EXPECT_EQ(F32At(b, frame1 + 0), -2.0f);
  EXPECT_EQ(F32At(b, frame1 + 4), 1.0f);
  EXPECT_EQ(F32At(b, frame1 + 12), 0.0f);
  EXPECT_EQ(F32At(b, frame1 + 16), 3.0f);
  EXPECT_EQ(F32At(b, frame1 + 20), 4.0f);
  // The radius is measured from the origin: vertex 2 of frame 1 lies at (3, 4, -2), at a distance
  // of sqrt(29), about 5.39.
  EXPECT_FLOAT_EQ(F32At(b, frame1 + 36), std::sqrt(4.0f + 9 + 16));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[frame1 + 40])), "b");
}

TEST(Md3Writer, ListOfOnlyTagsHasNoSurfacesAndZeroBounds) {
  ObjectList objects;
  TagPlacement placement;
  placement.origin = {100, 200, 300};
  objects.push_back(MakeTagObject("tag_a", {placement, placement}));
  std::vector<std::uint8_t> b;
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, {"a", "b"}), b).ok());
  // One 112-byte tag record per frame, so a single tag in two frames takes 224 bytes and the file
  // ends at 444.
  const std::int32_t expectedEnd = 108 + 56 * 2 + 112 * 2;
  EXPECT_EQ(I32At(b, 80), 1);  // tags
  EXPECT_EQ(I32At(b, 84), 0);  // surfaces
  // The start of the surfaces equals the end of the file when there are none.
  EXPECT_EQ(I32At(b, 100), expectedEnd);
  EXPECT_EQ(I32At(b, 104), expectedEnd);
  ASSERT_EQ(b.size(), static_cast<std::size_t>(expectedEnd));
  // The ten floats before the first frame's name. They stay zero although the tag lies at (100,
  // 200, 300): tags do not count towards the bounds.
  for (std::size_t at = 108; at < 108 + 40; at += 4) {
    EXPECT_EQ(F32At(b, at), 0.0f) << at;
  }
  // Tag origin in file axes: file (x, y, z) = internal (z, x, y).
  EXPECT_EQ(F32At(b, 108 + 112 + 64), 300.0f);
  EXPECT_EQ(F32At(b, 108 + 112 + 68), 100.0f);
}

// A mesh without vertices is a surface of headers only and leaves the bounds at the origin.
TEST(Md3Writer, MeshWithoutVerticesIsAnEmptySurface) {
  ObjectList objects;
  objects.push_back(std::make_unique<ModelObject>());
  objects[0]->m_name = "empty";
  objects[0]->m_frames.resize(2);
  std::vector<std::uint8_t> b;
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, {"a", "b"}), b).ok());
  // 176 is the 108-byte surface header and one 68-byte shader record, which is written even though
  // the object's shader was never set.
  ASSERT_EQ(b.size(), 108u + 2 * 56 + 176);
  EXPECT_EQ(I32At(b, 108 + 2 * 56 + 104), 176);  // the surface's size
  for (std::size_t at = 108; at < 108 + 2 * 56; at += 56) {
    for (std::size_t field = 0; field < 40; field += 4) {
      EXPECT_EQ(F32At(b, at + field), 0.0f) << at + field;
    }
  }
  ModelStore store;
  // Reading the result back shows that the writer's empty surface is one the reader accepts, with
  // its frame count kept.
  ASSERT_TRUE(ReadMd3(b, store).ok());
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  EXPECT_EQ(store.m_transferObjects[0]->m_vertexCount, 0);
  EXPECT_EQ(store.m_transferObjects[0]->m_frames.size(), 2u);
}

TEST(Md3Writer, EncodesValues) {
  ObjectList objects;
  objects.push_back(Mesh(std::string(70, 'n'), 1));
  ModelFrame& frame = objects[0]->m_frames[0];
  // File axes are (z, x, y), so this is (2, 1.5, -0.25), stored times 64 as 128, 96 and -16.
  frame.m_positions[0] = {1.5, -0.25, 2.0};
  // 600 * 64 = 38400 does not fit in 16 bits and must end at the limit instead of wrapping to a
  // point on the other side. The NaN comes first in the file, because internal z is file x.
  frame.m_positions[1] = {600, -600, NAN};  // beyond 16 bits: saturated
  frame.m_normals[0] = {0, 1, 0};
  frame.m_normals[1] = {0, -1, 0};
  std::vector<std::uint8_t> b;
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, {std::string(20, 'f')}), b).ok());
  // The 20-character frame name is cut to 16 bytes without a terminating zero.
  EXPECT_EQ(std::string(b.begin() + 108 + 40, b.begin() + 108 + 56), std::string(16, 'f'));
  const std::size_t s = 108 + 56;
  // The 70-character name fills all 64 bytes, again without a terminating zero.
  EXPECT_EQ(std::string(b.begin() + s + 4, b.begin() + s + 68), std::string(64, 'n'));
  // Byte 100 of the surface header holds the offset of the vertices, counted from the surface.
  const std::size_t xyz = s + I32At(b, s + 100);
  EXPECT_EQ(I16At(b, xyz + 0), 128);
  EXPECT_EQ(I16At(b, xyz + 2), 96);
  EXPECT_EQ(I16At(b, xyz + 4), -16);
  EXPECT_EQ(I16At(b, xyz + 6), 0);
  EXPECT_EQ(I16At(b, xyz + 8), 0);  // NaN
  EXPECT_EQ(I16At(b, xyz + 10), 32767);
  EXPECT_EQ(I16At(b, xyz + 12), -32768);
  // The normal of vertex 1: internal (0, -1, 0) is straight down in file axes, code 128.
  EXPECT_EQ(I16At(b, xyz + 14), 128);
}

TEST(Md3Writer, RefusesSetsItCannotWrite) {
  ObjectList objects;
  objects.push_back(Mesh("a", 2));
  objects.push_back(Mesh("b", 1));
  std::vector<std::uint8_t> b;
  // One object has two frames and the other only one, but the file has a single frame count for
  // all surfaces.
  EXPECT_EQ(EncodeMd3(test::ExportAll(objects, {"x", "y"}), b).error,
            "There was an error creating the specified file!");
  EXPECT_EQ(EncodeMd3(ExportSet{}, b).error, "There was an error creating the specified file!");
  // Removing the second object settles the mismatch, so what remains wrong is only that the object
  // has no frames.
  ExportSet noFrames = test::ExportAll(objects, {});
  noFrames.objects.pop_back();
  noFrames.objects[0].frames.clear();
  EXPECT_EQ(EncodeMd3(noFrames, b).error, "There was an error creating the specified file!");

  // 4000 vertices in 70000 frames need more than 2^31 bytes: refused before anything is built.
  ObjectList big;
  big.push_back(std::make_unique<ModelObject>());
  big[0]->m_vertexCount = 4000;
  big[0]->m_texCoords.resize(4000);
  big[0]->m_frames.resize(1);
  big[0]->m_frames[0].m_positions.resize(4000);
  big[0]->m_frames[0].m_normals.resize(4000);
  ExportSet set = test::ExportAll(big, {});
  // All 70000 entries point to the same frame, so the test describes 4000 * 70000 * 8 = 2.24e9
  // bytes of vertices without allocating them. big has to outlive set because of these pointers.
  set.objects[0].frames.assign(70000, &big[0]->m_frames[0]);
  EXPECT_EQ(EncodeMd3(set, b).error, "There was an error creating the specified file!");
}

TEST(Md3Writer, FailedWriteKeepsTheExistingFile) {
  // A directory of its own makes the count of files at the end meaningful. The current path is set
  // back afterwards, since other tests use relative paths as well.
  std::filesystem::create_directory("replace");
  std::filesystem::current_path("replace");
  test::WriteFile("old.md3", std::string("old contents"));
  ObjectList objects;
  objects.push_back(Mesh("a", 2));
  objects.push_back(Mesh("b", 1));
  // The differing frame counts make the write fail, and the old contents must survive it byte for
  // byte.
  EXPECT_FALSE(WriteMd3("old.md3", test::ExportAll(objects, {"x", "y"})).ok());
  EXPECT_EQ(test::ReadFile("old.md3"),
            (std::vector<std::uint8_t>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
  EXPECT_EQ(WriteMd3("no-such-folder/x.md3", test::ExportAll(objects, {})).error,
            "There was an error creating the specified file!");

  // With the one-frame object gone the set can be written, and the same path is now replaced by
  // the 480 bytes of the new file.
  objects.pop_back();
  ASSERT_TRUE(WriteMd3("old.md3", test::ExportAll(objects, {"x", "y"})).ok());
  EXPECT_EQ(test::ReadFile("old.md3").size(), 108u + 2 * 56 + 260);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) {
    ++files;
  }
  EXPECT_EQ(files, 1);  // no temporary file left behind
  std::filesystem::current_path("..");
}

TEST(Md3Writer, MissingFrameNamesAreWrittenEmpty) {
  ObjectList objects;
  objects.push_back(Mesh("a", 2));
  std::vector<std::uint8_t> b;
  // Two frames but one name: the frame count comes from the objects, and the missing name is
  // filled with an empty one instead of being refused.
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, {"only"}), b).ok());
  ModelStore store;
  ASSERT_TRUE(ReadMd3(b, store).ok());
  EXPECT_EQ(store.m_transferFrameNames, (std::vector<std::string>{"only", ""}));
}

// ---- Round trip -----------------------------------------------------------------------------

void ExpectSameModel(const ModelStore& a, const ModelStore& b) {
  // The sizes are asserted before the loops because these index both stores. ASSERT leaves only
  // this helper, not the test that called it.
  ASSERT_EQ(a.m_transferObjects.size(), b.m_transferObjects.size());
  EXPECT_EQ(a.m_transferFrameNames, b.m_transferFrameNames);
  for (std::size_t i = 0; i < a.m_transferObjects.size(); ++i) {
    const ModelObject& x = *a.m_transferObjects[i];
    const ModelObject& y = *b.m_transferObjects[i];
    SCOPED_TRACE(x.m_name);
    EXPECT_EQ(x.m_name, y.m_name);
    EXPECT_EQ(x.m_shader, y.m_shader);
    EXPECT_EQ(x.m_type, y.m_type);
    EXPECT_EQ(x.m_triangles, y.m_triangles);
    ASSERT_EQ(x.m_texCoords.size(), y.m_texCoords.size());
    for (std::size_t v = 0; v < x.m_texCoords.size(); ++v) {
      // Compared exactly: a float read into a double and written as a float again does not change.
      EXPECT_EQ(x.m_texCoords[v].u, y.m_texCoords[v].u);
      EXPECT_EQ(x.m_texCoords[v].v, y.m_texCoords[v].v);
    }
    ASSERT_EQ(x.m_frames.size(), y.m_frames.size());
    for (std::size_t k = 0; k < x.m_frames.size(); ++k) {
      const ModelFrame& fx = x.m_frames[k];
      const ModelFrame& fy = y.m_frames[k];
      EXPECT_EQ(fx.m_tag.origin, fy.m_tag.origin);
      EXPECT_EQ(fx.m_tag.axisX, fy.m_tag.axisX);
      EXPECT_EQ(fx.m_tag.axisY, fy.m_tag.axisY);
      EXPECT_EQ(fx.m_tag.axisZ, fy.m_tag.axisZ);
      for (std::size_t v = 0; v < fx.m_positions.size(); ++v) {
        EXPECT_EQ(fx.m_positions[v].x, fy.m_positions[v].x);
        EXPECT_EQ(fx.m_positions[v].y, fy.m_positions[v].y);
        EXPECT_EQ(fx.m_positions[v].z, fy.m_positions[v].z);
        // Normals get a tolerance because the codec truncates. A tag's normals are skipped, as its
        // axes have already been compared exactly.
        if (x.m_type == kMeshObject) {
          EXPECT_LE(test::AngleDegrees(fx.m_normals[v], fy.m_normals[v]), kCodecStep);
        }
      }
    }
  }
}

TEST(Md3RoundTrip, ReadWriteReadKeepsTheModel) {
  Md3File f = SmallModel();
  // Renamed in the first frame only, while the other frames still say tag_head. The check at the
  // end therefore also shows that the name is taken from frame 0.
  f.tags[0][1].name = "twelve_chars";  // the longest tag name that survives whole
  ModelStore first;
  ASSERT_TRUE(ReadMd3(BuildMd3(f), first).ok());
  std::vector<std::uint8_t> written;
  ASSERT_TRUE(EncodeMd3(test::ExportAll(first.m_transferObjects, first.m_transferFrameNames), written).ok());
  ModelStore second;
  ASSERT_TRUE(ReadMd3(written, second).ok());
  ExpectSameModel(first, second);
  EXPECT_EQ(second.m_transferObjects[3]->m_name, "twelve_chars");
  EXPECT_EQ(second.m_transferFrameNames[1], "exactly16chars!!");
}

// Three surfaces and three tags of random values in five frames.
Md3File RandomModel() {
  // The seed fixes the sequence, and the hash of the random model further down depends on it.
  // Adding, removing or reordering calls to std::rand changes the model and with it that hash.
  std::srand(7);
  auto random16 = [] { return static_cast<std::int16_t>(std::rand() % 65536 - 32768); };
  Md3File f;
  const int frames = 5;
  for (int k = 0; k < frames; ++k) {
    f.frameNames.push_back("frame" + std::to_string(k));
    std::vector<Md3Tag> tags;
    for (int t = 0; t < 3; ++t) {
      Md3Tag tag;
      tag.name = "tag" + std::to_string(t);
      for (float& c : tag.origin) {
        c = static_cast<float>(std::rand()) / 977.0f;
      }
      for (auto& axis : tag.axis) {
        for (float& c : axis) {
          // Values from -1 to 1 in thousandths. The axes are neither unit length nor at right
          // angles, so a reader or writer that tidied them up would fail the comparison.
          c = static_cast<float>(std::rand() % 2001 - 1000) / 1000.0f;
        }
      }
      tags.push_back(tag);
    }
    f.tags.push_back(tags);
  }
  for (int s = 0; s < 3; ++s) {
    Md3Surface surface;
    surface.name = "surface" + std::to_string(s);
    surface.shaders = {"shader" + std::to_string(s)};
    // 50, 60 and 70 vertices, so that sizes or offsets mixed up between surfaces do not fit by
    // chance.
    const int vertices = 50 + 10 * s;
    for (int v = 0; v < vertices; ++v) {
      surface.st.push_back(
          {static_cast<float>(std::rand()) / 3333.0f, -static_cast<float>(std::rand()) / 7.0f});
    }
    for (int t = 0; t < 80; ++t) {
      surface.triangles.push_back({std::rand() % vertices, std::rand() % vertices, std::rand() % vertices});
    }
    for (int k = 0; k < frames; ++k) {
      std::vector<Md3Vertex> frame;
      for (int v = 0; v < vertices; ++v) {
        // Positions use the whole 16-bit range: n / 64 is exact in a double, so each returns to
        // the same n. The longitude stays at 127 or less, the range in which re-encoding keeps a
        // normal within kCodecStep.
        frame.push_back({random16(), random16(), random16(),
                         static_cast<std::uint16_t>((std::rand() % 256) * 256 + std::rand() % 128)});
      }
      surface.frames.push_back(frame);
    }
    f.surfaces.push_back(surface);
  }
  return f;
}

TEST(Md3RoundTrip, RandomModelSurvivesBitForBit) {
  const Md3File f = RandomModel();
  ModelStore first;
  ASSERT_TRUE(ReadMd3(BuildMd3(f), first).ok());
  // Goes through a file on disk, unlike the round trip above, so WriteMd3 and LoadMd3 are covered
  // too.
  ASSERT_TRUE(
      WriteMd3("random.md3", test::ExportAll(first.m_transferObjects, first.m_transferFrameNames)).ok());
  ModelStore second;
  ASSERT_TRUE(LoadMd3("random.md3", second).ok());
  ExpectSameModel(first, second);
}

// ---- Writer output, byte for byte -----------------------------------------------------------
// Hashes of the bytes the writer made of these models before it was made fast: a faster writer
// (or reader) must give exactly the same files.

// What the writer makes of `file` once read.
std::vector<std::uint8_t> Rewritten(const std::vector<std::uint8_t>& file) {
  ModelStore store;
  std::vector<std::uint8_t> bytes;
  // EXPECT is used because ASSERT needs a function that returns void. After a failure the bytes
  // are still returned, and the caller compares their hash.
  EXPECT_TRUE(ReadMd3(file, store).ok());
  EXPECT_TRUE(EncodeMd3(test::ExportAll(store.m_transferObjects, store.m_transferFrameNames), bytes).ok());
  return bytes;
}

TEST(Md3WriterBytes, GeneratedPlayerModelsAndTheirRoundTrips) {
  struct Golden {
    const char* path;
    std::uint64_t written;    // the generated model as written
    // Kept apart from the first hash because reading is not free of loss: tag names are cut at 12
    // characters and re-encoded normals may move by a step.
    std::uint64_t rewritten;  // that file read and written again
  };
  static const Golden kGolden[] = {
      {"players/player01/head.md3", 0xe77074492a3118edull, 0xdc6dc7ae18ce1939ull},
      {"players/player01/upper.md3", 0x081d22ed484a138aull, 0xe4103aa01bde88f8ull},
      {"players/player01/lower.md3", 0x79248ff56afe4f65ull, 0xc787fcf2ed8b18caull},
      {"players/player02/head.md3", 0x0097395e6ba0e112ull, 0xfc7c37e859e6b343ull},
      {"players/player02/upper.md3", 0xfff856469518c14full, 0x044c43137dd44790ull},
      {"players/player02/lower.md3", 0x42129bc86e8ca769ull, 0xafa9c413379a67d3ull},
      {"players/player03/head.md3", 0xf4eb2a740c5e95f4ull, 0x23169e7d872559f3ull},
      {"players/player03/upper.md3", 0x0f25632472391237ull, 0xf4e7a51cacb1b448ull},
      {"players/player03/lower.md3", 0x3d4f43d61ac0fbc3ull, 0xe43c821a98e0bc52ull},
      {"players/player04/head.md3", 0x163482345dbaa3deull, 0x3891ac72ac741ad7ull},
      {"players/player04/upper.md3", 0xe4af761679d8281dull, 0x768bbbff932e76cfull},
      {"players/player04/lower.md3", 0x7cec618711fa4434ull, 0xc85ca42c01c27201ull},
      {"players/player05/head.md3", 0x11816d9b8b72cd8bull, 0x9a097692c418db7dull},
      {"players/player05/upper.md3", 0x2e947e06266973cfull, 0x4a1803af1fbac933ull},
      {"players/player05/lower.md3", 0xb3cc1f8d31df7fb8ull, 0x35f0d9739f5be792ull},
      {"players/player06/head.md3", 0x154f10b328fb0bc3ull, 0x33ca42c52ba9401aull},
      {"players/player06/upper.md3", 0x0eec2b59bba83a89ull, 0x6155e0b39561cbeaull},
      {"players/player06/lower.md3", 0xa4d0b7c9ca98cbffull, 0xa31c2e47fe329257ull},
      {"players/player07/head.md3", 0x2c31005606afcf74ull, 0xef56559e56a76c17ull},
      {"players/player07/upper.md3", 0xe57ed6386c55e951ull, 0x847c19209ebff83dull},
      {"players/player07/lower.md3", 0x20213331190b2bd6ull, 0x4bec07d7d06691b4ull},
      {"players/player08/head.md3", 0xb48167b9d4bdbd15ull, 0xc08f9f01ac9d5394ull},
      {"players/player08/upper.md3", 0x1e34b81580c742c8ull, 0xf7b2357623750b4bull},
      {"players/player08/lower.md3", 0x602cc935f751a4c2ull, 0xa8fb056635af02a9ull},
      {"players/player09/head.md3", 0x2422d3852e94367aull, 0x991eb1194c1cd844ull},
      {"players/player09/upper.md3", 0x48980b6905e63d70ull, 0x46537480f07db479ull},
      {"players/player09/lower.md3", 0x816a44f62c6592e2ull, 0x8487aa162f79264eull},
      {"players/player10/head.md3", 0xebb22957725d1034ull, 0x8012504610a34588ull},
      {"players/player10/upper.md3", 0x1c29072a2d571faaull, 0xfa54e01881ff1201ull},
      {"players/player10/lower.md3", 0xa15a063e7f9b8c10ull, 0xa9ff20f9004e94bcull},
      {"players/player11/head.md3", 0x02e6746f3e514f8full, 0x392af07a87d435e0ull},
      {"players/player11/upper.md3", 0x76991c20850e6fa7ull, 0xb77cd8e46748d2f7ull},
      {"players/player11/lower.md3", 0x6093aac8b3e8501full, 0x42379423dd5d6b32ull},
      {"players/player12/head.md3", 0x7b92fbbb4e92e0b4ull, 0xe68fd307456b9a65ull},
      {"players/player12/upper.md3", 0x99a30725320e5c56ull, 0x6b721c29eb0d9e27ull},
      {"players/player12/lower.md3", 0xe9cbe84d60aff67cull, 0x21d7d20f2a4ef98full},
      {"players/player13/head.md3", 0xa38ba3f16437284aull, 0x116309b60608c1f2ull},
      {"players/player13/upper.md3", 0x92aed405c60b59e3ull, 0x335ada2899243080ull},
      {"players/player13/lower.md3", 0x4fb6102d00ad9273ull, 0xf88cfa33f460c221ull},
      {"players/player14/head.md3", 0xb7729207b8323c82ull, 0x9520f76c78c9b9caull},
      {"players/player14/upper.md3", 0xfab4278a871fd5d5ull, 0xb068163526addf74ull},
      {"players/player14/lower.md3", 0x9c08f35f26287034ull, 0x6f65f38984cd6035ull},
      {"players/player15/head.md3", 0x552774680e00a07eull, 0xcc897b424cb83c18ull},
      {"players/player15/upper.md3", 0x29c40eb75ac3cba7ull, 0x8c4480cf9f00a669ull},
      {"players/player15/lower.md3", 0x2551fa5450e46b1aull, 0x16776fe5be8b0bc6ull},
      {"players/player16/head.md3", 0x30f9df4de29457c7ull, 0xb826abcee0fe3c0dull},
      {"players/player16/upper.md3", 0x480a4a6859c3675aull, 0x20000b0d2bbd3f8bull},
      {"players/player16/lower.md3", 0x755ad31da82bfc79ull, 0x2bb01f54caee64c5ull},
      {"players/player17/head.md3", 0x76aef8f02c26db9cull, 0x2155925963dbd02bull},
      {"players/player17/upper.md3", 0x684d866826e4eba4ull, 0xf66f180e957aa427ull},
      {"players/player17/lower.md3", 0xdc6729e259a29e6bull, 0xb504a7ba403c7adfull},
      {"players/player18/head.md3", 0xc0fcbec547f2ab95ull, 0xfb46b0d45ee61e98ull},
      {"players/player18/upper.md3", 0x766bd84c7b7fcc25ull, 0x961d6c9c6fa91e85ull},
      {"players/player18/lower.md3", 0xe50a4060b9a0ede4ull, 0x0663ec9f15c6fa27ull},
      {"players/player19/head.md3", 0x9bc940f99497eca2ull, 0x1726e0c4a1e9deffull},
      {"players/player19/upper.md3", 0x80e35251561be34bull, 0xac3fc9ada7db163full},
      {"players/player19/lower.md3", 0x86ac4fdc8e60310dull, 0xd3dcb62ff267bcadull},
      {"players/player20/head.md3", 0x9a59423d39ac5aacull, 0xb2aac9086096fc87ull},
      {"players/player20/upper.md3", 0x08b0f92cc0eedc1full, 0x8cb8adf66824d66eull},
      {"players/player20/lower.md3", 0xd412e111e1f6d207ull, 0x23a6261c31bc9ce6ull},
  };
  // Rows are matched to models by index, so the table needs one row per model in the order of
  // MakePlayerModel. This check also keeps the loop inside the table.
  ASSERT_EQ(std::size(kGolden), static_cast<std::size_t>(test::kPlayerSetSize));
  for (int i = 0; i < test::kPlayerSetSize; ++i) {
    const test::GeneratedModel model = test::MakePlayerModel(i);
    const Golden& golden = kGolden[i];
    // Tells a changed order or name of the models from a change in the bytes.
    EXPECT_EQ(model.path, golden.path);
    std::vector<std::uint8_t> written;
    // The hash of the generated model covers the writer alone; the next one runs its output
    // through the reader and the writer once more.
    ASSERT_TRUE(EncodeMd3(model.Export(), written).ok()) << model.path;
    EXPECT_EQ(test::HashBytes(written), golden.written) << model.path;
    EXPECT_EQ(test::HashBytes(Rewritten(written)), golden.rewritten) << model.path;
  }
}

TEST(Md3WriterBytes, TestFixturesReadAndWritten) {
  struct Golden {
    const char* fixture;
    std::uint64_t rewritten;
  };
  static const Golden kGolden[] = {
      {"small model", 0x6150da89123fd01eull},   {"random model", 0x30460fd953a70becull},
      {"fuzz-03.md3", 0x9caa560f9b3c0130ull},   {"fuzz-05.md3", 0xa6fa151f3981a47bull},
      {"fuzz-06.md3", 0xae2fa86e9d1357ebull},   {"fuzz-07.md3", 0x1ada75343796cd2full},
      {"fuzz-09.md3", 0x9623d4e394b5a4d3ull},   {"second_surface_wrong_ident.md3", 0xcd81a091f19a1c6full},
      {"tags_only.md3", 0x5c665e79b7eab1b3ull}, {"two_surfaces_one_tag.md3", 0xb5da5235c3599656ull},
  };
  for (const Golden& golden : kGolden) {
    const std::string name = golden.fixture;
    std::vector<std::uint8_t> file;
    // Two fixtures are built in memory, and the other names are files in the corpus folder. Each
    // has to be readable, because Rewritten expects the read to succeed.
    if (name == "small model") {
      file = BuildMd3(SmallModel());
    } else if (name == "random model") {
      file = BuildMd3(RandomModel());
    } else {
      file = test::ReadFile(std::string(VR_SOURCE_DIR) + "/modelforge/formats/tests/corpus/md3/" + name);
    }
    // Stops with the fixture's name if nothing was loaded, before an empty input could turn into a
    // puzzling hash mismatch.
    ASSERT_FALSE(file.empty()) << name;
    EXPECT_EQ(test::HashBytes(Rewritten(file)), golden.rewritten) << name;
  }
}

}  // namespace
}  // namespace modelforge
