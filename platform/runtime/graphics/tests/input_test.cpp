// Polled input state fed by the emit-event chain, and the flip pacing.
#include "runtime/graphics/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/core/keys.h"
#include "runtime/graphics/target.h"

namespace rt {
namespace {

// Feeds hand-made events through EmitEvent and checks what the polled key and mouse queries
// answer, then checks flip pacing with a faked clock and target handling with a class that needs
// no GL. Ev fills the event fields these tests use. Input state, hooks, the clock source and the
// selected target are global, so the input tests start from ResetInput, and tests that register
// callbacks or select a target undo that before their locals go away.
Event Ev(int id, int data = 0, int x = 0, int y = 0) {
  Event e;
  e.id = id;
  e.data = data;
  e.x = x;
  e.y = y;
  return e;
}

// InstallInputHook runs again for each test, so repeating it must not make an event count twice:
// the wheel test's sum of -1 would come out as -2.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallInputHook();
    ResetInput();
  }
  void TearDown() override { FlushEvents(); }
};

TEST_F(InputTest, KeyHitCountsPressesNotRepeats) {
  EmitEvent(Ev(EVENT_KEYDOWN, KEY_W));
  EmitEvent(Ev(EVENT_KEYDOWN, KEY_W));  // repeat of the held key
  EmitEvent(Ev(EVENT_KEYDOWN, KEY_W));
  EXPECT_TRUE(KeyDown(KEY_W));
  EXPECT_EQ(KeyHit(KEY_W), 1);
  EXPECT_EQ(KeyHit(KEY_W), 0);  // the query resets the count
  EmitEvent(Ev(EVENT_KEYUP, KEY_W));
  EXPECT_FALSE(KeyDown(KEY_W));
  EmitEvent(Ev(EVENT_KEYDOWN, KEY_W));
  EXPECT_EQ(KeyHit(KEY_W), 1);
}

TEST_F(InputTest, LeftAndRightAltAreSeparateKeys) {
  EmitEvent(Ev(EVENT_KEYDOWN, KEY_LALT));
  EXPECT_TRUE(KeyDown(KEY_LALT));
  EXPECT_FALSE(KeyDown(KEY_RALT));
}

TEST_F(InputTest, FlushAndSuspendForgetHeldKeys) {
  EmitEvent(Ev(EVENT_KEYDOWN, KEY_ESCAPE));
  FlushKeys();
  EXPECT_FALSE(KeyDown(KEY_ESCAPE));
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);

  // No release follows here: after a focus loss the ups may go elsewhere, so the suspend itself
  // has to clear key and button or they would stay held.
  EmitEvent(Ev(EVENT_KEYDOWN, KEY_A));
  EmitEvent(Ev(EVENT_MOUSEDOWN, 1));
  EmitEvent(Ev(EVENT_APPSUSPEND));
  EXPECT_FALSE(KeyDown(KEY_A));
  EXPECT_FALSE(MouseDown(1));
}

TEST_F(InputTest, OutOfRangeCodesAreIgnored) {
  for (int code : {-1, 0, 256, 100000}) {
    EmitEvent(Ev(EVENT_KEYDOWN, code));
    EmitEvent(Ev(EVENT_MOUSEDOWN, code));
    EXPECT_FALSE(KeyDown(code)) << code;
    EXPECT_EQ(KeyHit(code), 0) << code;
    EXPECT_FALSE(MouseDown(code)) << code;
  }
}

TEST_F(InputTest, MouseSpeedIsPositionMinusItsBaseline) {
  EmitEvent(Ev(EVENT_MOUSEMOVE, 0, 10, 20));
  EXPECT_EQ(MouseXSpeed(), 10);
  EXPECT_EQ(MouseYSpeed(), 20);
  EmitEvent(Ev(EVENT_MOUSEMOVE, 0, 15, 12));
  // The speed spans both moves since the last read: x gives 17 - 10 = 7 and y gives 11 - 20 = -9.
  EmitEvent(Ev(EVENT_MOUSEMOVE, 0, 17, 11));
  // Each axis resets only its own baseline.
  EXPECT_EQ(MouseXSpeed(), 7);
  EXPECT_EQ(MouseXSpeed(), 0);
  EXPECT_EQ(MouseYSpeed(), -9);
  EXPECT_EQ(MouseX(), 17);
  EXPECT_EQ(MouseY(), 11);
}

TEST_F(InputTest, PointerMoveNeverCountsAsMovement) {
  EmitEvent(Ev(EVENT_MOUSEMOVE, 0, 30, 40));
  // The warp moves position and baseline together, which also drops the unread movement to 30, 40;
  // the next real move counts from 640, 400.
  MoveMouse(640, 400);
  EXPECT_EQ(MouseX(), 640);
  // The warp's own motion event arrives afterwards at the same point.
  EmitEvent(Ev(EVENT_MOUSEMOVE, 0, 640, 400));
  EXPECT_EQ(MouseXSpeed(), 0);
  EXPECT_EQ(MouseYSpeed(), 0);
  EmitEvent(Ev(EVENT_MOUSEMOVE, 0, 642, 395));
  EXPECT_EQ(MouseXSpeed(), 2);
  EXPECT_EQ(MouseYSpeed(), -5);
}

TEST_F(InputTest, WheelAccumulatesNotchesAndButtonsCountClicks) {
  EmitEvent(Ev(EVENT_MOUSEWHEEL, 1));
  EmitEvent(Ev(EVENT_MOUSEWHEEL, 1));
  EmitEvent(Ev(EVENT_MOUSEWHEEL, -3));
  EXPECT_EQ(MouseZ(), -1);

  EmitEvent(Ev(EVENT_MOUSEDOWN, 2, 5, 6));
  EXPECT_TRUE(MouseDown(2));
  EXPECT_EQ(MouseX(), 5);
  EmitEvent(Ev(EVENT_MOUSEUP, 2, 5, 6));
  EXPECT_FALSE(MouseDown(2));
  EXPECT_EQ(MouseHit(2), 1);
  EXPECT_EQ(MouseHit(2), 0);
}

// A hook that tests keys while its event is delivered, as the game's does for left Alt with X.
struct KeyWatch {
  std::vector<std::string> seen;
};
// Key queries made while an event is delivered must not run the pumps. If KeyDown polled here, the
// pending release would arrive inside the press's hook and the list would read "up free 0", then
// "down free 1". For a release the hits are not queried, so its 0 says nothing about the count.
Event* KeyWatchHook(int, Event* ev, void* context) {
  auto* watch = static_cast<KeyWatch*>(context);
  if (ev->id == EVENT_KEYDOWN || ev->id == EVENT_KEYUP) {
    const bool down = KeyDown(KEY_W);
    const int hits = ev->id == EVENT_KEYDOWN ? KeyHit(KEY_W) : 0;
    watch->seen.push_back(std::string(ev->id == EVENT_KEYDOWN ? "down" : "up") + (down ? " held" : " free") +
                          " " + std::to_string(hits));
  }
  return ev;
}

TEST_F(InputTest, KeyTestsInAHookSeeTheirEventAndRunNothingAheadOfIt) {
  // A press and a release of W pending in the system at once.
  std::vector<Event> pending = {Ev(EVENT_KEYDOWN, KEY_W), Ev(EVENT_KEYUP, KEY_W)};
  const int pump = AddSystemPump([&](bool) {
    while (!pending.empty()) {
      const Event e = pending.front();
      pending.erase(pending.begin());
      EmitEvent(e);
    }
  });
  KeyWatch watch;
  AddHook(EmitEventHook, KeyWatchHook, &watch, 0);
  PollSystem();
  // The hook and the pump refer to locals of this test, so both are taken out before it returns.
  RemoveHook(EmitEventHook, KeyWatchHook, &watch);
  RemoveSystemPump(pump);
  // The release comes after the press's hook is done, and each hook saw the key as its event left it.
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"down held 1", "up free 0"}));
}

TEST(FramePacerTest, WaitsTheRestOfThePeriod) {
  // At 60 Hz the period is 1000 / 60 = 16 ms in whole numbers, so after a flip at 1000 the next is
  // due at 1016: 6 ms remain at 1010, and 1100 clamps to 0. Rates of 0 or less return before the
  // division.
  struct Case {
    int hz;
    int64_t last;
    int64_t now;
    int64_t wait;
  } cases[] = {
      {60, 1000, 1000, 16}, {60, 1000, 1010, 6}, {60, 1000, 1016, 0},
      {60, 1000, 1100, 0},  {0, 1000, 1000, 0},  {-5, 1000, 1000, 0},
  };
  for (const Case& c : cases) {
    FramePacer pacer(c.hz);
    EXPECT_EQ(pacer.WaitTime(c.now), 0) << "no flip yet";
    // Wait() records the flip at the clock; emulate a flip at c.last through the fake clock.
    SetClockSource([&] { return c.last; });
    // last_ is still -1, so Wait() skips the delay and just records c.last. The clock source
    // refers to c, so it is removed within the same round.
    pacer.Wait();
    SetClockSource(nullptr);
    EXPECT_EQ(pacer.WaitTime(c.now), c.wait) << c.hz << " " << c.now;
  }
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

class CountingTarget : public GraphicsTarget {
 public:
  void MakeCurrent() override { ++madeCurrent; }
  void Present(int sync) override { presented.push_back(sync); }
  int TargetWidth() const override { return 8; }
  int TargetHeight() const override { return 4; }
  int madeCurrent = 0;
  std::vector<int> presented;
};

TEST(TargetTest, ReleaseRunsListenersInTheGoingTargetsContext) {
  CountingTarget going, staying;
  SetGraphics(&staying);
  std::vector<GraphicsTarget*> released;
  const int id = AddTargetReleaseListener([&](GraphicsTarget* t) {
    released.push_back(t);
    EXPECT_EQ(going.madeCurrent, 1) << "the going target's context is current";
  });
  // SetGraphics made staying current once; the release switches to going for the listeners and
  // then back, which is staying's second call.
  ReleaseGraphics(&going);
  EXPECT_EQ(released, std::vector<GraphicsTarget*>{&going});
  EXPECT_EQ(CurrentGraphics(), &staying);
  EXPECT_EQ(staying.madeCurrent, 2) << "the current target gets its context back";

  // Releasing the selected target leaves none selected, so no context is restored; the listener
  // still runs, as the second entry in released.
  ReleaseGraphics(&staying);
  EXPECT_EQ(CurrentGraphics(), nullptr);
  RemoveTargetReleaseListener(id);
  ReleaseGraphics(&going);
  EXPECT_EQ(released.size(), 2u);
}

TEST(TargetTest, FlipPresentsTheCurrentTargetAfterTheQueuedCalls) {
  CountingTarget target;
  Flip(1);  // no target: nothing to show, and nothing breaks
  SetGraphics(&target);
  EXPECT_EQ(GraphicsWidth(), 8);
  std::vector<std::string> order;
  CallBeforeFlip([&] {
    order.push_back("grab");
    EXPECT_TRUE(target.presented.empty());
  });
  // This flip empties the queue before running it, so Flip(0) finds no call left and "grab"
  // appears once.
  Flip(1);
  Flip(0);
  EXPECT_EQ(order, std::vector<std::string>{"grab"});
  EXPECT_EQ(target.presented, (std::vector<int>{1, 0}));
  // The target is a local, so it is deselected before its destruction leaves a dangling pointer.
  SetGraphics(nullptr);
  EXPECT_EQ(GraphicsWidth(), 0);
}

}  // namespace
}  // namespace rt
