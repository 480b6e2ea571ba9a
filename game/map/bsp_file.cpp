/*
 * Keeps a map file in memory and hands out bounded lumps and decoded records. ReadHeader must come
 * first because it stores the bytes that everything else reads, then ReadDirectory fills the
 * offset and length arrays from which Lump cuts its views. The record readers all go through Lump
 * but do not check their index, so ValidateBsp uses Count to test each index before following it
 * from model to face to shader, offset and vertex.
 */
#include "game/map/bsp_file.h"

#include <algorithm>

#include "runtime/core/binary.h"

namespace game {

// The result can be shorter than the input, since control bytes vanish: 41 00 07 42 (hex) gives
// "A*B".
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
  // Four magic bytes plus a four-byte version. The bytes stay stored even when this fails.
  if (bytes_.size() < 8) return false;
  rt::ByteReader in(bytes_);
  HEADER = ReadFixedString(std::span(bytes_).first(4));
  // The magic was taken through a separate span, so the reader still stands at byte 0 and has to
  // step over it.
  in.Skip(4);
  VERSION = in.I32();
  return true;
}

std::optional<std::string> BspFile::ReadDirectory() {
  // This check keeps the reads of the first loop below inside the file.
  if (bytes_.size() < BSP_HEADER_SIZE) {
    return "ERROR: BSP file is too short for its lump directory (" + std::to_string(bytes_.size()) +
           " Bytes)";
  }
  rt::ByteReader in(bytes_);
  in.Seek(ibsp::DirectoryEntry(0));
  for (int i = 0; i < MAX_LUMPS; ++i) {
    LUMPOFFSET[i] = in.I32();
    LUMPLENGHT[i] = in.I32();
  }
  for (int i = 0; i < MAX_LUMPS; ++i) {
    // Widened to 64 bits so that the sum of two large 32-bit values cannot overflow and slip past
    // the test. A lump ending exactly at the file size is accepted.
    const int64_t offset = LUMPOFFSET[i];
    const int64_t length = LUMPLENGHT[i];
    if (offset < 0 || length < 0 || offset + length > int64_t(bytes_.size())) {
      return "ERROR: BSP Lump #" + std::to_string(i) + " at " + std::to_string(offset) + " [" +
             std::to_string(length) + " Bytes] lies outside the file (" + std::to_string(bytes_.size()) +
             " Bytes)";
    }
  }
  return std::nullopt;
}

// Repeats the directory test because the arrays are public and stay filled after ReadDirectory
// reports an error. A bad index or entry gives an empty view, which makes Count return 0.
std::span<const uint8_t> BspFile::Lump(int index) const {
  if (index < 0 || index >= MAX_LUMPS || bytes_.size() < BSP_HEADER_SIZE) return {};
  const int64_t offset = LUMPOFFSET[index];
  const int64_t length = LUMPLENGHT[index];
  if (offset < 0 || length < 0 || offset + length > int64_t(bytes_.size())) return {};
  return std::span(bytes_).subspan(size_t(offset), size_t(length));
}

namespace {

// A reader of record i of a lump whose records are recordSize bytes.
rt::ByteReader RecordReader(std::span<const uint8_t> lump, size_t i, size_t recordSize) {
  // Record 2 of 40-byte records covers bytes 80 to 119. The whole record must lie inside the lump,
  // as subspan requires.
  return rt::ByteReader(lump.subspan(i * recordSize, recordSize));
}

}  // namespace

ibsp::Model BspFile::Model(size_t i) const {
  rt::ByteReader in = RecordReader(Lump(ibsp::LUMP_MODELS), i, ibsp::MODEL_RECORD);
  return ibsp::Model::Read(in);
}

ibsp::Vertex BspFile::Vertex(size_t i) const {
  rt::ByteReader in = RecordReader(Lump(ibsp::LUMP_VERTICES), i, ibsp::VERTEX_RECORD);
  return ibsp::Vertex::Read(in);
}

// The value is relative: ValidateBsp adds the face's firstVertex to it to get a vertex index.
int32_t BspFile::Offset(size_t i) const {
  return RecordReader(Lump(ibsp::LUMP_OFFSETS), i, ibsp::OFFSET_RECORD).I32();
}

ibsp::Face BspFile::Face(size_t i) const {
  rt::ByteReader in = RecordReader(Lump(ibsp::LUMP_FACES), i, ibsp::FACE_RECORD);
  return ibsp::Face::Read(in);
}

std::string BspFile::ShaderRaw(size_t i) const {
  const auto lump = Lump(ibsp::LUMP_SHADERS);
  // The explicit length keeps NUL bytes in the string, where a plain C string conversion would
  // stop at the first one.
  return std::string(reinterpret_cast<const char*>(lump.data() + i * ibsp::SHADER_RECORD), ibsp::NAME_SIZE);
}

std::string BspFile::ShaderName(size_t i) const {
  std::string raw = ShaderRaw(i);
  const size_t nul = raw.find('\0');
  if (nul != std::string::npos) raw.resize(nul);
  return raw;
}

std::optional<std::string> ValidateBsp(const BspFile& file, size_t modelLimit) {
  const size_t faces = file.Count(ibsp::LUMP_FACES, ibsp::FACE_RECORD);
  const size_t shaders = file.Count(ibsp::LUMP_SHADERS, ibsp::SHADER_RECORD);
  const size_t offsets = file.Count(ibsp::LUMP_OFFSETS, ibsp::OFFSET_RECORD);
  const size_t vertices = file.Count(ibsp::LUMP_VERTICES, ibsp::VERTEX_RECORD);
  // Models past the limit are skipped, and so are faces that no checked model names.
  const size_t models = std::min(file.Count(ibsp::LUMP_MODELS, ibsp::MODEL_RECORD), modelLimit);
  for (size_t m = 0; m < models; ++m) {
    const ibsp::Model model = file.Model(m);
    const int64_t first = model.firstFace;
    const int64_t count = model.faceCount;
    // With 8 faces, first 5 and count 3 pass because 8 is not above 8; count 4 fails and is
    // reported as Faces 5 to 8 of 8.
    if (first < 0 || count < 0 || first + count > int64_t(faces)) {
      return "ERROR: BSP Mesh #" + std::to_string(m) + " names Faces " + std::to_string(first) + " to " +
             std::to_string(first + count - 1) + " of " + std::to_string(faces);
    }
    for (int64_t f = first; f < first + count; ++f) {
      const ibsp::Face face = file.Face(size_t(f));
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
        // Only the sum has to be in range: firstVertex 100 and offset 3 name vertex 103. The
        // 64-bit addition keeps extreme values from wrapping into the valid range.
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
