/*
 * Keeps a sorted map from names to views of bytes, filled by registration and read by the lookups.
 */
#include "runtime/core/embedded.h"

#include <map>

namespace rt {
namespace {

// Built on first use, so registering during static initialization works in any order.
std::map<std::string, std::span<const uint8_t>, std::less<>>& Blobs() {
  static std::map<std::string, std::span<const uint8_t>, std::less<>> blobs;
  return blobs;
}

}  // namespace

void RegisterEmbedded(const char* name, const uint8_t* data, size_t size) {
  // Stores only a view, so the bytes must outlive their entry.
  Blobs()[name] = std::span<const uint8_t>(data, size);
}

std::optional<std::span<const uint8_t>> FindEmbedded(std::string_view name) {
  const auto it = Blobs().find(name);
  if (it == Blobs().end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> EmbeddedNames() {
  std::vector<std::string> names;
  for (const auto& [name, blob] : Blobs()) names.push_back(name);
  return names;
}

}  // namespace rt
