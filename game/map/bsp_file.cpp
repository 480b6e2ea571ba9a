#include "game/map/bsp_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace game {

int32_t ReadI32(std::span<const uint8_t> bytes, size_t at) {
  const uint32_t v = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                     uint32_t(bytes[at + 3]) << 24;
  return static_cast<int32_t>(v);
}

float ReadF32(std::span<const uint8_t> bytes, size_t at) {
  return std::bit_cast<float>(static_cast<uint32_t>(ReadI32(bytes, at)));
}

std::string ReadFixedString(std::span<const uint8_t> bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    if (b == 0) {
      text += '*';
    } else if (b >= 32) {
      text += static_cast<char>(b);
    }
  }
  return text;
}

bool BspFile::ReadHeader(std::vector<uint8_t> bytes) {
  bytes_ = std::move(bytes);
  if (bytes_.size() < 8) return false;
  HEADER = ReadFixedString(std::span(bytes_).first(4));
  VERSION = ReadI32(bytes_, 4);
  return true;
}

std::optional<std::string> BspFile::ReadDirectory() {
  if (bytes_.size() < BSP_HEADER_SIZE) {
    return "ERROR: BSP file is too short for its lump directory (" + std::to_string(bytes_.size()) + " Bytes)";
  }
  for (int i = 0; i < MAX_LUMPS; ++i) {
    LUMPOFFSET[i] = ReadI32(bytes_, 8 + 8 * size_t(i));
    LUMPLENGHT[i] = ReadI32(bytes_, 12 + 8 * size_t(i));
  }
  for (int i = 0; i < MAX_LUMPS; ++i) {
    const int64_t offset = LUMPOFFSET[i];
    const int64_t length = LUMPLENGHT[i];
    if (offset < 0 || length < 0 || offset + length > int64_t(bytes_.size())) {
      return "ERROR: BSP Lump #" + std::to_string(i) + " at " + std::to_string(offset) + " [" +
             std::to_string(length) + " Bytes] lies outside the file (" + std::to_string(bytes_.size()) + " Bytes)";
    }
  }
  return std::nullopt;
}

std::span<const uint8_t> BspFile::Lump(int index) const {
  if (index < 0 || index >= MAX_LUMPS || bytes_.size() < BSP_HEADER_SIZE) return {};
  const int64_t offset = LUMPOFFSET[index];
  const int64_t length = LUMPLENGHT[index];
  if (offset < 0 || length < 0 || offset + length > int64_t(bytes_.size())) return {};
  return std::span(bytes_).subspan(size_t(offset), size_t(length));
}

BspModel BspFile::Model(size_t i) const {
  const auto lump = Lump(LUMP_MODELS);
  const size_t at = i * MODEL_RECORD;
  BspModel m{};
  for (int k = 0; k < 3; ++k) {
    m.mins[k] = ReadF32(lump, at + 4 * size_t(k));
    m.maxs[k] = ReadF32(lump, at + 12 + 4 * size_t(k));
  }
  m.firstFace = ReadI32(lump, at + 24);
  m.faceCount = ReadI32(lump, at + 28);
  return m;
}

BspVertex BspFile::Vertex(size_t i) const {
  const auto lump = Lump(LUMP_VERTICES);
  const size_t at = i * VERTEX_RECORD;
  BspVertex v{};
  for (int k = 0; k < 3; ++k) {
    v.pos[k] = ReadF32(lump, at + 4 * size_t(k));
    v.normal[k] = ReadF32(lump, at + 28 + 4 * size_t(k));
  }
  for (int k = 0; k < 2; ++k) {
    v.st[k] = ReadF32(lump, at + 12 + 4 * size_t(k));
    v.lm[k] = ReadF32(lump, at + 20 + 4 * size_t(k));
  }
  std::memcpy(v.rgba, lump.data() + at + 40, 4);
  return v;
}

int32_t BspFile::Offset(size_t i) const { return ReadI32(Lump(LUMP_OFFSETS), i * OFFSET_RECORD); }

BspFace BspFile::Face(size_t i) const {
  const auto lump = Lump(LUMP_FACES);
  const size_t at = i * FACE_RECORD;
  return BspFace{ReadI32(lump, at), ReadI32(lump, at + 12), ReadI32(lump, at + 20), ReadI32(lump, at + 24),
                 ReadI32(lump, at + 28)};
}

std::string BspFile::ShaderRaw(size_t i) const {
  const auto lump = Lump(LUMP_SHADERS);
  return std::string(reinterpret_cast<const char*>(lump.data() + i * SHADER_RECORD), 64);
}

std::string BspFile::ShaderName(size_t i) const {
  std::string raw = ShaderRaw(i);
  const size_t nul = raw.find('\0');
  if (nul != std::string::npos) raw.resize(nul);
  return raw;
}

std::optional<std::string> ValidateBsp(const BspFile& file, size_t modelLimit) {
  const size_t faces = file.Count(LUMP_FACES, FACE_RECORD);
  const size_t shaders = file.Count(LUMP_SHADERS, SHADER_RECORD);
  const size_t offsets = file.Count(LUMP_OFFSETS, OFFSET_RECORD);
  const size_t vertices = file.Count(LUMP_VERTICES, VERTEX_RECORD);
  const size_t models = std::min(file.Count(LUMP_MODELS, MODEL_RECORD), modelLimit);
  for (size_t m = 0; m < models; ++m) {
    const BspModel model = file.Model(m);
    const int64_t first = model.firstFace;
    const int64_t count = model.faceCount;
    if (first < 0 || count < 0 || first + count > int64_t(faces)) {
      return "ERROR: BSP Mesh #" + std::to_string(m) + " names Faces " + std::to_string(first) + " to " +
             std::to_string(first + count - 1) + " of " + std::to_string(faces);
    }
    for (int64_t f = first; f < first + count; ++f) {
      const BspFace face = file.Face(size_t(f));
      const std::string where = "ERROR: BSP Face #" + std::to_string(f);
      if (face.shader < 0 || size_t(face.shader) >= shaders) {
        return where + " names Shader " + std::to_string(face.shader) + " of " + std::to_string(shaders);
      }
      const int64_t firstOffset = face.firstOffset;
      const int64_t offsetCount = face.offsetCount;
      if (firstOffset < 0 || offsetCount < 0 || firstOffset + offsetCount > int64_t(offsets)) {
        return where + " names Offsets " + std::to_string(firstOffset) + " to " +
               std::to_string(firstOffset + offsetCount - 1) + " of " + std::to_string(offsets);
      }
      // Only whole triangles are built, so only their offsets have to name vertices.
      const int64_t used = offsetCount - offsetCount % 3;
      for (int64_t j = firstOffset; j < firstOffset + used; ++j) {
        const int64_t v = int64_t(face.firstVertex) + file.Offset(size_t(j));
        if (v < 0 || v >= int64_t(vertices)) {
          return where + " names Vertex " + std::to_string(v) + " of " + std::to_string(vertices);
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace game
