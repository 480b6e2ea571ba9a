// MD2, the older single-mesh vertex-animated format: read as one mesh object named
// "md2->unnamed" with per-vertex texture coordinates (see unify.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "modelforge/formats/format_result.h"
#include "modelforge/store/model_store.h"

namespace modelforge {

inline constexpr const char* kNotMd2 = "This is not an MD2!";

// Appends one mesh object to m_transferObjects and one frame name per frame to
// m_transferFrameNames. Errors: kLoadError when the file cannot be read; kNotMd2 for a wrong
// ident or any count, offset or index that does not fit the file (normal index 162 or more,
// zero skin size included); nothing is added then.
FormatResult LoadMd2(const std::string& path, ModelStore& store);
FormatResult ReadMd2(std::span<const std::uint8_t> bytes, ModelStore& store);

}  // namespace modelforge
