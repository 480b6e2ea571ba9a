#include "game/map/tests/bsp_writer.h"

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace game::testing {

namespace {

void AppendI32(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}
void AppendF32(std::vector<uint8_t>& out, float f) { AppendI32(out, std::bit_cast<int32_t>(f)); }

}  // namespace

void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  const uint32_t u = uint32_t(value);
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(u >> (8 * i));
}

static int32_t GetI32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(bytes[at + size_t(i)]) << (8 * i);
  return int32_t(u);
}

void SetLumpEntry(std::vector<uint8_t>& bytes, int lump, int32_t offset, int32_t length) {
  PutI32(bytes, 8 + 8 * size_t(lump), offset);
  PutI32(bytes, 12 + 8 * size_t(lump), length);
}

int32_t LumpOffset(const std::vector<uint8_t>& bytes, int lump) { return GetI32(bytes, 8 + 8 * size_t(lump)); }
int32_t LumpLength(const std::vector<uint8_t>& bytes, int lump) { return GetI32(bytes, 12 + 8 * size_t(lump)); }

std::vector<uint8_t> BspWriter::Build() const {
  std::vector<std::vector<uint8_t>> lumps(16);
  lumps[0].assign(entities.begin(), entities.end());
  for (const std::string& name : shaders) {
    std::vector<uint8_t> record(72, 0);
    std::memcpy(record.data(), name.data(), std::min<size_t>(name.size(), 64));
    lumps[1].insert(lumps[1].end(), record.begin(), record.end());
  }
  for (const WModel& m : models) {
    for (float f : m.mins) AppendF32(lumps[7], f);
    for (float f : m.maxs) AppendF32(lumps[7], f);
    AppendI32(lumps[7], m.firstFace);
    AppendI32(lumps[7], m.faceCount);
    AppendI32(lumps[7], 0);
    AppendI32(lumps[7], 0);
  }
  for (const WVertex& v : vertices) {
    for (float f : v.pos) AppendF32(lumps[10], f);
    for (float f : v.st) AppendF32(lumps[10], f);
    for (float f : v.lm) AppendF32(lumps[10], f);
    for (float f : v.normal) AppendF32(lumps[10], f);
    for (uint8_t b : v.rgba) lumps[10].push_back(b);
  }
  for (int32_t o : offsets) AppendI32(lumps[11], o);
  for (const WFace& f : faces) {
    std::vector<uint8_t> record;
    AppendI32(record, f.shader);
    AppendI32(record, -1);  // fog
    AppendI32(record, 1);   // type
    AppendI32(record, f.firstVertex);
    AppendI32(record, 0);
    AppendI32(record, f.firstOffset);
    AppendI32(record, f.offsetCount);
    AppendI32(record, f.lightmap);
    record.resize(104, 0);
    lumps[13].insert(lumps[13].end(), record.begin(), record.end());
  }
  for (int i = 0; i < 16; ++i) lumps[size_t(i)].resize(lumps[size_t(i)].size() + size_t(lumpPadding[i]), 0xAB);

  const int entries = seventeenthEntry ? 17 : 16;
  std::vector<uint8_t> out;
  for (size_t i = 0; i < 4; ++i) out.push_back(i < magic.size() ? uint8_t(magic[i]) : 0);
  AppendI32(out, version);
  const size_t directory = out.size();
  out.resize(directory + 8 * size_t(entries), 0);
  for (int i = 0; i < 16; ++i) {
    const size_t at = out.size();
    out.insert(out.end(), lumps[size_t(i)].begin(), lumps[size_t(i)].end());
    while (out.size() % 4) out.push_back(0);
    PutI32(out, directory + 8 * size_t(i), int32_t(at));
    PutI32(out, directory + 8 * size_t(i) + 4, int32_t(lumps[size_t(i)].size()));
  }
  if (seventeenthEntry) {
    PutI32(out, directory + 128, int32_t(out.size()));
    PutI32(out, directory + 132, 0);
  }
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

bool BspWriter::Write(const std::string& path) const { return WriteFile(path, Build()); }

int BspWriter::AddQuad(const WVertex (&corners)[4], int32_t shader, int32_t lightmap) {
  WFace face;
  face.shader = shader;
  face.lightmap = lightmap;
  face.firstVertex = int32_t(vertices.size());
  face.firstOffset = int32_t(offsets.size());
  face.offsetCount = 6;
  for (const WVertex& v : corners) vertices.push_back(v);
  for (int32_t o : {0, 1, 2, 0, 2, 3}) offsets.push_back(o);
  faces.push_back(face);
  return int(faces.size()) - 1;
}

std::vector<uint8_t> MakeTGA(int w, int h, uint32_t rgb) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;
  out[12] = uint8_t(w);
  out[13] = uint8_t(w >> 8);
  out[14] = uint8_t(h);
  out[15] = uint8_t(h >> 8);
  out[16] = 24;
  out[17] = 0x20;  // rows top to bottom
  for (int i = 0; i < w * h; ++i) {
    out.push_back(uint8_t(rgb));
    out.push_back(uint8_t(rgb >> 8));
    out.push_back(uint8_t(rgb >> 16));
  }
  return out;
}

namespace {

std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(tag, tag + 4);
  AppendI32(out, int32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

std::vector<uint8_t> MakeB3D(float size) {
  std::vector<uint8_t> vrts;
  AppendI32(vrts, 0);  // flags: positions only
  AppendI32(vrts, 0);  // no texture coordinate sets
  AppendI32(vrts, 0);
  for (float v : {0.0f, 0.0f, 0.0f, size, 0.0f, 0.0f, 0.0f, size, 0.0f}) AppendF32(vrts, v);
  std::vector<uint8_t> tris;
  AppendI32(tris, -1);
  for (int32_t i : {0, 1, 2}) AppendI32(tris, i);
  std::vector<uint8_t> mesh;
  AppendI32(mesh, -1);
  Append(mesh, Chunk("VRTS", vrts));
  Append(mesh, Chunk("TRIS", tris));
  std::vector<uint8_t> node = {'m', 0};
  for (float v : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}) AppendF32(node, v);
  Append(node, Chunk("MESH", mesh));
  std::vector<uint8_t> bb3d;
  AppendI32(bb3d, 1);
  Append(bb3d, Chunk("NODE", node));
  return Chunk("BB3D", bb3d);
}

}  // namespace game::testing
