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
  for (const ModelObject* o : {quad.get(), tag.get()}) {
    ExportObject e;
    e.object = o;
    for (const auto& f : o->m_frames)
      e.frames.push_back(&f);
    set.objects.push_back(e);
  }
  ASSERT_TRUE(WriteMd3("in.md3", set).ok());
}

TEST(Md3Commands, ImportThenExportReadsBackTheSame) {
  WriteSourceFile();
  ModelCompilerApp app;
  FakeBar bar;
  FakeUi ui;
  app.AttachBar(&bar);
  Commands commands(app, ui, FileFormats());

  ui.files.push_back(FileChoice{{"in.md3"}, 1});
  ui.importSelection = std::vector<int>{0, 1};
  commands.Run(cmd::kImportObjects);
  ASSERT_EQ(ui.messages, std::vector<std::string>{});
  ModelStore& s = app.store;
  ASSERT_EQ(s.m_objects.size(), 2u);
  EXPECT_EQ(s.m_frameCount, 3);
  EXPECT_EQ(s.m_frameNames, (std::vector<std::string>{"stand", "walk", "run"}));
  EXPECT_EQ(bar.names, (std::vector<std::string>{"quad", "tag_head"}));
  EXPECT_EQ(bar.shader, "models/quad");

  ui.files.push_back(FileChoice{{"out"}, 1});
  ui.exportSetup = ExportSetupValues{"compiled", false, false};
  commands.Run(cmd::kExportObjects);
  ASSERT_EQ(ui.messages, std::vector<std::string>{});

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
    ASSERT_EQ(b.m_frames.size(), 3u);
    for (int f = 0; f < 3; ++f)
      for (int v = 0; v < a.m_vertexCount; ++v) {
        const Vec3 &pa = a.m_frames[f].m_positions[v], &pb = b.m_frames[f].m_positions[v];
        EXPECT_EQ(pb.x, pa.x);
        EXPECT_EQ(pb.y, pa.y);
        EXPECT_EQ(pb.z, pa.z);
      }
  }
  EXPECT_EQ(back.m_transferObjects[1]->m_frames[2].m_tag.origin, (std::array<float, 3>{1, 2, 3}));

  // The same file's frames appended: the tag stays a tag with its placement.
  ui.files.push_back(FileChoice{{"in.md3"}, 1});
  commands.Run(cmd::kImportFrames);
  EXPECT_EQ(s.m_frameCount, 6);
  EXPECT_EQ(s.m_objects[1]->m_type, kTagObject);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(s.m_objects[1]->m_frames[5].m_tag.origin[k], 1 + k, 1e-5);
  EXPECT_EQ(CheckStore(s), "");
}

TEST(Md3Commands, BrokenFileShowsTheReadersMessage) {
  {
    FILE* f = std::fopen("broken.md3", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("IDP3 not really", f);
    std::fclose(f);
  }
  ModelCompilerApp app;
  FakeUi ui;
  Commands commands(app, ui, FileFormats());
  ui.files.push_back(FileChoice{{"broken.md3"}, 1});
  commands.Run(cmd::kImportObjects);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kNotMd3});
  EXPECT_EQ(ui.importDialogs, 0);
  ui.files.push_back(FileChoice{{"missing.md3"}, 1});
  commands.Run(cmd::kImportObjects);
  EXPECT_EQ(ui.messages.back(), kLoadError);
}

}  // namespace
}  // namespace modelforge::ui::test
