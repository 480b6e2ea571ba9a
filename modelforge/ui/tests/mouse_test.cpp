// The view's mouse state machine as scripted event sequences, and the camera arithmetic
// against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fakes.h"
#include "modelforge/ui/camera.h"
#include "modelforge/ui/gl_view.h"
#include "modelforge/ui/view_mouse.h"

namespace modelforge::ui::test {
namespace {

// ---- Camera ----

TEST(Camera, TrackballDragRightTurnsAboutTheUpAxis) {
  ViewCamera c;
  // 100 x 100: the trackball's centre is at (45, 45); 9 pixels right is p = (0.2, 0).
  Trackball(c, 45, 45, 54, 45, 100, 100, HandleConstraint::None);
  // 0.25 is the sine of the turn and 0.968246 its cosine, sqrt(1 - 0.0625). The two sine entries
  // have opposite signs, which fixes the direction of the turn.
  EXPECT_NEAR(c.orientation[0][2], -0.25, 1e-4);
  EXPECT_NEAR(c.orientation[2][0], 0.25, 1e-4);
  EXPECT_NEAR(c.orientation[0][0], 0.968246, 1e-4);
  EXPECT_NEAR(c.orientation[1][1], 1, 1e-6);
  EXPECT_NEAR(c.orientation[1][0], 0, 1e-6);
}

TEST(Camera, TrackballEqualPointsAndConstraints) {
  ViewCamera c;
  Trackball(c, 30, 30, 30, 30, 100, 100, HandleConstraint::None);
  // Exact equality: a drag of no length must not even add rounding error. It also leaves c fresh
  // for the next drag.
  EXPECT_EQ(c.orientation, ViewCamera{}.orientation);
  // A horizontal handle drag ignores the vertical motion: only a turn about the up axis.
  Trackball(c, 45, 45, 54, 80, 100, 100, HandleConstraint::Horizontal);
  // The 35 pixels of vertical motion are dropped, leaving the same 9 pixels right and the same
  // -0.25 as in the plain drag.
  EXPECT_NEAR(c.orientation[0][2], -0.25, 1e-4);
  EXPECT_NEAR(c.orientation[1][1], 1, 1e-6);
  // A vertical one ignores the horizontal motion: the up axis turns, the right axis stays.
  ViewCamera v;
  Trackball(v, 45, 45, 90, 54, 100, 100, HandleConstraint::Vertical);
  EXPECT_NEAR(v.orientation[0][0], 1, 1e-6);
  // The 9 vertical pixels give a cosine of about 0.968, below the limit, while the 45 horizontal
  // ones have no effect.
  EXPECT_LT(v.orientation[1][1], 0.99);
  // No area: no turn.
  ViewCamera z;
  // A view of zero size gives no scale to divide by, so the orientation must stay exactly as it
  // was.
  Trackball(z, 0, 0, 10, 10, 0, 0, HandleConstraint::None);
  EXPECT_EQ(z.orientation, ViewCamera{}.orientation);
}

TEST(Camera, TrackballKeepsTheOrientationOrthonormal) {
  ViewCamera c;
  // The fixed seed makes the sequence repeatable. Each drag builds on the last one's orientation,
  // so small float errors would add up over 10000 turns if nothing corrected them.
  std::mt19937 rng(3);
  for (int i = 0; i < 10000; ++i)
    Trackball(c, int(rng() % 600), int(rng() % 500), int(rng() % 600), int(rng() % 500), 600, 500,
              HandleConstraint::None);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      // Columns a and b are multiplied: a column with itself must give 1, two different ones 0.
      // The sum is in double so that the check adds little error of its own.
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += double(c.orientation[k][a]) * double(c.orientation[k][b]);
      EXPECT_NEAR(dot, a == b ? 1 : 0, 1e-3);
    }
}

TEST(Camera, ZoomStepsAndLimits) {
  ViewCamera c;
  Zoom(c, 10);  // 175 * 0.998004^10
  EXPECT_NEAR(c.distance, 171.538, 1e-3);
  Zoom(c, -10);  // * 1.002^10
  // The step works on the current distance, and 0.998004 is 1 / 1.002, so ten steps back lead to
  // about 175 again.
  EXPECT_NEAR(c.distance, 171.538 * 1.020180, 1e-2);
  // Powers this large leave the range of a double, towards zero here and towards infinity below.
  // The limits must still yield a finite distance.
  Zoom(c, 100000000);
  EXPECT_GE(c.distance, kMinCameraDistance);
  Zoom(c, -100000000);
  EXPECT_LE(c.distance, kMaxCameraDistance);
  EXPECT_TRUE(std::isfinite(c.distance));
}

TEST(Camera, DollyKeepsThePointBehindTheTarget) {
  ViewCamera c;
  Dolly(c, 10);  // D scaled by 1.002^10
  // 175 * 1.020180 = 178.5315. The target moves forward by the same 3.5315, so the eye, at target
  // minus distance, stays at -175.
  EXPECT_NEAR(c.distance, 178.5315, 1e-3);
  EXPECT_NEAR(c.target[2], 3.5315, 1e-3);
  EXPECT_NEAR(c.target[2] - c.distance, -175, 1e-3);
  Dolly(c, -20);
  EXPECT_NEAR(c.target[2] - c.distance, -175, 1e-3);
  Dolly(c, -100000000);
  // When the distance hits its minimum, the target must move by the limited change and not the
  // requested one, or the eye would shift.
  EXPECT_GE(c.distance, kMinCameraDistance);
  EXPECT_NEAR(c.target[2] - c.distance, -175, 1e-2);
}

TEST(Camera, PanFollowsTheCursorAtTheTargetsDepth) {
  ViewCamera c;
  c.width = 100;
  c.height = 100;
  // k = 100 / (2 * 175 * tan(16.5 degrees)) = 0.964557 pixels per unit.
  Pan(c, 10, 0);
  // 10 pixels / 0.964557 = 10.3674 units. The target goes left as the cursor goes right, so the
  // scene appears to follow the cursor.
  EXPECT_NEAR(c.target[0], -10.3674, 1e-3);
  Pan(c, 0, -10);
  EXPECT_NEAR(c.target[1], 10.3674, 1e-3);
  ViewCamera empty;
  // Only the width is zero, so a check of the height alone would not stop this pan.
  empty.width = 0;
  empty.height = 100;
  Pan(empty, 10, 10);
  EXPECT_EQ(empty.target, (std::array<float, 3>{0, 0, 0}));
}

TEST(Camera, FieldOfViewStaysWithinItsRange) {
  ViewCamera c;
  ChangeFieldOfView(c, 50);
  // Each step is 0.1 degree from the starting 33, so 50 steps give 38. The next two calls would
  // give -62 and about 501 and are held at 1 and 120.
  EXPECT_FLOAT_EQ(c.fieldOfView, 38);
  ChangeFieldOfView(c, -1000);
  EXPECT_FLOAT_EQ(c.fieldOfView, 1);
  ChangeFieldOfView(c, 5000);
  EXPECT_FLOAT_EQ(c.fieldOfView, 120);
}

TEST(Camera, HandlesUseTheTestRadius) {
  // 600 x 512: centre (300, 244), test radius min(600, 486) * 0.45 = 218.7.
  struct Case {
    // The first four points lie 218 pixels from the centre along one axis, just inside the radius,
    // and at most 6 off the other. The None cases are the centre itself, a point 230 pixels out,
    // and one 218 out but 12 off the axis.
    int x, y;
    HandleConstraint c;
  } cases[] = {
      {518, 244, HandleConstraint::Horizontal}, {82, 250, HandleConstraint::Horizontal},
      {300, 26, HandleConstraint::Vertical},    {305, 462, HandleConstraint::Vertical},
      {300, 244, HandleConstraint::None},       {530, 244, HandleConstraint::None},
      {518, 256, HandleConstraint::None},
  };
  for (const auto& c : cases) EXPECT_EQ(HandleAt(c.x, c.y, 600, 512), c.c) << c.x << "," << c.y;
}

TEST(FrameStrip, VisibleRangeAndMarker) {
  const StripRange one = FrameStripRange(600, 0, 1);
  // With one frame there is no interval between frames to scale by, so the strip fills the width
  // and the marker sits in the middle.
  EXPECT_EQ(one.xs, 0);
  EXPECT_EQ(one.xe, 600);
  EXPECT_DOUBLE_EQ(one.xc, 300);
  // 11 frames, current 5: n = 50 boxes, s = -20, e = 30.
  const StripRange eleven = FrameStripRange(600, 5, 11);
  // The 10 intervals between 11 frames span 600 pixels, 60 each: -20 * 60 = -1200, 30 * 60 = 1800,
  // and the marker for frame 5 is at 300.
  EXPECT_EQ(eleven.xs, -1200);
  EXPECT_EQ(eleven.xe, 1800);
  EXPECT_DOUBLE_EQ(eleven.xc, 300);
  const StripRange end = FrameStripRange(600, 10, 11);
  EXPECT_DOUBLE_EQ(end.xc, 600);
}

// ---- Mouse state machine ----

class FakeMousePort : public ViewMousePort {
 public:
  // Calls are kept in order as text, so a test can count them, look at the last one or compare the
  // whole sequence.
  std::vector<std::string> log;
  bool foreground = true;
  bool inside = true;
  void Repaint() override { log.push_back("repaint"); }
  void CaptureMouse() override { log.push_back("capture"); }
  void ReleaseMouse() override { log.push_back("release"); }
  // Nothing moves and no mouse event follows, so a test that needs the move caused by a warp must
  // send it itself.
  void WarpCursor(int x, int y) override {
    log.push_back("warp " + std::to_string(x) + "," + std::to_string(y));
  }
  void StartHoverTimer() override { log.push_back("timer on"); }
  void KillHoverTimer() override { log.push_back("timer off"); }
  bool MainWindowInForeground() const override { return foreground; }
  bool CursorInClient() const override { return inside; }
  int Count(const std::string& what) const { return int(std::count(log.begin(), log.end(), what)); }
};

// These rows hold only for the height of 512 that SetUp gives the camera.
constexpr int kBoxY = 505;   // box row of a 512-high view
constexpr int kBandY = 490;  // timeline band
constexpr int kSceneY = 200;
// Boxes are 12 pixels wide and the current frame's is centred at 300, from 294 to 306. The result
// lies 3 pixels inside the box: BoxX(0) is 297 and BoxX(2) is 321. The argument counts from the
// current frame, so the same value means another frame once that changes.
int BoxX(int frameFromCurrent) { return 300 + 12 * frameFromCurrent - 6 + 3; }

struct Mouse : ::testing::Test {
  ModelCompilerApp app;
  FakeBar bar;
  ViewCamera camera;
  FakeMousePort port;
  // Members are built in the order declared, so app, camera and port must stand above the mouse
  // that is given them.
  ViewMouse mouse{app, camera, port};
  const HeldButtons none{};

  void SetUp() override {
    camera.width = 600;
    camera.height = 512;
    MakeModel(app.store, 2, 10);
    app.store.m_hoverFrame = -1;
    // The bar has to be attached before the two updates, which fill it with the starting texts the
    // tests compare against.
    app.AttachBar(&bar);
    app.UpdateFrameText();
    app.UpdateControls();
  }
  std::vector<int> Selected(int object = 0) {
    std::vector<int> out;
    for (const auto& f : app.store.m_objects[object]->m_frames) out.push_back(f.m_selected);
    return out;
  }
  // ButtonUp takes the buttons still held after the release, hence none.
  void Click(MouseButton b, int x, int y, bool shift = false) {
    mouse.ButtonDown(b, x, y, shift);
    mouse.ButtonUp(b, x, y, none);
  }
};

TEST_F(Mouse, BoxIndexTruncatesTowardZero) {
  // The index is (x - 294) / 12 in whole numbers: -4 / 12 gives 0, 12 / 12 gives 1 and -14 / 12
  // gives -1. Box 0 therefore also answers for most of the box to its left, from 283 to 305.
  EXPECT_EQ(BoxIndexAt(app.store, 290, 600), 0);
  EXPECT_EQ(BoxIndexAt(app.store, 306, 600), 1);
  EXPECT_EQ(BoxIndexAt(app.store, 280, 600), -1);
  app.store.m_currentFrame = 5;
  EXPECT_EQ(BoxIndexAt(app.store, 306, 600), 6);
}

TEST_F(Mouse, TimelineMapsAcrossTheWidth) {
  EXPECT_EQ(TimelineFrameAt(app.store, 0, 600), 0);
  // The results fit x * 9 / 599 cut to a whole number: 300 gives 4.5, so 4, and only the last
  // pixel reaches 9. Positions beyond the edge, as during a captured drag, stay at the last frame.
  EXPECT_EQ(TimelineFrameAt(app.store, 300, 600), 4);
  EXPECT_EQ(TimelineFrameAt(app.store, 599, 600), 9);
  EXPECT_EQ(TimelineFrameAt(app.store, 5000, 600), 9);
  // A width of 1 leaves a span of zero to divide by, so there is no frame to return.
  EXPECT_EQ(TimelineFrameAt(app.store, 300, 1), -1);
  app.store.m_frameCount = 1;
  EXPECT_EQ(TimelineFrameAt(app.store, 450, 600), 0);
}

TEST_F(Mouse, BoxClickTogglesTheFrameInEveryObject) {
  Click(MouseButton::Left, 290, kBoxY);
  EXPECT_EQ(Selected(0)[0], 1);
  EXPECT_EQ(Selected(1)[0], 1);
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
  EXPECT_FALSE(mouse.Captured());
  Click(MouseButton::Left, 290, kBoxY);
  EXPECT_EQ(Selected(0)[0], 0);
  // Two clicks give two captures and two releases; a missing release would leave the mouse
  // captured.
  EXPECT_EQ(port.Count("capture"), 2);
  EXPECT_EQ(port.Count("release"), 2);
}

TEST_F(Mouse, ShiftClickMarksTheRangeWithTheValueChosenThere) {
  for (int clickedState : {0, 1}) {
    for (auto& o : app.store.m_objects)
      for (auto& f : o->m_frames) f.m_selected = 0;
    // The shift click inverts the state of frame 7 and writes that value to the whole range from
    // the anchor. If 7 was selected, frames 2 to 7 are all cleared, including frame 2, which the
    // first click had just selected.
    for (auto& o : app.store.m_objects) o->m_frames[7].m_selected = clickedState;
    Click(MouseButton::Left, BoxX(2), kBoxY);
    Click(MouseButton::Left, BoxX(7), kBoxY, true);
    const int v = clickedState ? 0 : 1;
    for (int obj = 0; obj < 2; ++obj)
      EXPECT_EQ(Selected(obj), (std::vector<int>{0, 0, v, v, v, v, v, v, 0, 0})) << clickedState;
  }
}

TEST_F(Mouse, ClickWithoutShiftForgetsTheAnchor) {
  Click(MouseButton::Left, BoxX(2), kBoxY);
  Click(MouseButton::Left, BoxX(7), kBoxY);
  // Frames 3 to 6 stay clear, so the second click did not extend from 2; it becomes the anchor for
  // a later shift click.
  EXPECT_EQ(Selected(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(mouse.Anchor(), 7);
}

TEST_F(Mouse, DraggingAlongTheBoxesMarksEveryFramePassed) {
  mouse.ButtonDown(MouseButton::Left, BoxX(1), kBoxY, false);
  // One move jumps from box 1 to box 4, as fast drags do, and frames 2 and 3 must be filled in
  // although no event fell on them.
  mouse.Move(BoxX(4), kBoxY, {true, false, false});
  mouse.Move(BoxX(40), kBoxY, {true, false, false});  // past the last frame: nothing
  mouse.ButtonUp(MouseButton::Left, BoxX(40), kBoxY, none);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(Mouse, ScrubbingAppliesTheFrameNameBeforeEachChange) {
  bar.frameName = "typed";
  mouse.ButtonDown(MouseButton::Left, 300, kBandY, false);
  EXPECT_EQ(mouse.Mode(), DragMode::Scrub);
  EXPECT_EQ(app.store.m_currentFrame, 4);
  // The typed name belongs to frame 0, which was current until the press. Applied after the change
  // it would rename frame 4; only then may the bar load "f4".
  EXPECT_EQ(app.store.m_frameNames[0], "typed");
  EXPECT_EQ(bar.frameName, "f4");
  mouse.Move(599, kBandY, {true, false, false});
  EXPECT_EQ(app.store.m_currentFrame, 9);
  EXPECT_EQ(bar.counter, "9 /  ");
  mouse.ButtonUp(MouseButton::Left, 599, kBandY, none);
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
}

TEST_F(Mouse, TimelineOnAnEmptyModelOnlyWaits) {
  app.store.m_objects.clear();
  // With no frames the press has nothing to scrub, yet it must still be held until its release.
  app.store.m_frameCount = -1;
  mouse.ButtonDown(MouseButton::Left, 300, kBandY, false);
  EXPECT_EQ(mouse.Mode(), DragMode::WaitRelease);
  mouse.ButtonUp(MouseButton::Left, 300, kBandY, none);
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
}

TEST_F(Mouse, RightClickInTheBoxesPicksTheCurrentFrame) {
  mouse.ButtonDown(MouseButton::Right, BoxX(3), kBoxY, false);
  EXPECT_EQ(app.store.m_currentFrame, 3);
  EXPECT_EQ(mouse.Mode(), DragMode::WaitRelease);
  mouse.ButtonDown(MouseButton::Left, BoxX(1), kBoxY, false);  // ignored while waiting
  // Frame 3 is current by now, so BoxX(1) points at frame 4, and that is the flag to look at.
  EXPECT_EQ(Selected()[4], 0);
  mouse.ButtonUp(MouseButton::Right, BoxX(3), kBoxY, {true, false, false});  // left still held
  EXPECT_EQ(mouse.Mode(), DragMode::WaitRelease);
  mouse.ButtonUp(MouseButton::Left, BoxX(3), kBoxY, none);
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
}

TEST_F(Mouse, DoubleClicksMarkOneFrameOrPickTheCurrent) {
  mouse.DoubleClick(MouseButton::Left, BoxX(5), kBoxY);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(mouse.Anchor(), 5);
  // The left double click did not change the current frame, so box 2 is still frame 2. No release
  // is sent, and the mode must be Idle all the same.
  mouse.DoubleClick(MouseButton::Right, BoxX(2), kBoxY);
  EXPECT_EQ(app.store.m_currentFrame, 2);
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
}

TEST_F(Mouse, SceneDragsMoveTheCamera) {
  // Orbit
  mouse.ButtonDown(MouseButton::Left, 100, kSceneY, false);
  EXPECT_EQ(mouse.Mode(), DragMode::Orbit);
  mouse.Move(140, kSceneY, {true, false, false});
  EXPECT_LT(camera.orientation[0][2], 0);
  // ... with the right button too: zoom
  mouse.Move(140, kSceneY - 10, {true, true, false});
  // The cursor moved 10 pixels up and not sideways, which equals Zoom by 10 from 175.
  EXPECT_NEAR(camera.distance, 171.538, 1e-3);
  mouse.ButtonUp(MouseButton::Left, 140, kSceneY, none);
  // Pan
  mouse.ButtonDown(MouseButton::Right, 100, kSceneY, false);
  EXPECT_EQ(mouse.Mode(), DragMode::PanDolly);
  const auto before = camera.target;
  mouse.Move(110, kSceneY, {false, true, false});
  EXPECT_NE(camera.target, before);
  mouse.ButtonUp(MouseButton::Right, 110, kSceneY, none);
  // Middle: zoom
  const float d = camera.distance;
  mouse.ButtonDown(MouseButton::Middle, 0, 0, false);
  mouse.Move(0, 10, {false, false, true});
  // Dragging down moves the camera away, the reverse of the upward zoom above.
  EXPECT_GT(camera.distance, d);
  mouse.ButtonUp(MouseButton::Middle, 0, 10, none);
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
}

TEST_F(Mouse, ShiftDragChangesTheFieldOfViewAndWarpsBack) {
  mouse.ButtonDown(MouseButton::Left, 100, kSceneY, true);
  EXPECT_EQ(mouse.Mode(), DragMode::FieldOfView);
  mouse.Move(110, kSceneY, {true, false, false});
  // 10 pixels to the right are 10 steps of 0.1 degree on top of 33.
  EXPECT_FLOAT_EQ(camera.fieldOfView, 34);
  EXPECT_EQ(port.log.back(), "repaint");
  EXPECT_EQ(port.Count("warp 100," + std::to_string(kSceneY)), 1);
  const auto logSize = port.log.size();
  mouse.Move(100, kSceneY, {true, false, false});  // the warp's own move
  // The cursor is back at its starting point, so the motion is zero. Reacting to it would warp
  // again and cause yet another move.
  EXPECT_EQ(port.log.size(), logSize);
  EXPECT_FLOAT_EQ(camera.fieldOfView, 34);
}

TEST_F(Mouse, CaptureLostEndsADrag) {
  mouse.ButtonDown(MouseButton::Left, 100, kSceneY, false);
  // Dropping the press's own entries leaves just what the loss of capture causes. No release may
  // appear, since the capture is already gone.
  port.log.clear();
  mouse.CaptureChanged();
  EXPECT_EQ(port.log, std::vector<std::string>{"repaint"});
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
  mouse.ButtonUp(MouseButton::Left, 100, kSceneY, none);  // no capture: ignored
  EXPECT_EQ(port.Count("release"), 0);
  const auto before = camera.orientation;
  mouse.Move(300, kSceneY, {true, false, false});  // now a hover move
  // The left button is reported as held, but the drag has ended, so the move must not turn the
  // camera.
  EXPECT_EQ(camera.orientation, before);
  EXPECT_EQ(mouse.Mode(), DragMode::Hover);
}

TEST_F(Mouse, HoverTracksTheFrameUntilTheTimerSeesTheCursorLeave) {
  mouse.Move(BoxX(3), kBoxY, none);
  EXPECT_EQ(mouse.Mode(), DragMode::Hover);
  EXPECT_EQ(port.Count("timer on"), 1);
  EXPECT_EQ(app.store.m_hoverFrame, 3);
  // The counter reads current frame / hovered frame; the second part is blank when the cursor is
  // over no frame.
  EXPECT_EQ(bar.counter, "0 / 3");
  mouse.Move(300, kBandY, none);
  EXPECT_EQ(bar.counter, "0 / 4");
  mouse.Move(300, kSceneY, none);
  // Over the scene no frame is hovered, but hovering goes on, and the timer with it.
  EXPECT_EQ(bar.counter, "0 /  ");
  mouse.Move(BoxX(3), kBoxY, none);
  mouse.Timer();  // still inside
  EXPECT_EQ(mouse.Mode(), DragMode::Hover);
  // No mouse move arrives once the cursor is outside, so the timer has to ask the port and then
  // clean up: stop itself, reset the frame and blank the counter.
  port.inside = false;
  mouse.Timer();
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
  EXPECT_EQ(port.Count("timer off"), 1);
  EXPECT_EQ(app.store.m_hoverFrame, -1);
  EXPECT_EQ(bar.counter, "0 /  ");
}

TEST_F(Mouse, HoverNeedsTheForegroundAndEndsOnAPress) {
  port.foreground = false;
  mouse.Move(BoxX(3), kBoxY, none);
  EXPECT_EQ(mouse.Mode(), DragMode::Idle);
  port.foreground = true;
  mouse.Move(BoxX(3), kBoxY, none);
  EXPECT_EQ(bar.counter, "0 / 3");
  mouse.ButtonDown(MouseButton::Left, 100, kSceneY, false);
  EXPECT_EQ(mouse.Mode(), DragMode::Orbit);
  // The press must end the hover before the orbit begins, or the timer would run on during the
  // drag and the counter keep an old frame.
  EXPECT_EQ(port.Count("timer off"), 1);
  EXPECT_EQ(bar.counter, "0 /  ");
}

}  // namespace
}  // namespace modelforge::ui::test
