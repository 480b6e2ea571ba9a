/*
 * Keeps the list of resource listeners and passes on, in order of registration, the news that an
 * image or a font is gone. The list holds plain pointers and does not own them, so a listener has
 * to be removed before it is destroyed.
 */
#include "runtime/draw2d/backend.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {
std::vector<ResourceListener*>& Listeners() {
  static std::vector<ResourceListener*> listeners;
  return listeners;
}
}  // namespace

void AddResourceListener(ResourceListener* listener) { Listeners().push_back(listener); }

void RemoveResourceListener(ResourceListener* listener) { std::erase(Listeners(), listener); }

void NotifyImageGone(uint64_t imageId) {
  // Walks the live list, so a listener must not add or remove listeners from inside the callback.
  for (ResourceListener* listener : Listeners()) listener->ImageGone(imageId);
}

void NotifyFontGone(uint64_t fontId) {
  for (ResourceListener* listener : Listeners()) listener->FontGone(fontId);
}

}  // namespace rt
