// The key table against the real SDL and Qt enumerations.
#include <gtest/gtest.h>

#include <SDL_scancode.h>
#include <QtCore/qnamespace.h>

#include "runtime/core/keys.h"

TEST(Keys, SdlScancodesGiveVirtualKeys) {
  const struct {
    int scancode;
    int key;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 27},    {SDL_SCANCODE_W, 87},        {SDL_SCANCODE_A, 65},
      {SDL_SCANCODE_Z, 90},         {SDL_SCANCODE_1, 49},        {SDL_SCANCODE_4, 52},
      {SDL_SCANCODE_0, 48},         {SDL_SCANCODE_F1, 112},      {SDL_SCANCODE_F12, 123},
      {SDL_SCANCODE_F13, 124},      {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_KP_ENTER, 13},
      {SDL_SCANCODE_SPACE, 32},     {SDL_SCANCODE_TAB, 9},       {SDL_SCANCODE_KP_MINUS, 109},
      {SDL_SCANCODE_KP_0, 96},      {SDL_SCANCODE_KP_9, 105},    {SDL_SCANCODE_GRAVE, 220},
      {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_LALT, 164},   {SDL_SCANCODE_RALT, 165},
      {SDL_SCANCODE_LSHIFT, 160},   {SDL_SCANCODE_RSHIFT, 161},  {SDL_SCANCODE_LCTRL, 162},
      {SDL_SCANCODE_RCTRL, 163},    {SDL_SCANCODE_LEFT, 37},     {SDL_SCANCODE_DOWN, 40},
      {SDL_SCANCODE_DELETE, 46},    {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_APOSTROPHE, 222},
      {SDL_SCANCODE_UNKNOWN, 0},    {SDL_SCANCODE_MUTE, 0},      {-5, 0},
      {SDL_NUM_SCANCODES, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::KeyFromSdlScancode(c.scancode), c.key) << "scancode " << c.scancode;
  }
}

TEST(Keys, QtKeysGiveVirtualKeys) {
  const struct {
    int qtKey;
    bool keypad;
    int key;
  } cases[] = {
      {Qt::Key_Escape, false, 27}, {Qt::Key_W, false, 87},       {Qt::Key_5, false, 53},
      {Qt::Key_5, true, 101},      {Qt::Key_Minus, true, 109},   {Qt::Key_Minus, false, 189},
      {Qt::Key_F2, false, 113},    {Qt::Key_Delete, false, 46},  {Qt::Key_Return, false, 13},
      {Qt::Key_Enter, true, 13},   {Qt::Key_Alt, false, 18},     {Qt::Key_Shift, false, 16},
      {Qt::Key_Control, false, 17}, {Qt::Key_QuoteLeft, false, 220}, {Qt::Key_AsciiCircum, false, 220},
      {Qt::Key_Backslash, false, 220}, {Qt::Key_Odiaeresis, false, 192}, {Qt::Key_Launch0, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::KeyFromQtKey(c.qtKey, c.keypad), c.key) << "qt key " << c.qtKey;
  }
}

TEST(Keys, SidedModifiersHaveTheirGenericKey) {
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_LALT), rt::KEY_ALT);
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_RSHIFT), rt::KEY_SHIFT);
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_LCONTROL), rt::KEY_CONTROL);
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_A), 0);
}
