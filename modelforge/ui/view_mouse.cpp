/*
 * Turns mouse events into camera moves, frame changes and frame marks. A press chooses a DragMode
 * from the button and the area under the cursor and captures the mouse; later moves act by that
 * mode, and the release passes through WaitRelease until no other button is held. Moves without
 * capture run the Hover mode, which Timer ends once the cursor has left. The store in app_ and the
 * camera are changed in place, and the port is asked to repaint.
 */
#include "modelforge/ui/view_mouse.h"

#include <algorithm>
#include <cmath>

namespace modelforge::ui {

// With h = 500, rows up to 474 are the scene, 475 to 486 the timeline, and 487 onwards the boxes.
// A drag can leave the view: a negative y counts as scene, a y past the bottom as boxes.
ViewArea AreaAt(int y, int h) {
  if (y < h - 25) return ViewArea::Scene;
  if (y < h - 13) return ViewArea::Timeline;
  return ViewArea::Boxes;
}

// Boxes are 12 pixels wide, with the current frame's box centred on w / 2. For w = 500 and current
// frame 3, x = 244 gives 3 and x = 256 gives 4. Truncation also maps results between -1 and 0 to
// box 0, so it reaches 11 pixels further left than its own width.
int BoxIndexAt(const ModelStore& store, int x, int w) {
  return static_cast<int>(std::trunc(store.m_currentFrame + (x + 6 - w * 0.5) / 12));
}

// Maps x from 0 to w - 1 onto the first to the last frame and clamps beyond the ends. With 11
// frames and w = 101, x = 55 gives 5.5 and so frame 5; the last frame needs x = 100 or more. The
// width test keeps w - 1 from being zero.
int TimelineFrameAt(const ModelStore& store, int x, int w) {
  if (store.m_objects.empty() || w < 2) return -1;
  const double f = store.m_frameCount - 1;
  return static_cast<int>(std::trunc(std::min(f, std::max(0.0, f * x / (w - 1)))));
}

// The first object speaks for the whole model when a mark is toggled. A frame it does not have
// reads as unmarked.
int ViewMouse::FirstObjectFrameSelected(int frame) const {
  const auto& objects = app_.store.m_objects;
  if (objects.empty() || frame < 0 || frame >= static_cast<int>(objects.front()->m_frames.size())) return 0;
  return objects.front()->m_frames[frame].m_selected;
}

// Writes the mark into every object that has this frame, so objects with fewer frames are skipped.
void ViewMouse::MarkFrame(int frame, int value) {
  for (auto& object : app_.store.m_objects)
    if (frame >= 0 && frame < static_cast<int>(object->m_frames.size()))
      object->m_frames[frame].m_selected = value;
}

// A fast drag can jump over boxes between two moves, so the whole range from the anchor is marked,
// both ends included: anchor 2 and b = 5 mark 2, 3, 4 and 5. An anchor outside the present frame
// count is dropped first, and then b alone is marked.
void ViewMouse::MarkFromAnchor(int b) {
  if (anchor_ < 0 || anchor_ >= app_.store.m_frameCount) anchor_ = -1;
  if (anchor_ == -1) {
    MarkFrame(b, markValue_);
  } else {
    for (int k = std::min(anchor_, b); k <= std::max(anchor_, b); ++k) MarkFrame(k, markValue_);
  }
  anchor_ = b;
}

// The order matters: the name is applied while m_currentFrame still holds the old frame, and the
// text is refreshed after the new one is set.
void ViewMouse::SetCurrentFrame(int frame) {
  app_.ApplyFrameName();
  app_.store.m_currentFrame = frame;
  app_.UpdateFrameText();
}

// Leaves mode_ to the caller. The hover frame is cleared before the counter is formatted.
void ViewMouse::StopHover() {
  port_.KillHoverTimer();
  app_.store.m_hoverFrame = -1;
  app_.ApplyFrameName();
  app_.FormatFrameCounter();
}

// Keeps anchor_, so a later shift press can extend the marks from the last box.
void ViewMouse::ToIdle() {
  mode_ = DragMode::Idle;
  shift_ = false;
  markValue_ = 0;
}

void ViewMouse::ButtonDown(MouseButton button, int x, int y, bool shift) {
  if (mode_ == DragMode::Hover) {
    StopHover();
    mode_ = DragMode::Idle;
  }
  // A second button pressed during a drag does not change the mode; Move sees it through its held
  // buttons instead.
  if (mode_ != DragMode::Idle) return;
  shift_ = shift;
  pressX_ = lastX_ = x;
  pressY_ = lastY_ = y;
  const int w = camera_.width, h = camera_.height;
  const ViewArea area = AreaAt(y, h);
  ModelStore& s = app_.store;
  switch (button) {
    case MouseButton::Left:
      if (area == ViewArea::Scene) {
        if (shift) {
          mode_ = DragMode::FieldOfView;
        } else {
          mode_ = DragMode::Orbit;
          constraint_ = HandleAt(x, y, w, h);
        }
      } else if (area == ViewArea::Timeline) {
        if (s.m_objects.empty() || w < 2) {
          mode_ = DragMode::WaitRelease;
        } else {
          mode_ = DragMode::Scrub;
          SetCurrentFrame(TimelineFrameAt(s, x, w));
          port_.Repaint();
        }
      } else {
        const int b = BoxIndexAt(s, x, w);
        if (ValidBox(b)) {
          mode_ = DragMode::Mark;
          // The value is chosen once, as the opposite of the pressed box's mark, so a drag paints
          // one value over all boxes it crosses instead of toggling each.
          markValue_ = FirstObjectFrameSelected(b) ? 0 : 1;
          if (!shift_) anchor_ = -1;
          MarkFromAnchor(b);
        } else {
          mode_ = DragMode::WaitRelease;
        }
        port_.Repaint();
      }
      break;
    case MouseButton::Right:
      if (area != ViewArea::Boxes) {
        mode_ = DragMode::PanDolly;
      } else {
        const int b = BoxIndexAt(s, x, w);
        if (ValidBox(b)) SetCurrentFrame(b);
        mode_ = DragMode::WaitRelease;
        port_.Repaint();
      }
      break;
    case MouseButton::Middle: mode_ = DragMode::Zoom; break;
  }
  // Capture is taken even in WaitRelease, because ButtonUp ignores releases without it and the
  // mode would never return to Idle.
  port_.CaptureMouse();
  captured_ = true;
}

void ViewMouse::ButtonUp(MouseButton button, int x, int y, HeldButtons held) {
  if (!captured_) return;
  const bool ends =
      (button == MouseButton::Left && (mode_ == DragMode::Orbit || mode_ == DragMode::FieldOfView ||
                                       mode_ == DragMode::Scrub || mode_ == DragMode::Mark)) ||
      (button == MouseButton::Right && mode_ == DragMode::PanDolly) ||
      (button == MouseButton::Middle && mode_ == DragMode::Zoom);
  if (ends) {
    port_.Repaint();
    mode_ = DragMode::WaitRelease;
  }
  // If left is released while right is still down, the drag is over but the capture stays; the
  // release of right then ends it.
  if (mode_ == DragMode::WaitRelease) {
    const bool othersHeld = (button != MouseButton::Left && held.left) ||
                            (button != MouseButton::Right && held.right) ||
                            (button != MouseButton::Middle && held.middle);
    if (!othersHeld) {
      // State is cleared before the mouse is released, so a CaptureChanged that follows finds Idle
      // and cancels nothing.
      ToIdle();
      captured_ = false;
      port_.ReleaseMouse();
    }
  }
}

void ViewMouse::Move(int x, int y, HeldButtons held) {
  ModelStore& s = app_.store;
  if (!captured_) {
    if (!port_.MainWindowInForeground()) return;
    if (mode_ == DragMode::Idle) {
      mode_ = DragMode::Hover;
      port_.StartHoverTimer();
    }
    if (mode_ != DragMode::Hover) return;
    const int w = camera_.width;
    switch (AreaAt(y, camera_.height)) {
      case ViewArea::Scene: s.m_hoverFrame = -1; break;
      case ViewArea::Boxes: {
        const int b = BoxIndexAt(s, x, w);
        s.m_hoverFrame = ValidBox(b) ? b : -1;
        break;
      }
      case ViewArea::Timeline: s.m_hoverFrame = TimelineFrameAt(s, x, w); break;
    }
    app_.ApplyFrameName();
    app_.FormatFrameCounter();
    return;
  }
  bool repaint = true;
  switch (mode_) {
    case DragMode::Idle:
    case DragMode::WaitRelease:
    case DragMode::Hover: return;
    case DragMode::Orbit:
      if (held.right)
        Zoom(camera_, lastY_ - y);
      else
        Trackball(camera_, lastX_, lastY_, x, y, camera_.width, camera_.height, constraint_);
      break;
    case DragMode::PanDolly:
      if (held.left)
        Dolly(camera_, lastY_ - y);
      else
        Pan(camera_, x - lastX_, lastY_ - y);
      break;
    case DragMode::FieldOfView:
      // WarpCursor puts the cursor back at the press point, and the move this causes is ignored
      // here. Each other move therefore measures its distance from the press point.
      if (x == pressX_ && y == pressY_) return;
      port_.WarpCursor(pressX_, pressY_);
      ChangeFieldOfView(camera_, x - pressX_);
      break;
    case DragMode::Zoom: Zoom(camera_, lastY_ - y); break;
    // TimelineFrameAt gives -1 if the model has become empty during the drag; that is turned into
    // frame 0.
    case DragMode::Scrub: SetCurrentFrame(std::max(0, TimelineFrameAt(s, x, camera_.width))); break;
    case DragMode::Mark: {
      const int b = BoxIndexAt(s, x, camera_.width);
      // Off the boxes the anchor stays where it was, so coming back further along fills the gap.
      if (ValidBox(b))
        MarkFromAnchor(b);
      else
        repaint = false;
      break;
    }
  }
  if (repaint) port_.Repaint();
  lastX_ = x;
  lastY_ = y;
}

// Toggles the mark like a press but takes no capture, so no drag follows and the matching release
// is ignored.
void ViewMouse::DoubleClick(MouseButton button, int x, int y) {
  if (mode_ != DragMode::Idle && mode_ != DragMode::Hover) return;
  if (AreaAt(y, camera_.height) != ViewArea::Boxes) return;
  const int b = BoxIndexAt(app_.store, x, camera_.width);
  if (button == MouseButton::Left) {
    if (!ValidBox(b)) return;
    markValue_ = FirstObjectFrameSelected(b) ? 0 : 1;
    MarkFrame(b, markValue_);
    anchor_ = b;
    port_.Repaint();
  } else if (button == MouseButton::Right) {
    if (ValidBox(b)) SetCurrentFrame(b);
    port_.Repaint();
  }
}

// Losing the capture ends a drag at once, without waiting for its button; what it has changed so
// far stays.
void ViewMouse::CaptureChanged() {
  captured_ = false;
  switch (mode_) {
    case DragMode::Orbit:
    case DragMode::PanDolly:
    case DragMode::FieldOfView:
    case DragMode::Zoom:
    case DragMode::Scrub:
    case DragMode::Mark:
      port_.Repaint();
      ToIdle();
      break;
    default: mode_ = DragMode::Idle; break;
  }
}

// Polls for the cursor leaving the client area, as no move has to arrive from outside it.
void ViewMouse::Timer() {
  if (mode_ != DragMode::Hover || !port_.MainWindowInForeground() || port_.CursorInClient()) return;
  mode_ = DragMode::Idle;
  StopHover();
}

}  // namespace modelforge::ui
