// MD3, the animated model format the model compiler reads and the only one it writes:
// the reader adds the file's surfaces, then its tags, to the store's transfer list; the writer
// writes an ExportSet in the same layout. Also the format's latitude/longitude normal codec.
// File (x, y, z) is internal (z, x, y): see modelforge/store/model_store.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "modelforge/formats/format_result.h"
#include "modelforge/store/model_store.h"

namespace modelforge {

inline constexpr const char* kNotMd3 = "This is not a MD3!";

// Reads the MD3 file at `path` and appends its mesh objects (file order), then its tag
// objects (file order), to m_transferObjects and its frame names to m_transferFrameNames.
// Errors: kLoadError when the file cannot be read, kNotMd3 for a wrong ident, a version
// above 1000 or any count or offset that does not fit the file; nothing is added then.
// A surface with a wrong ident silently ends the surfaces; those before it and the tags stay.
FormatResult LoadMd3(const std::string& path, ModelStore& store);
// The same from bytes in memory.
FormatResult ReadMd3(std::span<const std::uint8_t> bytes, ModelStore& store);

// Writes `set` as an MD3 file at `path`. The file is written beside the target and renamed
// over it, so a failure leaves an existing file whole. The set must not be empty, the first
// object must have frames and every object as many as the first (else kCreateError). Missing
// frame names are written empty.
// Error: kCreateError when the file cannot be written or a surface does not fit the format's
// 32-bit sizes.
FormatResult WriteMd3(const std::string& path, const ExportSet& set);
// The file's bytes, or kCreateError in `result` when a surface does not fit.
FormatResult EncodeMd3(const ExportSet& set, std::vector<std::uint8_t>& bytes);

// The normal codec, in file axes. Decoding: latitude = high byte, longitude = low byte, steps
// of 360/255 degrees. Encoding truncates (the codec is not a round trip); z is clamped to
// [-1, 1] first. EncodeMd3NormalByRule computes the code as the rule states it, with atan2 and
// acos; EncodeMd3Normal gives the same code for every normal without them, and leaves to the
// rule only the normals whose angle lies within rounding of a step.
Vec3 DecodeMd3Normal(std::uint16_t code);
std::uint16_t EncodeMd3Normal(const Vec3& normal);
std::uint16_t EncodeMd3NormalByRule(const Vec3& normal);

}  // namespace modelforge
