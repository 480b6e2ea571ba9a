// SDL events become runtime events with virtual-key numbers, runtime buttons and notches.
#include "runtime/graphics/sdlevents.h"

#include <gtest/gtest.h>

#include "runtime/core/keys.h"
#include "runtime/graphics/input.h"

namespace rt {
namespace {

// Builds SDL events by hand and checks the runtime event that TranslateSdlEvent returns, or that
// it returns nothing. The events go straight to the translation, so no window, SDL queue or input
// hook takes part. kSource serves just for its address, which has to come back unchanged as the
// event's source.
const int kSource = 0;

// Leaves keysym.sym at 0, so the expected key numbers have to be found from the scancode.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  e.key.keysym.mod = mod;
  return e;
}

TEST(SdlEventsTest, KeysCarryVirtualKeyNumbers) {
  // Grave and backslash share one key number, so the runtime cannot tell these two apart, while
  // left and right Alt stay separate. Down and up must give the same number, or a release would
  // not clear the key its press set.
  struct Case {
    SDL_Scancode code;
    int key;
  } cases[] = {
      {SDL_SCANCODE_LALT, KEY_LALT},       {SDL_SCANCODE_RALT, KEY_RALT},
      {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},   {SDL_SCANCODE_W, KEY_W},
      {SDL_SCANCODE_F1, KEY_F1},           {SDL_SCANCODE_KP_MINUS, KEY_NUMSUBTRACT},
      {SDL_SCANCODE_GRAVE, KEY_BACKSLASH}, {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
  };
  for (const Case& c : cases) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      auto ev = TranslateSdlEvent(Key(type, c.code), &kSource);
      ASSERT_TRUE(ev.has_value()) << c.code;
      EXPECT_EQ(ev->id, type == SDL_KEYDOWN ? EVENT_KEYDOWN : EVENT_KEYUP);
      EXPECT_EQ(ev->data, c.key) << c.code;
      EXPECT_EQ(ev->source, &kSource);
    }
  }
}

TEST(SdlEventsTest, HeldKeyRepeatsItsKeyDownWithModifiers) {
  // A repeat is passed on as a plain KeyDown; telling it from a new press is left to the input
  // state. The left-hand SDL modifiers become bits without a side, and the equality check rules
  // out extra bits.
  auto ev = TranslateSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_X, 1, KMOD_LALT | KMOD_LSHIFT), &kSource);
  ASSERT_TRUE(ev.has_value());
  EXPECT_EQ(ev->id, EVENT_KEYDOWN);
  EXPECT_EQ(ev->data, KEY_X);
  EXPECT_EQ(ev->mods, MODIFIER_ALT | MODIFIER_SHIFT);
}

TEST(SdlEventsTest, MouseButtonsMotionAndWheel) {
  // SDL numbers the middle button 2 and the right one 3, so these two trade places in the
  // translation.
  struct Case {
    Uint8 sdl;
    int button;
  } buttons[] = {{SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 3}};
  for (const Case& c : buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = c.sdl;
    e.button.x = 12;
    e.button.y = 34;
    auto ev = TranslateSdlEvent(e, &kSource);
    ASSERT_TRUE(ev.has_value());
    EXPECT_EQ(ev->id, EVENT_MOUSEUP);
    EXPECT_EQ(ev->data, c.button);
    EXPECT_EQ(ev->x, 12);
    EXPECT_EQ(ev->y, 34);
  }
  // A button beyond the three yields no event at all, not one with an unknown number.
  SDL_Event extra{};
  extra.type = SDL_MOUSEBUTTONDOWN;
  extra.button.button = SDL_BUTTON_X1;
  EXPECT_FALSE(TranslateSdlEvent(extra, &kSource).has_value());

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 200;
  auto mv = TranslateSdlEvent(motion, &kSource);
  ASSERT_TRUE(mv.has_value());
  EXPECT_EQ(mv->id, EVENT_MOUSEMOVE);
  EXPECT_EQ(mv->x, 100);
  EXPECT_EQ(mv->y, 200);

  // With a flipped direction SDL reports the wheel values with the opposite sign, so y = 1 has to
  // be negated to -1 notch.
  struct Wheel {
    Sint32 y;
    Uint32 direction;
    int notches;
  } wheels[] = {
      {1, SDL_MOUSEWHEEL_NORMAL, 1}, {-2, SDL_MOUSEWHEEL_NORMAL, -2}, {1, SDL_MOUSEWHEEL_FLIPPED, -1}};
  for (const Wheel& w : wheels) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = w.y;
    e.wheel.direction = w.direction;
    auto ev = TranslateSdlEvent(e, &kSource);
    ASSERT_TRUE(ev.has_value());
    EXPECT_EQ(ev->id, EVENT_MOUSEWHEEL);
    EXPECT_EQ(ev->data, w.notches);
  }
  // Only x is set, so y is 0: a purely horizontal scroll gives no event, not a wheel event of 0
  // notches.
  SDL_Event sideways{};
  sideways.type = SDL_MOUSEWHEEL;
  sideways.wheel.x = 1;
  EXPECT_FALSE(TranslateSdlEvent(sideways, &kSource).has_value());
}

TEST(SdlEventsTest, WindowAndApplicationEvents) {
  struct Case {
    Uint8 windowEvent;
    int id;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, EVENT_APPSUSPEND},
               {SDL_WINDOWEVENT_FOCUS_GAINED, EVENT_APPRESUME},
               {SDL_WINDOWEVENT_CLOSE, EVENT_WINDOWCLOSE}};
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.windowEvent;
    auto ev = TranslateSdlEvent(e, &kSource);
    ASSERT_TRUE(ev.has_value());
    EXPECT_EQ(ev->id, c.id);
    EXPECT_EQ(ev->source, &kSource);
  }
  // Window events without a runtime counterpart, such as a move, are dropped.
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  EXPECT_FALSE(TranslateSdlEvent(moved, &kSource).has_value());

  // Quit is an event type of its own, not a window event. The translation just yields the event;
  // PumpSdlEvents makes the separate RequestTerminate call.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto ev = TranslateSdlEvent(quit, &kSource);
  ASSERT_TRUE(ev.has_value());
  EXPECT_EQ(ev->id, EVENT_APPTERMINATE);
}

}  // namespace
}  // namespace rt
