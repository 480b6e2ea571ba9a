#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "modelforge/formats/md3.h"
#include "modelforge/formats/tests/md3_builder.h"
#include "modelforge/formats/tests/test_helpers.h"

namespace modelforge {
namespace {

using test::BuildMd3;
using test::Md3File;
using test::Md3Surface;
using test::Md3Tag;
using test::Md3Vertex;

// ---- Normal codec ---------------------------------------------------------------------------

TEST(Md3NormalCodec, DecodesLatitudeAndLongitudeBytes) {
  const Vec3 up = DecodeMd3Normal(0);
  EXPECT_DOUBLE_EQ(up.x, 0);
  EXPECT_DOUBLE_EQ(up.y, 0);
  EXPECT_DOUBLE_EQ(up.z, 1);
  // Latitude 0, longitude 128 steps = 180.7 degrees.
  const Vec3 down = DecodeMd3Normal(128);
  EXPECT_NEAR(down.x, -0.0123, 1e-4);
  EXPECT_DOUBLE_EQ(down.y, 0);
  EXPECT_NEAR(down.z, -0.99992, 1e-5);
  // Latitude 64 steps (90.35 degrees), longitude 64 steps: mostly +y.
  const Vec3 side = DecodeMd3Normal(64 * 256 + 64);
  EXPECT_NEAR(side.y, std::sin(64 * 360.0 / 255 * 3.141592 / 180) * std::sin(64 * 360.0 / 255 * 3.141592 / 180), 1e-12);
  EXPECT_LT(side.x, 0);
}

TEST(Md3NormalCodec, EncodesByTruncatingAngles) {
  const double rad = 3.14159265358979323846 / 180;
  auto polar = [&](double azimuth, double polarAngle) {
    return Vec3{std::cos(azimuth * rad) * std::sin(polarAngle * rad),
                std::sin(azimuth * rad) * std::sin(polarAngle * rad), std::cos(polarAngle * rad)};
  };
  struct Case {
    const char* what;
    Vec3 normal;
    std::uint16_t code;
  };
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
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeMd3Normal(c.normal), c.code) << c.what;
  }
}

// The writer produces longitudes of at most 127 steps; re-encoding such a normal moves it by
// at most one step in latitude and one in longitude.
constexpr double kCodecStep = 1.4142135623730951 * 360.0 / 255.0;

TEST(Md3NormalCodec, ReencodingStaysWithinOneStep) {
  double worst = 0;
  for (int code = 0; code < 65536; ++code) {
    if ((code & 0xFF) > 127) {
      continue;
    }
    const Vec3 n = DecodeMd3Normal(static_cast<std::uint16_t>(code));
    const Vec3 again = DecodeMd3Normal(EncodeMd3Normal(n));
    worst = std::max(worst, test::AngleDegrees(n, again));
  }
  EXPECT_LE(worst, kCodecStep);
}

// ---- Reader ---------------------------------------------------------------------------------

Md3Tag Tag(const std::string& name, std::array<float, 3> origin) {
  Md3Tag tag;
  tag.name = name;
  tag.origin = origin;
  tag.axis = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  return tag;
}

// Two surfaces, two tags, three frames.
Md3File SmallModel() {
  Md3File f;
  f.frameNames = {"first", "exactly16chars!!", "third"};
  for (int k = 0; k < 3; ++k) {
    const auto shift = static_cast<float>(k);
    f.tags.push_back({Tag("tag_weapon_with_long_name", {shift, 2, 3}), Tag("tag_head", {0, 0, 8})});
  }
  Md3Surface a;
  a.name = "body";
  a.shaders = {"models/body.tga", "models/ignored.tga"};
  a.triangles = {{0, 1, 2}};
  a.st = {{0.25f, 0.5f}, {1, 0}, {0, 1}};
  for (int k = 0; k < 3; ++k) {
    a.frames.push_back({{64, -128, 32, 0},
                        {static_cast<std::int16_t>(64 * k), 0, 0, 128},
                        {0, 64, 0, 64 * 256 + 64}});
  }
  Md3Surface b;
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
  store.m_transferFrameNames = {"earlier"};
  ASSERT_TRUE(ReadMd3(BuildMd3(SmallModel()), store).ok());

  EXPECT_EQ(store.m_transferFrameNames,
            (std::vector<std::string>{"earlier", "first", "exactly16chars!!", "third"}));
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
  EXPECT_EQ(body.m_triangles, (std::vector<Triangle>{{0, 2, 1}}));
  EXPECT_EQ(body.m_texCoords[0].u, 0.25);
  EXPECT_EQ(body.m_texCoords[0].v, 0.5);
  // File (64, -128, 32) / 64 = (1, -2, 0.5) is internal (-2, 0.5, 1).
  const Vec3& p = body.m_frames[0].m_positions[0];
  EXPECT_EQ(p.x, -2);
  EXPECT_EQ(p.y, 0.5);
  EXPECT_EQ(p.z, 1);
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
  EXPECT_EQ(marker.m_positions[1].z, 4);
  EXPECT_EQ(marker.m_positions[2].y, 2);
  EXPECT_EQ(marker.m_normals[0].x, -1);
}

TEST(Md3Reader, SurfaceWithWrongIdentEndsTheSurfacesSilently) {
  Md3File f = SmallModel();
  f.surfaces[1].ident = "IDP2";
  ModelStore store;
  ASSERT_TRUE(ReadMd3(BuildMd3(f), store).ok());
  ASSERT_EQ(store.m_transferObjects.size(), 3u);
  EXPECT_EQ(store.m_transferObjects[0]->m_name, "body");
  EXPECT_EQ(store.m_transferObjects[1]->m_type, kTagObject);
  EXPECT_EQ(store.m_transferObjects[2]->m_type, kTagObject);
}

TEST(Md3Reader, VersionUpToOneThousandIsAccepted) {
  Md3File f = SmallModel();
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
  const Case cases[] = {
      {"ident IDP2", [](Md3File& f) { f.ident = "IDP2"; }},
      {"version 1001", [](Md3File& f) { f.version = 1001; }},
      {"negative frame count", [](Md3File& f) { f.numFrames = -1; }},
      {"negative tag count", [](Md3File& f) { f.numTags = -1; }},
      {"negative surface count", [](Md3File& f) { f.numSurfaces = -1; }},
      {"frames times tags far beyond the file", [](Md3File& f) { f.numFrames = f.numTags = 100000; }},
      {"tags of no frames beyond the file",
       [](Md3File& f) {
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
         f.surfaces[1].numVerts = 0;
         f.surfaces[1].numFrames = 0x7fffffff;
       }},
      {"triangles beyond the file", [](Md3File& f) { f.surfaces[0].ofsTriangles = 1 << 20; }},
      {"texture coordinates before the file", [](Md3File& f) { f.surfaces[0].ofsSt = -1000; }},
      {"vertices beyond the file", [](Md3File& f) { f.surfaces[1].ofsXyzNormals = 1 << 20; }},
      {"shader beyond the file", [](Md3File& f) { f.surfaces[0].ofsShaders = 1 << 20; }},
      {"triangle index equal to the vertex count", [](Md3File& f) { f.surfaces[0].triangles[0][1] = 3; }},
      {"negative triangle index", [](Md3File& f) { f.surfaces[1].triangles[1][2] = -1; }},
  };
  for (const Case& c : cases) {
    Md3File f = SmallModel();
    c.change(f);
    ModelStore store;
    store.m_transferFrameNames = {"kept"};
    EXPECT_EQ(ReadMd3(BuildMd3(f), store).error, "This is not a MD3!") << c.what;
    EXPECT_TRUE(store.m_transferObjects.empty()) << c.what;
    EXPECT_EQ(store.m_transferFrameNames, std::vector<std::string>{"kept"}) << c.what;
  }
}

TEST(Md3Reader, RefusesEveryTruncationOfAFile) {
  const std::vector<std::uint8_t> whole = BuildMd3(SmallModel());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    ModelStore store;
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(ReadMd3(cut, store).error, "This is not a MD3!") << size << " bytes";
    EXPECT_TRUE(store.m_transferObjects.empty()) << size << " bytes";
  }
}

// ---- Writer ---------------------------------------------------------------------------------

std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}
std::int16_t I16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | (b[at + 1] << 8));
}
float F32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  const auto bits = static_cast<std::uint32_t>(I32At(b, at));
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A one-triangle mesh with `frames` frames; vertex i of frame k at (i + k, 2i, -i).
std::unique_ptr<ModelObject> Mesh(const std::string& name, int frames) {
  auto object = std::make_unique<ModelObject>();
  object->m_name = name;
  object->m_shader = "skin";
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
  ASSERT_EQ(b.size(), 108u + 2 * 56 + 260);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "IDP3");
  EXPECT_EQ(I32At(b, 4), 15);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[8])), "internal");
  const std::int32_t header[] = {0, 2, 0, 1, 0, 108, 108 + 112, 108 + 112, static_cast<std::int32_t>(b.size())};
  for (std::size_t i = 0; i < std::size(header); ++i) {
    EXPECT_EQ(I32At(b, 72 + 4 * i), header[i]) << "header field " << i;
  }
  const std::size_t s = 108 + 112;
  EXPECT_EQ(std::string(b.begin() + s, b.begin() + s + 4), "IDP3");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[s + 4])), "quad");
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
  EXPECT_EQ(F32At(b, s + 188 + 8), 0.5f);
  EXPECT_EQ(F32At(b, s + 188 + 12), 0.25f);
  // Frame 1 bounds: internal x 1..3, y 0..4, z -2..0, in file axes (z, x, y).
  const std::size_t frame1 = 108 + 56;
  EXPECT_EQ(F32At(b, frame1 + 0), -2.0f);
  EXPECT_EQ(F32At(b, frame1 + 4), 1.0f);
  EXPECT_EQ(F32At(b, frame1 + 12), 0.0f);
  EXPECT_EQ(F32At(b, frame1 + 16), 3.0f);
  EXPECT_EQ(F32At(b, frame1 + 20), 4.0f);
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
  const std::int32_t expectedEnd = 108 + 56 * 2 + 112 * 2;
  EXPECT_EQ(I32At(b, 80), 1);  // tags
  EXPECT_EQ(I32At(b, 84), 0);  // surfaces
  EXPECT_EQ(I32At(b, 100), expectedEnd);
  EXPECT_EQ(I32At(b, 104), expectedEnd);
  ASSERT_EQ(b.size(), static_cast<std::size_t>(expectedEnd));
  for (std::size_t at = 108; at < 108 + 40; at += 4) {
    EXPECT_EQ(F32At(b, at), 0.0f) << at;
  }
  // Tag origin in file axes: file (x, y, z) = internal (z, x, y).
  EXPECT_EQ(F32At(b, 108 + 112 + 64), 300.0f);
  EXPECT_EQ(F32At(b, 108 + 112 + 68), 100.0f);
}

TEST(Md3Writer, EncodesValues) {
  ObjectList objects;
  objects.push_back(Mesh(std::string(70, 'n'), 1));
  ModelFrame& frame = objects[0]->m_frames[0];
  frame.m_positions[0] = {1.5, -0.25, 2.0};
  frame.m_positions[1] = {600, -600, NAN};  // beyond 16 bits: saturated
  frame.m_normals[0] = {0, 1, 0};
  frame.m_normals[1] = {0, -1, 0};
  std::vector<std::uint8_t> b;
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, {std::string(20, 'f')}), b).ok());
  // The 20-character frame name is cut to 16 bytes without a terminating zero.
  EXPECT_EQ(std::string(b.begin() + 108 + 40, b.begin() + 108 + 56), std::string(16, 'f'));
  const std::size_t s = 108 + 56;
  EXPECT_EQ(std::string(b.begin() + s + 4, b.begin() + s + 68), std::string(64, 'n'));
  const std::size_t xyz = s + I32At(b, s + 100);
  EXPECT_EQ(I16At(b, xyz + 0), 128);
  EXPECT_EQ(I16At(b, xyz + 2), 96);
  EXPECT_EQ(I16At(b, xyz + 4), -16);
  EXPECT_EQ(I16At(b, xyz + 6), 0);
  EXPECT_EQ(I16At(b, xyz + 8), 0);  // NaN
  EXPECT_EQ(I16At(b, xyz + 10), 32767);
  EXPECT_EQ(I16At(b, xyz + 12), -32768);
  EXPECT_EQ(I16At(b, xyz + 14), 128);
}

TEST(Md3Writer, RefusesSetsItCannotWrite) {
  ObjectList objects;
  objects.push_back(Mesh("a", 2));
  objects.push_back(Mesh("b", 1));
  std::vector<std::uint8_t> b;
  EXPECT_EQ(EncodeMd3(test::ExportAll(objects, {"x", "y"}), b).error,
            "There was an error creating the specified file!");
  EXPECT_EQ(EncodeMd3(ExportSet{}, b).error, "There was an error creating the specified file!");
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
  set.objects[0].frames.assign(70000, &big[0]->m_frames[0]);
  EXPECT_EQ(EncodeMd3(set, b).error, "There was an error creating the specified file!");
}

TEST(Md3Writer, FailedWriteKeepsTheExistingFile) {
  std::filesystem::create_directory("replace");
  std::filesystem::current_path("replace");
  test::WriteFile("old.md3", std::string("old contents"));
  ObjectList objects;
  objects.push_back(Mesh("a", 2));
  objects.push_back(Mesh("b", 1));
  EXPECT_FALSE(WriteMd3("old.md3", test::ExportAll(objects, {"x", "y"})).ok());
  EXPECT_EQ(test::ReadFile("old.md3"), (std::vector<std::uint8_t>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
  EXPECT_EQ(WriteMd3("no-such-folder/x.md3", test::ExportAll(objects, {})).error,
            "There was an error creating the specified file!");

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
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, {"only"}), b).ok());
  ModelStore store;
  ASSERT_TRUE(ReadMd3(b, store).ok());
  EXPECT_EQ(store.m_transferFrameNames, (std::vector<std::string>{"only", ""}));
}

// ---- Round trip -----------------------------------------------------------------------------

void ExpectSameModel(const ModelStore& a, const ModelStore& b) {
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
        if (x.m_type == kMeshObject) {
          EXPECT_LE(test::AngleDegrees(fx.m_normals[v], fy.m_normals[v]), kCodecStep);
        }
      }
    }
  }
}

TEST(Md3RoundTrip, ReadWriteReadKeepsTheModel) {
  Md3File f = SmallModel();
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

TEST(Md3RoundTrip, RandomModelSurvivesBitForBit) {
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
    const int vertices = 50 + 10 * s;
    for (int v = 0; v < vertices; ++v) {
      surface.st.push_back({static_cast<float>(std::rand()) / 3333.0f, -static_cast<float>(std::rand()) / 7.0f});
    }
    for (int t = 0; t < 80; ++t) {
      surface.triangles.push_back({std::rand() % vertices, std::rand() % vertices, std::rand() % vertices});
    }
    for (int k = 0; k < frames; ++k) {
      std::vector<Md3Vertex> frame;
      for (int v = 0; v < vertices; ++v) {
        frame.push_back({random16(), random16(), random16(), static_cast<std::uint16_t>((std::rand() % 256) * 256 + std::rand() % 128)});
      }
      surface.frames.push_back(frame);
    }
    f.surfaces.push_back(surface);
  }
  ModelStore first;
  ASSERT_TRUE(ReadMd3(BuildMd3(f), first).ok());
  ASSERT_TRUE(WriteMd3("random.md3", test::ExportAll(first.m_transferObjects, first.m_transferFrameNames)).ok());
  ModelStore second;
  ASSERT_TRUE(LoadMd3("random.md3", second).ok());
  ExpectSameModel(first, second);
}

}  // namespace
}  // namespace modelforge
