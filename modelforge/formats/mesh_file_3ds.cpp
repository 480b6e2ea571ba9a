/*
 * Turns the bytes of a chunk file into a list of named meshes. Control goes down one nesting level
 * at a time, from the root chunk over its editor sections and named objects to the triangle
 * objects, with a ChunkWalker at each level bounded by the chunk it walks. The levels share one
 * ByteReader and move its position freely, which works because a walker keeps its own offset and
 * seeks before it reads a header. A break in structure or data adds an error line and leaves the
 * mesh list empty.
 */
#include "modelforge/formats/mesh_file_3ds.h"

#include <cstring>

#include "runtime/core/binary.h"

namespace modelforge {

namespace {

constexpr std::uint16_t kMain = 0x4D4D;
constexpr std::uint16_t kEditor = 0x3D3D;
constexpr std::uint16_t kNamedObject = 0x4000;
constexpr std::uint16_t kTriangleObject = 0x4100;
constexpr std::uint16_t kPoints = 0x4110;
constexpr std::uint16_t kFaces = 0x4120;
constexpr std::uint16_t kTexVertices = 0x4140;
constexpr std::int64_t kChunkHeader = 6;

const char* const kBadChunk = "ERR_INVALID_CHUNK: A chunk's length does not fit inside its parent";
const char* const kBadData = "ERR_INVALID_DATA: A chunk's contents do not fit inside the chunk";
const char* const kBadIndex = "ERR_INVALID_INDEX: A face refers to a vertex that its mesh does not have";
const char* const kShortFile = "ERR_READING_FILE: The file ends before its first chunk";

struct Chunk {
  std::uint16_t id = 0;
  std::int64_t data = 0;  // first byte after the header
  std::int64_t end = 0;   // one past the last byte
};

// Walks the chunks between `begin` and `end`, one at a time.
class ChunkWalker {
 public:
  ChunkWalker(rt::ByteReader& in, std::int64_t begin, std::int64_t end) : in_(in), next_(begin), end_(end) {}

  // The next chunk, false at the end or when a chunk breaks its parent (then `broken`).
  bool Next(Chunk& chunk) {
    // Stopping exactly at the end leaves `broken` false; 1 to 5 bytes left over cannot hold a
    // header and set it, so callers look at `broken` after their loop.
    if (next_ >= end_) {
      return false;
    }
    if (end_ - next_ < kChunkHeader) {
      broken = true;
      return false;
    }
    // The caller may have read contents since the last call, so the reader can stand anywhere.
    in_.Seek(next_);
    chunk.id = in_.U16();
    const std::uint32_t length = in_.U32();
    // The length counts the 6 header bytes too. Without the lower bound a length of 0 would leave
    // `next_` in place and the walk would not end.
    if (length < kChunkHeader || length > end_ - next_) {
      broken = true;
      return false;
    }
    chunk.data = next_ + kChunkHeader;
    chunk.end = next_ + length;
    next_ = chunk.end;
    return true;
  }

  bool broken = false;

 private:
  rt::ByteReader& in_;
  std::int64_t next_;
  std::int64_t end_;
};

// A u16 count and `count` records of `recordSize` bytes at the chunk's start, inside the chunk.
bool CountedRecords(rt::ByteReader& in, const Chunk& chunk, std::int64_t recordSize, std::uint16_t& count) {
  if (chunk.end - chunk.data < 2) {
    return false;
  }
  in.Seek(chunk.data);
  count = in.U16();
  // Bytes after the records are allowed and stay unread. Four points of 12 bytes need 48 bytes
  // after the count; a count of 200 there would need 2400 and is refused.
  return std::int64_t{count} * recordSize <= chunk.end - chunk.data - 2;
}

// Reads the triangle object `tri` into `mesh`; false with an error line on bad data.
bool ReadTriangleObject(rt::ByteReader& in, const Chunk& tri, Mesh3ds& mesh,
                        std::vector<std::string>& errors) {
  ChunkWalker walker(in, tri.data, tri.end);
  Chunk chunk;
  bool havePoints = false;
  bool haveFaces = false;
  bool haveTex = false;
  while (walker.Next(chunk)) {
    std::uint16_t count = 0;
    // The first chunk of each kind counts; a repeated one matches no branch and is passed over.
    // The three kinds may come in any order.
    if (chunk.id == kPoints && !havePoints) {
      if (!CountedRecords(in, chunk, 12, count)) {
        errors.push_back(kBadData);
        return false;
      }
      mesh.vertices.resize(count);
      for (auto& v : mesh.vertices) {
        v = {in.F32(), in.F32(), in.F32()};
      }
      havePoints = true;
    } else if (chunk.id == kFaces && !haveFaces) {
      if (!CountedRecords(in, chunk, 8, count)) {
        errors.push_back(kBadData);
        return false;
      }
      mesh.faces.resize(count);
      for (auto& f : mesh.faces) {
        f = {in.U16(), in.U16(), in.U16()};
        in.U16();  // flags
      }
      haveFaces = true;
    } else if (chunk.id == kTexVertices && !haveTex) {
      if (!CountedRecords(in, chunk, 8, count)) {
        errors.push_back(kBadData);
        return false;
      }
      mesh.texVertices.resize(count);
      for (auto& t : mesh.texVertices) {
        t = {in.F32(), in.F32()};
      }
      haveTex = true;
    }
  }
  if (walker.broken) {
    errors.push_back(kBadChunk);
    return false;
  }
  // A mesh without vertices is skipped by its users, whatever its faces say.
  if (!mesh.vertices.empty()) {
    // Checked after the walk because the faces may come before the points. With 4 vertices the
    // highest good index is 3.
    for (const auto& face : mesh.faces) {
      for (std::uint16_t index : face) {
        if (index >= mesh.vertices.size()) {
          errors.push_back(kBadIndex);
          return false;
        }
      }
    }
  }
  return true;
}

// Reads the named object `object`; adds a mesh when it holds a triangle object.
bool ReadNamedObject(rt::ByteReader& in, const Chunk& object, MeshFile3ds& file) {
  // The name is zero-terminated at the chunk's start.
  in.Seek(object.data);
  // `nameEnd` follows the reader byte by byte and stops one past the zero, where the child chunks
  // begin: "Box" puts them 4 bytes into the data.
  std::int64_t nameEnd = object.data;
  std::string name;
  while (true) {
    if (nameEnd >= object.end) {
      file.errors.push_back(kBadData);
      return false;
    }
    const auto c = static_cast<char>(in.U8());
    ++nameEnd;
    if (c == 0) {
      break;
    }
    name.push_back(c);
  }
  ChunkWalker walker(in, nameEnd, object.end);
  Chunk chunk;
  while (walker.Next(chunk)) {
    if (chunk.id != kTriangleObject) {
      continue;
    }
    Mesh3ds mesh;
    mesh.name = name.substr(0, kMesh3dsNameLength);
    if (!ReadTriangleObject(in, chunk, mesh, file.errors)) {
      return false;
    }
    file.meshes.push_back(std::move(mesh));
  }
  if (walker.broken) {
    file.errors.push_back(kBadChunk);
    return false;
  }
  return true;
}

}  // namespace

MeshFile3ds ReadMeshFile3ds(std::span<const std::uint8_t> bytes) {
  MeshFile3ds file;
  rt::ByteReader in(bytes);
  const auto size = static_cast<std::int64_t>(bytes.size());
  if (size < 2) {
    file.errors.push_back(kShortFile);
    return file;
  }
  // Another root id is no error: `meshFile` stays false and `errors` empty, which tells it from a
  // damaged file.
  if (in.U16() != kMain) {
    return file;
  }
  file.meshFile = true;
  // Starts again at 0, since the id read above was only a look ahead. One root chunk is taken;
  // bytes behind it are ignored.
  ChunkWalker top(in, 0, size);
  Chunk main;
  if (!top.Next(main)) {
    file.errors.push_back(top.broken ? kBadChunk : kShortFile);
    return file;
  }
  ChunkWalker sections(in, main.data, main.end);
  Chunk section;
  while (sections.Next(section)) {
    if (section.id != kEditor) {
      continue;
    }
    ChunkWalker objects(in, section.data, section.end);
    Chunk object;
    while (objects.Next(object)) {
      if (object.id == kNamedObject && !ReadNamedObject(in, object, file)) {
        file.meshes.clear();
        return file;
      }
    }
    if (objects.broken) {
      // Handed up so that the one test after the loop covers both levels.
      sections.broken = true;
      break;
    }
  }
  if (sections.broken || in.failed()) {
    file.errors.push_back(kBadChunk);
    file.meshes.clear();
  }
  return file;
}

}  // namespace modelforge
