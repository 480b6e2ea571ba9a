// The current graphics target and the flip.
#include "runtime/graphics/target.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/events.h"

namespace rt {
namespace {
GraphicsTarget* g_current = nullptr;
std::vector<std::function<void()>> g_beforeFlip;
std::vector<std::pair<int, std::function<void(GraphicsTarget*)>>> g_listeners;
int g_nextListener = 1;
}  // namespace

void SetGraphics(GraphicsTarget* target) {
  g_current = target;
  if (target != nullptr) target->MakeCurrent();
}

GraphicsTarget* CurrentGraphics() { return g_current; }

void ReleaseGraphics(GraphicsTarget* target) {
  if (target == nullptr) return;
  if (!g_listeners.empty()) {
    target->MakeCurrent();
    const auto listeners = g_listeners;  // a listener may remove itself
    for (const auto& entry : listeners) entry.second(target);
    if (g_current != nullptr && g_current != target) g_current->MakeCurrent();
  }
  if (g_current == target) g_current = nullptr;
}

int AddTargetReleaseListener(std::function<void(GraphicsTarget*)> listener) {
  if (!listener) return 0;
  g_listeners.emplace_back(g_nextListener, std::move(listener));
  return g_nextListener++;
}

void RemoveTargetReleaseListener(int id) {
  g_listeners.erase(std::remove_if(g_listeners.begin(), g_listeners.end(),
                                   [id](const auto& entry) { return entry.first == id; }),
                    g_listeners.end());
}

int GraphicsWidth() { return g_current ? g_current->TargetWidth() : 0; }
int GraphicsHeight() { return g_current ? g_current->TargetHeight() : 0; }

void CallBeforeFlip(std::function<void()> call) {
  if (call) g_beforeFlip.push_back(std::move(call));
}

void Flip(int sync) {
  // A queued call may queue another one: that one waits for the next flip.
  std::vector<std::function<void()>> calls;
  calls.swap(g_beforeFlip);
  for (const auto& call : calls) call();
  if (g_current != nullptr) g_current->Present(sync);
  // Input and timer ticks reach their hooks during the flip, as they do in the key tests.
  PollSystem();
}

int64_t FramePacer::WaitTime(int64_t now) const {
  if (hz_ <= 0 || last_ < 0) return 0;
  const int64_t due = last_ + 1000 / hz_;
  return std::max<int64_t>(0, due - now);
}

void FramePacer::Wait() {
  const int64_t wait = WaitTime(Millisecs());
  if (wait > 0) Delay(wait);
  last_ = Millisecs();
}

}  // namespace rt
