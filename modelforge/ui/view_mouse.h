// The view's mouse handling: a state machine over button, move, double-click, capture and
// timer events that turns the camera in the scene and picks and marks frames in the frame
// strip along the bottom edge. The window side (capture, cursor warp, the 10 ms hover timer,
// repaint) is a port, so event sequences run without a display.
#pragma once

#include "modelforge/ui/app.h"
#include "modelforge/ui/camera.h"

namespace modelforge::ui {

enum class DragMode { Idle, WaitRelease, Orbit, PanDolly, FieldOfView, Zoom, Scrub, Mark, Hover };
enum class MouseButton { Left, Right, Middle };

// Buttons held at the time of an event.
struct HeldButtons {
  bool left = false;
  bool right = false;
  bool middle = false;
};

class ViewMousePort {
 public:
  virtual ~ViewMousePort() = default;
  virtual void Repaint() = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual void WarpCursor(int x, int y) = 0;  // client coordinates
  virtual void StartHoverTimer() = 0;         // (re)starts the 10 ms timer
  virtual void KillHoverTimer() = 0;
  virtual bool MainWindowInForeground() const = 0;
  virtual bool CursorInClient() const = 0;
};

// The strip's areas for a view of height h: y < h - 25 is the scene, below it the timeline
// band, from h - 13 the box row.
enum class ViewArea { Scene, Timeline, Boxes };
ViewArea AreaAt(int y, int h);

// Frame box under x (truncated toward zero); valid when in [0, m_frameCount).
int BoxIndexAt(const ModelStore& store, int x, int w);
// Timeline frame under x; -1 when the model is empty or the view narrower than 2 pixels.
int TimelineFrameAt(const ModelStore& store, int x, int w);

class ViewMouse {
 public:
  ViewMouse(ModelCompilerApp& app, ViewCamera& camera, ViewMousePort& port)
      : app_(app), camera_(camera), port_(port) {}

  void ButtonDown(MouseButton button, int x, int y, bool shift);
  void ButtonUp(MouseButton button, int x, int y, HeldButtons held);
  void Move(int x, int y, HeldButtons held);
  void DoubleClick(MouseButton button, int x, int y);
  void CaptureChanged();
  void Timer();

  DragMode Mode() const { return mode_; }
  bool Captured() const { return captured_; }
  int Anchor() const { return anchor_; }
  HandleConstraint Constraint() const { return constraint_; }

 private:
  bool ValidBox(int b) const { return b >= 0 && b < app_.store.m_frameCount; }
  int FirstObjectFrameSelected(int frame) const;
  void MarkFrame(int frame, int value);
  void MarkFromAnchor(int b);
  void SetCurrentFrame(int frame);
  void StopHover();
  void ToIdle();

  ModelCompilerApp& app_;
  ViewCamera& camera_;
  ViewMousePort& port_;
  DragMode mode_ = DragMode::Idle;
  int pressX_ = 0, pressY_ = 0, lastX_ = 0, lastY_ = 0;
  bool shift_ = false;
  bool captured_ = false;
  HandleConstraint constraint_ = HandleConstraint::None;
  int markValue_ = 0;
  int anchor_ = -1;
};

}  // namespace modelforge::ui
