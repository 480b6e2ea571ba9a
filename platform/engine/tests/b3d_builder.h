// Builds B3D files in memory for the tests and the fuzz corpus: chunks with their lengths
// filled in when they close, little-endian numbers, zero-terminated strings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/core/binary.h"

namespace engine::test {

class B3DBuilder {
 public:
  void Begin(const char* tag) {
    out_.Bytes(tag, 4);
    open_.push_back(out_.size());
    out_.I32(0);
  }
  void End() {
    const size_t at = open_.back();
    open_.pop_back();
    out_.PatchI32(at, static_cast<int32_t>(out_.size() - at - 4));
  }
  void Int(int32_t v) { out_.I32(v); }
  void Float(float f) { out_.F32(f); }
  void Floats(std::initializer_list<float> list) {
    for (float f : list) Float(f);
  }
  void String(const std::string& s) { out_.CString(s); }
  const std::vector<uint8_t>& Bytes() const { return out_.bytes(); }

 private:
  rt::ByteWriter out_;
  std::vector<size_t> open_;
};

// Settings of the sample model; the defaults give a valid file, each change breaks one rule.
struct SampleOptions {
  int version = 1;
  int brush_texture = 0;  // TEXS index used by the brush
  int tris_brush = 0;     // BRUS index of the TRIS chunk
  int bad_index = -1;     // when >= 0, the last corner of the second triangle
  int sets = 2, set_size = 2;
  int nesting = 1;  // depth of the child node chain
  bool tris_before_vrts = false;
  bool with_anim = true;
};

// One textured quad "root" (4 vertices with normals, colours and two UV sets, 2 triangles) with
// a chain of child pivots "child", an ANIM chunk and a KEYS chunk to be passed over.
inline std::vector<uint8_t> SampleB3D(const SampleOptions& o = {}) {
  B3DBuilder b;
  b.Begin("BB3D");
  b.Int(o.version);
  b.Begin("TEXS");
  b.String("skin.png");
  b.Int(1 | 8);
  b.Int(2);
  b.Floats({0, 0, 1, 1, 0});
  b.End();
  b.Begin("BRUS");
  b.Int(1);
  b.String("brush0");
  b.Floats({1.0f, 0.5f, 0.25f, 0.75f, 0.125f});
  b.Int(1);
  b.Int(16);
  b.Int(o.brush_texture);
  b.End();
  b.Begin("NODE");
  b.String("root");
  b.Floats({1, 2, 3, 1, 1, 1, 1, 0, 0, 0});
  b.Begin("MESH");
  b.Int(-1);
  auto tris = [&] {
    b.Begin("TRIS");
    b.Int(o.tris_brush);
    for (int v : {0, 1, 2, 0, 2, o.bad_index >= 0 ? o.bad_index : 3}) b.Int(v);
    b.End();
  };
  if (o.tris_before_vrts) tris();
  b.Begin("VRTS");
  b.Int(3);
  b.Int(o.sets);
  b.Int(o.set_size);
  const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (int v = 0; v < 4; ++v) {
    b.Floats({corners[v][0], corners[v][1], 0});
    b.Floats({0, 0, -1});
    b.Floats({0.2f * static_cast<float>(v), 0.5f, 1.0f, 0.25f * static_cast<float>(v + 1)});
    for (int s = 0; s < o.sets; ++s) {
      for (int k = 0; k < o.set_size; ++k) {
        b.Float(static_cast<float>(s * 10 + v) + (k == 0 ? 0.0f : 0.5f));
      }
    }
  }
  b.End();
  if (!o.tris_before_vrts) tris();
  b.End();
  for (int depth = 0; depth < o.nesting; ++depth) {
    b.Begin("NODE");
    b.String("child");
    b.Floats({0, 5, 0, 2, 2, 2, 0.70710678f, 0, 0.70710678f, 0});
    if (o.with_anim && depth == 0) {
      b.Begin("KEYS");
      b.Int(1);
      b.Int(0);
      b.Floats({0, 0, 0});
      b.End();
    }
  }
  for (int depth = 0; depth < o.nesting; ++depth) b.End();
  if (o.with_anim) {
    b.Begin("ANIM");
    b.Int(0);
    b.Int(10);
    b.Float(30);
    b.End();
  }
  b.End();
  b.End();
  return b.Bytes();
}

}  // namespace engine::test
