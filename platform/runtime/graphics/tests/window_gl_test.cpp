// The SDL graphics window under a display: modes, flip, back-buffer read-back, the JPEG
// screenshot and the event pump.
#include "runtime/graphics/window.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/events.h"
#include "runtime/core/keys.h"
#include "runtime/core/pixmap.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/readback.h"

// Last: the X headers define macros (None, Bool) that clash with the names of other headers.
#include <GL/glx.h>

namespace rt {
namespace {

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

void ExpectColour(uint32_t argb, int r, int g, int b, int tolerance, const char* where) {
  EXPECT_NEAR(Channel(argb, 16), r, tolerance) << where;
  EXPECT_NEAR(Channel(argb, 8), g, tolerance) << where;
  EXPECT_NEAR(Channel(argb, 0), b, tolerance) << where;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
    GraphicsSettings s;
    s.title = "window test";
    s.width = 320;
    s.height = 240;
    window_ = GraphicsWindow::Open(s);
    ASSERT_NE(window_, nullptr) << LastGraphicsError();
  }
  void TearDown() override {
    window_.reset();
    FlushEvents();
  }

  // Top half red, bottom half blue, in the back buffer.
  void DrawHalves() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 120, 320, 120);  // GL rows count from the bottom
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  std::unique_ptr<GraphicsWindow> window_;
};

TEST_F(WindowTest, OpensAsTheCurrentGraphicsWithACompatibilityContext) {
  EXPECT_EQ(CurrentGraphics(), window_.get());
  EXPECT_EQ(GraphicsWidth(), 320);
  EXPECT_EQ(GraphicsHeight(), 240);
  // Fixed-function calls work in a compatibility context.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_NE(glGenBuffers, nullptr) << "GLEW loaded the entry points";
  Flip(0);
  Flip(1);
  Flip(-1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  window_.reset();
  EXPECT_EQ(CurrentGraphics(), nullptr);
}

TEST_F(WindowTest, FullScreenTakesTheModeAndIgnoresShapes) {
  window_.reset();
  const DisplayMode desktop = DesktopMode();
  GraphicsSettings s;
  s.width = desktop.width;
  s.height = desktop.height;
  s.fullscreen = true;
  auto full = GraphicsWindow::Open(s);
  ASSERT_NE(full, nullptr) << LastGraphicsError();
  EXPECT_TRUE(full->Fullscreen());
  full->SetShape(10, 10, 100, 100);
  EXPECT_EQ(GraphicsWidth(), desktop.width);
  EXPECT_EQ(GraphicsHeight(), desktop.height);
}

TEST_F(WindowTest, WindowedShapeAndRefusedSizes) {
  window_->SetShape(kCentred, kCentred, 400, 300);
  EXPECT_EQ(GraphicsWidth(), 400);
  EXPECT_EQ(GraphicsHeight(), 300);
  GraphicsSettings bad;
  bad.width = 0;
  EXPECT_EQ(GraphicsWindow::Open(bad), nullptr);
  EXPECT_FALSE(LastGraphicsError().empty());
  EXPECT_EQ(CurrentGraphics(), window_.get()) << "a failed open leaves the current graphics";
}

TEST_F(WindowTest, DisplayModesAndDesktop) {
  const std::vector<DisplayMode> modes = GraphicsModes();
  ASSERT_FALSE(modes.empty());
  for (const DisplayMode& m : modes) {
    EXPECT_GT(m.width, 0);
    EXPECT_GT(m.height, 0);
    EXPECT_GT(m.depth, 0);
  }
  EXPECT_GT(DesktopWidth(), 0);
  EXPECT_GT(DesktopHeight(), 0);
  EXPECT_GE(DesktopDepth(), 24);
  Rect full, usable;
  ASSERT_TRUE(DesktopBounds(full, usable));
  EXPECT_EQ(full.width, DesktopWidth());
  EXPECT_LE(usable.height, full.height);
}

TEST_F(WindowTest, ReadBackPutsTheTopRowFirst) {
  DrawHalves();
  const Pixmap shot = ReadBackBuffer(0, 0, 320, 240);
  ASSERT_EQ(shot.Width(), 320);
  ASSERT_EQ(shot.Height(), 240);
  ExpectColour(shot.ReadPixel(10, 10), 255, 0, 0, 0, "top");
  ExpectColour(shot.ReadPixel(300, 119), 255, 0, 0, 0, "last red row");
  ExpectColour(shot.ReadPixel(10, 120), 0, 0, 255, 0, "first blue row");
  ExpectColour(shot.ReadPixel(10, 230), 0, 0, 255, 0, "bottom");
  EXPECT_EQ(shot.ReadPixel(0, 0) >> 24, 0xFFu) << "opaque";

  // A rectangle hanging over the edge keeps the outside pixels 0.
  const Pixmap corner = ReadBackBuffer(310, -5, 20, 20);
  ASSERT_EQ(corner.Width(), 20);
  EXPECT_EQ(corner.ReadPixel(0, 0), 0u);
  EXPECT_EQ(corner.ReadPixel(15, 10), 0u);
  ExpectColour(corner.ReadPixel(5, 10), 255, 0, 0, 0, "inside");

  EXPECT_TRUE(ReadBackBuffer(0, 0, 0, 10).Empty());
  EXPECT_TRUE(ReadBackBuffer(0, 0, -4, 10).Empty());
}

TEST_F(WindowTest, ScreenshotJpegIsRedAtTheTop) {
  // The grab runs at the flip, while the back buffer holds the finished frame, and only once.
  int saves = 0;
  CallBeforeFlip([&] {
    ++saves;
    EXPECT_TRUE(SaveBackBufferJPEG("shot.jpg", 100));
  });
  DrawHalves();
  Flip(0);
  Flip(0);
  EXPECT_EQ(saves, 1);
  const auto back = LoadPixmap("shot.jpg");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->Width(), 320);
  ASSERT_EQ(back->Height(), 240);
  ExpectColour(back->ReadPixel(160, 20), 255, 0, 0, 8, "top");
  ExpectColour(back->ReadPixel(160, 220), 0, 0, 255, 8, "bottom");
}

TEST_F(WindowTest, PumpEmitsSdlEventsWithTheWindowAsSource) {
  struct Seen {
    std::vector<Event> events;
  } seen;
  auto hook = [](int, Event* ev, void* ctx) -> Event* {
    if (ev != nullptr) static_cast<Seen*>(ctx)->events.push_back(*ev);
    return ev;
  };
  AddHook(EmitEventHook, hook, &seen);
  ResetInput();

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_LALT;
  key.key.keysym.sym = SDLK_LALT;
  key.key.windowID = SDL_GetWindowID(window_->Handle());
  SDL_PushEvent(&key);
  // The key test polls the system. (A focus change from other windows on the display may release
  // held keys, so the test counts the press.)
  EXPECT_EQ(KeyHit(KEY_LALT), 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate()) << "reported once";
  RemoveHook(EmitEventHook, hook, &seen);

  bool sawKey = false, sawTerminate = false;
  for (const Event& ev : seen.events) {
    if (ev.id == EVENT_KEYDOWN && ev.data == KEY_LALT) {
      sawKey = true;
      EXPECT_EQ(ev.source, window_.get());
    }
    if (ev.id == EVENT_APPTERMINATE) sawTerminate = true;
  }
  EXPECT_TRUE(sawKey);
  EXPECT_TRUE(sawTerminate);
}

// The letters typed, in the order the hook saw them; the first one polls again from its hook.
struct Typed {
  std::string letters;
  bool polled = false;
};
Event* TypingHook(int, Event* ev, void* context) {
  auto* typed = static_cast<Typed*>(context);
  if (ev->id != EVENT_KEYDOWN || ev->data < KEY_A || ev->data > KEY_Z) return ev;
  typed->letters += static_cast<char>(ev->data);
  if (!typed->polled) {
    typed->polled = true;
    PollSystem();  // as a hook that starts a map load does in its loading frames
    typed->letters += '|';
  }
  return ev;
}

TEST_F(WindowTest, APollFromAHookGoesOnWithTheSdlEventsThatFollowOnce) {
  for (const SDL_Keycode sym : {SDLK_a, SDLK_b, SDLK_c}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = sym;
    key.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    key.key.windowID = SDL_GetWindowID(window_->Handle());
    SDL_PushEvent(&key);
  }
  Typed typed;
  AddHook(EmitEventHook, TypingHook, &typed);
  PollSystem();
  PollSystem();
  RemoveHook(EmitEventHook, TypingHook, &typed);
  EXPECT_EQ(typed.letters, "ABC|");
}

TEST_F(WindowTest, MakeCurrentTakesTheContextBackFromAnotherToolkit) {
  const GLXContext mine = glXGetCurrentContext();
  ASSERT_NE(mine, nullptr);
  // Released behind SDL's back, as a Qt GL widget's painting leaves it.
  glXMakeCurrent(glXGetCurrentDisplay(), None, nullptr);
  ASSERT_EQ(glXGetCurrentContext(), nullptr);
  SetGraphics(window_.get());
  EXPECT_EQ(glXGetCurrentContext(), mine);
  window_->MakeCurrent();  // current already: it stays
  EXPECT_EQ(glXGetCurrentContext(), mine);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace rt
