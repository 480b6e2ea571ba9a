// Import and export commands with the real MD3 reader and writer: a model imported from a file
// and exported again reads back the same.
#include <gtest/gtest.h>

#include "fakes.h"
#include "modelforge/formats/md3.h"
#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/file_formats.h"

namespace modelforge::ui::test {
namespace {

// A quad over 3 frames (coordinates on the file's 1/64 grid) and a tag, written as "in.md3".
void WriteSourceFile() {
  ModelStore s;
  // The arguments are vertices, triangles and frames. The positions set below are exact in the
  // format: 0.5 is 32/64, 4.25 is 272/64 and -1 is -64/64, so the test can compare floats for
  // equality after two trips through a file.
  auto quad = MakeMesh("quad", 4, 2, 3);
  quad->m_shader = "models/quad";
  quad->m_triangles = {{0, 1, 2}, {0, 2, 3}};
  for (int f = 0; f < 3; ++f)
    quad->m_frames[f].m_positions = {{0, 0, f * 0.5}, {8, 0, 0}, {8, 4.25, 0}, {0, 4.25, -1}};
  TagPlacement p;
  p.origin = {1, 2, 3};
  auto tag = MakeTagObject("tag_head", {p, p, p});
  ExportSet set;
  set.internalName = "source";
  set.frameNames = {"stand", "walk", "run"};
  // The quad goes first, so it is object 0 and the tag object 1 in the checks that follow.
  // ExportObject keeps plain pointers to the object and its frames, so quad and tag must outlive
  // the write.
  for (const ModelObject* o : {quad.get(), tag.get()}) {
    ExportObject e;
    e.object = o;
    for (const auto& f : o->m_frames) e.frames.push_back(&f);
    set.objects.push_back(e);
  }
  // ASSERT_TRUE returns from the enclosing function on failure, which compiles only where the
  // return type is void.
  ASSERT_TRUE(WriteMd3("in.md3", set).ok());
}

TEST(Md3Commands, ImportThenExportReadsBackTheSame) {
  WriteSourceFile();
  ModelCompilerApp app;
  FakeBar bar;
  FakeUi ui;
  app.AttachBar(&bar);
  Commands commands(app, ui, FileFormats());

  // The fake dialogs' answers are queued before Run, because the command asks for them while it
  // runs. Selecting 0 and 1 takes both objects of the file.
  ui.files.push_back(FileChoice{{"in.md3"}, 1});
  ui.importSelection = std::vector<int>{0, 1};
  commands.Run(cmd::kImportObjects);
  // Comparing with an empty list, not just its size, makes a failure print the message that was
  // shown.
  ASSERT_EQ(ui.messages, std::vector<std::string>{});
  ModelStore& s = app.store;
  ASSERT_EQ(s.m_objects.size(), 2u);
  EXPECT_EQ(s.m_frameCount, 3);
  EXPECT_EQ(s.m_frameNames, (std::vector<std::string>{"stand", "walk", "run"}));
  EXPECT_EQ(bar.names, (std::vector<std::string>{"quad", "tag_head"}));
  EXPECT_EQ(bar.shader, "models/quad");

  // The name is given without an extension and the result is opened as out.md3 below, so the
  // export has to add the extension itself.
  ui.files.push_back(FileChoice{{"out"}, 1});
  ui.exportSetup = ExportSetupValues{"compiled", false, false};
  commands.Run(cmd::kExportObjects);
  ASSERT_EQ(ui.messages, std::vector<std::string>{});

  // A second store is filled by the reader directly. LoadMd3 leaves its result in the m_transfer
  // fields, while the import command has already moved its objects into m_objects, hence the
  // different fields on the two sides.
  ModelStore back;
  ASSERT_TRUE(LoadMd3("out.md3", back).ok());
  ASSERT_EQ(back.m_transferObjects.size(), 2u);
  EXPECT_EQ(back.m_transferFrameNames, s.m_frameNames);
  for (std::size_t i = 0; i < 2; ++i) {
    const ModelObject& a = *s.m_objects[i];
    const ModelObject& b = *back.m_transferObjects[i];
    EXPECT_EQ(b.m_name, a.m_name);
    EXPECT_EQ(b.m_type, a.m_type);
    EXPECT_EQ(b.m_triangles, a.m_triangles);
    // A fatal check, since the loops below index all three frames.
    ASSERT_EQ(b.m_frames.size(), 3u);
    for (int f = 0; f < 3; ++f)
      for (int v = 0; v < a.m_vertexCount; ++v) {
        const Vec3 &pa = a.m_frames[f].m_positions[v], &pb = b.m_frames[f].m_positions[v];
        EXPECT_EQ(pb.x, pa.x);
        EXPECT_EQ(pb.y, pa.y);
        EXPECT_EQ(pb.z, pa.z);
      }
  }
  // MD3 stores tag origins as floats, not on the 1/64 grid, so equality holds here too.
  EXPECT_EQ(back.m_transferObjects[1]->m_frames[2].m_tag.origin, (std::array<float, 3>{1, 2, 3}));

  // The same file's frames appended: the tag stays a tag with its placement.
  ui.files.push_back(FileChoice{{"in.md3"}, 1});
  commands.Run(cmd::kImportFrames);
  EXPECT_EQ(s.m_frameCount, 6);
  // The 3 appended frames follow the 3 present, so index 5 is the file's last frame. Its origin
  // must again be 1, 2, 3, here within a small tolerance.
  EXPECT_EQ(s.m_objects[1]->m_type, kTagObject);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.m_objects[1]->m_frames[5].m_tag.origin[k], 1 + k, 1e-5);
  EXPECT_EQ(CheckStore(s), "");
}

// A surface of one triangle over five vertices, read from a file, tagged with the Tag toggle
// and exported: the tag goes out, placed by the triangle's three corners (vertices 1, 3 and 4;
// vertices 0 and 2 belong to no triangle) in every frame.
TEST(Md3Commands, TagOfAOneTriangleSurfaceWithMoreVerticesExports) {
  {
    auto flag = MakeMesh("flag", 5, 1, 2);
    flag->m_triangles = {{1, 3, 4}};
    // In frame f the corners are (0, f, 0), (0, f, 2) and (-1, f, 0): a right angle at vertex 1
    // with legs of length 2 along z and 1 along -x. Vertices 0 and 2 lie far off, so a tag that
    // used them would land elsewhere.
    for (int f = 0; f < 2; ++f)
      flag->m_frames[f].m_positions = {
          {50, 50, 50}, {0, double(f), 0}, {-40, 7, 3}, {0, double(f), 2}, {-1, double(f), 0}};
    ExportSet set;
    // The frame pointers refer to flag, which dies with this block. The file is written before
    // that, and the rest of the test works from the file alone.
    set.objects.push_back({flag.get(), {&flag->m_frames[0], &flag->m_frames[1]}});
    set.frameNames = {"up", "higher"};
    ASSERT_TRUE(WriteMd3("flag.md3", set).ok());
  }
  ModelCompilerApp app;
  FakeBar bar;
  FakeUi ui;
  app.AttachBar(&bar);
  Commands commands(app, ui, FileFormats());
  ui.files.push_back(FileChoice{{"flag.md3"}, 1});
  ui.importSelection = std::vector<int>{0};
  commands.Run(cmd::kImportObjects);
  ModelStore& s = app.store;
  ASSERT_EQ(s.m_objects.size(), 1u);
  // The two loose vertices must survive the import, or the case under test would not arise.
  ASSERT_EQ(s.m_objects[0]->m_vertexCount, 5);
  // The bar has to offer the toggle for this one-triangle surface before the command is run.
  ASSERT_TRUE(bar.tagEnabled);
  commands.Run(cmd::kToggleTag);
  ASSERT_EQ(s.m_objects[0]->m_type, kTagObject);
  EXPECT_TRUE(bar.tagChecked);
  EXPECT_EQ(CheckStore(s), "");

  ui.files.push_back(FileChoice{{"tagged"}, 1});
  ui.exportSetup = ExportSetupValues{"", false, false};
  commands.Run(cmd::kExportObjects);
  EXPECT_EQ(ui.messages, std::vector<std::string>{});

  ModelStore back;
  ASSERT_TRUE(LoadMd3("tagged.md3", back).ok());
  ASSERT_EQ(back.m_transferObjects.size(), 1u);
  const ModelObject& tag = *back.m_transferObjects[0];
  EXPECT_EQ(tag.m_type, kTagObject);
  EXPECT_EQ(tag.m_name, "flag");
  ASSERT_EQ(tag.m_frames.size(), 2u);
  using F3 = std::array<float, 3>;
  // The right-angled corner becomes the origin, so it moves from (0, 0, 0) to (0, 1, 0) between
  // the frames while the axes stay the unit axes.
  for (int f = 0; f < 2; ++f) {
    const TagPlacement& t = tag.m_frames[f].m_tag;
    EXPECT_EQ(t.origin, (F3{0, float(f), 0})) << f;
    EXPECT_EQ(t.axisX, (F3{1, 0, 0})) << f;
    EXPECT_EQ(t.axisY, (F3{0, 1, 0})) << f;
    EXPECT_EQ(t.axisZ, (F3{0, 0, 1})) << f;
  }
}

TEST(Md3Commands, BrokenFileShowsTheReadersMessage) {
  {
    FILE* f = std::fopen("broken.md3", "wb");
    ASSERT_NE(f, nullptr);
    // The text starts with the genuine MD3 signature, so checking the first four bytes is not
    // enough to reject it; its 15 bytes are far shorter than an MD3 header.
    std::fputs("IDP3 not really", f);
    std::fclose(f);
  }
  ModelCompilerApp app;
  FakeUi ui;
  Commands commands(app, ui, FileFormats());
  ui.files.push_back(FileChoice{{"broken.md3"}, 1});
  commands.Run(cmd::kImportObjects);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kNotMd3});
  // Reading fails before the object selection would be asked for, so no importSelection is
  // prepared.
  EXPECT_EQ(ui.importDialogs, 0);
  ui.files.push_back(FileChoice{{"missing.md3"}, 1});
  commands.Run(cmd::kImportObjects);
  // The first message is still in the list, so only the last one belongs to the file that does not
  // exist.
  EXPECT_EQ(ui.messages.back(), kLoadError);
}

}  // namespace
}  // namespace modelforge::ui::test
