// Cross-checks against independent readers: assimp imports our MD3 output and reads the same
// MD2 and 3DS files as we do; lib3ds reads the 3DS files too. Triangles are compared as
// multisets of corner positions (each triangle's corners kept in their cyclic order), in the
// file's axes.
#include <gtest/gtest.h>

#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <assimp/Importer.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "modelforge/formats/3ds.h"
#include "modelforge/formats/md2.h"
#include "modelforge/formats/md3.h"
#include "modelforge/formats/tests/builder_3ds.h"
#include "modelforge/formats/tests/md2_builder.h"
#include "modelforge/formats/tests/test_helpers.h"

namespace modelforge {
namespace {

using Point = std::array<double, 3>;
using Corners = std::array<Point, 3>;

// Each triangle rotated to start at its smallest corner, then all sorted.
std::vector<Corners> Canonical(std::vector<Corners> triangles) {
  for (Corners& t : triangles) {
    // Rotating keeps the cyclic order, so winding still counts: with A smallest, (B, C, A) becomes
    // (A, B, C), but the flipped (B, A, C) becomes (A, C, B) and does not match.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
  }
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

// Triangles are paired by their place in the two sorted lists, and the tolerance applies only to
// the coordinates within a pair. Since sizes must agree and both lists are sorted, a triangle that
// occurs twice on one side must occur twice on the other.
bool SameTriangles(const std::vector<Corners>& ours, const std::vector<Corners>& theirs, double tolerance) {
  const auto a = Canonical(ours);
  const auto b = Canonical(theirs);
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t t = 0; t < a.size(); ++t) {
    for (std::size_t c = 0; c < 3; ++c) {
      for (std::size_t i = 0; i < 3; ++i) {
        if (std::fabs(a[t][c][i] - b[t][c][i]) > tolerance) {
          return false;
        }
      }
    }
  }
  return true;
}

void ExpectSameTriangles(const std::vector<Corners>& ours, const std::vector<Corners>& theirs,
                         double tolerance, const std::string& what) {
  // EXPECT rather than ASSERT, so a mismatch in one frame or reader is reported and the caller
  // goes on to the next.
  EXPECT_TRUE(SameTriangles(ours, theirs, tolerance))
      << what << ": " << ours.size() << " against " << theirs.size() << " triangles";
}

// Our triangles of one frame, each internal position mapped to file axes by `toFile`.
template <typename ToFile>
std::vector<Corners> OurTriangles(const ModelObject& object, std::size_t frame, ToFile toFile) {
  std::vector<Corners> result;
  for (const Triangle& t : object.m_triangles) {
    Corners corners;
    for (std::size_t c = 0; c < 3; ++c) {
      // The triangle's indices pick positions from the given frame, so `frame` must be below the
      // object's frame count and that frame must hold a position for each index used.
      corners[c] = toFile(object.m_frames[frame].m_positions[static_cast<std::size_t>(t[c])]);
    }
    result.push_back(corners);
  }
  return result;
}

// MD3 and MD2: file (x, y, z) = internal (z, x, y).
Point QuakeAxes(const Vec3& p) { return {p.z, p.x, p.y}; }
// 3DS as assimp turns it (Y up): (x, z, -y), the same as our internal axes.
Point Internal(const Vec3& p) { return {p.x, p.y, p.z}; }

std::vector<Corners> AssimpTriangles(const aiMesh& mesh) {
  std::vector<Corners> result;
  for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
    // Faces are taken as the importer delivers them. Points, lines and larger polygons are dropped
    // here, so they show up as a lower triangle count in the comparison.
    if (mesh.mFaces[f].mNumIndices != 3) {
      continue;
    }
    Corners corners;
    for (unsigned c = 0; c < 3; ++c) {
      const aiVector3D& v = mesh.mVertices[mesh.mFaces[f].mIndices[c]];
      corners[c] = {v.x, v.y, v.z};
    }
    result.push_back(corners);
  }
  return result;
}

std::vector<Corners> AssimpTriangles(const aiScene& scene) {
  std::vector<Corners> result;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    // Vertices are joined in mesh space and the scene's node transforms are not applied. A caller
    // whose format puts a transform in the nodes must have assimp bake it in first, as
    // CrossCheck3ds does.
    const auto more = AssimpTriangles(*scene.mMeshes[m]);
    result.insert(result.end(), more.begin(), more.end());
  }
  return result;
}

// Imports `bytes` with assimp choosing frame `frame` of MD2 and MD3 files.
const aiScene* Import(Assimp::Importer& importer, const std::vector<std::uint8_t>& bytes, const char* hint,
                      int frame = 0, unsigned flags = 0) {
  // The importer reads its properties during the import, so they must be set before
  // ReadFileFromMemory.
  importer.SetPropertyInteger(AI_CONFIG_IMPORT_MD3_KEYFRAME, frame);
  importer.SetPropertyInteger(AI_CONFIG_IMPORT_MD2_KEYFRAME, frame);
  // With multipart handling on, assimp's MD3 importer may look for the other body parts of a
  // player model next to the file, which an in-memory file does not have.
  importer.SetPropertyInteger(AI_CONFIG_IMPORT_MD3_HANDLE_MULTIPART, 0);
  // The importer owns the returned scene, so it must outlive every use of the pointer. A failed
  // import gives null. The hint stands in for the file extension that a memory buffer lacks.
  return importer.ReadFileFromMemory(bytes.data(), bytes.size(), flags, hint);
}

// ---- MD3: assimp imports what we write ------------------------------------------------------

// Surfaces with random positions on the format's 1/64 grid, several frames, and a tag.
ObjectList RandomModel(int frames) {
  // A fixed seed makes each run build the same model, so a failure can be repeated.
  std::mt19937 random(5);
  // In grid units this fits a signed 16-bit value, and divided by 64 it spans -312.5 to 312.5.
  // Dividing by 64 is exact in binary, so storing these positions needs no rounding and the
  // comparison can use a tolerance of 1e-6.
  std::uniform_int_distribution<int> coordinate(-20000, 20000);
  ObjectList objects;
  for (int s = 0; s < 3; ++s) {
    auto object = std::make_unique<ModelObject>();
    object->m_name = "surface" + std::to_string(s);
    object->m_shader = "textures/s" + std::to_string(s);
    object->m_vertexCount = 20 + 5 * s;
    object->m_texCoords.resize(static_cast<std::size_t>(object->m_vertexCount));
    for (int t = 0; t < 30; ++t) {
      const int v = object->m_vertexCount;
      // The offsets 0, 1 + s and 7 differ and stay below the smallest vertex count, 20, so no
      // triangle repeats a corner. For s = 0 and t = 19 the corners are 19, 0 and 6.
      object->m_triangles.push_back({t % v, (t + 1 + s) % v, (t + 7) % v});
    }
    object->m_triangleCount = 30;
    for (int k = 0; k < frames; ++k) {
      ModelFrame frame;
      for (int v = 0; v < object->m_vertexCount; ++v) {
        frame.m_positions.push_back(
            {coordinate(random) / 64.0, coordinate(random) / 64.0, coordinate(random) / 64.0});
        frame.m_normals.push_back({0, 1, 0});
      }
      object->m_frames.push_back(frame);
    }
    objects.push_back(std::move(object));
  }
  TagPlacement placement;
  placement.origin = {1, 2, 3};
  // The tag gets one placement per frame, to agree with the frame count of the surfaces.
  objects.push_back(
      MakeTagObject("tag_weapon", std::vector<TagPlacement>(static_cast<std::size_t>(frames), placement)));
  return objects;
}

// Every mesh object has exactly one assimp mesh with the same triangles (assimp lists the
// surfaces in its own order), and assimp has no other meshes.
void ExpectSurfacesMatch(const ObjectList& objects, std::size_t frame, const aiScene& scene,
                         const std::string& what) {
  // Marks the assimp meshes already claimed, so two objects cannot both be matched to the same
  // mesh.
  std::vector<bool> used(scene.mNumMeshes, false);
  std::size_t surfaces = 0;
  for (const auto& object : objects) {
    if (object->m_type != kMeshObject) {
      continue;
    }
    ++surfaces;
    int matches = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
      if (!used[m] &&
          SameTriangles(OurTriangles(*object, frame, QuakeAxes), AssimpTriangles(*scene.mMeshes[m]), 1e-6)) {
        used[m] = true;
        ++matches;
        break;
      }
    }
    EXPECT_EQ(matches, 1) << what << ": " << object->m_name;
  }
  // Each matched object has claimed a mesh of its own, so equal counts also mean that no assimp
  // mesh is left over.
  EXPECT_EQ(scene.mNumMeshes, surfaces) << what;
}

TEST(AssimpCrossCheck, ImportsOurMd3FrameByFrame) {
  const int frames = 4;
  const ObjectList objects = RandomModel(frames);
  std::vector<std::string> names;
  for (int k = 0; k < frames; ++k) {
    names.push_back("frame" + std::to_string(k));
  }
  std::vector<std::uint8_t> whole;
  ASSERT_TRUE(EncodeMd3(test::ExportAll(objects, names), whole).ok());
  Assimp::Importer importer;
  const aiScene* scene = Import(importer, whole, "md3");
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  ExpectSurfacesMatch(objects, 0, *scene, "whole file");
  // This assimp reads only the first frame of an MD3, so every frame is also written alone.
  for (int k = 0; k < frames; ++k) {
    ExportSet set = test::ExportAll(objects, {names[static_cast<std::size_t>(k)]});
    for (ExportObject& item : set.objects) {
      // `item.frames` still lists the frames of the whole model here, though only one name was
      // passed. Entry k is copied into the new one-element list before the old list is replaced.
      item.frames = {item.frames[static_cast<std::size_t>(k)]};
    }
    std::vector<std::uint8_t> single;
    ASSERT_TRUE(EncodeMd3(set, single).ok());
    Assimp::Importer frameImporter;
    const aiScene* frameScene = Import(frameImporter, single, "md3");
    ASSERT_NE(frameScene, nullptr) << frameImporter.GetErrorString();
    // The file holds a single frame, which assimp sees as its first, but it is compared with frame
    // k of the source objects.
    ExpectSurfacesMatch(objects, static_cast<std::size_t>(k), *frameScene, "frame " + std::to_string(k));
  }
}

// ---- MD2: both read the builder's files -----------------------------------------------------

test::Md2File RandomMd2() {
  std::mt19937 random(9);
  test::Md2File f;
  f.skinWidth = 128;
  f.skinHeight = 64;
  for (int i = 0; i < 40; ++i) {
    f.texCoords.push_back(
        {static_cast<std::int16_t>(random() % 128), static_cast<std::int16_t>(random() % 64)});
  }
  for (int t = 0; t < 60; ++t) {
    test::Md2Triangle triangle;
    for (int c = 0; c < 3; ++c) {
      // Offsets of 0, 11 and 22 modulo the 50 vertices keep the three corners distinct: t = 45
      // gives 45, 6 and 17.
      triangle.vertex[static_cast<std::size_t>(c)] = static_cast<std::int16_t>((t + 11 * c) % 50);
      triangle.tex[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(random() % 40);
    }
    f.triangles.push_back(triangle);
  }
  for (int k = 0; k < 3; ++k) {
    test::Md2Frame frame;
    // The y scale (0.25, 0.375, 0.5) and the z translation (0, 1, 2) change with k, so a reader
    // that applied another frame's header would give different positions. A y byte of 8 in frame 1
    // decodes to 3 + 0.375 * 8 = 6.
    frame.scale = {0.5f, 0.25f + 0.125f * static_cast<float>(k), 1.5f};
    frame.translate = {-10, 3, static_cast<float>(k)};
    frame.name = "run" + std::to_string(k);
    for (int v = 0; v < 50; ++v) {
      // Normal indices stay within 0 to 161, the range of the MD2 normal table.
      frame.vertices.push_back({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                                static_cast<std::uint8_t>(random()),
                                static_cast<std::uint8_t>(random() % 162)});
    }
    f.frames.push_back(frame);
  }
  return f;
}

TEST(AssimpCrossCheck, ReadsTheSameMd2Corners) {
  for (const test::Md2File& file : {test::SmallMd2(), RandomMd2()}) {
    const std::vector<std::uint8_t> bytes = test::BuildMd2(file);
    ModelStore store;
    ASSERT_TRUE(ReadMd2(bytes, store).ok());
    const ModelObject& ours = *store.m_transferObjects[0];
    for (std::size_t k = 0; k < file.frames.size(); ++k) {
      Assimp::Importer importer;
      // Assimp yields one keyframe per import, so the file is imported again for each frame, while
      // our reader has loaded all frames at once.
      const aiScene* scene = Import(importer, bytes, "md2", static_cast<int>(k));
      ASSERT_NE(scene, nullptr) << importer.GetErrorString();
      ExpectSameTriangles(OurTriangles(ours, k, QuakeAxes), AssimpTriangles(*scene), 1e-4,
                          "frame " + std::to_string(k));
    }
  }
}

TEST(AssimpCrossCheck, Md2NormalTableMatches) {
  // Vertex i has normal index i; assimp gives each corner the table's normal in file axes.
  test::Md2File f;
  f.skinWidth = f.skinHeight = 2;
  f.texCoords = {{0, 0}};
  test::Md2Frame frame;
  frame.name = "n";
  for (int i = 0; i < 162; ++i) {
    // Each vertex gets its own grid position, which later identifies it: i = 137 lies at (7, 13),
    // and 7 + 10 * 13 gives 137 back.
    frame.vertices.push_back({static_cast<std::uint8_t>(i % 10), static_cast<std::uint8_t>(i / 10), 0,
                              static_cast<std::uint8_t>(i)});
  }
  f.frames = {frame};
  // 54 triangles of three consecutive vertices use each of the 162 vertices exactly once, so every
  // normal index reaches the comparison.
  for (int j = 0; j < 54; ++j) {
    f.triangles.push_back({{static_cast<std::int16_t>(3 * j), static_cast<std::int16_t>(3 * j + 1),
                            static_cast<std::int16_t>(3 * j + 2)},
                           {0, 0, 0}});
  }
  const std::vector<std::uint8_t> bytes = test::BuildMd2(f);
  ModelStore store;
  ASSERT_TRUE(ReadMd2(bytes, store).ok());
  const ModelObject& ours = *store.m_transferObjects[0];
  Assimp::Importer importer;
  const aiScene* scene = Import(importer, bytes, "md2");
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  const aiMesh& mesh = *scene->mMeshes[0];
  ASSERT_TRUE(mesh.HasNormals());
  // Our vertex at file position (x, y, 0) is old vertex x + 10 y.
  for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
    const aiVector3D& p = mesh.mVertices[v];
    const aiVector3D& n = mesh.mNormals[v];
    bool found = false;
    for (std::size_t k = 0; k < ours.m_frames[0].m_positions.size(); ++k) {
      const Point q = QuakeAxes(ours.m_frames[0].m_positions[k]);
      // Vertices are matched by position because the two readers need not number them alike. Exact
      // comparison works here, as the coordinates are small whole numbers.
      if (q[0] == static_cast<double>(p.x) && q[1] == static_cast<double>(p.y)) {
        const Point m = QuakeAxes(ours.m_frames[0].m_normals[k]);
        EXPECT_NEAR(m[0], n.x, 1e-6) << "normal " << p.x + 10 * p.y;
        EXPECT_NEAR(m[1], n.y, 1e-6) << "normal " << p.x + 10 * p.y;
        EXPECT_NEAR(m[2], n.z, 1e-6) << "normal " << p.x + 10 * p.y;
        found = true;
        break;
      }
    }
    // Without this check a vertex that matched none of ours would skip the normal comparison
    // unnoticed.
    EXPECT_TRUE(found) << v;
  }
}

// ---- 3DS: assimp, lib3ds and we read the same files -----------------------------------------

std::vector<Corners> OurTriangles(const ModelStore& store) {
  std::vector<Corners> result;
  for (const auto& object : store.m_transferObjects) {
    const auto more = OurTriangles(*object, 0, Internal);
    result.insert(result.end(), more.begin(), more.end());
  }
  return result;
}

// lib3ds gives 3D Studio axes; (x, y, z) is internal (x, z, -y).
std::vector<Corners> Lib3dsTriangles(const std::string& path, std::vector<std::string>& names) {
  std::vector<Corners> result;
  Lib3dsFile* file = lib3ds_file_load(path.c_str());
  if (!file) {
    // gtest's ASSERT macros need a function returning void, so the failure is recorded by hand and
    // an empty list is returned, which then fails the triangle comparison as well.
    ADD_FAILURE() << "lib3ds cannot read " << path;
    return result;
  }
  for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
    names.push_back(mesh->name);
    for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
      Corners corners;
      for (int c = 0; c < 3; ++c) {
        const float* p = mesh->pointL[mesh->faceL[f].points[c]].pos;
        // The file point (1, 2, 3) becomes (1, 3, -2).
        corners[static_cast<std::size_t>(c)] = {p[0], p[2], -static_cast<double>(p[1])};
      }
      result.push_back(corners);
    }
  }
  // The corners and names were copied out above, so nothing returned points into the freed file.
  lib3ds_file_free(file);
  return result;
}

void CrossCheck3ds(const std::string& path, const std::vector<std::string>& expectedNames) {
  ModelStore store;
  ASSERT_TRUE(Load3ds(path, store).ok());
  const std::vector<Corners> ours = OurTriangles(store);
  std::vector<std::string> names;
  for (const auto& object : store.m_transferObjects) {
    names.push_back(object->m_name);
  }
  // The order counts too: our objects must come in the order the caller lists.
  EXPECT_EQ(names, expectedNames) << path;

  Assimp::Importer importer;
  // For 3DS, assimp puts the turn to Y up in the node transforms. This flag bakes them into the
  // vertices, which AssimpTriangles reads without looking at the nodes.
  const aiScene* scene = importer.ReadFile(path, aiProcess_PreTransformVertices);
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  ExpectSameTriangles(ours, AssimpTriangles(*scene), 1e-5, path + " against assimp");

  std::vector<std::string> libNames;
  ExpectSameTriangles(ours, Lib3dsTriangles(path, libNames), 1e-5, path + " against lib3ds");
}

TEST(CrossCheck3ds, BuilderFile) {
  test::Mesh3dsSpec tri{
      "Tri", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, 0.5f, 2}}, {{0, 2, 1}, {3, 0, 1}}, {}, false, false};
  test::Mesh3dsSpec square = test::Square("Box01");
  // Square turns the mesh matrix on. Without it the file holds only the plain vertex positions,
  // which all three readers should return unchanged apart from the axes.
  square.withMatrix = false;
  test::WriteFile("builder.3ds",
                  test::Serialize(test::MeshFile({test::NamedMesh(tri), test::NamedMesh(square)})));
  CrossCheck3ds("builder.3ds", {"Tri", "Box01"});
}

TEST(CrossCheck3ds, FileExportedFromObj) {
#ifndef MF_ASSIMP_TOOL
  GTEST_SKIP() << "the assimp command is not installed";
#else
  // Two objects with texture coordinates; the exporter writes each as a named mesh.
  std::string obj = "o Zeta\n";
  std::mt19937 random(2);
  std::uniform_real_distribution<double> coordinate(-40, 40);
  for (int v = 0; v < 30; ++v) {
    // The compiler may draw the three coordinates in any order, which is harmless because every
    // reader gets the same finished file.
    obj += "v " + std::to_string(coordinate(random)) + " " + std::to_string(coordinate(random)) + " " +
           std::to_string(coordinate(random)) + "\n";
    obj += "vt " + std::to_string((v % 7) / 7.0) + " " + std::to_string((v % 5) / 5.0) + "\n";
  }
  for (int f = 0; f < 20; ++f) {
    // OBJ indices start at 1. The offsets 0, 3 and 17 modulo 30 keep the corners distinct: f = 15
    // gives 16, 19 and 3.
    const int a = f + 1;
    const int b = (f + 3) % 30 + 1;
    const int c = (f + 17) % 30 + 1;
    obj += "f " + std::to_string(a) + "/" + std::to_string(a) + " " + std::to_string(b) + "/" +
           std::to_string(b) + " " + std::to_string(c) + "/" + std::to_string(c) + "\n";
  }
  // OBJ numbering runs on across objects, so after Zeta's 30 vertices Alpha's first one is 31.
  obj += "o Alpha\nv 5 5 5\nv 6 5 5\nv 5 7 5\nvt 0 0\nvt 1 0\nvt 0 1\nf 31/31 32/32 33/33\n";
  test::WriteFile("in.obj", obj);
  const std::string command = std::string(MF_ASSIMP_TOOL) + " export in.obj out.3ds > export.log 2>&1";
  // A failed export must stop the test here, or an out.3ds left by an earlier run could be
  // compared instead.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // The exporter names meshes "<name>_<name>_<n>", cut here to the record's 10 characters.
  CrossCheck3ds("out.3ds", {"Zeta_Zeta_", "Alpha_Alph"});
#endif
}

}  // namespace
}  // namespace modelforge
