// Import and export commands and the options bar's text flow, with fake readers, writer,
// dialogs and bar.
#include <gtest/gtest.h>

#include "fakes.h"
#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/commands.h"

namespace modelforge::ui::test {
namespace {

// One chosen file, with the first entry of the filter list active unless a test says otherwise.
FileChoice One(const std::string& path, int filter = 1) { return FileChoice{{path}, filter}; }

// Wires the app to fake ports and to one fake reader per format. The reader functions hold
// pointers to the FakeReader members, which are declared before the commands and so outlive them.
struct Fixture : ::testing::Test {
  ModelCompilerApp app;
  FakeBar bar;
  FakeView view;
  FakeUi ui;
  FakeReader md3, md2, tds, ase;
  // An ExportSet points into the model's objects and frames, so an entry may be followed only
  // while that model is still in the store.
  std::vector<ExportSet> written;
  std::vector<std::string> writtenPaths;
  // Names are copied during the write, so they can be compared without going through the pointers
  // in the written sets.
  std::vector<std::string> writtenObjectNames;  // name of every object written, in order
  std::unique_ptr<Commands> commands;

  void SetUp() override {
    app.AttachBar(&bar);
    app.AttachView(&view);
    ModelIo io;
    io.md3 = md3.Fn();
    io.md2 = md2.Fn();
    io.threeDs = tds.Fn();
    io.ase = ase.Fn();
    // Stands in for the MD3 writer: it records what it was given and returns a result with an
    // empty error, which means success.
    io.writeMd3 = [this](const std::string& path, const ExportSet& set) {
      writtenPaths.push_back(path);
      written.push_back(set);
      for (const auto& o : set.objects) writtenObjectNames.push_back(o.object->m_name);
      return FormatResult{};
    };
    // Created once the functions above are in place; a test that needs other functions builds a
    // second Commands on the same app and dialogs.
    commands = std::make_unique<Commands>(app, ui, io);
  }
  ModelStore& S() { return app.store; }
};

// ---- Path and reader choice ----

TEST(ImportPath, ExtensionPicksReaderAndPathKeepsItsCase) {
  // Only a dot after the last slash or backslash starts an extension. "C:\dir.x\body" therefore
  // counts as having none and gets ".md2" from filter 3, while "model.old.md2" is taken as it
  // stands.
  struct Case {
    std::string path;
    // The filter matters only for a path without an extension: 3, 4 and 5 choose MD2, 3DS and ASE,
    // and 1, 2 and 6 all end at MD3. For "x.foo" filter 3 is ignored and the MD3 reader gets the
    // unchanged path.
    int filter;
    std::string opened;
    ReaderKind reader;
  } cases[] = {
      {"/data/Walk.ASE", 1, "/data/Walk.ASE", ReaderKind::Ase},
      {"/my.models/model.old.md2", 1, "/my.models/model.old.md2", ReaderKind::Md2},
      {"/dir/Body", 3, "/dir/Body.md2", ReaderKind::Md2},
      {"/dir/body", 1, "/dir/body.md3", ReaderKind::Md3},
      {"/dir/body", 2, "/dir/body.md3", ReaderKind::Md3},
      {"/dir/body", 6, "/dir/body.md3", ReaderKind::Md3},
      {"/dir/body", 4, "/dir/body.3ds", ReaderKind::ThreeDs},
      {"/dir/body", 5, "/dir/body.ase", ReaderKind::Ase},
      {"C:\\dir.x\\body", 3, "C:\\dir.x\\body.md2", ReaderKind::Md2},
      {"/dir/x.foo", 3, "/dir/x.foo", ReaderKind::Md3},
      {"/dir/HEAD.3DS", 1, "/dir/HEAD.3DS", ReaderKind::ThreeDs},
  };
  for (const auto& c : cases) {
    const ResolvedImport r = ResolveImportPath(c.path, c.filter);
    EXPECT_EQ(r.path, c.opened) << c.path;
    EXPECT_EQ(r.reader, c.reader) << c.path;
  }
}

// Any dot in the file name stops the extension from being added, so "a.b" stays as typed. The dot
// in "/dir.x/body" belongs to the folder and does not count.
TEST(ExportPath, AppendsMd3OnlyWithoutADot) {
  EXPECT_EQ(ResolveExportPath("/out/Body"), "/out/Body.md3");
  EXPECT_EQ(ResolveExportPath("/out/a.md3"), "/out/a.md3");
  EXPECT_EQ(ResolveExportPath("/out/a.b"), "/out/a.b");
  EXPECT_EQ(ResolveExportPath("/dir.x/body"), "/dir.x/body.md3");
}

// ---- Import Objects dialog rule ----

TEST(ImportSelectionRule, MessagesAndOkState) {
  const std::string same = "Imported Objects must be the same framecount.";
  const std::string ten = "Only Objects with 10 frames will be valid!";
  struct Case {
    // -1 means there is no model yet: any frame count will do as long as the chosen objects agree.
    // A value of 0 or more is the frame count of the existing model.
    int required;
    std::vector<int> counts;
    std::string message;
    bool ok;
  } cases[] = {
      {-1, {}, same, false}, {-1, {10, 10, 10}, "", true}, {-1, {10, 5}, same, false}, {10, {}, ten, false},
      {10, {10}, "", true},  {10, {10, 5}, ten, false},    {10, {5}, ten, false},
  };
  // An empty choice keeps OK disabled under both rules, and a single object with the wrong count
  // is enough to do so: required 10 with counts 10 and 5 is refused.
  for (const auto& c : cases) {
    const auto state = ImportSelection(c.required, c.counts);
    EXPECT_EQ(state.message, c.message);
    EXPECT_EQ(state.okEnabled, c.ok);
  }
}

// A filter is a list of label and pattern pairs split by bars. Searching for label and pattern
// together pins the pairing, so changing either half fails the test.
TEST(FilterTexts, ImportFramesNamesAscButSelectsAse) {
  EXPECT_NE(std::string(kImportFramesFilter).find("ASCII Mesh Export (*.asc)|*.ase|"), std::string::npos);
  EXPECT_NE(std::string(kImportObjectsFilter).find("ASCII Scene Export (*.ase)|*.ase|"), std::string::npos);
}

// ---- Import Objects ----

TEST_F(Fixture, FirstImportTakesTheSelectedObjectsAndTheFrameNames) {
  // The list is filled one by one because unique_ptr cannot be copied out of a braced initialiser
  // list.
  std::vector<std::unique_ptr<ModelObject>> file;
  file.push_back(MakeMesh("body", 4, 2, 10));
  file.push_back(MakeMesh("head", 3, 1, 10));
  // Ten default placements give the tag ten frames, the same as the two meshes; a different count
  // would make the selection invalid.
  file.push_back(MakeTagObject("tag_head", std::vector<TagPlacement>(10)));
  md3.results.push_back(std::move(file));
  md3.names.push_back({"n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"});
  ui.files.push_back(One("/models/Player.MD3"));
  ui.importSelection = std::vector<int>{0, 1, 2};
  S().m_currentFrame = 7;  // inside the new model: it stays
  S().m_hoverFrame = -1;

  commands->Run(cmd::kImportObjects);

  EXPECT_EQ(ui.fileRequests.at(0).filter, kImportObjectsFilter);
  EXPECT_FALSE(ui.fileRequests.at(0).multiple);
  EXPECT_EQ(md3.paths, std::vector<std::string>{"/models/Player.MD3"});
  ASSERT_EQ(ui.importRows.size(), 3u);
  EXPECT_EQ(ui.importRows[2].name, "tag_head");
  EXPECT_EQ(ui.importRows[2].frameCount, 10);
  // The store held no model when the dialog opened, so the dialog is told that no particular frame
  // count is required.
  EXPECT_EQ(ui.importRequired, -1);
  ASSERT_EQ(S().m_objects.size(), 3u);
  EXPECT_EQ(S().m_frameCount, 10);
  EXPECT_EQ(S().m_currentObject, 0);
  EXPECT_EQ(S().m_currentFrame, 7);
  EXPECT_EQ(S().m_frameNames.size(), 10u);
  EXPECT_EQ(S().m_frameNames[9], "n9");
  // The reader fills the transfer lists and the command moves their contents into the model.
  // Leftovers would be offered again by the next import.
  EXPECT_TRUE(S().m_transferObjects.empty());
  EXPECT_TRUE(S().m_transferFrameNames.empty());
  EXPECT_EQ(CheckStore(S()), "");
  // The bar shows the new model.
  EXPECT_EQ(bar.names, (std::vector<std::string>{"body", "head", "tag_head"}));
  EXPECT_EQ(bar.entry, 0);
  EXPECT_EQ(bar.frameName, "n7");
  // The hover frame is -1, so the place after the slash stays blank.
  EXPECT_EQ(bar.counter, "7 /  ");
  EXPECT_GT(view.redraws, 0);
}

TEST_F(Fixture, FirstImportPutsAStaleCurrentFrameInRange) {
  std::vector<std::unique_ptr<ModelObject>> file;
  file.push_back(MakeMesh("body", 3, 1, 4));
  md3.results.push_back(std::move(file));
  ui.files.push_back(One("/m/a.md3"));
  ui.importSelection = std::vector<int>{0};
  // The file has four frames, so 12 lies outside 0 to 3 and the current frame falls back to 0. In
  // the test above, 7 fits into ten frames and is kept.
  S().m_currentFrame = 12;
  commands->Run(cmd::kImportObjects);
  EXPECT_EQ(S().m_currentFrame, 0);
  EXPECT_EQ(S().m_frameNames.size(), 4u);  // a reader without names gives empty ones
  EXPECT_EQ(CheckStore(S()), "");
}

TEST_F(Fixture, LaterImportRequiresTheModelsFrameCountAndCancelFreesTheTransfer) {
  MakeModel(S(), 1, 10);
  std::vector<std::unique_ptr<ModelObject>> file;
  file.push_back(MakeMesh("short", 3, 1, 5));
  md3.results.push_back(std::move(file));
  ui.files.push_back(One("/m/short.md3"));
  ui.importSelection = std::vector<int>{0};  // OK would stay disabled: nothing may move
  // The fake dialog returns its scripted rows without applying the OK rule. The object has 5
  // frames and the model 10, so the command itself must refuse the selection.
  commands->Run(cmd::kImportObjects);
  EXPECT_EQ(ui.importRequired, 10);
  EXPECT_EQ(S().m_objects.size(), 1u);
  // The refused object must not stay in the transfer list either, although nothing was moved into
  // the model.
  EXPECT_TRUE(S().m_transferObjects.empty());
  EXPECT_EQ(S().m_frameCount, 10);
}

TEST_F(Fixture, ReaderFailureShowsItsMessageAndNoDialog) {
  // With an error set, the fake reader returns before it appends any object, so there is nothing
  // to choose from.
  md3.error = "This is not a MD3!";
  ui.files.push_back(One("/m/bad.md3"));
  commands->Run(cmd::kImportObjects);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"This is not a MD3!"});
  EXPECT_EQ(ui.importDialogs, 0);
  // The frame count is still -1, the value of a store without a model.
  EXPECT_EQ(S().m_frameCount, -1);
}

TEST_F(Fixture, CancelledFileDialogChangesNothing) {
  // An empty optional is the answer of a cancelled dialog. It must end the command before a reader
  // is called or the view is redrawn.
  ui.files.push_back(std::nullopt);
  commands->Run(cmd::kImportObjects);
  EXPECT_TRUE(md3.paths.empty());
  EXPECT_EQ(view.redraws, 0);
}

TEST_F(Fixture, MissingReaderSaysTheFileCannotBeRead) {
  ModelIo io;
  // Only the MD3 reader is set. The extension of "walk.md2" picks the MD2 reader, which this
  // ModelIo leaves unset.
  io.md3 = md3.Fn();
  Commands onlyMd3(app, ui, io);
  ui.files.push_back(One("/m/walk.md2"));
  onlyMd3.Run(cmd::kImportObjects);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("cannot be read"), std::string::npos);
  // The command must not fall back to the MD3 reader it does have.
  EXPECT_TRUE(md3.paths.empty());
}

// ---- Import Frames ----

struct ImportFrames : Fixture {
  void SetUp() override {
    // This override replaces the base version, so the base has to be called by hand, and first: it
    // attaches the ports and creates the commands.
    Fixture::SetUp();
    MakeTwoObjects();
  }
  // Model: "a" (3 vertices, 1 triangle), "b" (4, 2), 2 frames each named m0, m1.
  void MakeTwoObjects() {
    // Also used between the cases of a loop, so it puts back the model, the reader's script and
    // the messages alike.
    S() = ModelStore{};
    md3.results.clear();
    md3.names.clear();
    // The fake reader picks its result by the number of paths recorded so far. Without this, the
    // second case would ask for results[1] while its file sits at results[0], and would read no
    // objects.
    md3.paths.clear();
    ui.messages.clear();
    S().m_objects.push_back(MakeMesh("a", 3, 1, 2));
    S().m_objects.push_back(MakeMesh("b", 4, 2, 2));
    // MakeMesh builds a single object, so the frame count and names of the model are set here and
    // must match the two frames of each mesh.
    S().m_frameCount = 2;
    S().m_frameNames = {"m0", "m1"};
    S().m_currentObject = 0;
  }
  // A file object whose frames carry x + 100 so that their origin shows after the move.
  static std::unique_ptr<ModelObject> FileObject(const std::string& name, int v, int t, int frames,
                                                 double mark) {
    auto o = MakeMesh(name, v, t, frames);
    // MakeMesh leaves z at 0, so a mark in z of vertex 0 tells which file object a frame came from
    // once it has been moved.
    for (auto& f : o->m_frames) f.m_positions[0].z = mark;
    return o;
  }
};

TEST_F(ImportFrames, PairsByNameThenBySizeAndAppendsNames) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> file;  // name, vertex count (triangles = v - 2)
    // Marks count the file's objects from 1. In the first case "b" gets 1 and "a" gets 2, so the
    // model's "a" must end with 2. In the last case the names would pair objects of different
    // sizes, so the sizes decide.
    double markForA, markForB;
  } cases[] = {
      {"names in another order", {{"b", 4}, {"a", 3}}, 2, 1},
      {"other names, same sizes", {{"x", 3}, {"y", 4}}, 1, 2},
      {"name matches but size does not", {{"b", 3}, {"a", 4}}, 1, 2},
  };
  for (const auto& c : cases) {
    MakeTwoObjects();
    std::vector<std::unique_ptr<ModelObject>> file;
    double mark = 1;
    // v - 2 triangles matches both model objects: 3 vertices with 1 triangle and 4 vertices with
    // 2.
    for (const auto& [name, v] : c.file) file.push_back(FileObject(name, v, v - 2, 3, mark++));
    md3.results.push_back(std::move(file));
    md3.names.push_back({"i0", "i1", "i2"});
    ui.files.push_back(FileChoice{{"/m/more.md3"}, 1});
    commands->Run(cmd::kImportFrames);
    // Two old frames and three new ones make five, so index 2 is the first imported frame.
    ASSERT_EQ(S().m_frameCount, 5) << c.what;
    EXPECT_EQ(S().m_objects[0]->m_frames[2].m_positions[0].z, c.markForA) << c.what;
    EXPECT_EQ(S().m_objects[1]->m_frames[2].m_positions[0].z, c.markForB) << c.what;
    EXPECT_EQ(S().m_frameNames, (std::vector<std::string>{"m0", "m1", "i0", "i1", "i2"})) << c.what;
    EXPECT_EQ(CheckStore(S()), "") << c.what;
    EXPECT_TRUE(S().m_transferObjects.empty());
  }
}

TEST_F(ImportFrames, MismatchesStopWithTheirMessages) {
  struct Case {
    // The model has two objects. The cases are a file with one object, a file whose own objects
    // differ in frame count, and a file whose second object has 5 vertices, which no model object
    // has.
    std::vector<std::pair<int, int>> file;  // vertices, frames
    const char* message;
  } cases[] = {
      {{{3, 2}}, kObjectCountMismatch},
      {{{3, 2}, {4, 3}}, kFrameCountMismatch},
      {{{3, 2}, {5, 2}}, kNoMatchingObject},
  };
  for (const auto& c : cases) {
    MakeTwoObjects();
    std::vector<std::unique_ptr<ModelObject>> file;
    // All file objects are named "z", which no model object is called, so pairing can rest on size
    // alone.
    for (const auto& [v, f] : c.file) file.push_back(FileObject("z", v, v - 2, f, 9));
    md3.results.push_back(std::move(file));
    ui.files.push_back(FileChoice{{"/m/bad.md3"}, 1});
    // The redraw count keeps growing from case to case, so it is compared with its value just
    // before the command.
    const int redraws = view.redraws;
    commands->Run(cmd::kImportFrames);
    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(S().m_frameCount, 2);
    // In the last case the first file object does fit "a". Its frames must still not be appended,
    // or the objects would end up with different frame counts.
    EXPECT_EQ(S().m_objects[0]->m_frames.size(), 2u);
    EXPECT_TRUE(S().m_transferObjects.empty());
    EXPECT_EQ(view.redraws, redraws);  // a stop refreshes nothing
  }
}

TEST_F(ImportFrames, EarlierFileStaysWhenALaterOneFails) {
  std::vector<std::unique_ptr<ModelObject>> good, bad;
  good.push_back(FileObject("a", 3, 1, 1, 1));
  good.push_back(FileObject("b", 4, 2, 1, 2));
  // The second file brings one object for a model of two, so it is refused after the first file
  // has already gone in.
  bad.push_back(FileObject("a", 3, 1, 1, 3));
  md3.results.push_back(std::move(good));
  md3.results.push_back(std::move(bad));
  std::vector<std::unique_ptr<ModelObject>> never;
  never.push_back(FileObject("a", 3, 1, 1, 4));
  never.push_back(FileObject("b", 4, 2, 1, 4));
  md3.results.push_back(std::move(never));
  // The reader hands out its results in call order, so A gets the good file and B the bad one. A
  // third call would deliver a file that fits, and the frame count would then be 4 instead of 3.
  ui.files.push_back(FileChoice{{"/m/A.md3", "/m/B.md3", "/m/C.md3"}, 1});
  commands->Run(cmd::kImportFrames);
  EXPECT_EQ(ui.fileRequests.at(0).filter, kImportFramesFilter);
  EXPECT_TRUE(ui.fileRequests.at(0).multiple);
  EXPECT_EQ(md3.paths, (std::vector<std::string>{"/m/A.md3", "/m/B.md3"}));  // C is skipped
  EXPECT_EQ(S().m_frameCount, 3);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kObjectCountMismatch});
  EXPECT_EQ(CheckStore(S()), "");
}

TEST_F(ImportFrames, IntoAnEmptyModelGivesTheObjectCountMessage) {
  // Puts the store back to a state without a model. The file has one object against none, so the
  // count check has to answer before any pairing is tried.
  S().m_objects.clear();
  S().m_frameCount = -1;
  S().m_frameNames.clear();
  std::vector<std::unique_ptr<ModelObject>> file;
  file.push_back(FileObject("a", 3, 1, 1, 1));
  md3.results.push_back(std::move(file));
  ui.files.push_back(FileChoice{{"/m/A.md3"}, 1});
  commands->Run(cmd::kImportFrames);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kObjectCountMismatch});
}

TEST_F(ImportFrames, TagsStayTagsWithPlacementsForTheNewFrames) {
  // The two meshes go, since the file below holds a single tag and the object counts have to
  // agree.
  S().m_objects.clear();
  TagPlacement p;
  p.origin = {1, 2, 3};
  S().m_objects.push_back(MakeTagObject("tag_weapon", {p, p}));
  S().m_frameCount = 2;
  S().m_frameNames = {"m0", "m1"};
  TagPlacement q;  // turned a quarter about y and moved
  q.origin = {5, 0, 0};
  q.axisX = {0, 0, -1};
  q.axisY = {0, 1, 0};
  q.axisZ = {1, 0, 0};
  std::vector<std::unique_ptr<ModelObject>> file;
  file.push_back(MakeTagObject("tag_weapon", {q}));
  md3.results.push_back(std::move(file));
  ui.files.push_back(FileChoice{{"/m/A.md3"}, 1});
  commands->Run(cmd::kImportFrames);
  const ModelObject& tag = *S().m_objects[0];
  EXPECT_EQ(tag.m_type, kTagObject);
  ASSERT_EQ(tag.m_frames.size(), 3u);
  // Index 2 is the imported frame, after the two the tag already had. Its placement must be q, not
  // a copy of the old p.
  const TagPlacement& t = tag.m_frames[2].m_tag;
  const float expected[4][3] = {{5, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
  // Pointers to the four vectors, in the order of the rows in expected, let one loop compare
  // origin and axes.
  const std::array<float, 3>* got[4] = {&t.origin, &t.axisX, &t.axisY, &t.axisZ};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR((*got[i])[k], expected[i][k], 1e-5) << i << "," << k;
  // The old frames keep their placement p, whose origin has z = 3.
  EXPECT_NEAR(tag.m_frames[0].m_tag.origin[2], 3, 1e-5);
}

// ---- Export ----

struct Export : Fixture {
  void SetUp() override {
    Fixture::SetUp();
    MakeThreeObjects();
  }
  void MakeThreeObjects() {
    // MakeModel appends its objects, so the store is emptied first; otherwise a second call would
    // leave six objects.
    S() = ModelStore{};
    MakeModel(S(), 3, 5);
    // Queues one answer for the save dialog. It has no extension, so the writer must be given
    // "/out/Body.md3".
    ui.files.push_back(One("/out/Body"));
  }
};

TEST_F(Export, OptionsChooseObjectsFramesAndNames) {
  struct Case {
    const char* what;
    bool objectsOnly, framesOnly;
    std::vector<std::string> objects;
    std::vector<std::string> frames;
  } cases[] = {
      {"everything", false, false, {"o0", "o1", "o2"}, {"f0", "f1", "f2", "f3", "f4"}},
      {"second object only", true, false, {"o1"}, {"f0", "f1", "f2", "f3", "f4"}},
      {"frames 1 and 4", false, true, {"o0", "o1", "o2"}, {"f1", "f4"}},
      {"both", true, true, {"o1"}, {"f1", "f4"}},
  };
  for (const auto& c : cases) {
    MakeThreeObjects();
    S().m_objects[1]->m_selected = 1;
    // Frame selection is stored per object, so frames 1 and 4 are marked in all three.
    for (auto& o : S().m_objects) o->m_frames[1].m_selected = o->m_frames[4].m_selected = 1;
    ui.exportSetup = ExportSetupValues{"model", c.objectsOnly, c.framesOnly};
    // The earlier sets point into the model that MakeThreeObjects has just replaced, so they are
    // dropped before anything reads them.
    written.clear();
    writtenObjectNames.clear();
    writtenPaths.clear();
    commands->Run(cmd::kExportObjects);
    ASSERT_EQ(written.size(), 1u) << c.what;
    EXPECT_EQ(writtenPaths[0], "/out/Body.md3");
    EXPECT_EQ(writtenObjectNames, c.objects) << c.what;
    EXPECT_EQ(written[0].frameNames, c.frames) << c.what;
    for (const auto& o : written[0].objects) {
      ASSERT_EQ(o.frames.size(), c.frames.size());
      // The writer sees the model's own frames, not copies.
      const int k = c.framesOnly ? 1 : 0;
      // Comparing addresses proves that the set refers to the model's frames. The first frame
      // written is 1 when only selected frames go out, and 0 otherwise.
      EXPECT_EQ(o.frames[0], &o.object->m_frames[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(written[0].internalName, "model");
    // The name typed in the setup dialog goes to the model as well as to the file.
    EXPECT_EQ(S().m_internalName, "model");
    EXPECT_EQ(S().m_objects.size(), 3u);
    EXPECT_EQ(CheckStore(S()), "");
  }
}

TEST_F(Export, NothingSelectedGivesTheMessagesAndWritesNothing) {
  // MakeModel selects nothing, so asking for selected objects only, and then for selected frames
  // only, leaves an empty set each time.
  ui.exportSetup = ExportSetupValues{"", true, false};
  commands->Run(cmd::kExportObjects);
  ui.files.push_back(One("/out/Body"));
  ui.exportSetup = ExportSetupValues{"", false, true};
  commands->Run(cmd::kExportObjects);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{kNoSelectedObjects, kNoSelectedFrames}));
  EXPECT_TRUE(written.empty());
}

TEST_F(Export, EmptyModelAndCancelDoNothing) {
  ui.exportSetup = std::nullopt;
  commands->Run(cmd::kExportObjects);  // setup cancelled
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(view.redraws, 0);
  S().FreeModel();
  // Together with the freed objects, a frame count of -1 gives the state of a store without a
  // model.
  S().m_frameCount = -1;
  ui.files.push_back(One("/out/x"));
  commands->Run(cmd::kExportObjects);
  // The one request comes from the first run, which asked for a file name and was then cancelled
  // in the setup dialog.
  EXPECT_EQ(ui.fileRequests.size(), 1u);  // no save dialog for an empty model
}

TEST_F(Export, SecondExportCarriesOnlyTheSecondName) {
  ui.exportSetup = ExportSetupValues{"first", false, false};
  commands->Run(cmd::kExportObjects);
  ui.files.push_back(One("/out/b.md3"));
  // The first export left "first" in the model. The empty name has to overwrite it, not be taken
  // as a wish to keep it.
  ui.exportSetup = ExportSetupValues{"", false, false};
  commands->Run(cmd::kExportObjects);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].internalName, "");
  EXPECT_EQ(writtenPaths[1], "/out/b.md3");
}

TEST_F(Export, WriterFailureIsShownAndTheModelStays) {
  ModelIo io;
  // The writer reports an error without touching the set, so whatever changes in the model would
  // come from the command.
  io.writeMd3 = [](const std::string&, const ExportSet&) { return FormatResult{kCreateError, {}}; };
  Commands failing(app, ui, io);
  ui.exportSetup = ExportSetupValues{"", false, false};
  // The current frame and the selection get values other than their defaults, so a reset during
  // the failed export would be noticed.
  S().m_currentFrame = 3;
  S().m_objects[2]->m_selected = 1;
  failing.Run(cmd::kExportObjects);
  EXPECT_EQ(ui.messages, std::vector<std::string>{kCreateError});
  EXPECT_EQ(S().m_currentFrame, 3);
  EXPECT_EQ(S().m_objects[2]->m_selected, 1);
  EXPECT_EQ(CheckStore(S()), "");
}

// ---- Options bar text flow ----

TEST(FrameCounter, Texts) {
  ModelStore s;
  MakeModel(s, 1, 10);
  struct Case {
    // The model has frames 0 to 9. A current frame of 10 or -1 gives an empty text, even with a
    // valid hover frame, and a hover frame of -1 leaves a blank after the slash.
    int current, hover;
    std::string text;
  } cases[] = {{3, -1, "3 /  "}, {3, 7, "3 / 7"}, {0, -1, "0 /  "}, {10, -1, ""}, {-1, 2, ""}};
  for (const auto& c : cases) {
    s.m_currentFrame = c.current;
    s.m_hoverFrame = c.hover;
    EXPECT_EQ(FrameCounterText(s), c.text) << c.current << "," << c.hover;
  }
  // Without objects the text is empty, although frame 3 would fit the frame count still held in
  // the store.
  s.m_objects.clear();
  s.m_currentFrame = 3;
  EXPECT_EQ(FrameCounterText(s), "");
}

TEST_F(Fixture, TypedFrameNameSurvivesRefreshesButShaderTextNeedsApplying) {
  MakeModel(S(), 2, 4);
  S().m_hoverFrame = -1;
  app.UpdateFrameText();
  app.UpdateControls();
  bar.frameName = "walk";  // typed, not applied
  // The command stores the typed name in the model before the bar is refreshed, so the refresh
  // writes back the same text.
  commands->Run(cmd::kToggleSelected);
  EXPECT_EQ(S().m_frameNames[0], "walk");
  EXPECT_EQ(bar.frameName, "walk");

  bar.shader = "typed/skin";
  // The refresh fills the shader field from the current object, whose shader is still empty, so
  // text that was not applied is lost.
  commands->Run(cmd::kToggleSelected);  // plain refresh drops the shader text
  EXPECT_EQ(S().m_objects[0]->m_shader, "");
  EXPECT_EQ(bar.shader, "");
  bar.shader = "typed/skin";
  commands->Run(cmd::kSelectAllObjects);  // applies it first
  EXPECT_EQ(S().m_objects[0]->m_shader, "typed/skin");

  bar.frameName = "run";
  // The typed name must go to frame 0 before the current frame moves on. In the other order frame
  // 1 would be renamed to "run" and frame 0 would keep its old name.
  commands->Run(cmd::kNextFrame);
  EXPECT_EQ(S().m_frameNames[0], "run");
  EXPECT_EQ(bar.frameName, "f1");
  EXPECT_EQ(bar.counter, "1 /  ");
}

TEST_F(Fixture, ImportAndExportRefreshShowTheModelsFrameName) {
  MakeModel(S(), 1, 3);
  app.UpdateFrameText();
  app.UpdateControls();
  bar.frameName = "typed";
  ui.files.push_back(One("/out/x"));
  ui.exportSetup = ExportSetupValues{"", false, false};
  // Unlike the commands in the test above, export does not apply the typed frame name. The refresh
  // afterwards puts the model's own "f0" back into the field.
  commands->Run(cmd::kExportObjects);
  EXPECT_EQ(S().m_frameNames[0], "f0");
  EXPECT_EQ(bar.frameName, "f0");
}

TEST_F(Fixture, RenameRuleAndTheListKeepsOldNamesUntilRefreshed) {
  MakeModel(S(), 2, 1);
  app.UpdateControls();
  // The edit field reports its whole text on each change. "o1" belongs to the other object and is
  // refused, while "o12" is free and accepted, so typing through a taken name does no harm.
  app.OnObjectEditChange("o1");  // another object's name
  EXPECT_EQ(S().m_objects[0]->m_name, "o0");
  app.OnObjectEditChange("o12");
  EXPECT_EQ(S().m_objects[0]->m_name, "o12");
  // The model already has the new name, but the list is not rebuilt during typing; opening it
  // brings the names up to date.
  EXPECT_EQ(bar.names[0], "o0");
  app.OnObjectDropDown();
  EXPECT_EQ(bar.names[0], "o12");
}

TEST_F(Fixture, SelectionChangeAppliesShaderToThePreviousObject) {
  MakeModel(S(), 2, 1);
  S().m_objects[1]->m_shader = "s1";
  app.UpdateControls();
  bar.shader = "s0";
  // The shader text belongs to the object that was current while it was typed. It has to be stored
  // before the switch, or "s0" would land on object 1 and replace "s1".
  app.OnObjectSelChange(1);
  EXPECT_EQ(S().m_objects[0]->m_shader, "s0");
  EXPECT_EQ(S().m_currentObject, 1);
  EXPECT_EQ(bar.shader, "s1");
  EXPECT_EQ(bar.entry, 1);
}

TEST_F(Fixture, CheckBoxesFollowTheCurrentObject) {
  // The three objects cover the states of the tag box: a mesh with a single triangle can become a
  // tag, a tag can be turned back, and a mesh with two triangles cannot become one.
  S().m_objects.push_back(MakeMesh("one", 3, 1, 1));
  S().m_objects.push_back(MakeTagObject("tag", {TagPlacement{}}));
  S().m_objects.push_back(MakeMesh("two", 4, 2, 1));
  S().m_frameCount = 1;
  S().m_frameNames = {"f"};
  S().m_objects[1]->m_selected = 1;
  struct Case {
    int current;
    bool selChecked, selEnabled, tagChecked, tagEnabled;
  } cases[] = {
      {-1, false, false, false, false},
      {0, false, true, false, true},
      {1, true, true, true, true},
      {2, false, true, false, false},
  };
  for (const auto& c : cases) {
    // The current object is set directly, so UpdateControls alone has to bring the boxes in line.
    // With -1 there is no current object, and both boxes must be unchecked and disabled.
    S().m_currentObject = c.current;
    app.UpdateControls();
    EXPECT_EQ(bar.selectedChecked, c.selChecked) << c.current;
    EXPECT_EQ(bar.selectedEnabled, c.selEnabled) << c.current;
    EXPECT_EQ(bar.tagChecked, c.tagChecked) << c.current;
    EXPECT_EQ(bar.tagEnabled, c.tagEnabled) << c.current;
  }
}

TEST(Ports, NothingReachesAbsentBarOrView) {
  // No bar or view is attached, so each call below has to cope with absent ports.
  ModelCompilerApp app;
  MakeModel(app.store, 1, 2);
  app.UpdateControls();
  app.RedrawView();
  // With no bar there is no typed text. Treating that as an empty name would wipe "f0", which the
  // last check rules out.
  app.ApplyFrameName();
  app.OnObjectSelChange(0);
  EXPECT_EQ(app.store.m_frameNames[0], "f0");
}

}  // namespace
}  // namespace modelforge::ui::test
