/*
 * Checks the ASE reader on texts put together by Mesh, Animation and Object, some with a piece
 * altered by find and replace. Read runs the reader, expects success and checks each object, so
 * its callers need only look at their own subject. Unusable content is no error here: the read
 * succeeds and the object is left out, while a missing file does fail. Positions turn from (x, y,
 * z) into (x, z, -y), and texture v into 1 - v.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "modelforge/formats/ase.h"
#include "modelforge/formats/tests/test_helpers.h"

namespace modelforge {
namespace {

// Builders of short ASE texts. A mesh block of a triangle and a fourth, unused vertex;
// `shift` moves the vertices along ASE x so that frames differ.
struct MeshText {
  int vertices = 4;
  double shift = 0;
  bool normals = true;
  bool faces = true;
  bool tex = true;
  std::string extra;  // more lines inside the block
};

// Vertex i lies at (i + shift, 2i, 3i). Without a shift vertex 1 is (1, 2, 3), so a swapped axis
// shows.
std::string Mesh(const MeshText& m) {
  std::string s = "\t*MESH {\n\t\t*TIMEVALUE 0\n";
  s += "\t\t*MESH_NUMVERTEX " + std::to_string(m.vertices) + "\n\t\t*MESH_NUMFACES 1\n";
  s += "\t\t*MESH_VERTEX_LIST {\n";
  for (int i = 0; i < m.vertices; ++i) {
    s += "\t\t\t*MESH_VERTEX    " + std::to_string(i) + "\t" + std::to_string(i + m.shift) + "\t" +
         std::to_string(2 * i) + "\t" + std::to_string(3 * i) + "\n";
  }
  s += "\t\t}\n";
  if (m.faces) {
    s += "\t\t*MESH_FACE_LIST {\n\t\t\t*MESH_FACE    0:    A:    0 B:    1 C:    2 AB:    1 BC:    1 "
         "CA:    1\t *MESH_SMOOTHING 1 \t*MESH_MTLID 0\n\t\t}\n";
  }
  if (m.tex) {
    s += "\t\t*MESH_NUMTVERTEX 3\n\t\t*MESH_TVERTLIST {\n\t\t\t*MESH_TVERT 0\t0.0000\t0.0000\t0.0000\n"
         "\t\t\t*MESH_TVERT 1\t1.0000\t0.2500\t0.0000\n\t\t\t*MESH_TVERT 2\t0.5000\t1.0000\t0.0000\n\t\t}\n";
    s += "\t\t*MESH_NUMTVFACES 1\n\t\t*MESH_TFACELIST {\n\t\t\t*MESH_TFACE 0\t0\t1\t2\n\t\t}\n";
  }
  if (m.normals) {
    s += "\t\t*MESH_NORMALS {\n\t\t\t*MESH_FACENORMAL 0\t0.0\t0.0\t1.0\n";
    for (int i = 0; i < m.vertices; ++i) {
      s += "\t\t\t\t*MESH_VERTEXNORMAL " + std::to_string(i) + "\t0.0\t0.0\t1.0\n";
    }
    s += "\t\t}\n";
  }
  // Last in the block, so that extra lists come after the regular ones and would overwrite their
  // values where the reader accepts them.
  s += m.extra;
  s += "\t}\n";
  return s;
}

// The name stands twice, for the object and inside its NODE_TM block. NodeNames changes only the
// first and so shows that the inner one is not taken.
std::string Object(const std::string& name, const std::string& body) {
  return "*GEOMOBJECT {\n\t*NODE_NAME \"" + name + "\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"" + name +
         "\"\n\t\t*TM_ROW0 1.0000\t0.0000\t0.0000\n\t}\n" + body + "\t*PROP_MOTIONBLUR 0\n}\n";
}

std::string Animation(const std::vector<MeshText>& samples) {
  std::string s = "\t*MESH_ANIMATION {\n";
  for (const MeshText& m : samples) {
    s += Mesh(m);
  }
  return s + "\t}\n";
}

const std::string kHeader =
    "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"AsciiExport\"\n*SCENE {\n\t*SCENE_FILENAME \"\"\n"
    "\t*SCENE_FIRSTFRAME 0\n}\n*MATERIAL_LIST {\n\t*MATERIAL_COUNT 1\n\t*MATERIAL 0 {\n"
    "\t\t*MATERIAL_NAME \"m\"\n\t}\n}\n";

// Uses EXPECT because the ASSERT macros need a function that returns void. CheckObject gets the
// object's own frame count, so a test that cares about the number must check it itself.
ModelStore Read(const std::string& text) {
  ModelStore store;
  EXPECT_TRUE(ReadAse(text, store).ok());
  for (const auto& object : store.m_transferObjects) {
    EXPECT_EQ(CheckObject(*object, static_cast<int>(object->m_frames.size())), "") << object->m_name;
  }
  return store;
}

TEST(AseReader, ReadsAnObject) {
  const ModelStore store = Read(kHeader + Object("Box01", Mesh({})));
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  const ModelObject& o = *store.m_transferObjects[0];
  EXPECT_EQ(o.m_name, "Box01");
  EXPECT_EQ(o.m_shader, "");
  EXPECT_EQ(o.m_type, kMeshObject);
  EXPECT_EQ(store.m_transferFrameNames, std::vector<std::string>{"From ASE"});
  // Winding A, B, C kept; the unused vertex 3 is gone.
  EXPECT_EQ(o.m_triangles, (std::vector<Triangle>{{0, 1, 2}}));
  ASSERT_EQ(o.m_vertexCount, 3);
  // Vertex 1 = ASE (1, 2, 3) -> internal (1, 3, -2); normal ASE (0, 0, 1) -> (0, 1, 0).
  const ModelFrame& f = o.m_frames[0];
  EXPECT_EQ(f.m_positions[1].x, 1);
  EXPECT_EQ(f.m_positions[1].y, 3);
  EXPECT_EQ(f.m_positions[1].z, -2);
  EXPECT_EQ(f.m_normals[1].y, 1);
  // Texture vertex (1, 0.25) -> (1, 0.75).
  EXPECT_EQ(o.m_texCoords[1].u, 1);
  EXPECT_EQ(o.m_texCoords[1].v, 0.75);
  EXPECT_EQ(o.m_texCoords[2].v, 0);
}

// The object's own mesh is frame 0 and the samples follow in order. One mesh and ten samples less
// the two skipped make nine frames; a skipped sample does not stop those after it.
TEST(AseReader, AnimationSamplesBecomeFrames) {
  std::vector<MeshText> samples;
  for (int k = 1; k <= 10; ++k) {
    samples.push_back({.shift = double(k)});
  }
  samples[4].vertices = 5;     // a sample with another vertex count is skipped
  samples[6].normals = false;  // and so is one without normals
  const ModelStore store =
      Read(kHeader + Object("Anim", Mesh({}) + Animation(samples)) + Object("Still", Mesh({})));
  ASSERT_EQ(store.m_transferObjects.size(), 2u);
  const ModelObject& anim = *store.m_transferObjects[0];
  ASSERT_EQ(anim.m_frames.size(), 9u);
  // Vertex 0 lies at x = shift, so each x names its sample: 5 (samples[4]) and 7 (samples[6]) are
  // absent.
  const double expectedShift[] = {0, 1, 2, 3, 4, 6, 8, 9, 10};
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(anim.m_frames[k].m_positions[0].x, expectedShift[k]) << k;
  }
  // Frame names: "From ASE" times the largest frame count.
  EXPECT_EQ(store.m_transferFrameNames, std::vector<std::string>(9, "From ASE"));
}

// The samples equal the first mesh, and equal frames are still kept: 1 + 10 = 11.
TEST(AseReader, ElevenMeshBlocksGiveElevenFrames) {
  std::vector<MeshText> samples(10);
  const ModelStore store = Read(kHeader + Object("Anim", Mesh({}) + Animation(samples)));
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  EXPECT_EQ(store.m_transferObjects[0]->m_frames.size(), 11u);
  EXPECT_EQ(store.m_transferFrameNames.size(), 11u);
}

// Each case leaves out a part that an object needs, and the read still succeeds. With no object
// left, no frame name is added either.
TEST(AseReader, DropsObjectsItCannotUse) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"no texture coordinates", Object("NoTex", Mesh({.tex = false}))},
      {"no faces", Object("NoFaces", Mesh({.faces = false}))},
      {"no normals, so no frame", Object("NoNormals", Mesh({.normals = false}))},
      {"no mesh at all", Object("Empty", "")},
  };
  for (const Case& c : cases) {
    const ModelStore store = Read(kHeader + c.text);
    EXPECT_TRUE(store.m_transferObjects.empty()) << c.what;
    EXPECT_TRUE(store.m_transferFrameNames.empty()) << c.what;
  }
}

TEST(AseReader, IgnoresListLinesOutsideTheirLists) {
  const std::string extra =
      "\t\t*MESH_VERTEX_LIST {\n\t\t\t*MESH_VERTEX 9\t7\t7\t7\n\t\t\t*MESH_VERTEX -1\t7\t7\t7\n\t\t}\n";
  // Indices 9 and -1 lie outside the 4 vertices, so vertex 0 must keep its x of 0 and not take the
  // 7.
  MeshText m;
  m.extra = extra;
  std::string text = Object("A", Mesh(m));
  // A face naming vertex 4 of 4 is ignored, and a texture face naming texture vertex 7 gives
  // its corner (0, 0).
  std::string bad = Object("B", Mesh({}));
  bad.replace(bad.find("C:    2"), 7, "C:    4");
  bad.replace(bad.find("*MESH_TFACE 0\t0\t1\t2"), 19, "*MESH_TFACE 0\t0\t1\t7");
  const ModelStore store = Read(kHeader + text + bad);
  ASSERT_EQ(store.m_transferObjects.size(), 2u);
  EXPECT_EQ(store.m_transferObjects[0]->m_frames[0].m_positions[0].x, 0);
  const ModelObject& b = *store.m_transferObjects[1];
  // The face was never set, so all three corners are vertex 0; their texture coordinates
  // differ, so vertex 0 is split three times.
  EXPECT_EQ(b.m_triangles, (std::vector<Triangle>{{0, 1, 2}}));
  ASSERT_EQ(b.m_vertexCount, 3);
  for (const Vec3& p : b.m_frames[0].m_positions) {
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.z, 0);
  }
  EXPECT_EQ(b.m_texCoords[0].v, 1);  // texture vertex 0 = (0, 0) -> (0, 1)
  EXPECT_EQ(b.m_texCoords[2].u, 0);  // texture vertex 7 does not exist: (0, 0)
  // A missing texture vertex stays (0, 0) without the 1 - v turn, while the real (0, 0) at corner
  // 0 became (0, 1).
  EXPECT_EQ(b.m_texCoords[2].v, 0);
}

// A second normals block changes only the vertices it names: vertex 1 takes (1, 0, 0), and vertex
// 0 keeps the first block's normal, (0, 1, 0) after the axis change.
TEST(AseReader, LastVertexNormalWins) {
  MeshText m;
  m.extra = "\t\t*MESH_NORMALS {\n\t\t\t*MESH_VERTEXNORMAL 1\t1.0\t0.0\t0.0\n\t\t}\n";
  const ModelStore store = Read(kHeader + Object("N", Mesh(m)));
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  EXPECT_EQ(store.m_transferObjects[0]->m_frames[0].m_normals[1].x, 1);
  EXPECT_EQ(store.m_transferObjects[0]->m_frames[0].m_normals[0].y, 1);
}

// Quotes and bytes above 127 are dropped in front of the name, but the same bytes after its first
// plain letter stay. The name ends at the closing quote or, without one, before the carriage
// return.
TEST(AseReader, NodeNames) {
  struct Case {
    const char* what;
    std::string line;
    std::string name;
  };
  const Case cases[] = {
      {"quoted", "*NODE_NAME \"Box01\"", "Box01"},
      {"with blanks", "*NODE_NAME \"Left Arm\"", "Left Arm"},
      {"leading quotes and high bytes", "*NODE_NAME \"\"\xC3\xA9t\xC3\xA9\"", "t\xC3\xA9"},
      {"no closing quote, CRLF", "*NODE_NAME \"Open\r", "Open"},
      {"no quotes", "*NODE_NAME\tBare", "Bare"},
  };
  for (const Case& c : cases) {
    std::string text = Object("X", Mesh({}));
    text.replace(text.find("*NODE_NAME \"X\""), 14, c.line);
    const ModelStore store = Read(text);
    ASSERT_EQ(store.m_transferObjects.size(), 1u) << c.what;
    EXPECT_EQ(store.m_transferObjects[0]->m_name, c.name) << c.what;
  }
}

// The whole text gets CRLF line ends, and the face line loses the colon after its index; the
// triangle must come out as with plain newlines.
TEST(AseReader, LineEndsTabsAndFaceForms) {
  std::string text = kHeader + Object("Crlf", Mesh({}));
  std::string crlf;
  for (char c : text) {
    if (c == '\n') {
      crlf += '\r';
    }
    crlf += c;
  }
  // Face index written without the colon.
  crlf.replace(crlf.find("*MESH_FACE    0:"), 16, "*MESH_FACE 0");
  const ModelStore store = Read(crlf);
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  EXPECT_EQ(store.m_transferObjects[0]->m_name, "Crlf");
  EXPECT_EQ(store.m_transferObjects[0]->m_triangles, (std::vector<Triangle>{{0, 1, 2}}));
}

// The unknown block holds *GEOMOBJECT and *MESH lines of its own, which must count neither as an
// object nor as a frame. Its inner braces have to be matched, or the first closing one would end
// the skip too early.
TEST(AseReader, SkipsUnknownBlocksWithNestedBlocks) {
  const std::string skipped =
      "\t*UNKNOWN_BLOCK {\n\t\t*INNER {\n\t\t\t*GEOMOBJECT {\n\t\t\t}\n\t\t\t*MESH {\n\t\t\t}\n\t\t}\n"
      "\t\t*MESH {\n\t\t}\n\t}\n";
  const ModelStore store =
      Read(kHeader + "*TOP_BLOCK {\n" + skipped + "}\n" + Object("Kept", skipped + Mesh({})));
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  EXPECT_EQ(store.m_transferObjects[0]->m_name, "Kept");
  EXPECT_EQ(store.m_transferObjects[0]->m_frames.size(), 1u);
}

TEST(AseReader, EndsOnTruncatedAndDeeplyNestedText) {
  const std::string whole = kHeader + Object("Cut", Mesh({}) + Animation({MeshText{}}));
  // Unlike a cut chunk file, a cut ASE text is accepted, the empty text included.
  for (std::size_t size = 0; size <= whole.size(); size += 7) {
    ModelStore store;
    EXPECT_TRUE(ReadAse(whole.substr(0, size), store).ok());
  }
  std::string deep = "*A {\n";
  // A reader that called itself for each block could run out of stack at this depth.
  for (int i = 0; i < 100000; ++i) {
    deep += "*B {\n";
  }
  ModelStore store;
  EXPECT_TRUE(ReadAse(deep + Object("After", Mesh({})), store).ok());
  EXPECT_TRUE(store.m_transferObjects.empty());  // still inside the unclosed blocks
  std::string inObject = "*GEOMOBJECT {\n";
  for (int i = 0; i < 100000; ++i) {
    inObject += "*MESH_ANIMATION {\n*MESH {\n*X {\n";
  }
  EXPECT_TRUE(ReadAse(inObject, store).ok());
}

TEST(AseReader, CountsBeyondTheTextAreRefused) {
  MeshText m;
  std::string text = Object("Huge", Mesh(m));
  // The number fits a 32-bit int, so parsing alone does not reject it; taken at its word it would
  // ask for room for two billion vertices. The object is dropped and the read still succeeds.
  text.replace(text.find("*MESH_NUMVERTEX 4"), 17, "*MESH_NUMVERTEX 2000000000");
  const ModelStore store = Read(text);
  EXPECT_TRUE(store.m_transferObjects.empty());
}

TEST(AseReader, LongLinesArriveInPieces) {
  // A line of 3000 characters: its second piece starts inside the blanks and holds a keyword.
  std::string text = Object("Long", Mesh({}));
  const std::string line = "\t*COMMENT " + std::string(2100, ' ') + "*NODE_NAME \"Piece\"\n";
  // Goes in front of the mesh, at the object's own level, where a name counts as the object's. The
  // keyword starts 2110 characters into the line; in a later piece the *COMMENT no longer covers
  // it, and its name replaces "Long".
  text.insert(text.find("\t*MESH {"), line);
  const ModelStore store = Read(text);
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  EXPECT_EQ(store.m_transferObjects[0]->m_name, "Piece");
}

TEST(AseReader, NumbersIgnoreTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied, because a later setlocale may overwrite the string that this one returned.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  MeshText m;
  m.shift = 0.5;
  const ModelStore store = Read(Object("Half", Mesh(m)));
  // Restored before the asserts, since a failing ASSERT leaves the function and later tests would
  // run under the changed locale.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_EQ(store.m_transferObjects.size(), 1u);
  EXPECT_EQ(store.m_transferObjects[0]->m_frames[0].m_positions[0].x, 0.5);
}

TEST(AseReader, MissingFileGivesTheLoadMessage) {
  ModelStore store;
  EXPECT_EQ(LoadAse("missing.ase", store).error, "There was an error loading the specified file!");
  // The store is used again after the failed load; the count of 1 below shows that it had added
  // nothing.
  test::WriteFile("one.ase", kHeader + Object("File", Mesh({})));
  ASSERT_TRUE(LoadAse("one.ase", store).ok());
  EXPECT_EQ(store.m_transferObjects.size(), 1u);
}

}  // namespace
}  // namespace modelforge
