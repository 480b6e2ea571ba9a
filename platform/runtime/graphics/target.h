// The current graphics: the one drawing target (the game's SDL window or a GUI canvas) whose GL
// context the 2D layer and the engine draw into, and the flip that shows its back buffer.
//
// A target makes its context current when it is selected, reports its size in pixels and
// presents its back buffer. Flip's sync flag: 1 waits for the display's vertical blank, 0 does
// not, -1 takes the target's default (the window paces its flips by the millisecond clock to the
// refresh rate it was opened with).
#pragma once

#include <cstdint>
#include <functional>

namespace rt {

class GraphicsTarget {
 public:
  virtual ~GraphicsTarget() = default;
  virtual void MakeCurrent() = 0;
  virtual void Present(int sync) = 0;
  virtual int TargetWidth() const = 0;
  virtual int TargetHeight() const = 0;
  // The pointer inside the target; targets without one ignore these.
  virtual void MovePointer(int x, int y) {}
  virtual void SetPointerVisible(bool visible) {}
};

// Selects target (nullptr for none) and makes its context current.
void SetGraphics(GraphicsTarget* target);
GraphicsTarget* CurrentGraphics();
// A target that goes away calls this while its context still exists: the release listeners run
// with its context current (a layer that keeps GL resources per target drops them there), then
// it is no longer current.
void ReleaseGraphics(GraphicsTarget* target);
int AddTargetReleaseListener(std::function<void(GraphicsTarget*)> listener);
void RemoveTargetReleaseListener(int id);

// Size of the current target in pixels; 0 without one.
int GraphicsWidth();
int GraphicsHeight();

// Shows the current target's back buffer (nothing without a target), then polls the system.
// Before it shows the frame it runs the calls queued by CallBeforeFlip, once each: the back
// buffer holds a finished frame only then, not after the flip.
void Flip(int sync = -1);
void CallBeforeFlip(std::function<void()> call);

// Paces flips to a refresh rate by the millisecond clock: Wait() returns when 1000 / hz
// milliseconds have passed since the previous flip (at once for hz <= 0 or when late).
class FramePacer {
 public:
  explicit FramePacer(int hz = 0) : hz_(hz) {}
  void SetRate(int hz) { hz_ = hz; }
  int Rate() const { return hz_; }
  // Milliseconds to wait at clock value now before the next flip.
  int64_t WaitTime(int64_t now) const;
  void Wait();

 private:
  int hz_;
  int64_t last_ = -1;
};

}  // namespace rt
