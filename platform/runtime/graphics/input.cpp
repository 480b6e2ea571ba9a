// The polled input state, fed by a hook on the emit-event chain.
#include "runtime/graphics/input.h"

#include <array>
#include <climits>

#include "runtime/core/events.h"
#include "runtime/graphics/target.h"

namespace rt {
namespace {

constexpr int kKeys = 256;
constexpr int kButtons = 4;

struct InputState {
  std::array<bool, kKeys> down{};
  std::array<int, kKeys> hits{};
  std::array<bool, kButtons> buttonDown{};
  std::array<int, kButtons> buttonHits{};
  int x = 0, y = 0, z = 0;
  int baseX = 0, baseY = 0;
};

InputState g_input;
bool g_hookInstalled = false;

bool ValidKey(int key) { return key > 0 && key < kKeys; }
bool ValidButton(int button) { return button > 0 && button < kButtons; }

Event* InputHook(int, Event* ev, void*) {
  if (ev == nullptr) return ev;
  switch (ev->id) {
    case EVENT_KEYDOWN:
      if (ValidKey(ev->data)) {
        const auto k = static_cast<size_t>(ev->data);
        if (!g_input.down[k]) ++g_input.hits[k];
        g_input.down[k] = true;
      }
      break;
    case EVENT_KEYUP:
      if (ValidKey(ev->data)) g_input.down[static_cast<size_t>(ev->data)] = false;
      break;
    case EVENT_MOUSEDOWN:
      g_input.x = ev->x;
      g_input.y = ev->y;
      if (ValidButton(ev->data)) {
        const auto b = static_cast<size_t>(ev->data);
        if (!g_input.buttonDown[b]) ++g_input.buttonHits[b];
        g_input.buttonDown[b] = true;
      }
      break;
    case EVENT_MOUSEUP:
      g_input.x = ev->x;
      g_input.y = ev->y;
      if (ValidButton(ev->data)) g_input.buttonDown[static_cast<size_t>(ev->data)] = false;
      break;
    case EVENT_MOUSEMOVE:
      g_input.x = ev->x;
      g_input.y = ev->y;
      break;
    case EVENT_MOUSEWHEEL: g_input.z += ev->data; break;
    case EVENT_APPSUSPEND:
      // Keys released while another application has the focus never send their KeyUp.
      g_input.down.fill(false);
      g_input.buttonDown.fill(false);
      break;
    default: break;
  }
  return ev;
}

// The tests of keys and buttons poll first, so that the state is current. While an event is
// being delivered the state is already that of the event (the input hook runs first): polling
// there would run the events that follow it through the hooks ahead of the rest of its own
// delivery, so a hook that tests a key sees the keys as they were at its event, until the hook
// itself polls (a flip of a loading frame it draws).
void Poll() {
  InstallInputHook();
  if (!DeliveringEvent()) PollSystem();
}

}  // namespace

void InstallInputHook() {
  if (g_hookInstalled) return;
  g_hookInstalled = true;
  AddHook(EmitEventHook, InputHook, nullptr, INT_MAX);
}

bool KeyDown(int key) {
  Poll();
  return ValidKey(key) && g_input.down[static_cast<size_t>(key)];
}

int KeyHit(int key) {
  Poll();
  if (!ValidKey(key)) return 0;
  const auto k = static_cast<size_t>(key);
  const int hits = g_input.hits[k];
  g_input.hits[k] = 0;
  return hits;
}

void FlushKeys() {
  Poll();
  g_input.down.fill(false);
  g_input.hits.fill(0);
}

int MouseX() {
  InstallInputHook();
  return g_input.x;
}
int MouseY() {
  InstallInputHook();
  return g_input.y;
}
int MouseZ() {
  InstallInputHook();
  return g_input.z;
}

int MouseXSpeed() {
  InstallInputHook();
  const int speed = g_input.x - g_input.baseX;
  g_input.baseX = g_input.x;
  return speed;
}

int MouseYSpeed() {
  InstallInputHook();
  const int speed = g_input.y - g_input.baseY;
  g_input.baseY = g_input.y;
  return speed;
}

bool MouseDown(int button) {
  Poll();
  return ValidButton(button) && g_input.buttonDown[static_cast<size_t>(button)];
}

int MouseHit(int button) {
  Poll();
  if (!ValidButton(button)) return 0;
  const auto b = static_cast<size_t>(button);
  const int hits = g_input.buttonHits[b];
  g_input.buttonHits[b] = 0;
  return hits;
}

void FlushMouse() {
  Poll();
  g_input.buttonDown.fill(false);
  g_input.buttonHits.fill(0);
  g_input.baseX = g_input.x;
  g_input.baseY = g_input.y;
}

void MoveMouse(int x, int y) {
  InstallInputHook();
  g_input.x = g_input.baseX = x;
  g_input.y = g_input.baseY = y;
  if (GraphicsTarget* target = CurrentGraphics()) target->MovePointer(x, y);
}

void HideMouse() {
  if (GraphicsTarget* target = CurrentGraphics()) target->SetPointerVisible(false);
}

void ShowMouse() {
  if (GraphicsTarget* target = CurrentGraphics()) target->SetPointerVisible(true);
}

void ResetInput() { g_input = InputState{}; }

}  // namespace rt
