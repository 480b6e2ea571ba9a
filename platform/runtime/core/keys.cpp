// The one key table: SDL keys (by the character the layout puts on them, else by position as on
// a US keyboard) and Qt keys (by the character of the key) onto the Windows virtual-key numbers.
#include "runtime/core/keys.h"

#include <QtCore/qnamespace.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace rt {

int KeyFromSdlScancode(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return KEY_A + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return KEY_1 + (scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return KEY_F1 + (scancode - SDL_SCANCODE_F1);
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    return 124 + (scancode - SDL_SCANCODE_F13);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return KEY_NUM1 + (scancode - SDL_SCANCODE_KP_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return KEY_0;
    case SDL_SCANCODE_KP_0: return KEY_NUM0;
    case SDL_SCANCODE_RETURN: return KEY_ENTER;
    case SDL_SCANCODE_KP_ENTER: return KEY_ENTER;
    case SDL_SCANCODE_ESCAPE: return KEY_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return KEY_BACKSPACE;
    case SDL_SCANCODE_TAB: return KEY_TAB;
    case SDL_SCANCODE_SPACE: return KEY_SPACE;
    case SDL_SCANCODE_MINUS: return KEY_MINUS;
    case SDL_SCANCODE_EQUALS: return KEY_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET: return KEY_OPENBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET: return KEY_CLOSEBRACKET;
    // The key left of 1 is the debug key: 220 on the layouts the programs were made on.
    case SDL_SCANCODE_GRAVE: return KEY_BACKSLASH;
    case SDL_SCANCODE_BACKSLASH: return KEY_BACKSLASH;
    case SDL_SCANCODE_NONUSHASH: return KEY_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON: return KEY_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE: return KEY_QUOTES;
    case SDL_SCANCODE_COMMA: return KEY_COMMA;
    case SDL_SCANCODE_PERIOD: return KEY_PERIOD;
    case SDL_SCANCODE_SLASH: return KEY_SLASH;
    case SDL_SCANCODE_CAPSLOCK: return KEY_CAPSLOCK;
    case SDL_SCANCODE_PRINTSCREEN: return KEY_PRINTSCREEN;
    case SDL_SCANCODE_SCROLLLOCK: return KEY_SCROLLLOCK;
    case SDL_SCANCODE_PAUSE: return KEY_PAUSE;
    case SDL_SCANCODE_INSERT: return KEY_INSERT;
    case SDL_SCANCODE_HOME: return KEY_HOME;
    case SDL_SCANCODE_PAGEUP: return KEY_PAGEUP;
    case SDL_SCANCODE_DELETE: return KEY_DELETE;
    case SDL_SCANCODE_END: return KEY_END;
    case SDL_SCANCODE_PAGEDOWN: return KEY_PAGEDOWN;
    case SDL_SCANCODE_RIGHT: return KEY_RIGHT;
    case SDL_SCANCODE_LEFT: return KEY_LEFT;
    case SDL_SCANCODE_DOWN: return KEY_DOWN;
    case SDL_SCANCODE_UP: return KEY_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return KEY_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return KEY_NUMDIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return KEY_NUMMULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return KEY_NUMSUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return KEY_NUMADD;
    case SDL_SCANCODE_KP_PERIOD: return KEY_NUMDECIMAL;
    case SDL_SCANCODE_APPLICATION: return KEY_APPS;
    case SDL_SCANCODE_LCTRL: return KEY_LCONTROL;
    case SDL_SCANCODE_LSHIFT: return KEY_LSHIFT;
    case SDL_SCANCODE_LALT: return KEY_LALT;
    case SDL_SCANCODE_LGUI: return KEY_LSYS;
    case SDL_SCANCODE_RCTRL: return KEY_RCONTROL;
    case SDL_SCANCODE_RSHIFT: return KEY_RSHIFT;
    case SDL_SCANCODE_RALT: return KEY_RALT;
    case SDL_SCANCODE_RGUI: return KEY_RSYS;
    default: return 0;
  }
}

namespace {

// The key of a character that a key is labelled with (letters in capitals, as Qt names keys):
// letters and digits give their own numbers, signs and German letters the numbers of the keys
// that carry them.
int KeyFromCharacter(int c) {
  if (c >= 'A' && c <= 'Z') return KEY_A + (c - 'A');
  if (c >= '0' && c <= '9') return KEY_0 + (c - '0');
  switch (c) {
    case Qt::Key_Space: return KEY_SPACE;
    case Qt::Key_Plus: return KEY_EQUALS;
    case Qt::Key_Equal: return KEY_EQUALS;
    case Qt::Key_Minus: return KEY_MINUS;
    case Qt::Key_Underscore: return KEY_MINUS;
    case Qt::Key_Period: return KEY_PERIOD;
    case Qt::Key_Greater: return KEY_PERIOD;
    case Qt::Key_Comma: return KEY_COMMA;
    case Qt::Key_Less: return KEY_COMMA;
    case Qt::Key_Slash: return KEY_SLASH;
    case Qt::Key_Question: return KEY_SLASH;
    case Qt::Key_Semicolon: return KEY_SEMICOLON;
    case Qt::Key_Colon: return KEY_SEMICOLON;
    case Qt::Key_Apostrophe: return KEY_QUOTES;
    case Qt::Key_QuoteDbl: return KEY_QUOTES;
    case Qt::Key_BracketLeft: return KEY_OPENBRACKET;
    case Qt::Key_BraceLeft: return KEY_OPENBRACKET;
    case Qt::Key_BracketRight: return KEY_CLOSEBRACKET;
    case Qt::Key_BraceRight: return KEY_CLOSEBRACKET;
    // The key left of 1 (grave and tilde on US keyboards, circumflex on German ones) and the
    // backslash key are both 220, as for the key positions.
    case Qt::Key_QuoteLeft: return KEY_BACKSLASH;
    case Qt::Key_AsciiTilde: return KEY_BACKSLASH;
    case Qt::Key_AsciiCircum: return KEY_BACKSLASH;
    case Qt::Key_Backslash: return KEY_BACKSLASH;
    case Qt::Key_Bar: return KEY_BACKSLASH;
    // German letters on their own keys.
    case Qt::Key_Udiaeresis: return KEY_SEMICOLON;
    case Qt::Key_Odiaeresis: return KEY_TILDE;
    case Qt::Key_Adiaeresis: return KEY_QUOTES;
    case Qt::Key_ssharp: return KEY_OPENBRACKET;
    default: return 0;
  }
}

// Latin-1 small letters to capitals (sharp s has none and stays).
int CapitalOf(int c) {
  if (c >= 'a' && c <= 'z') return c - ('a' - 'A');
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}

}  // namespace

int KeyFromSdlKey(int keycode, int scancode) {
  // The number row gives its digits on every layout (AZERTY puts signs there), as the virtual
  // keys do.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return KeyFromSdlScancode(scancode);
  // Keys without a character (function keys, keypad, arrows, modifiers) are named by position.
  if ((keycode & SDLK_SCANCODE_MASK) != 0) return KeyFromSdlScancode(keycode & ~SDLK_SCANCODE_MASK);
  switch (keycode) {
    case SDLK_RETURN: return KEY_ENTER;
    case SDLK_ESCAPE: return KEY_ESCAPE;
    case SDLK_BACKSPACE: return KEY_BACKSPACE;
    case SDLK_TAB: return KEY_TAB;
    case SDLK_DELETE: return KEY_DELETE;
    default: break;
  }
  // The character the layout puts on the key; a character without a key number of its own
  // (the AZERTY ², say) keeps the number of its key's position.
  const int key = keycode > 0 && keycode < 0x100 ? KeyFromCharacter(CapitalOf(keycode)) : 0;
  return key != 0 ? key : KeyFromSdlScancode(scancode);
}

int KeyFromQtKey(int qtKey, bool keypad) {
  if (keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return KEY_NUM0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Asterisk: return KEY_NUMMULTIPLY;
      case Qt::Key_Plus: return KEY_NUMADD;
      case Qt::Key_Minus: return KEY_NUMSUBTRACT;
      case Qt::Key_Period: return KEY_NUMDECIMAL;
      case Qt::Key_Comma: return KEY_NUMDECIMAL;
      case Qt::Key_Slash: return KEY_NUMDIVIDE;
      default: break;
    }
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return KEY_F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Escape: return KEY_ESCAPE;
    case Qt::Key_Tab: return KEY_TAB;
    case Qt::Key_Backtab: return KEY_TAB;
    case Qt::Key_Backspace: return KEY_BACKSPACE;
    case Qt::Key_Return: return KEY_ENTER;
    case Qt::Key_Enter: return KEY_ENTER;
    case Qt::Key_Insert: return KEY_INSERT;
    case Qt::Key_Delete: return KEY_DELETE;
    case Qt::Key_Pause: return KEY_PAUSE;
    case Qt::Key_Print: return KEY_PRINTSCREEN;
    case Qt::Key_Home: return KEY_HOME;
    case Qt::Key_End: return KEY_END;
    case Qt::Key_Left: return KEY_LEFT;
    case Qt::Key_Up: return KEY_UP;
    case Qt::Key_Right: return KEY_RIGHT;
    case Qt::Key_Down: return KEY_DOWN;
    case Qt::Key_PageUp: return KEY_PAGEUP;
    case Qt::Key_PageDown: return KEY_PAGEDOWN;
    // Qt reports modifiers without their side.
    case Qt::Key_Shift: return KEY_SHIFT;
    case Qt::Key_Control: return KEY_CONTROL;
    case Qt::Key_Alt: return KEY_ALT;
    case Qt::Key_AltGr: return KEY_RALT;
    case Qt::Key_Meta: return KEY_LSYS;
    case Qt::Key_Menu: return KEY_APPS;
    case Qt::Key_CapsLock: return KEY_CAPSLOCK;
    case Qt::Key_NumLock: return KEY_NUMLOCK;
    case Qt::Key_ScrollLock: return KEY_SCROLLLOCK;
    default: break;
  }
  return KeyFromCharacter(qtKey);
}

int GenericModifierKey(int key) {
  switch (key) {
    case KEY_LSHIFT:
    case KEY_RSHIFT: return KEY_SHIFT;
    case KEY_LCONTROL:
    case KEY_RCONTROL: return KEY_CONTROL;
    case KEY_LALT:
    case KEY_RALT: return KEY_ALT;
    default: return 0;
  }
}

}  // namespace rt
