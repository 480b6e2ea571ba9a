// The embedded data list: named byte blobs built into the program (cmake/Embed.cmake's
// vr_embed) and looked up by name at run time, e.g. the editor's icon strip and font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The bytes built in under name (exact spelling); nothing when there is no such blob.
std::optional<std::span<const uint8_t>> FindEmbedded(std::string_view name);
// The names of all blobs, sorted.
std::vector<std::string> EmbeddedNames();
// Called by the generated code when the program starts; a later blob of the same name wins.
void RegisterEmbedded(const char* name, const uint8_t* data, size_t size);

}  // namespace rt
