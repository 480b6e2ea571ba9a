#include "modelforge/formats/md3.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "modelforge/formats/md3_normal.h"
#include "runtime/core/binary.h"
#include "runtime/core/files.h"
#include "runtime/core/replace_file.h"

namespace modelforge {

namespace {

constexpr std::int64_t kHeaderSize = 108;
constexpr std::int64_t kFrameSize = 56;
constexpr std::int64_t kTagSize = 112;
constexpr std::int64_t kSurfaceHeaderSize = 108;
constexpr std::int64_t kShaderSize = 68;
constexpr std::int64_t kTriangleSize = 12;
constexpr std::int64_t kTexCoordSize = 8;
constexpr std::int64_t kVertexSize = 8;

std::array<float, 3> ReadFileVector(rt::ByteReader& in) {
  const float x = in.F32();
  const float y = in.F32();
  const float z = in.F32();
  return {y, z, x};
}

FormatResult NotMd3() { return {kNotMd3, {}}; }

// One frame's vertex records as a range of what `Decode` makes of each record, so that a frame's
// arrays are built straight from the file's bytes.
template <class Decode>
class VertexRecords {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Vec3;
  using difference_type = std::ptrdiff_t;
  using pointer = const Vec3*;
  using reference = Vec3;

  VertexRecords(const std::uint8_t* at, Decode decode) : at_(at), decode_(decode) {}

  Vec3 operator*() const { return decode_(at_); }
  VertexRecords& operator++() {
    at_ += kVertexSize;
    return *this;
  }
  VertexRecords operator++(int) {
    VertexRecords before = *this;
    ++*this;
    return before;
  }
  bool operator==(const VertexRecords& other) const { return at_ == other.at_; }

 private:
  const std::uint8_t* at_;
  Decode decode_;
};

// The values of `count` vertex records.
template <class Decode>
void DecodeVertices(const std::uint8_t* records, std::size_t count, Decode decode, std::vector<Vec3>& out) {
  const VertexRecords<Decode> first(records, decode);
  const VertexRecords<Decode> last(records + kVertexSize * static_cast<std::ptrdiff_t>(count), decode);
  out.assign(first, last);
}

// File (x, y, z) / 64 is internal (y, z, x) / 64.
struct RecordPosition {
  Vec3 operator()(const std::uint8_t* record) const {
    return {rt::LoadI16(record + 2) / 64.0, rt::LoadI16(record + 4) / 64.0, rt::LoadI16(record) / 64.0};
  }
};

struct RecordNormal {
  const Vec3* table;  // Md3InternalNormals()
  Vec3 operator()(const std::uint8_t* record) const { return table[rt::LoadU16(record + 6)]; }
};

// Reads a surface from its own bytes (from its header to its end, at least the 108 header bytes):
// its offsets count from its header, and its records must lie inside it, so no two surfaces share
// their bytes. Returns false when a count, offset or index does not fit the surface.
// `emptyFrames` is what is left of the budget of frames without vertices (they take no bytes).
bool ReadSurface(rt::ByteReader& in, std::int32_t fileFrames, std::int64_t& emptyFrames,
                 ModelObject& object) {
  in.Seek(4);
  object.m_name = in.Name(64);
  in.I32();  // flags
  const std::int32_t numFrames = in.I32();
  const std::int32_t numShaders = in.I32();
  const std::int32_t numVerts = in.I32();
  const std::int32_t numTriangles = in.I32();
  const std::int64_t ofsTriangles = in.I32();
  const std::int64_t ofsShaders = in.I32();
  const std::int64_t ofsSt = in.I32();
  const std::int64_t ofsXyzNormals = in.I32();
  if (numFrames < 0 || numShaders < 0) {
    return false;
  }
  const std::uint8_t* st = in.Records(ofsSt, numVerts, kTexCoordSize);
  const std::uint8_t* triangles = in.Records(ofsTriangles, numTriangles, kTriangleSize);
  const std::uint8_t* vertices =
      in.Records(ofsXyzNormals, static_cast<std::int64_t>(numVerts) * numFrames, kVertexSize);
  if (!st || !triangles || !vertices || (numShaders > 0 && !in.Fits(ofsShaders, 1, kShaderSize))) {
    return false;
  }
  // Frames without vertices take no bytes: the file's frame count bounds them per surface, and
  // the file's size bounds them in all.
  if (numVerts == 0 && (numFrames > fileFrames || (emptyFrames -= numFrames) < 0)) {
    return false;
  }
  object.m_type = kMeshObject;
  object.m_vertexCount = numVerts;
  object.m_triangleCount = numTriangles;
  const auto count = static_cast<std::size_t>(numVerts);

  object.m_texCoords.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    object.m_texCoords[i] = {static_cast<double>(rt::LoadF32(st + 8 * i)),
                             static_cast<double>(rt::LoadF32(st + 8 * i + 4))};
  }

  object.m_triangles.resize(static_cast<std::size_t>(numTriangles));
  for (Triangle& triangle : object.m_triangles) {
    const std::int32_t i0 = rt::LoadI32(triangles);
    const std::int32_t i1 = rt::LoadI32(triangles + 4);
    const std::int32_t i2 = rt::LoadI32(triangles + 8);
    triangles += kTriangleSize;
    for (std::int32_t index : {i0, i1, i2}) {
      if (index < 0 || index >= numVerts) {
        return false;
      }
    }
    triangle = {i0, i2, i1};
  }

  const RecordNormal normal{Md3InternalNormals().data()};
  object.m_frames.resize(static_cast<std::size_t>(numFrames));
  for (ModelFrame& frame : object.m_frames) {
    DecodeVertices(vertices, count, RecordPosition{}, frame.m_positions);
    DecodeVertices(vertices, count, normal, frame.m_normals);
    vertices += kVertexSize * numVerts;
  }

  if (numShaders > 0) {
    in.Seek(ofsShaders);
    object.m_shader = in.Name(64);
  }
  return !in.failed();
}

}  // namespace

FormatResult LoadMd3(const std::string& path, ModelStore& store) {
  const auto bytes = rt::ReadFileBytes(path);
  if (!bytes) {
    return {kLoadError, {}};
  }
  return ReadMd3(*bytes, store);
}

FormatResult ReadMd3(std::span<const std::uint8_t> bytes, ModelStore& store) {
  rt::ByteReader in(bytes);
  if (!in.Tag("IDP3", 4)) {
    return NotMd3();
  }
  const std::int32_t version = in.I32();
  if (in.failed() || version > 1000) {
    return NotMd3();
  }
  in.Skip(64 + 4);  // model name, flags
  const std::int32_t numFrames = in.I32();
  const std::int32_t numTags = in.I32();
  const std::int32_t numSurfaces = in.I32();
  in.I32();  // numSkins
  const std::int32_t ofsFrames = in.I32();
  const std::int32_t ofsTags = in.I32();
  const std::int32_t ofsSurfaces = in.I32();
  in.I32();  // ofsEnd
  if (in.failed() || numSurfaces < 0 || !in.Fits(ofsFrames, numFrames, kFrameSize) || numTags < 0 ||
      !in.Fits(ofsTags, static_cast<std::int64_t>(numFrames) * numTags, kTagSize) ||
      // Tags of a file without frames take no bytes; one frame's records bound them.
      (numFrames == 0 && !in.Fits(ofsTags, numTags, kTagSize))) {
    return NotMd3();
  }

  std::vector<std::string> frameNames(static_cast<std::size_t>(numFrames));
  if (numFrames > 0) {
    in.Seek(ofsFrames);
  }
  for (std::string& name : frameNames) {
    in.Skip(40);  // bounds, local origin, radius
    name = in.Name(16);
  }

  std::vector<std::string> tagNames(static_cast<std::size_t>(numTags));
  std::vector<std::vector<TagPlacement>> placements(static_cast<std::size_t>(numTags));
  if (numFrames > 0 && numTags > 0) {
    in.Seek(ofsTags);
  }
  for (auto& tag : placements) {
    tag.reserve(static_cast<std::size_t>(numFrames));
  }
  for (std::int32_t frame = 0; frame < numFrames; ++frame) {
    for (std::size_t tag = 0; tag < tagNames.size(); ++tag) {
      if (frame == 0) {
        tagNames[tag] = in.Name(64).substr(0, 12);
      } else {
        in.Skip(64);
      }
      TagPlacement placement;
      placement.origin = ReadFileVector(in);
      placement.axisZ = ReadFileVector(in);  // axis[0]
      placement.axisX = ReadFileVector(in);  // axis[1]
      placement.axisY = ReadFileVector(in);  // axis[2]
      placements[tag].push_back(placement);
    }
  }

  ObjectList objects;
  std::int64_t emptyFrames = static_cast<std::int64_t>(bytes.size());
  std::int64_t cursor = ofsSurfaces;
  for (std::int32_t surface = 0; surface < numSurfaces; ++surface) {
    if (!in.Fits(cursor, 1, kSurfaceHeaderSize)) {
      return NotMd3();
    }
    in.Seek(cursor);
    if (!in.Tag("IDP3", 4)) {
      break;  // a surface with a wrong ident ends the surfaces
    }
    in.Seek(cursor + 104);
    const std::int32_t ofsEnd = in.I32();
    auto object = std::make_unique<ModelObject>();
    if (ofsEnd < kSurfaceHeaderSize || !in.Fits(cursor, 1, ofsEnd)) {
      return NotMd3();
    }
    in.Seek(cursor);
    rt::ByteReader surfaceBytes = in.Part(ofsEnd);
    if (!ReadSurface(surfaceBytes, numFrames, emptyFrames, *object)) {
      return NotMd3();
    }
    objects.push_back(std::move(object));
    cursor += ofsEnd;
  }
  if (in.failed()) {
    return NotMd3();
  }

  for (std::size_t tag = 0; tag < tagNames.size(); ++tag) {
    objects.push_back(MakeTagObject(tagNames[tag], placements[tag]));
  }
  for (auto& object : objects) {
    store.m_transferObjects.push_back(std::move(object));
  }
  for (std::string& name : frameNames) {
    store.m_transferFrameNames.push_back(std::move(name));
  }
  return {};
}

// ---- Writer ---------------------------------------------------------------------------------

namespace {

// An internal vector in file axes: file (x, y, z) = internal (z, x, y).
void WriteFileVector(rt::ByteWriter& out, double x, double y, double z) {
  out.F32(static_cast<float>(z));
  out.F32(static_cast<float>(x));
  out.F32(static_cast<float>(y));
}
void WriteFileVector(rt::ByteWriter& out, const std::array<float, 3>& v) {
  WriteFileVector(out, static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]));
}

// Trunc(64 * value), saturated to what 16 bits hold; NaN gives 0.
std::int16_t PackCoordinate(double value) {
  const double scaled = value * 64;
  if (scaled > -32769.0 && scaled < 32768.0) {
    return static_cast<std::int16_t>(static_cast<int>(scaled));  // truncates toward zero
  }
  if (std::isnan(scaled)) {
    return 0;
  }
  return scaled > 0 ? 32767 : -32768;
}

// One vertex record as a little-endian word: the coordinates x 64 in file axes (file (x, y, z)
// = internal (z, x, y)), then the normal code.
std::uint64_t VertexRecord(const Vec3& position, std::uint16_t normal) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(PackCoordinate(position.z))) |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(PackCoordinate(position.x))) << 16 |
         static_cast<std::uint64_t>(static_cast<std::uint16_t>(PackCoordinate(position.y))) << 32 |
         static_cast<std::uint64_t>(normal) << 48;
}

// The box of one frame's mesh vertices (internal axes, as f32), gathered while they are written.
class FrameBox {
 public:
  void Add(const Vec3& p) {
    const std::array<float, 3> v{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    for (std::size_t axis = 0; axis < 3; ++axis) {
      mins_[axis] = std::min(mins_[axis], v[axis]);
      maxs_[axis] = std::max(maxs_[axis], v[axis]);
    }
    any_ = true;
  }
  // No vertex at all (only tags, or empty meshes): the box is the origin.
  std::array<float, 3> Mins() const { return any_ ? mins_ : std::array<float, 3>{0, 0, 0}; }
  std::array<float, 3> Maxs() const { return any_ ? maxs_ : std::array<float, 3>{0, 0, 0}; }
  // The distance of the box's farthest corner from the origin.
  float Radius() const {
    if (!any_) {
      return 0;
    }
    double largest = 0;
    for (int corner = 0; corner < 8; ++corner) {
      double sum = 0;
      for (std::size_t axis = 0; axis < 3; ++axis) {
        const auto c = static_cast<double>((corner >> axis) & 1 ? maxs_[axis] : mins_[axis]);
        sum += c * c;
      }
      largest = std::max(largest, std::sqrt(sum));
    }
    return static_cast<float>(largest);
  }

 private:
  static constexpr float kBig = std::numeric_limits<float>::max();
  std::array<float, 3> mins_{kBig, kBig, kBig};
  std::array<float, 3> maxs_{-kBig, -kBig, -kBig};
  bool any_ = false;
};

}  // namespace

FormatResult EncodeMd3(const ExportSet& set, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  // A file without frames would hold its tags nowhere; the export command never asks for one.
  if (set.objects.empty() || set.objects.front().frames.empty()) {
    return {kCreateError, {}};
  }
  const std::size_t frameCount = set.objects.front().frames.size();
  std::int64_t tags = 0;
  std::int64_t surfaces = 0;
  std::int64_t surfaceBytes = 0;
  std::vector<std::int64_t> surfaceSize;
  for (const ExportObject& item : set.objects) {
    const ModelObject* object = item.object;
    if (!object || item.frames.size() != frameCount || !CheckObject(*object).empty()) {
      return {kCreateError, {}};
    }
    for (const ModelFrame* frame : item.frames) {
      if (!frame || frame->m_positions.size() != object->m_texCoords.size() ||
          frame->m_normals.size() != object->m_texCoords.size()) {
        return {kCreateError, {}};
      }
    }
    if (object->m_type == kTagObject) {
      ++tags;
      surfaceSize.push_back(0);
      continue;
    }
    ++surfaces;
    const std::int64_t size =
        176 + 12 * static_cast<std::int64_t>(object->m_triangleCount) +
        8 * static_cast<std::int64_t>(object->m_vertexCount) * (static_cast<std::int64_t>(frameCount) + 1);
    surfaceSize.push_back(size);
    surfaceBytes += size;
  }
  const auto frames = static_cast<std::int64_t>(frameCount);
  const std::int64_t ofsTags = kHeaderSize + kFrameSize * frames;
  const std::int64_t ofsSurfaces = ofsTags + kTagSize * frames * tags;
  const std::int64_t ofsEnd = ofsSurfaces + surfaceBytes;
  if (ofsEnd > std::numeric_limits<std::int32_t>::max()) {
    return {kCreateError, {}};
  }
  rt::ByteWriter out(static_cast<std::size_t>(ofsEnd));

  out.Text("IDP3");
  out.I32(15);
  out.Name(set.internalName, 64);
  out.I32(0);
  out.I32(static_cast<std::int32_t>(frames));
  out.I32(static_cast<std::int32_t>(tags));
  out.I32(static_cast<std::int32_t>(surfaces));
  out.I32(0);
  out.I32(static_cast<std::int32_t>(kHeaderSize));
  out.I32(static_cast<std::int32_t>(ofsTags));
  out.I32(static_cast<std::int32_t>(ofsSurfaces));
  out.I32(static_cast<std::int32_t>(ofsEnd));

  // The frame records follow the surfaces, which give their bounds: their place is filled in then.
  out.Fill(static_cast<std::size_t>(kFrameSize * frames), 0);
  std::vector<FrameBox> boxes(frameCount);

  for (std::size_t k = 0; k < frameCount; ++k) {
    for (const ExportObject& item : set.objects) {
      if (item.object->m_type != kTagObject) {
        continue;
      }
      const TagPlacement& tag = item.frames[k]->m_tag;
      out.Name(item.object->m_name, 64);
      WriteFileVector(out, tag.origin);
      WriteFileVector(out, tag.axisZ);
      WriteFileVector(out, tag.axisX);
      WriteFileVector(out, tag.axisY);
    }
  }

  static_assert(std::endian::native == std::endian::little,
                "vertex records are copied as little-endian words");
  const Md3NormalEncoder& encoder = Md3Encoder();
  std::vector<std::uint64_t> records;
  for (std::size_t s = 0; s < set.objects.size(); ++s) {
    const ModelObject& object = *set.objects[s].object;
    if (object.m_type == kTagObject) {
      continue;
    }
    const std::int32_t n = object.m_triangleCount;
    const std::int32_t v = object.m_vertexCount;
    out.Text("IDP3");
    out.Name(object.m_name, 64);
    out.I32(0);
    out.I32(static_cast<std::int32_t>(frames));
    out.I32(1);
    out.I32(v);
    out.I32(n);
    out.I32(108);
    out.I32(108 + 12 * n);
    out.I32(176 + 12 * n);
    out.I32(176 + 12 * n + 8 * v);
    out.I32(static_cast<std::int32_t>(surfaceSize[s]));
    for (const Triangle& t : object.m_triangles) {
      out.I32(t[0]);
      out.I32(t[2]);
      out.I32(t[1]);
    }
    out.Name(object.m_shader, 64);
    out.I32(0);
    for (const TexCoord& st : object.m_texCoords) {
      out.F32(static_cast<float>(st.u));
      out.F32(static_cast<float>(st.v));
    }
    // A frame's records are made as words, whose stores the compiler knows touch nothing else,
    // and copied into the file in one piece.
    const auto count = static_cast<std::size_t>(v);
    records.resize(count);
    for (std::size_t k = 0; k < frameCount; ++k) {
      const Vec3* positions = set.objects[s].frames[k]->m_positions.data();
      const Vec3* normals = set.objects[s].frames[k]->m_normals.data();
      std::uint64_t* record = records.data();
      FrameBox box = boxes[k];
      for (std::size_t i = 0; i < count; ++i) {
        const Vec3& normal = normals[i];
        box.Add(positions[i]);
        record[i] = VertexRecord(positions[i], encoder.Encode({normal.z, normal.x, normal.y}));
      }
      boxes[k] = box;
      out.Bytes(record, sizeof(std::uint64_t) * count);
    }
  }

  rt::ByteWriter frameRecords(static_cast<std::size_t>(kFrameSize * frames));
  for (std::size_t k = 0; k < frameCount; ++k) {
    WriteFileVector(frameRecords, boxes[k].Mins());
    WriteFileVector(frameRecords, boxes[k].Maxs());
    WriteFileVector(frameRecords, 0, 0, 0);
    frameRecords.F32(boxes[k].Radius());
    frameRecords.Name(k < set.frameNames.size() ? set.frameNames[k] : std::string(), 16);
  }
  out.Patch(static_cast<std::size_t>(kHeaderSize), frameRecords.bytes().data(), frameRecords.size());
  // Every offset in the header holds only when the file has the size they were computed for.
  if (out.failed() || out.size() != static_cast<std::size_t>(ofsEnd)) {
    return {kCreateError, {}};
  }
  bytes = out.Release();
  return {};
}

FormatResult WriteMd3(const std::string& path, const ExportSet& set) {
  std::vector<std::uint8_t> bytes;
  FormatResult result = EncodeMd3(set, bytes);
  if (!result.ok()) {
    return result;
  }
  // Written beside the target and renamed over it: a failure leaves an existing file whole.
  rt::ReplacingFile file(path);
  if (!file.File() || std::fwrite(bytes.data(), 1, bytes.size(), file.File()) != bytes.size() ||
      !file.Commit()) {
    return {kCreateError, {}};
  }
  return {};
}

}  // namespace modelforge
