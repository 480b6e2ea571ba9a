// The polled input state: keys held and hit, mouse position, movement, wheel and buttons, and
// the pointer. The state follows the events that pass the emit-event chain (a hook of the highest
// priority, installed by the first use of the input, the graphics window and the GUI), so it is
// current when later hooks run and synthetic events in tests move it like real ones.
//
// Key codes are the Windows virtual-key numbers of runtime/core/keys.h; mouse buttons are
// 1 left, 2 right, 3 middle. Mouse movement is the position minus a baseline: every speed query
// resets its own baseline, and so does every pointer move, so a warp never counts as movement.
#pragma once

namespace rt {

// Modifier bits of key and mouse events.
enum Modifier : int { MODIFIER_SHIFT = 1, MODIFIER_CONTROL = 2, MODIFIER_ALT = 4, MODIFIER_SYSTEM = 8 };

void InstallInputHook();

// Key and button tests and flushes poll the system first, except while an event is being
// delivered: a hook that tests a key sees the state at its own event until it polls itself (the
// flips of loading frames started from a hook still poll), and the events that follow come after it.
bool KeyDown(int key);
// Presses of key since the last KeyHit(key) or flush; held-key repeats are not presses.
int KeyHit(int key);
// Polls, then forgets every held key and every hit.
void FlushKeys();

int MouseX();
int MouseY();
// Wheel position: the sum of the notches turned (positive away from the user).
int MouseZ();
int MouseXSpeed();
int MouseYSpeed();
bool MouseDown(int button);
int MouseHit(int button);
// Polls, then forgets held buttons and clicks and resets the movement baselines.
void FlushMouse();

// Puts the pointer at (x, y) of the current graphics and resets the movement baselines there.
void MoveMouse(int x, int y);
void HideMouse();
void ShowMouse();

// Forgets all input state (for tests and a fresh graphics window).
void ResetInput();

}  // namespace rt
