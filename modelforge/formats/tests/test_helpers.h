// Shared helpers of the format tests: export sets over a list of objects, angles between
// normals, temporary files, hashes of bytes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modelforge/store/model_store.h"

namespace modelforge::test {

// An export set of every object of `objects` with all of its frames.
inline ExportSet ExportAll(const ObjectList& objects, std::vector<std::string> frameNames,
                           std::string internalName = "model") {
  ExportSet set;
  for (const auto& object : objects) {
    ExportObject item;
    item.object = object.get();
    for (const ModelFrame& frame : object->m_frames) {
      item.frames.push_back(&frame);
    }
    set.objects.push_back(std::move(item));
  }
  set.frameNames = std::move(frameNames);
  set.internalName = std::move(internalName);
  return set;
}

// What a read put on the transfer list, as the export command would hand it to the writer: the
// objects with the first object's frame count, with every frame, and the frame names.
inline ExportSet ExportTransfer(const ModelStore& store) {
  ExportSet set;
  for (const auto& object : store.m_transferObjects) {
    if (object->m_frames.size() != store.m_transferObjects.front()->m_frames.size()) {
      continue;
    }
    ExportObject item{object.get(), {}};
    for (const ModelFrame& frame : object->m_frames) {
      item.frames.push_back(&frame);
    }
    set.objects.push_back(std::move(item));
  }
  set.frameNames = store.m_transferFrameNames;
  return set;
}

inline double AngleDegrees(const Vec3& a, const Vec3& b) {
  const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
  const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
  return std::acos(std::clamp(dot / (la * lb), -1.0, 1.0)) * 180 / 3.14159265358979323846;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The 64-bit FNV-1a hash of `bytes`: golden values of the writer's output.
inline std::uint64_t HashBytes(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t byte : bytes) {
    hash = (hash ^ byte) * 0x100000001b3ull;
  }
  return hash;
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace modelforge::test
