#include "modelforge/formats/md3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "modelforge/formats/byte_reader.h"
#include "runtime/core/files.h"
#include "runtime/core/replace_file.h"

namespace modelforge {

namespace {

constexpr double kPi = 3.141592;  // the format's own value of pi, in both directions
constexpr std::int64_t kHeaderSize = 108;
constexpr std::int64_t kFrameSize = 56;
constexpr std::int64_t kTagSize = 112;
constexpr std::int64_t kSurfaceHeaderSize = 108;
constexpr std::int64_t kShaderSize = 68;
constexpr std::int64_t kTriangleSize = 12;
constexpr std::int64_t kTexCoordSize = 8;
constexpr std::int64_t kVertexSize = 8;

// File (x, y, z) is internal (y, z, x).
Vec3 FromFile(double x, double y, double z) { return {y, z, x}; }

std::array<float, 3> ReadFileVector(ByteReader& in) {
  const float x = in.F32();
  const float y = in.F32();
  const float z = in.F32();
  return {y, z, x};
}

FormatResult NotMd3() { return {kNotMd3, {}}; }

// Reads the surface at `start` (its 108 header bytes are known to be inside the data).
// Returns false when a count, offset or index does not fit the data.
bool ReadSurface(ByteReader& in, std::int64_t start, std::int32_t fileFrames, ModelObject& object) {
  in.Seek(start + 4);
  object.m_name = in.Name(64);
  in.I32();  // flags
  const std::int32_t numFrames = in.I32();
  const std::int32_t numShaders = in.I32();
  const std::int32_t numVerts = in.I32();
  const std::int32_t numTriangles = in.I32();
  const std::int64_t ofsTriangles = start + in.I32();
  const std::int64_t ofsShaders = start + in.I32();
  const std::int64_t ofsSt = start + in.I32();
  const std::int64_t ofsXyzNormals = start + in.I32();
  if (numFrames < 0 || numShaders < 0 || !in.Fits(ofsSt, numVerts, kTexCoordSize) ||
      !in.Fits(ofsTriangles, numTriangles, kTriangleSize) ||
      !in.Fits(ofsXyzNormals, static_cast<std::int64_t>(numVerts) * numFrames, kVertexSize) ||
      (numShaders > 0 && !in.Fits(ofsShaders, 1, kShaderSize))) {
    return false;
  }
  // Frames without vertices take no bytes; the file's frame count bounds them.
  if (numVerts == 0 && numFrames > fileFrames) {
    return false;
  }
  object.m_type = kMeshObject;
  object.m_vertexCount = numVerts;
  object.m_triangleCount = numTriangles;

  if (numVerts > 0) {
    in.Seek(ofsSt);
  }
  object.m_texCoords.resize(static_cast<std::size_t>(numVerts));
  for (TexCoord& st : object.m_texCoords) {
    st.u = static_cast<double>(in.F32());
    st.v = static_cast<double>(in.F32());
  }

  if (numTriangles > 0) {
    in.Seek(ofsTriangles);
  }
  object.m_triangles.resize(static_cast<std::size_t>(numTriangles));
  for (Triangle& triangle : object.m_triangles) {
    const std::int32_t i0 = in.I32();
    const std::int32_t i1 = in.I32();
    const std::int32_t i2 = in.I32();
    for (std::int32_t index : {i0, i1, i2}) {
      if (index < 0 || index >= numVerts) {
        return false;
      }
    }
    triangle = {i0, i2, i1};
  }

  if (numVerts > 0 && numFrames > 0) {
    in.Seek(ofsXyzNormals);
  }
  object.m_frames.resize(static_cast<std::size_t>(numFrames));
  for (ModelFrame& frame : object.m_frames) {
    frame.m_positions.resize(static_cast<std::size_t>(numVerts));
    frame.m_normals.resize(static_cast<std::size_t>(numVerts));
    for (std::size_t i = 0; i < frame.m_positions.size(); ++i) {
      const double x = in.I16();
      const double y = in.I16();
      const double z = in.I16();
      frame.m_positions[i] = FromFile(x / 64, y / 64, z / 64);
      const Vec3 n = DecodeMd3Normal(in.U16());
      frame.m_normals[i] = FromFile(n.x, n.y, n.z);
    }
  }

  if (numShaders > 0) {
    in.Seek(ofsShaders);
    object.m_shader = in.Name(64);
  }
  return !in.failed();
}

}  // namespace

namespace {

// Cosine and sine of each of the 256 angle steps, computed once.
struct AngleTable {
  std::array<double, 256> cos{};
  std::array<double, 256> sin{};
  AngleTable() {
    for (int step = 0; step < 256; ++step) {
      const double angle = step * 360.0 / 255.0 * kPi / 180.0;
      cos[static_cast<std::size_t>(step)] = std::cos(angle);
      sin[static_cast<std::size_t>(step)] = std::sin(angle);
    }
  }
};

const AngleTable& Angles() {
  static const AngleTable table;
  return table;
}

}  // namespace

Vec3 DecodeMd3Normal(std::uint16_t code) {
  const AngleTable& a = Angles();
  const std::size_t lat = code >> 8;
  const std::size_t lng = code & 0xFF;
  return {a.cos[lat] * a.sin[lng], a.sin[lat] * a.sin[lng], a.cos[lng]};
}

std::uint16_t EncodeMd3Normal(const Vec3& n) {
  if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z)) {
    return 0;  // no direction to encode; written as straight up
  }
  if (n.x == 0 && n.y == 0) {
    return n.z > 0 ? 0 : 128;
  }
  const double z = std::clamp(n.z, -1.0, 1.0);
  const auto lat = static_cast<int>(std::atan2(n.y, n.x) * 180 / kPi * 255 / 360);
  const auto lng = static_cast<int>(std::acos(z) * 180 / kPi * 255 / 360);
  return static_cast<std::uint16_t>(((lat & 0xFF) << 8) | (lng & 0xFF));
}

FormatResult LoadMd3(const std::string& path, ModelStore& store) {
  const auto bytes = rt::ReadFileBytes(path);
  if (!bytes) {
    return {kLoadError, {}};
  }
  return ReadMd3(*bytes, store);
}

FormatResult ReadMd3(std::span<const std::uint8_t> bytes, ModelStore& store) {
  ByteReader in(bytes);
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
  if (in.failed() || numSurfaces < 0 || !in.Fits(ofsFrames, numFrames, kFrameSize) ||
      numTags < 0 ||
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
  for (std::int32_t frame = 0; frame < numFrames; ++frame) {
    for (std::size_t tag = 0; tag < tagNames.size(); ++tag) {
      std::string name = in.Name(64);
      if (frame == 0) {
        tagNames[tag] = name.substr(0, 12);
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
    if (ofsEnd < kSurfaceHeaderSize || !in.Fits(cursor, 1, ofsEnd) ||
        !ReadSurface(in, cursor, numFrames, *object)) {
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

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void I32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      out_.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
  }
  void I16(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out_.push_back(static_cast<std::uint8_t>(bits));
    out_.push_back(static_cast<std::uint8_t>(bits >> 8));
  }
  void U16(std::uint16_t value) { I16(static_cast<std::int16_t>(value)); }
  void F32(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    I32(static_cast<std::int32_t>(bits));
  }
  void Bytes(const char* text, std::size_t count) { out_.insert(out_.end(), text, text + count); }
  // The name's bytes, at most `fieldSize` of them, then zero bytes up to the field's size.
  void Name(const std::string& name, std::size_t fieldSize) {
    const std::size_t count = std::min(name.size(), fieldSize);
    Bytes(name.data(), count);
    out_.insert(out_.end(), fieldSize - count, 0);
  }
  // An internal vector in file axes: file (x, y, z) = internal (z, x, y).
  void FileVector(double x, double y, double z) {
    F32(static_cast<float>(z));
    F32(static_cast<float>(x));
    F32(static_cast<float>(y));
  }
  void FileVector(const std::array<float, 3>& v) {
    FileVector(static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2]));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// Trunc(64 * value), saturated to what 16 bits hold.
std::int16_t PackCoordinate(double value) {
  const double scaled = std::trunc(value * 64);
  if (std::isnan(scaled)) {
    return 0;
  }
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
}

struct FrameBounds {
  std::array<float, 3> mins{0, 0, 0};
  std::array<float, 3> maxs{0, 0, 0};
  float radius = 0;
};

FrameBounds BoundsOf(const ExportSet& set, std::size_t frame) {
  constexpr float kBig = std::numeric_limits<float>::max();
  FrameBounds bounds;
  bounds.mins = {kBig, kBig, kBig};
  bounds.maxs = {-kBig, -kBig, -kBig};
  bool any = false;
  for (const ExportObject& item : set.objects) {
    if (item.object->m_type == kTagObject) {
      continue;
    }
    for (const Vec3& p : item.frames[frame]->m_positions) {
      const std::array<float, 3> v{static_cast<float>(p.x), static_cast<float>(p.y),
                                   static_cast<float>(p.z)};
      for (int axis = 0; axis < 3; ++axis) {
        bounds.mins[axis] = std::min(bounds.mins[axis], v[axis]);
        bounds.maxs[axis] = std::max(bounds.maxs[axis], v[axis]);
      }
      any = true;
    }
  }
  // No vertex at all (only tags, or empty meshes): the box is the origin.
  if (!any) {
    return {};
  }
  double largest = 0;
  for (int corner = 0; corner < 8; ++corner) {
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const auto c = static_cast<double>((corner >> axis) & 1 ? bounds.maxs[axis] : bounds.mins[axis]);
      sum += c * c;
    }
    largest = std::max(largest, std::sqrt(sum));
  }
  bounds.radius = static_cast<float>(largest);
  return bounds;
}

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
    const std::int64_t size = 176 + 12 * static_cast<std::int64_t>(object->m_triangleCount) +
                              8 * static_cast<std::int64_t>(object->m_vertexCount) *
                                  (static_cast<std::int64_t>(frameCount) + 1);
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
  bytes.reserve(static_cast<std::size_t>(ofsEnd));
  ByteWriter out(bytes);

  out.Bytes("IDP3", 4);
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

  for (std::size_t k = 0; k < frameCount; ++k) {
    const FrameBounds bounds = BoundsOf(set, k);
    out.FileVector(bounds.mins);
    out.FileVector(bounds.maxs);
    out.FileVector(0, 0, 0);
    out.F32(bounds.radius);
    out.Name(k < set.frameNames.size() ? set.frameNames[k] : std::string(), 16);
  }

  for (std::size_t k = 0; k < frameCount; ++k) {
    for (const ExportObject& item : set.objects) {
      if (item.object->m_type != kTagObject) {
        continue;
      }
      const TagPlacement& tag = item.frames[k]->m_tag;
      out.Name(item.object->m_name, 64);
      out.FileVector(tag.origin);
      out.FileVector(tag.axisZ);
      out.FileVector(tag.axisX);
      out.FileVector(tag.axisY);
    }
  }

  for (std::size_t s = 0; s < set.objects.size(); ++s) {
    const ModelObject& object = *set.objects[s].object;
    if (object.m_type == kTagObject) {
      continue;
    }
    const std::int32_t n = object.m_triangleCount;
    const std::int32_t v = object.m_vertexCount;
    out.Bytes("IDP3", 4);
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
    for (const ModelFrame* frame : set.objects[s].frames) {
      for (std::size_t i = 0; i < frame->m_positions.size(); ++i) {
        const Vec3& p = frame->m_positions[i];
        const Vec3& normal = frame->m_normals[i];
        out.I16(PackCoordinate(p.z));
        out.I16(PackCoordinate(p.x));
        out.I16(PackCoordinate(p.y));
        out.U16(EncodeMd3Normal({normal.z, normal.x, normal.y}));
      }
    }
  }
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
