// A generated set of animated models shaped like a game's player models: 20 players of three
// parts each ("players/playerNN/head.md3", "upper.md3", "lower.md3"), 1 to 4 surfaces of 150 to
// 900 triangles and 190 to 240 frames per part, about 42 MB as MD3. Every model is made from a
// seed by integer arithmetic and the C library's sine and cosine, so the same index always gives
// the same model; the MD3 benchmark reads and writes these files and the writer's tests keep the
// bytes it makes of them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modelforge/formats/tests/test_helpers.h"
#include "modelforge/store/model_store.h"

namespace modelforge::test {

inline constexpr int kPlayerSetSize = 60;

struct GeneratedModel {
  std::string path;  // relative, "players/player01/head.md3"
  ObjectList objects;
  std::vector<std::string> frameNames;
  std::string internalName;

  // The whole model as the export command hands it to the writer.
  ExportSet Export() const { return ExportAll(objects, frameNames, internalName); }
};

// A small fixed generator (splitmix64), the same on every compiler.
class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // An integer in [low, high].
  int Between(int low, int high) {
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  // A number in [0, 1) with 53 random bits.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

// Model `index` (0 to kPlayerSetSize - 1) of the set.
inline GeneratedModel MakePlayerModel(int index) {
  constexpr double kTau = 6.283185307179586;
  static const char* const kParts[] = {"head", "upper", "lower"};
  static const std::array<std::vector<const char*>, 3> kTags = {
      {{"tag_head"}, {"tag_head", "tag_weapon", "tag_torso"}, {"tag_torso"}}};
  SeededRandom random(0x5EEDull + static_cast<std::uint64_t>(index));
  const int part = index % 3;
  char player[24];
  std::snprintf(player, sizeof player, "player%02d", index / 3 + 1);
  GeneratedModel model;
  model.path = std::string("players/") + player + "/" + kParts[part] + ".md3";
  model.internalName = std::string(player) + "_" + kParts[part];
  const int frames = random.Between(190, 240);
  for (int k = 0; k < frames; ++k) {
    model.frameNames.push_back(std::string(kParts[part]) + "_" + std::to_string(k));
  }
  // Heads and legs are one surface, upper bodies one to four.
  const int surfaces = part == 1 ? random.Between(1, 4) : 1;
  for (int s = 0; s < surfaces; ++s) {
    auto object = std::make_unique<ModelObject>();
    object->m_name = std::string(kParts[part]).substr(0, 1) + "_part" + std::to_string(s);
    object->m_shader =
        std::string("models/players/") + player + "/" + kParts[part] + "_" + std::to_string(s) + ".tga";
    const int triangles = random.Between(150, 900);
    // A closed surface of T triangles has T / 2 + 2 vertices, laid out in rings.
    const int vertices = triangles / 2 + 2;
    const int ring = random.Between(8, 20);
    object->m_triangleCount = triangles;
    object->m_vertexCount = vertices;
    for (int t = 0; t < triangles; ++t) {
      const int a = (t / 2) % vertices;
      const int b = (a + 1) % vertices;
      const int c = (a + ring) % vertices;
      if (t % 2 == 0) {
        object->m_triangles.push_back({a, b, c});
      } else {
        object->m_triangles.push_back({b, (b + ring) % vertices, c});
      }
    }
    const double rings = std::ceil(static_cast<double>(vertices) / ring);
    std::vector<Vec3> direction(static_cast<std::size_t>(vertices));
    for (int v = 0; v < vertices; ++v) {
      const double around = kTau * (v % ring) / ring;
      const double down = 3.141592653589793 * ((v / ring) + 0.5) / rings;
      direction[static_cast<std::size_t>(v)] = {std::sin(down) * std::cos(around), std::cos(down),
                                                std::sin(down) * std::sin(around)};
      object->m_texCoords.push_back(
          {static_cast<double>(v % ring) / ring, static_cast<double>(v / ring) / rings});
    }
    const Vec3 radii{4 + 12 * random.Unit(), 6 + 14 * random.Unit(), 4 + 10 * random.Unit()};
    const Vec3 centre{20 * random.Unit() - 10, 40 * random.Unit() - 20, 20 * random.Unit() - 10};
    const double phase = kTau * random.Unit();
    for (int k = 0; k < frames; ++k) {
      const double swing = 0.4 * std::sin(kTau * k / frames + phase);
      const double c = std::cos(swing);
      const double sn = std::sin(swing);
      ModelFrame frame;
      frame.m_positions.reserve(static_cast<std::size_t>(vertices));
      frame.m_normals.reserve(static_cast<std::size_t>(vertices));
      for (int v = 0; v < vertices; ++v) {
        const Vec3& d = direction[static_cast<std::size_t>(v)];
        const double wobble = 1 + 0.08 * std::sin(0.21 * k + 0.7 * v);
        const Vec3 p{d.x * radii.x * wobble, d.y * radii.y * wobble, d.z * radii.z * wobble};
        // The ellipsoid's normal, turned about the vertical with the frame's swing.
        Vec3 n{d.x / radii.x, d.y / radii.y, d.z / radii.z};
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = {n.x / length, n.y / length, n.z / length};
        frame.m_positions.push_back(
            {centre.x + c * p.x + sn * p.z, centre.y + p.y + 0.5 * swing, centre.z - sn * p.x + c * p.z});
        frame.m_normals.push_back({c * n.x + sn * n.z, n.y, -sn * n.x + c * n.z});
      }
      object->m_frames.push_back(std::move(frame));
    }
    model.objects.push_back(std::move(object));
  }
  for (const char* name : kTags[static_cast<std::size_t>(part)]) {
    std::vector<TagPlacement> placements(static_cast<std::size_t>(frames));
    const double height = 30 * random.Unit() - 15;
    for (int k = 0; k < frames; ++k) {
      const double turn = 0.3 * std::sin(kTau * k / frames);
      const auto c = static_cast<float>(std::cos(turn));
      const auto sn = static_cast<float>(std::sin(turn));
      TagPlacement& p = placements[static_cast<std::size_t>(k)];
      p.origin = {static_cast<float>(std::sin(0.1 * k)), static_cast<float>(height), 0.5f};
      p.axisX = {c, 0, -sn};
      p.axisY = {0, 1, 0};
      p.axisZ = {sn, 0, c};
    }
    model.objects.push_back(MakeTagObject(name, placements));
  }
  return model;
}

}  // namespace modelforge::test
