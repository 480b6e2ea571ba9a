// Key codes: the Windows virtual-key numbers that the programs compare against
// (27 Escape, 87 W, 112 F1, 164 left Alt ...), and the one table that maps the SDL and Qt keys
// of the window and gadget layers onto them. Like the virtual keys, the numbers follow the
// keyboard layout: the key labelled W is 87 on a QWERTY and on an AZERTY keyboard.
#pragma once

namespace rt {

// clang-format off
enum Key : int {
  KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_ALT = 18,
  KEY_PAUSE = 19, KEY_CAPSLOCK = 20, KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_PAGEUP = 33,
  KEY_PAGEDOWN = 34, KEY_END = 35, KEY_HOME = 36, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39,
  KEY_DOWN = 40, KEY_PRINTSCREEN = 44, KEY_INSERT = 45, KEY_DELETE = 46,
  KEY_0 = 48, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
  KEY_A = 65, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
  KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
  KEY_LSYS = 91, KEY_RSYS = 92, KEY_APPS = 93,
  KEY_NUM0 = 96, KEY_NUM1, KEY_NUM2, KEY_NUM3, KEY_NUM4, KEY_NUM5, KEY_NUM6, KEY_NUM7, KEY_NUM8,
  KEY_NUM9, KEY_NUMMULTIPLY, KEY_NUMADD, KEY_NUMSEPARATOR, KEY_NUMSUBTRACT, KEY_NUMDECIMAL,
  KEY_NUMDIVIDE,
  KEY_F1 = 112, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11,
  KEY_F12,
  KEY_NUMLOCK = 144, KEY_SCROLLLOCK = 145,
  KEY_LSHIFT = 160, KEY_RSHIFT = 161, KEY_LCONTROL = 162, KEY_RCONTROL = 163, KEY_LALT = 164,
  KEY_RALT = 165,
  KEY_SEMICOLON = 186, KEY_EQUALS = 187, KEY_COMMA = 188, KEY_MINUS = 189, KEY_PERIOD = 190,
  KEY_SLASH = 191, KEY_TILDE = 192, KEY_OPENBRACKET = 219, KEY_BACKSLASH = 220,
  KEY_CLOSEBRACKET = 221, KEY_QUOTES = 222,
};
// clang-format on

// 0 when the key has no virtual-key number. SDL scancodes name positions: the keys are those
// of a US keyboard, except that the key left of 1 is 220 like the backslash key. Left and right
// Shift, Control and Alt are told apart (160-165). Qt keys name characters and carry no side:
// Shift, Control and Alt give 16, 17 and 18; keypad tells keypad digits and signs (96-111).
int KeyFromSdlScancode(int scancode);
// An SDL key event's key: its keycode (the character the layout puts on the key) names letters
// and signs; the number row gives its digits on every layout; keys without a character, and
// characters without a number of their own, go by their scancode.
int KeyFromSdlKey(int keycode, int scancode);
int KeyFromQtKey(int qtKey, bool keypad);
// 16, 17 or 18 for a left or right Shift, Control or Alt (160-165), otherwise 0: an input layer
// that tracks key states marks the generic key down together with the sided one.
int GenericModifierKey(int key);

}  // namespace rt
