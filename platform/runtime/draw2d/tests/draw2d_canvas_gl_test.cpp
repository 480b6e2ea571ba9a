// The 2D layer drawing into a Qt GL canvas (a framebuffer object, not a window's back buffer).
#include <gtest/gtest.h>

#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/readback.h"
#include "runtime/gui/gui.h"

namespace {

// Checks that 2D drawing reaches a GUI canvas and reads back with the origin at the top left. A
// hook counts paint events, and the test polls until the first one arrives or two seconds pass. It
// then makes the canvas the current graphics, draws a rectangle and an image, and compares pixels
// with the alpha byte masked off.
uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

rt::Event* CountPaints(int, rt::Event* event, void* context) {
  if (event != nullptr && event->id == rt::EVENT_GADGETPAINT) ++*static_cast<int*>(context);
  return event;
}

TEST(Draw2DCanvas, DrawsIntoTheCurrentCanvas) {
  rt::StartGui();
  int paints = 0;
  rt::AddHook(rt::EmitEventHook, CountPaints, &paints);
  rt::Gadget* window = rt::CreateWindow("draw2d canvas", 10, 10, 160, 120);
  rt::Gadget* canvas = rt::CreateCanvas(0, 0, 160, 120, window);
  const int64_t end = rt::Millisecs() + 2000;
  while (paints == 0 && rt::Millisecs() < end) {
    rt::PollSystem();
    rt::Delay(5);
  }
  rt::RemoveHook(rt::EmitEventHook, CountPaints, &paints);
  ASSERT_GT(paints, 0) << "the canvas never painted";

  rt::GraphicsTarget* target = rt::CanvasGraphics(canvas);
  rt::SetGraphics(target);
  // Comes after SetGraphics, because a null backend stands for the current graphics.
  rt::SetDrawBackend(nullptr);
  EXPECT_EQ(rt::GetViewport(), (rt::Viewport{0, 0, 160, 120}));
  rt::SetClsColor(0, 0, 64);
  rt::Cls();
  rt::SetColor(255, 128, 0);
  rt::DrawRect(10, 10, 20, 10);
  rt::Pixmap pixmap(2, 2, 0xFF00FF00u);
  rt::SetColor(255, 255, 255);
  rt::DrawImage(rt::LoadImage(pixmap), 100, 100);
  const rt::Pixmap shot = rt::ReadBackBuffer(0, 0, 160, 120);
  EXPECT_EQ(Rgb(shot.ReadPixel(15, 15)), 0xFF8000u);  // top-left based, as in a window
  // The rectangle ends at row 19, so row 25 shows the clear colour, 64 being 0x40.
  EXPECT_EQ(Rgb(shot.ReadPixel(15, 25)), 0x000040u);
  EXPECT_EQ(Rgb(shot.ReadPixel(101, 101)), 0x00FF00u);

  rt::ReleaseDrawResources(target);
  rt::FreeGadget(window);
  rt::PollSystem();
}

}  // namespace
