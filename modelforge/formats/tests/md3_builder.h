// Builds MD3 files for tests in the standard layout (header, frames, tags, surfaces; inside a
// surface: header, triangles, shaders, texture coordinates, vertices). Every header field can
// be overridden to make broken files; the data stays where the standard layout puts it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/binary.h"

namespace modelforge::test {

// Takes 8 bytes in the file. A stored 64 means 1.0, so the coordinates reach from -512 to just
// under 512.
struct Md3Vertex {
  std::int16_t x = 0, y = 0, z = 0;  // coordinate x 64, file axes
  // Latitude step in the high byte, longitude step in the low byte: 0 points along file +z, 128
  // almost along -z.
  std::uint16_t normal = 0;
};

struct Md3Surface {
  std::string ident = "IDP3";
  std::string name;
  std::vector<std::string> shaders;
  std::vector<std::array<std::int32_t, 3>> triangles;
  // Its size is the vertex count V in the header, so a well-formed surface needs as many entries
  // here as vertices in each frame. The builder does not check this.
  std::vector<std::array<float, 2>> st;
  std::vector<std::vector<Md3Vertex>> frames;  // V vertices per frame
  // The offsets count from the start of the surface, not of the file.
  std::optional<std::int32_t> numFrames, numShaders, numVerts, numTriangles, ofsTriangles, ofsShaders, ofsSt,
      ofsXyzNormals, ofsEnd;
};

// One record takes 112 bytes: 64 for the name, 12 for the origin and 36 for the axes.
struct Md3Tag {
  std::string name;
  std::array<float, 3> origin{0, 0, 0};
  std::array<std::array<float, 3>, 3> axis{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

struct Md3File {
  std::string ident = "IDP3";
  std::int32_t version = 15;
  std::string name = "model";
  std::vector<std::string> frameNames;    // F
  // The header's tag count comes from the first frame alone, so a well-formed file has the same
  // number of tags in each frame, and as many frames here as in frameNames.
  std::vector<std::vector<Md3Tag>> tags;  // tags[frame][tag]
  std::vector<Md3Surface> surfaces;
  std::optional<std::int32_t> numFrames, numTags, numSurfaces, ofsFrames, ofsTags, ofsSurfaces, ofsEnd;
};

inline std::vector<std::uint8_t> BuildSurface(const Md3Surface& s) {
  const auto n = static_cast<std::int32_t>(s.triangles.size());
  const auto v = static_cast<std::int32_t>(s.st.size());
  const auto shaders = static_cast<std::int32_t>(s.shaders.size());
  // The size of the surface header: ident 4, name 64, then ten 32-bit fields.
  const std::int32_t ofsTriangles = 108;
  const std::int32_t ofsShaders = ofsTriangles + 12 * n;
  const std::int32_t ofsSt = ofsShaders + 68 * shaders;
  const std::int32_t ofsXyz = ofsSt + 8 * v;
  // Summed over the real frames instead of V times their number, so the end stays right for uneven
  // frames. With 1 triangle, 2 shaders and 3 vertices in 3 frames the sections start at 108, 120,
  // 256 and 280, and the end is 352.
  std::int32_t vertices = 0;
  for (const auto& frame : s.frames) {
    vertices += static_cast<std::int32_t>(frame.size());
  }
  const std::int32_t end = ofsXyz + 8 * vertices;
  rt::ByteWriter out;
  out.Name(s.ident, 4);
  out.Name(s.name, 64);
  out.I32(0);
  out.I32(s.numFrames.value_or(static_cast<std::int32_t>(s.frames.size())));
  out.I32(s.numShaders.value_or(shaders));
  out.I32(s.numVerts.value_or(v));
  out.I32(s.numTriangles.value_or(n));
  out.I32(s.ofsTriangles.value_or(ofsTriangles));
  out.I32(s.ofsShaders.value_or(ofsShaders));
  out.I32(s.ofsSt.value_or(ofsSt));
  out.I32(s.ofsXyzNormals.value_or(ofsXyz));
  out.I32(s.ofsEnd.value_or(end));
  for (const auto& t : s.triangles) {
    for (std::int32_t i : t) {
      out.I32(i);
    }
  }
  for (std::size_t i = 0; i < s.shaders.size(); ++i) {
    out.Name(s.shaders[i], 64);
    // The number after the name makes each shader record 68 bytes long, as the offsets above
    // assume.
    out.I32(static_cast<std::int32_t>(i));
  }
  for (const auto& st : s.st) {
    out.F32(st[0]);
    out.F32(st[1]);
  }
  for (const auto& frame : s.frames) {
    for (const Md3Vertex& vertex : frame) {
      out.I16(vertex.x);
      out.I16(vertex.y);
      out.I16(vertex.z);
      out.U16(vertex.normal);
    }
  }
  return out.Release();
}

inline std::vector<std::uint8_t> BuildMd3(const Md3File& f) {
  const auto frames = static_cast<std::int32_t>(f.frameNames.size());
  const auto tags = static_cast<std::int32_t>(f.tags.empty() ? 0 : f.tags.front().size());
  std::vector<std::vector<std::uint8_t>> surfaces;
  std::int32_t surfaceBytes = 0;
  // Surfaces are built first because the header, written before them, needs their total size for
  // its end offset.
  for (const auto& s : f.surfaces) {
    surfaces.push_back(BuildSurface(s));
    surfaceBytes += static_cast<std::int32_t>(surfaces.back().size());
  }
  const std::int32_t ofsFrames = 108;
  const std::int32_t ofsTags = ofsFrames + 56 * frames;
  // Counts the records really written, so the surfaces still start right after the tags when
  // frames hold different numbers of them.
  std::int32_t tagRecords = 0;
  for (const auto& frame : f.tags) {
    tagRecords += static_cast<std::int32_t>(frame.size());
  }
  const std::int32_t ofsSurfaces = ofsTags + 112 * tagRecords;
  rt::ByteWriter out;
  out.Name(f.ident, 4);
  out.I32(f.version);
  out.Name(f.name, 64);
  out.I32(0);
  out.I32(f.numFrames.value_or(frames));
  out.I32(f.numTags.value_or(tags));
  out.I32(f.numSurfaces.value_or(static_cast<std::int32_t>(f.surfaces.size())));
  out.I32(0);
  out.I32(f.ofsFrames.value_or(ofsFrames));
  out.I32(f.ofsTags.value_or(ofsTags));
  out.I32(f.ofsSurfaces.value_or(ofsSurfaces));
  out.I32(f.ofsEnd.value_or(ofsSurfaces + surfaceBytes));
  for (const std::string& name : f.frameNames) {
    // Ten zero floats and a 16-byte name make the 56 bytes of a frame record.
    for (int i = 0; i < 10; ++i) {
      out.F32(0);
    }
    out.Name(name, 16);
  }
  for (const auto& frame : f.tags) {
    for (const Md3Tag& tag : frame) {
      out.Name(tag.name, 64);
      for (float c : tag.origin) {
        out.F32(c);
      }
      for (const auto& axis : tag.axis) {
        for (float c : axis) {
          out.F32(c);
        }
      }
    }
  }
  for (const auto& s : surfaces) {
    out.Bytes(s);
  }
  return out.Release();
}

}  // namespace modelforge::test
