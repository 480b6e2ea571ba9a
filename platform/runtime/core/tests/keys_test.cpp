// The key table against the real SDL and Qt enumerations.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "runtime/core/keys.h"

// Feeds SDL scancodes, SDL key and scancode pairs, and Qt keys to the lookup functions and
// compares the results with the expected virtual key numbers. Using the libraries' own constants
// means that a table entry that disagrees with their headers shows up here. Letters and digits
// have their ASCII upper-case codes, and a key without a number gives 0.
TEST(Keys, SdlScancodesGiveVirtualKeys) {
  const struct {
    int scancode;
    int key;
  } cases[] = {
      {SDL_SCANCODE_ESCAPE, 27},     {SDL_SCANCODE_W, 87},          {SDL_SCANCODE_A, 65},
      {SDL_SCANCODE_Z, 90},          {SDL_SCANCODE_1, 49},          {SDL_SCANCODE_4, 52},
      {SDL_SCANCODE_0, 48},          {SDL_SCANCODE_F1, 112},        {SDL_SCANCODE_F12, 123},
      {SDL_SCANCODE_F13, 124},       {SDL_SCANCODE_RETURN, 13},     {SDL_SCANCODE_KP_ENTER, 13},
      {SDL_SCANCODE_SPACE, 32},      {SDL_SCANCODE_TAB, 9},         {SDL_SCANCODE_KP_MINUS, 109},
      {SDL_SCANCODE_KP_0, 96},       {SDL_SCANCODE_KP_9, 105},      {SDL_SCANCODE_GRAVE, 220},
      {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_LALT, 164},      {SDL_SCANCODE_RALT, 165},
      {SDL_SCANCODE_LSHIFT, 160},    {SDL_SCANCODE_RSHIFT, 161},    {SDL_SCANCODE_LCTRL, 162},
      {SDL_SCANCODE_RCTRL, 163},     {SDL_SCANCODE_LEFT, 37},       {SDL_SCANCODE_DOWN, 40},
      {SDL_SCANCODE_DELETE, 46},     {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_APOSTROPHE, 222},
      {SDL_SCANCODE_UNKNOWN, 0},     {SDL_SCANCODE_MUTE, 0},        {-5, 0},
      {SDL_NUM_SCANCODES, 0},
  };
  // Several scancodes may share a number, as Return and keypad Enter share 13, so the mapping
  // cannot be reversed. The value -5 and SDL_NUM_SCANCODES lie just outside the valid range or
  // beyond and must give 0 rather than index past a table.
  for (const auto& c : cases) {
    EXPECT_EQ(rt::KeyFromSdlScancode(c.scancode), c.key) << "scancode " << c.scancode;
  }
}

TEST(Keys, SdlKeysFollowTheLayoutsLabels) {
  // (keycode, scancode) as a keyboard of that layout reports the key.
  const struct {
    const char* layout;
    // What the layout prints on the key. For printable characters SDL uses the character code
    // itself, so 0xE0, 0xB2, 0xFC and 0xDF can stand here as plain numbers.
    SDL_Keycode keycode;
    // Where the key sits on the board, named after the US layout whatever is printed on it.
    SDL_Scancode scancode;
    int key;
  } cases[] = {
      {"QWERTY W", SDLK_w, SDL_SCANCODE_W, 87},
      {"QWERTY A", SDLK_a, SDL_SCANCODE_A, 65},
      {"QWERTY M", SDLK_m, SDL_SCANCODE_M, 77},
      {"AZERTY A on the Q position", SDLK_a, SDL_SCANCODE_Q, 65},
      {"AZERTY Q on the A position", SDLK_q, SDL_SCANCODE_A, 81},
      {"AZERTY Z on the W position", SDLK_z, SDL_SCANCODE_W, 90},
      {"AZERTY W on the Z position", SDLK_w, SDL_SCANCODE_Z, 87},
      {"AZERTY M beside L", SDLK_m, SDL_SCANCODE_SEMICOLON, 77},
      {"AZERTY comma on the M position", SDLK_COMMA, SDL_SCANCODE_M, 188},
      {"QWERTY digit 1", SDLK_1, SDL_SCANCODE_1, 49},
      {"QWERTY digit 0", SDLK_0, SDL_SCANCODE_0, 48},
      {"AZERTY 1 labelled &", SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
      {"AZERTY 4 labelled '", SDLK_QUOTE, SDL_SCANCODE_4, 52},
      {"AZERTY 6 labelled -", SDLK_MINUS, SDL_SCANCODE_6, 54},
      {"AZERTY 0 labelled a grave", 0xE0, SDL_SCANCODE_0, 48},
      {"keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
      {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
      {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, 103},
      {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, 112},
      {"F5", SDLK_F5, SDL_SCANCODE_F5, 116},
      {"F12", SDLK_F12, SDL_SCANCODE_F12, 123},
      {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
      {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 9},
      {"left Alt", SDLK_LALT, SDL_SCANCODE_LALT, 164},
      {"US backslash", SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220},
      {"US grave left of 1", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 220},
      {"German circumflex left of 1", SDLK_CARET, SDL_SCANCODE_GRAVE, 220},
      {"AZERTY superscript two left of 1", 0xB2, SDL_SCANCODE_GRAVE, 220},
      {"German u umlaut", 0xFC, SDL_SCANCODE_LEFTBRACKET, 186},
      {"German sharp s", 0xDF, SDL_SCANCODE_MINUS, 219},
      {"German Z on the Y position", SDLK_z, SDL_SCANCODE_Y, 90},
      {"no key", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
      {"a key without a number", SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, 0},
  };
  // For letters the label decides: SDLK_a at the Q position gives 65, not 81. In the digit row a
  // label that is no digit gives way to the position, so the AZERTY key marked & still gives 49.
  // The key left of 1 gives 220 for each of the labels listed.
  for (const auto& c : cases) {
    EXPECT_EQ(rt::KeyFromSdlKey(c.keycode, c.scancode), c.key) << c.layout;
  }
}

TEST(Keys, QtKeysGiveVirtualKeys) {
  const struct {
    int qtKey;
    // Qt uses one key code for both places, so this flag tells them apart: Key_5 gives 53 in the
    // digit row and 101 on the keypad, and Key_Minus gives 189 or 109.
    bool keypad;
    int key;
  } cases[] = {
      {Qt::Key_Escape, false, 27},     {Qt::Key_W, false, 87},           {Qt::Key_5, false, 53},
      {Qt::Key_5, true, 101},          {Qt::Key_Minus, true, 109},       {Qt::Key_Minus, false, 189},
      {Qt::Key_F2, false, 113},        {Qt::Key_Delete, false, 46},      {Qt::Key_Return, false, 13},
      {Qt::Key_Enter, true, 13},       {Qt::Key_Alt, false, 18},         {Qt::Key_Shift, false, 16},
      {Qt::Key_Control, false, 17},    {Qt::Key_QuoteLeft, false, 220},  {Qt::Key_AsciiCircum, false, 220},
      {Qt::Key_Backslash, false, 220}, {Qt::Key_Odiaeresis, false, 192}, {Qt::Key_Launch0, false, 0},
  };
  // The Qt key code does not say which side a modifier is on, so Shift, Control and Alt give the
  // generic 16, 17 and 18, where the SDL scancodes give 160 to 165.
  for (const auto& c : cases) {
    EXPECT_EQ(rt::KeyFromQtKey(c.qtKey, c.keypad), c.key) << "qt key " << c.qtKey;
  }
}

TEST(Keys, SidedModifiersHaveTheirGenericKey) {
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_LALT), rt::KEY_ALT);
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_RSHIFT), rt::KEY_SHIFT);
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_LCONTROL), rt::KEY_CONTROL);
  // A key that is no sided modifier gives 0, so a caller can tell that there is no second key to
  // handle.
  EXPECT_EQ(rt::GenericModifierKey(rt::KEY_A), 0);
}
