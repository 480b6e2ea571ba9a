// The editing commands on an in-memory store: selection, stepping, deleting, shifting frames,
// the tag toggle and the background colour.
#include <gtest/gtest.h>

#include "fakes.h"
#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/commands.h"

namespace modelforge::ui::test {
namespace {

// These tests drive the editing commands by id through Commands::Run and then read the outcome
// from the store and from the fakes. Each test gets its own fixture, so no model, selection or
// recorded message carries over from one test to the next, and SetUp attaches the fake bar and
// view before the body runs. A test fills the store, puts the dialog answers into the fake UI,
// runs a command, and compares objects, frames, names and current indices. Tests that run several
// cases in a loop share one fixture and must rebuild what the previous case changed.
struct Editing : ::testing::Test {
  ModelCompilerApp app;
  FakeBar bar;
  FakeView view;
  FakeUi ui;
  Commands commands{app, ui, ModelIo{}};

  void SetUp() override {
    app.AttachBar(&bar);
    app.AttachView(&view);
  }
  ModelStore& S() { return app.store; }
  // Sets the flag in every object, because a frame's selection is expected to be the same in all
  // of them. It adds to what is already selected, and the indices must be below the frame count,
  // since nothing checks them.
  void SelectFrames(std::initializer_list<int> frames) {
    for (auto& o : S().m_objects)
      for (int f : frames) o->m_frames[f].m_selected = 1;
  }
  std::vector<int> SelectedObjects() {
    std::vector<int> out;
    for (const auto& o : S().m_objects) out.push_back(o->m_selected);
    return out;
  }
};

// Starting from {0, 1, 0}, each command works on the result of the one before, so the order of the
// steps matters.
TEST_F(Editing, ObjectSelectionAllNoneInvertAndToggle) {
  MakeModel(S(), 3, 2);
  S().m_objects[1]->m_selected = 1;
  commands.Run(cmd::kInvertObjectSelection);
  EXPECT_EQ(SelectedObjects(), (std::vector<int>{1, 0, 1}));
  commands.Run(cmd::kSelectNoObjects);
  EXPECT_EQ(SelectedObjects(), (std::vector<int>{0, 0, 0}));
  commands.Run(cmd::kSelectAllObjects);
  EXPECT_EQ(SelectedObjects(), (std::vector<int>{1, 1, 1}));
  S().m_currentObject = 2;
  commands.Run(cmd::kToggleSelected);
  EXPECT_EQ(SelectedObjects(), (std::vector<int>{1, 1, 0}));
  EXPECT_FALSE(bar.selectedChecked);
  // With no current object the toggle must change nothing, so the flags stay at {1, 1, 0}.
  S().m_currentObject = -1;
  commands.Run(cmd::kToggleSelected);
  EXPECT_EQ(SelectedObjects(), (std::vector<int>{1, 1, 0}));
}

TEST_F(Editing, FrameSelectionIsTheSameInEveryObject) {
  MakeModel(S(), 2, 4);
  S().m_objects[0]->m_frames[1].m_selected = 1;
  S().m_objects[1]->m_frames[1].m_selected = 1;
  commands.Run(cmd::kInvertFrameSelection);
  for (const auto& o : S().m_objects) {
    std::vector<int> sel;
    for (const auto& f : o->m_frames) sel.push_back(f.m_selected);
    EXPECT_EQ(sel, (std::vector<int>{1, 0, 1, 1}));
  }
  // Clearing first means that each 1 checked below comes from kSelectAllFrames and not from the
  // inversion.
  commands.Run(cmd::kSelectNoFrames);
  commands.Run(cmd::kSelectAllFrames);
  for (const auto& o : S().m_objects)
    for (const auto& f : o->m_frames) EXPECT_EQ(f.m_selected, 1);
}

// With 10 frames the valid indices are 0 to 9. The start value 12 is out of range on purpose: the
// next frame is then 0 and the previous one 9.
TEST_F(Editing, StepsWrapAround) {
  MakeModel(S(), 1, 10);
  struct Case {
    int from, command, to;
  } cases[] = {{0, cmd::kPreviousFrame, 9}, {9, cmd::kNextFrame, 0},  {4, cmd::kNextFrame, 5},
               {4, cmd::kPreviousFrame, 3}, {12, cmd::kNextFrame, 0}, {12, cmd::kPreviousFrame, 9}};
  for (const auto& c : cases) {
    S().m_currentFrame = c.from;
    commands.Run(c.command);
    EXPECT_EQ(S().m_currentFrame, c.to) << c.from << " " << c.command;
  }
  ModelStore& s = S();
  // An emptied store has a frame count of -1, and a step must then leave the current frame alone.
  s.m_objects.clear();
  s.m_frameCount = -1;
  s.m_currentFrame = 0;
  commands.Run(cmd::kNextFrame);
  EXPECT_EQ(s.m_currentFrame, 0);
}

// Frames 2 and 5 move as a block and keep their order. Before current frame 4 stand the unselected
// frames 0, 1 and 3, so the block lands at index 3. In all three cases the current frame becomes
// the first moved one.
TEST_F(Editing, ShiftSelectedFramesMovesFramesAndNames) {
  struct Case {
    int result;
    std::vector<int> order;
    int current;
  } cases[] = {
      {kShiftBeforeCurrent, {0, 1, 3, 2, 5, 4, 6, 7}, 3},
      {kShiftToStart, {2, 5, 0, 1, 3, 4, 6, 7}, 0},
      {kShiftToEnd, {0, 1, 3, 4, 6, 7, 2, 5}, 6},
  };
  for (const auto& c : cases) {
    // The previous case left the frames and names reordered, so each case needs a new model.
    S().m_objects.clear();
    MakeModel(S(), 2, 8);
    SelectFrames({2, 5});
    S().m_currentFrame = 4;
    app.UpdateFrameText();
    app.UpdateControls();
    ui.shiftResult = c.result;
    commands.Run(cmd::kShiftSelectedFrames);
    for (const auto& o : S().m_objects) EXPECT_EQ(FrameOrder(*o), c.order) << c.result;
    std::vector<std::string> names;
    // A name travels with its frame, so the expected names follow from the expected order.
    for (int f : c.order) names.push_back("f" + std::to_string(f));
    EXPECT_EQ(S().m_frameNames, names) << c.result;
    EXPECT_EQ(S().m_currentFrame, c.current) << c.result;
    EXPECT_EQ(bar.frameName, names[static_cast<std::size_t>(c.current)]);
  }
}

TEST_F(Editing, ShiftBeforeCurrentWhenTheCurrentFrameIsSelected) {
  MakeModel(S(), 1, 6);
  SelectFrames({1, 3});
  S().m_currentFrame = 3;
  ui.shiftResult = kShiftBeforeCurrent;
  commands.Run(cmd::kShiftSelectedFrames);
  // U = 0, 2, 4, 5; two of them lie before frame 3.
  EXPECT_EQ(FrameOrder(*S().m_objects[0]), (std::vector<int>{0, 2, 1, 3, 4, 5}));
  // Index 2 now holds frame 1, the first of the moved block; the current index does not follow
  // frame 3, which ends at index 3.
  EXPECT_EQ(S().m_currentFrame, 2);
}

TEST_F(Editing, ShiftDoesNothingWithoutSelectionOrOnCancel) {
  MakeModel(S(), 1, 4);
  // The answer asks for a real shift, so only the missing selection can stop it here.
  ui.shiftResult = kShiftToStart;
  commands.Run(cmd::kShiftSelectedFrames);
  EXPECT_EQ(FrameOrder(*S().m_objects[0]), (std::vector<int>{0, 1, 2, 3}));
  SelectFrames({3});
  ui.shiftResult = kShiftCancel;
  commands.Run(cmd::kShiftSelectedFrames);
  EXPECT_EQ(FrameOrder(*S().m_objects[0]), (std::vector<int>{0, 1, 2, 3}));
  // This covers both runs: neither the empty selection nor the cancel may cause a redraw.
  EXPECT_EQ(view.redraws, 0);
}

TEST_F(Editing, DeleteSelectedFramesKeepsTheRestAndTheirNames) {
  MakeModel(S(), 2, 3);
  SelectFrames({0, 1});
  S().m_currentFrame = 2;
  app.UpdateFrameText();
  commands.Run(cmd::kDeleteSelectedFrames);
  EXPECT_EQ(S().m_frameCount, 1);
  // The old index 2 lies past the single frame left, so it must come back to 0.
  EXPECT_EQ(S().m_currentFrame, 0);
  for (const auto& o : S().m_objects) EXPECT_EQ(FrameOrder(*o), std::vector<int>{2});
  EXPECT_EQ(S().m_frameNames, std::vector<std::string>{"f2"});
  EXPECT_EQ(CheckStore(S()), "");
}

// Deleting frame 0 moves each name down by one while the current index stays 1. Were the old
// current name "b" written back at index 1 after the removal, the names would read b, b, d.
TEST_F(Editing, DeleteSelectedFramesGivesNoSurvivorAnotherFramesName) {
  MakeModel(S(), 1, 4);
  S().m_frameNames = {"a", "b", "c", "d"};
  S().m_currentFrame = 1;
  app.UpdateFrameText();
  app.UpdateControls();
  SelectFrames({0});
  commands.Run(cmd::kDeleteSelectedFrames);
  EXPECT_EQ(S().m_frameNames, (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(bar.frameName, "c");  // the name of the frame now current (index 1)
}

TEST_F(Editing, DeletingAllFramesAsksAndDeletesEverythingOnYes) {
  for (bool yes : {false, true}) {
    S().m_objects.clear();
    MakeModel(S(), 2, 8);
    SelectFrames({0, 1, 2, 3, 4, 5, 6, 7});
    ui.yesNo = {yes};
    // Cleared so that each pass is checked for exactly one question; answering no must leave both
    // objects and all 8 frames.
    ui.questions.clear();
    commands.Run(cmd::kDeleteSelectedFrames);
    EXPECT_EQ(ui.questions, std::vector<std::string>{"All frames are selected.  Delete all objects?"});
    EXPECT_EQ(S().m_objects.size(), yes ? 0u : 2u);
    EXPECT_EQ(S().m_frameCount, yes ? -1 : 8);
    EXPECT_EQ(S().m_currentObject, yes ? -1 : 0);
  }
}

TEST_F(Editing, DeleteSelectedObjectsKeepsTheOthersInOrder) {
  MakeModel(S(), 4, 2);
  S().m_objects[1]->m_selected = 1;
  S().m_objects[3]->m_selected = 1;
  S().m_currentObject = 3;
  commands.Run(cmd::kDeleteSelectedObjects);
  ASSERT_EQ(S().m_objects.size(), 2u);
  EXPECT_EQ(S().m_objects[0]->m_name, "o0");
  EXPECT_EQ(S().m_objects[1]->m_name, "o2");
  // The current object was itself deleted, so the selection falls back to the first one left.
  EXPECT_EQ(S().m_currentObject, 0);
  EXPECT_EQ(S().m_frameCount, 2);
  EXPECT_EQ(bar.names, (std::vector<std::string>{"o0", "o2"}));
}

TEST_F(Editing, TagToggleOnATriangleGivesTheAxes) {
  auto tri = MakeMesh("marker", 3, 1, 2);
  // The first vertex is the origin, the second lies 2 units along +Z and the third 1 unit along
  // -X. The expected axes have length 1, so the side lengths must not show in them. The second
  // frame is the same triangle moved by 5 in X, which may change only the origin.
  tri->m_frames[0].m_positions = {{0, 0, 0}, {0, 0, 2}, {-1, 0, 0}};
  tri->m_frames[1].m_positions = {{5, 0, 0}, {5, 0, 2}, {4, 0, 0}};
  S().m_objects.push_back(std::move(tri));
  // The mesh is pushed in directly, so the frame count, names and current object have to be set to
  // match it.
  S().m_frameCount = 2;
  S().m_frameNames = {"a", "b"};
  S().m_currentObject = 0;
  commands.Run(cmd::kToggleTag);
  const ModelObject& o = *S().m_objects[0];
  EXPECT_EQ(o.m_type, kTagObject);
  EXPECT_TRUE(bar.tagChecked);
  for (int f = 0; f < 2; ++f) {
    const TagPlacement& t = o.m_frames[f].m_tag;
    EXPECT_NEAR(t.origin[0], f == 0 ? 0 : 5, 1e-6);
    const std::array<float, 3> expected[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::array<float, 3>* axes[3] = {&t.axisX, &t.axisY, &t.axisZ};
    for (int a = 0; a < 3; ++a)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR((*axes[a])[k], expected[a][k], 1e-6) << f << a << k;
  }
  // The vertices themselves stay as they were.
  EXPECT_EQ(o.m_frames[0].m_positions[2].x, -1);
}

// The turned axes and the three different origin values would reveal a swapped axis or coordinate
// after the trip from tag to mesh and back. The tolerance leaves room for float rounding.
TEST_F(Editing, TagToggleTwiceGivesTheSamePlacements) {
  TagPlacement p;
  p.origin = {1, 2, 3};
  p.axisX = {0, 0, -1};
  p.axisY = {0, 1, 0};
  p.axisZ = {1, 0, 0};
  S().m_objects.push_back(MakeTagObject("tag", {p}));
  S().m_frameCount = 1;
  S().m_frameNames = {"a"};
  S().m_currentObject = 0;
  commands.Run(cmd::kToggleTag);
  EXPECT_EQ(S().m_objects[0]->m_type, kMeshObject);
  EXPECT_FALSE(bar.tagChecked);
  // The box must stay enabled, or the user could not turn the triangle back into a tag.
  EXPECT_TRUE(bar.tagEnabled);
  commands.Run(cmd::kToggleTag);
  const TagPlacement& t = S().m_objects[0]->m_frames[0].m_tag;
  EXPECT_EQ(S().m_objects[0]->m_type, kTagObject);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(t.origin[k], p.origin[k], 1e-5);
    EXPECT_NEAR(t.axisX[k], p.axisX[k], 1e-5);
    EXPECT_NEAR(t.axisY[k], p.axisY[k], 1e-5);
    EXPECT_NEAR(t.axisZ[k], p.axisZ[k], 1e-5);
  }
}

TEST_F(Editing, TagToggleIgnoresObjectsWithMoreThanOneTriangle) {
  S().m_objects.push_back(MakeMesh("quad", 4, 2, 1));
  S().m_frameCount = 1;
  S().m_frameNames = {"a"};
  S().m_currentObject = 0;
  commands.Run(cmd::kToggleTag);
  EXPECT_EQ(S().m_objects[0]->m_type, kMeshObject);
  EXPECT_EQ(view.redraws, 0);
}

TEST_F(Editing, BackgroundColourApplyOkAndCancel) {
  ui.applies = {{0.1f, 0.2f, 0.3f}};
  ui.colourResult = std::nullopt;  // Cancel after Apply keeps the applied colour
  commands.Run(cmd::kBackgroundColor);
  EXPECT_EQ(S().m_backgroundColor, (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0}));
  // Without an Apply, the second colour can only come from the value the dialog returns.
  ui.applies.clear();
  ui.colourResult = Rgb{2, -1, 0.5f};  // not clamped
  commands.Run(cmd::kBackgroundColor);
  EXPECT_EQ(S().m_backgroundColor, (std::array<float, 4>{2, -1, 0.5f, 0}));
}

TEST_F(Editing, ErrorCheckOnlyTalks) {
  commands.Run(cmd::kErrorCheckObjects);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Can you guess which features are not complete yet?!"});
}

TEST_F(Editing, UnknownIdsRunNothing) {
  EXPECT_FALSE(commands.Run(57600));  // a standard accelerator's id
  EXPECT_FALSE(commands.Run(101));
  // A known id returns true, which shows that the false results above depend on the id.
  EXPECT_TRUE(commands.Run(cmd::kErrorCheckObjects));
}

}  // namespace
}  // namespace modelforge::ui::test
