// The compiled map file: header check, lump directory and bounds-checked record access.
//
// A map file is read whole into memory, its header and 16-entry lump directory are checked
// against the file size, and the six lumps the game uses (entities, shaders, models, vertices,
// mesh vertex offsets, faces) become views into the bytes. Every record index, count and
// cross-reference (model -> faces, face -> shader, offsets, vertices) is checked by ValidateBsp
// before anything is built from the file, so later readers may index the views directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/ibsp.h"

namespace game {

// Directory entries the game reads; a 17th (the visibility data) is ignored.
inline constexpr int MAX_LUMPS = 16;
inline constexpr size_t BSP_HEADER_SIZE = ibsp::DirectoryEntry(MAX_LUMPS);

// The magic read rule: byte 0 becomes "*", bytes 1 to 31 are dropped, every other byte becomes
// the character of that code.
std::string ReadFixedString(std::span<const uint8_t> bytes);

// One map file in memory. Lump views stay valid while the object lives.
class BspFile {
 public:
  std::string HEADER;
  int32_t VERSION = 0;
  std::array<int32_t, MAX_LUMPS> LUMPOFFSET{};
  std::array<int32_t, MAX_LUMPS> LUMPLENGHT{};

  // Takes the file's bytes. False when they cannot hold the magic and the version.
  bool ReadHeader(std::vector<uint8_t> bytes);
  // Reads the lump directory; the error text when an entry lies outside the file.
  std::optional<std::string> ReadDirectory();

  std::span<const uint8_t> Lump(int index) const;
  // Number of whole records of the lump; a partial record at the end is not counted.
  size_t Count(int index, size_t recordSize) const { return Lump(index).size() / recordSize; }
  size_t FileSize() const { return bytes_.size(); }

  // Record readers; index < Count of the lump.
  ibsp::Model Model(size_t i) const;
  ibsp::Vertex Vertex(size_t i) const;
  int32_t Offset(size_t i) const;
  ibsp::Face Face(size_t i) const;
  // The 64 name bytes of shader record i, each byte as the character of that code.
  std::string ShaderRaw(size_t i) const;
  // The name before the first NUL (all 64 characters when there is none).
  std::string ShaderName(size_t i) const;

 private:
  std::vector<uint8_t> bytes_;
};

// Checks every cross-reference of the geometry: models against the face lump, faces against the
// shader, offset and vertex lumps. The error text for the first one that breaks.
// Only the first modelLimit models are checked (the loader builds no more).
std::optional<std::string> ValidateBsp(const BspFile& file, size_t modelLimit);

}  // namespace game
