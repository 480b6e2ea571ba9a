// A GL canvas under a display: GadgetPaint with its context current, drawing through
// SetGraphics and Flip, read-back, and mouse events with canvas coordinates.
#include <GL/glew.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstdlib>

#include "gadget_fixture.h"
#include "runtime/core/clock.h"
#include "runtime/core/keys.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/readback.h"

namespace rt {
namespace {

// Drives a canvas gadget with a real GL context and checks its painting, its picture after a Flip
// and the input events it sends. SetUp makes a 200 by 150 window filled by one canvas, and
// WaitForPaint pumps the system until events_ holds a paint of that canvas. Drawing happens either
// inside an event hook or in the test body after SetGraphics.
class CanvasTest : public GadgetTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so without a display neither StartGui nor the window
    // creation below is reached.
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    GadgetTest::SetUp();
    // Only the window is owned; the canvas is freed with it as its child.
    win_ = Own(CreateWindow("canvas", 10, 10, 200, 150));
    canvas_ = CreateCanvas(0, 0, 200, 150, win_);
  }
  // Polls until a GadgetPaint of the canvas came, at most two seconds.
  bool WaitForPaint() {
    const int64_t end = Millisecs() + 2000;
    while (Millisecs() < end) {
      PollSystem();
      // The record is searched from its start, so a paint that arrived before this call also
      // counts.
      for (const Event& e : events_)
        if (e.id == EVENT_GADGETPAINT && e.source == canvas_) return true;
      Delay(5);
    }
    return false;
  }
  Gadget* win_ = nullptr;
  Gadget* canvas_ = nullptr;
};

// Drops the alpha byte, so 0xFFFF0000 compares as 0xFF0000 whatever alpha the back buffer returns.
uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

TEST_F(CanvasTest, PaintHookDrawsWithTheCanvasCurrent) {
  struct Ctx {
    Gadget* canvas;
    uint32_t seen = 0;
  } ctx{canvas_};
  // The lambda captures nothing; its state travels through the context pointer given to AddHook.
  auto paint = [](int, Event* ev, void* c) -> Event* {
    auto* x = static_cast<Ctx*>(c);
    if (ev != nullptr && ev->id == EVENT_GADGETPAINT && ev->source == x->canvas) {
      SetGraphics(CanvasGraphics(x->canvas));
      glClearColor(1, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      // Reads the centre pixel inside the hook, while the canvas is still the current target.
      x->seen = ReadBackBuffer(100, 75, 1, 1).ReadPixel(0, 0);
    }
    return ev;
  };
  AddHook(EmitEventHook, paint, &ctx);
  const bool painted = WaitForPaint();
  // Removed before the ASSERT, which would return from the test and leave the hook pointing at the
  // dead local ctx.
  RemoveHook(EmitEventHook, paint, &ctx);
  ASSERT_TRUE(painted);
  EXPECT_EQ(Rgb(ctx.seen), 0xFF0000u);
}

TEST_F(CanvasTest, FlipShowsWhatWasDrawnWithoutAskingForAnotherPaint) {
  ASSERT_TRUE(WaitForPaint());
  SetGraphics(CanvasGraphics(canvas_));
  EXPECT_EQ(GraphicsWidth(), 200);
  EXPECT_EQ(GraphicsHeight(), 150);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // GL rows 75 to 149 are the upper half, so the read-back, whose y runs downwards, finds red at y
  // 10 and green at y 140.
  glScissor(0, 75, 200, 75);  // top half, GL rows from the bottom
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Forgets the first paint, so that any paint found below was caused by Flip.
  events_.clear();
  Flip(0);
  for (int i = 0; i < 5; ++i) {
    PollSystem();
    Delay(5);
  }
  EXPECT_TRUE(Events(EVENT_GADGETPAINT).empty());
  // Qt's repaint kept the picture, and the canvas is current again after the pump.
  const Pixmap shot = ReadBackBuffer(0, 0, 200, 150);
  EXPECT_EQ(Rgb(shot.ReadPixel(100, 10)), 0xFF0000u);
  EXPECT_EQ(Rgb(shot.ReadPixel(100, 140)), 0x00FF00u);
  FreeGadget(canvas_);
  EXPECT_EQ(CurrentGraphics(), nullptr);
}

TEST_F(CanvasTest, MouseEventsCarryCanvasCoordinates) {
  QWidget* w = GadgetWidget(canvas_);
  const QPointF at(30, 40);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  // sendEvent runs the widget's handler before it returns, so the events are recorded without a
  // poll.
  QApplication::sendEvent(w, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(35, 41), w->mapToGlobal(QPointF(35, 41)), Qt::NoButton,
                   Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  const auto downs = Events(EVENT_MOUSEDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].source, canvas_);
  EXPECT_EQ(downs[0].data, 2);
  EXPECT_EQ(downs[0].x, 30);
  EXPECT_EQ(downs[0].y, 40);
  const auto moves = Events(EVENT_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].x, 35);
  EXPECT_EQ(MouseX(), 35);
  EXPECT_EQ(MouseY(), 41);
  // No release was sent, so button 2 still counts as held.
  EXPECT_TRUE(MouseDown(2));
}

TEST_F(CanvasTest, KeysOnTheCanvasCarryVirtualKeyNumbers) {
  QWidget* w = GadgetWidget(canvas_);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  // Two of the four are auto-repeats: both presses give a KeyDown, but only the real release gives
  // a KeyUp.
  for (QKeyEvent* e : {&press, &repeatRelease, &repeat, &release}) QApplication::sendEvent(w, e);
  const auto downs = Events(EVENT_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u) << "a held key repeats its KeyDown";
  EXPECT_EQ(downs[0].data, KEY_ESCAPE);
  EXPECT_EQ(downs[0].source, canvas_);
  EXPECT_EQ(Events(EVENT_KEYUP).size(), 1u) << "repeats release nothing";
}

}  // namespace
}  // namespace rt
