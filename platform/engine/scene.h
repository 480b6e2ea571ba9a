// Inside the engine: the scene's objects as the renderers see them, the handle pools that own
// them and the one world that holds the pools. Not for the game's code (use engine.h).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace engine::detail {

// Objects of one kind behind handles of one type; a freed slot gets a new generation.
template <class T, class H>
class Pool {
 public:
  H Add(std::unique_ptr<T> object) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    ++live_;
    return H{index + 1, slot.generation};
  }
  T* Get(H handle) const {
    if (handle.slot == 0 || handle.slot > slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.slot - 1];
    if (slot.generation != handle.generation) return nullptr;
    return slot.object.get();
  }
  // Removes the object; false when the handle names no live object.
  bool Remove(H handle) {
    if (Get(handle) == nullptr) return false;
    Slot& slot = slots_[handle.slot - 1];
    slot.object.reset();
    ++slot.generation;
    free_.push_back(handle.slot - 1);
    --live_;
    return true;
  }
  int Live() const { return live_; }
  // Removes every object; the slots keep counting generations, so no handle made before
  // matches an object made after.
  void Clear() {
    for (size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].object) {
        slots_[i].object.reset();
        ++slots_[i].generation;
        free_.push_back(static_cast<uint32_t>(i));
      }
    }
    live_ = 0;
  }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<T> object;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  int live_ = 0;
};

struct TextureLayer {
  Texture texture;
  int frame = 0;
};

constexpr int kMaxLayers = 8;

struct BrushData {
  glm::vec3 colour{255.0f};
  float alpha = 1.0f;
  float shininess = 0.0f;
  int blend = 0;  // 0: not set (alpha blending where needed)
  int fx = 0;
  std::array<TextureLayer, kMaxLayers> layers{};
};

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec4 colour{255.0f, 255.0f, 255.0f, 1.0f};  // rgb 0-255, alpha 0-1
  std::array<glm::vec3, 2> uv{};                   // coordinate sets 0 and 1
};

struct SurfaceData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle
  BrushData brush;
  Shader shader;
  uint64_t version = 1;  // bumped on every change of vertices or triangles
  uint64_t id = 0;       // unique for the renderer's buffer cache
};

// Surfaces shared by a mesh and its copies.
struct MeshData {
  std::vector<Surface> surfaces;
  int users = 0;
};

enum class EntityKind { Pivot, Mesh, Camera, Light, Sprite };

struct CameraData {
  int view_x = 0, view_y = 0, view_width = 0, view_height = 0;
  float near_distance = 1.0f, far_distance = 1000.0f;
  float zoom = 1.0f;
  glm::vec3 cls_colour{0.0f};
  bool cls_colour_on = true, cls_depth_on = true;
  int fog_mode = 0;
  float fog_near = 1.0f, fog_far = 1000.0f;
  glm::vec3 fog_colour{0.0f};
};

struct LightData {
  int type = 1;
  glm::vec3 colour{255.0f};
  float range = 1000.0f;
  float inner_angle = 0.0f, outer_angle = 90.0f;
};

struct SpriteData {
  float scale_x = 1.0f, scale_y = 1.0f;
  float angle = 0.0f;
};

// Textures loaded with a model, freed when the last entity holding them (the model's root and
// the roots of its copies) is freed.
struct TextureSet {
  std::vector<Texture> textures;
  TextureSet() = default;
  TextureSet(const TextureSet&) = delete;
  TextureSet& operator=(const TextureSet&) = delete;
  ~TextureSet();
};

struct EntityData {
  EntityKind kind = EntityKind::Pivot;
  std::string name;
  Entity self;
  Entity parent;
  std::vector<Entity> children;
  glm::vec3 position{0.0f};
  glm::mat3 rotation{1.0f};
  glm::vec3 scale{1.0f};
  bool hidden = false;
  int order = 0;
  BrushData brush;                 // the entity's own appearance, combined with the surfaces'
  std::shared_ptr<MeshData> mesh;  // meshes and sprites
  std::shared_ptr<TextureSet> textures;
  CameraData camera;
  LightData light;
  SpriteData sprite;
};

struct TextureData {
  std::string name;
  int flags = 1;
  int width = 0, height = 0;
  std::vector<std::vector<uint32_t>> frames;  // ARGB, rows top to bottom
  std::vector<uint64_t> frame_versions;       // bumped when a frame's pixels change on the CPU
  int blend = 2;
  int coord_set = 0;
  float u_scale = 1.0f, v_scale = 1.0f, angle = 0.0f, u_pos = 0.0f, v_pos = 0.0f;
  uint64_t id = 0;
};

// A compiled program, shared by every material with the same source text.
struct Program {
  std::string vertex_source, fragment_source;
  bool built = false;  // a build was tried
  bool ok = false;
  uint32_t gl_program = 0;
  std::map<std::string, int> locations;  // uniform locations, filled on first use
  int users = 0;
};

struct ShaderStageData {
  bool fragment = false;
  std::string source;
};

struct FloatValue {
  std::string name;
  int count = 1;
  std::array<float, 4> values{};
};

struct ShaderData {
  std::string name;
  std::string vertex_source, fragment_source;  // the attached stages
  bool has_vertex = false, has_fragment = false;
  std::shared_ptr<Program> program;
  struct TextureBinding {
    std::string name;
    int unit = 0;
    Texture texture;
  };
  std::vector<TextureBinding> textures;
  std::vector<FloatValue> floats;
  std::vector<std::pair<std::string, int>> ints;
  std::vector<std::pair<std::string, const float*>> float_bindings;
  std::vector<std::pair<std::string, const int*>> int_bindings;
};

class Renderer;

struct World {
  Pool<EntityData, Entity> entities;
  Pool<SurfaceData, Surface> surfaces;
  Pool<BrushData, Brush> brushes;
  Pool<TextureData, Texture> textures;
  Pool<ShaderData, Shader> shaders;
  Pool<ShaderStageData, ShaderStage> stages;
  std::vector<Entity> roots;    // entities without parent, in creation order
  std::vector<Entity> cameras;  // in creation order
  std::vector<Entity> lights;
  std::map<std::pair<std::string, std::string>, std::weak_ptr<Program>> programs;
  int mesh_data_live = 0;
  std::unique_ptr<Renderer> renderer;
  int graphics_width = 640, graphics_height = 480;
  glm::vec3 ambient{127.0f};
  bool wireframe = false;
  glm::vec3 tformed{0.0f};
  glm::vec3 projected{0.0f};
  uint64_t next_id = 1;
  Entity last_camera;
};

World& GetWorld();

// Entity helpers shared by the modules.
EntityData* GetEntity(Entity entity);
SurfaceData* GetSurfaceData(Surface surface);
TextureData* GetTextureData(Texture texture);
ShaderData* GetShaderData(Shader shader);
Entity NewEntity(EntityKind kind, Entity parent);
glm::mat4 LocalMatrix(const EntityData& entity);
glm::mat4 WorldMatrix(const EntityData& entity);
glm::mat3 EulerMatrix(float pitch, float yaw, float roll);
// The inverse of an entity matrix; an axis scaled to zero maps to zero instead of to infinity.
glm::mat4 SafeInverse(const glm::mat4& m);
// The rotation part of an entity matrix: its three axes at unit length (an axis of length 0 stays 0).
glm::mat3 Unscaled(const glm::mat4& m);
// Pitch, yaw and roll (degrees) of a rotation matrix without scale.
glm::vec3 MatrixAngles(const glm::mat3& rotation);
std::shared_ptr<MeshData> NewMeshData();
Surface NewSurface(MeshData& mesh);
void ReleaseMeshData(std::shared_ptr<MeshData>& mesh);
void ReleaseProgramUse(ShaderData& shader);

}  // namespace engine::detail
