// ASCII Scene Export text: every geometry object with a face list, texture vertices and
// texture faces becomes a mesh object, its first mesh block and each animation sample one
// frame. ASE (x, y, z) is internal (x, z, -y); numbers are read in the C locale.
#pragma once

#include <string>
#include <string_view>

#include "modelforge/formats/format_result.h"
#include "modelforge/store/model_store.h"

namespace modelforge {

// Appends the accepted objects to m_transferObjects and replaces m_transferFrameNames by as
// many "From ASE" as the largest frame count on the transfer list. Objects that end up
// without frames are dropped. Error: kLoadError when the file cannot be read.
FormatResult LoadAse(const std::string& path, ModelStore& store);
FormatResult ReadAse(std::string_view text, ModelStore& store);

}  // namespace modelforge
