/*
 * Reads an MD2 model held in memory into one mesh object. ReadMd2 takes the header, checks that
 * the lists it will read lie inside the data, then reads texture coordinates, triangles, the first
 * skin name and the frames, seeking to each list. The object and the frame names are built locally
 * and reach the store only after the last check, so a refused file adds nothing.
 */
#include "modelforge/formats/md2.h"

#include "modelforge/formats/md2_normals.h"
#include "modelforge/formats/unify.h"
#include "runtime/core/binary.h"
#include "runtime/core/files.h"

namespace modelforge {

namespace {

constexpr std::int64_t kSkinSize = 64;
constexpr std::int64_t kTexCoordSize = 4;
// Three vertex indices and three texture indices of 16 bits each.
constexpr std::int64_t kTriangleSize = 12;
// Three scale floats, three translate floats and a 16-byte name: 12 + 12 + 16.
constexpr std::int64_t kFrameHeaderSize = 40;
// One byte per axis and one for the normal index.
constexpr std::int64_t kPackedVertexSize = 4;

FormatResult NotMd2() { return {kNotMd2, {}}; }

}  // namespace

FormatResult LoadMd2(const std::string& path, ModelStore& store) {
  const auto bytes = rt::ReadFileBytes(path);
  if (!bytes) {
    return {kLoadError, {}};
  }
  return ReadMd2(*bytes, store);
}

FormatResult ReadMd2(std::span<const std::uint8_t> bytes, ModelStore& store) {
  rt::ByteReader in(bytes);
  if (!in.Tag("IDP2", 4)) {
    return NotMd2();
  }
  in.I32();  // version
  const std::int32_t skinWidth = in.I32();
  const std::int32_t skinHeight = in.I32();
  in.I32();  // frame size: frames are taken as packed
  const std::int32_t numSkins = in.I32();
  const std::int32_t numVertices = in.I32();
  const std::int32_t numTexCoords = in.I32();
  const std::int32_t numTriangles = in.I32();
  in.I32();  // GL commands
  const std::int32_t numFrames = in.I32();
  const std::int32_t ofsSkins = in.I32();
  const std::int32_t ofsTexCoords = in.I32();
  const std::int32_t ofsTriangles = in.I32();
  const std::int32_t ofsFrames = in.I32();
  in.I32();  // offset of GL commands
  in.I32();  // offset of end
  // Computed in 64 bits, as a large vertex count would overflow 32; 100 vertices give 40 + 400 =
  // 440 bytes.
  const std::int64_t frameSize = kFrameHeaderSize + kPackedVertexSize * std::int64_t{numVertices};
  // One test covers all the header reads above. Only the first skin has to fit, since no other is
  // read.
  if (in.failed() || skinWidth == 0 || skinHeight == 0 || numSkins < 0 || numVertices < 0 ||
      (numSkins > 0 && !in.Fits(ofsSkins, 1, kSkinSize)) ||
      !in.Fits(ofsTexCoords, numTexCoords, kTexCoordSize) ||
      !in.Fits(ofsTriangles, numTriangles, kTriangleSize) || !in.Fits(ofsFrames, numFrames, frameSize)) {
    return NotMd2();
  }

  auto object = std::make_unique<ModelObject>();
  object->m_name = "md2->unnamed";
  object->m_type = kMeshObject;

  std::vector<TexPair> texCoords(static_cast<std::size_t>(numTexCoords));
  if (numTexCoords > 0) {
    in.Seek(ofsTexCoords);
  }
  for (TexPair& st : texCoords) {
    const double s = in.I16();
    const double t = in.I16();
    // Texel positions become fractions of the skin size, 64 of 256 giving 0.25; the header check
    // has ruled out division by zero.
    st = {static_cast<float>(s / skinWidth), static_cast<float>(t / skinHeight)};
  }

  std::vector<Corner> corners;
  corners.reserve(3 * static_cast<std::size_t>(numTriangles));
  if (numTriangles > 0) {
    in.Seek(ofsTriangles);
  }
  for (std::int32_t t = 0; t < numTriangles; ++t) {
    std::int16_t vertex[3];
    std::int16_t tex[3];
    for (std::int16_t& v : vertex) {
      v = in.I16();
    }
    for (std::int16_t& v : tex) {
      v = in.I16();
    }
    for (int c : {0, 2, 1}) {  // the winding is reversed, as for MD3
      // The indices are signed, so negative ones are refused too, before one is used as a
      // subscript.
      if (vertex[c] < 0 || vertex[c] >= numVertices || tex[c] < 0 || tex[c] >= numTexCoords) {
        return NotMd2();
      }
      corners.push_back({vertex[c], texCoords[static_cast<std::size_t>(tex[c])]});
    }
  }

  if (numSkins > 0) {
    in.Seek(ofsSkins);
    object->m_shader = in.Name(64);
  }

  std::vector<std::string> frameNames;
  frameNames.reserve(static_cast<std::size_t>(numFrames));
  object->m_frames.resize(static_cast<std::size_t>(numFrames));
  if (numFrames > 0) {
    in.Seek(ofsFrames);
  }
  for (ModelFrame& frame : object->m_frames) {
    float scale[3];
    float translate[3];
    for (float& s : scale) {
      s = in.F32();
    }
    for (float& t : translate) {
      t = in.F32();
    }
    frameNames.push_back(in.Name(16));
    frame.m_positions.resize(static_cast<std::size_t>(numVertices));
    frame.m_normals.resize(static_cast<std::size_t>(numVertices));
    for (std::size_t j = 0; j < frame.m_positions.size(); ++j) {
      double p[3];
      for (int axis = 0; axis < 3; ++axis) {
        // A packed byte 10 with scale 0.5 and translate -3 gives 2.
        p[axis] = in.U8() * static_cast<double>(scale[axis]) + static_cast<double>(translate[axis]);
      }
      const std::uint8_t normal = in.U8();
      if (normal >= kMd2NormalCount) {
        return NotMd2();
      }
      const auto& n = kMd2Normals[normal];
      // File (x, y, z) is internal (y, z, x), so (1, 2, 3) becomes (2, 3, 1). This cyclic shift
      // does not mirror the model, and the normal takes the same shift to stay aligned.
      frame.m_positions[j] = {p[1], p[2], p[0]};
      frame.m_normals[j] = {static_cast<double>(n[1]), static_cast<double>(n[2]), static_cast<double>(n[0])};
    }
  }
  if (in.failed()) {
    return NotMd2();
  }

  // No error return follows, so the store may be changed from here on.
  UnifyAndSplit(*object, corners);
  store.m_transferObjects.push_back(std::move(object));
  for (std::string& name : frameNames) {
    store.m_transferFrameNames.push_back(std::move(name));
  }
  return {};
}

}  // namespace modelforge
