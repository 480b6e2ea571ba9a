// RenderWorld: for every shown camera, the list of surfaces it draws, their final appearance and
// their order, handed to the renderer.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace engine {

using detail::BrushData;
using detail::DrawItem;
using detail::EntityData;
using detail::GetEntity;
using detail::GetWorld;

namespace {

// Turns the scene into sorted draw lists, one per camera. RenderWorld gathers the lights once,
// then for each camera a Collector walks the entity tree, adds an item per surface and sorts them,
// and MakePass supplies the matrices. The renderer gets the result between BeginFrame and
// EndFrame. Items and passes point into scene data, so the scene must not change during a pass.
constexpr int kMaxLights = 8;

// Colours and alphas multiply: 255 with 128 gives 128, alpha 0.5 with 0.5 gives 0.25. For
// shininess and blend the entity wins unless it is 0, effect bits add up, and an entity's texture
// layer wins only while its texture lives.
BrushData Combine(const BrushData& entity, const BrushData& surface) {
  BrushData b;
  b.colour = entity.colour * surface.colour / 255.0f;
  b.alpha = entity.alpha * surface.alpha;
  b.shininess = entity.shininess != 0.0f ? entity.shininess : surface.shininess;
  b.blend = entity.blend != 0 ? entity.blend : surface.blend;
  b.fx = entity.fx | surface.fx;
  for (size_t i = 0; i < b.layers.size(); ++i) {
    b.layers[i] =
        detail::GetTextureData(entity.layers[i].texture) != nullptr ? entity.layers[i] : surface.layers[i];
  }
  return b;
}

// Decides whether the item is sorted by distance. Of the textures, just layer 0 is asked.
bool NeedsBlending(const BrushData& b) {
  if (b.alpha < 1.0f || (b.fx & 32) != 0 || b.blend == 2 || b.blend == 3) return true;
  const detail::TextureData* t = detail::GetTextureData(b.layers[0].texture);
  return t != nullptr && (t->flags & 2) != 0;
}

struct Collector {
  const glm::mat4& camera_world;
  std::vector<DrawItem> items;
  // Runs parallel to items until Sort, which reorders items alone; so Sort comes after the last
  // Add.
  std::vector<float> depths;

  void Visit(Entity entity) {
    const EntityData* e = GetEntity(entity);
    // A hidden entity takes its whole subtree with it, while one without a mesh still has its
    // children visited.
    if (e == nullptr || e->hidden) return;
    if (e->mesh && (e->kind == detail::EntityKind::Mesh || e->kind == detail::EntityKind::Sprite)) {
      Add(*e);
    }
    for (Entity child : e->children) Visit(child);
  }

  void Add(const EntityData& e) {
    glm::mat4 model = detail::WorldMatrix(e);
    if (e.kind == detail::EntityKind::Sprite) {
      // A sprite faces the camera: it keeps its world position and the lengths of its x and y axes
      // as scale, but its own rotation is replaced by the camera's.
      const glm::vec3 position(model[3]);
      const glm::vec3 scale(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), 1.0f);
      glm::mat4 facing(detail::Unscaled(camera_world));
      facing[3] = glm::vec4(position, 1.0f);
      model = glm::rotate(facing, glm::radians(e.sprite.angle), glm::vec3(0, 0, 1));
      model = glm::scale(model, glm::vec3(e.sprite.scale_x * scale.x, e.sprite.scale_y * scale.y, 1.0f));
    }
    // Measured to the entity's origin, so all its surfaces share one depth.
    const float depth = glm::length(glm::vec3(model[3]) - glm::vec3(camera_world[3]));
    for (Surface surface : e.mesh->surfaces) {
      const detail::SurfaceData* s = detail::GetSurfaceData(surface);
      if (s == nullptr || s->indices.empty()) continue;
      DrawItem item;
      item.entity = e.self;
      item.surface = surface;
      item.data = s;
      item.model = model;
      item.brush = Combine(e.brush, s->brush);
      item.alpha_blended = NeedsBlending(item.brush);
      item.order = e.order;
      const detail::ShaderData* shader = detail::GetShaderData(s->shader);
      item.shader = shader != nullptr && shader->program ? shader : nullptr;
      items.push_back(item);
      depths.push_back(depth);
    }
  }

  // Positive orders first (largest first), then the world's opaque surfaces, then its blended
  // ones far to near, then negative orders (-1 before -1000).
  void Sort() {
    std::vector<size_t> index(items.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = i;
    // Pairs compare by group, then by value. Order 5 gives (0, -5), ahead of order 1 with (0, -1);
    // blended depths 10 and 3 give (2, -10) and (2, -3), so the farther is drawn first.
    auto key = [&](size_t i) {
      const DrawItem& d = items[i];
      if (d.order > 0) return std::make_pair(0, static_cast<float>(-d.order));
      if (d.order < 0) return std::make_pair(3, static_cast<float>(-d.order));
      if (!d.alpha_blended) return std::make_pair(1, 0.0f);
      return std::make_pair(2, -depths[i]);
    };
    // Being stable, the sort leaves equal keys in the order the tree was walked.
    std::stable_sort(index.begin(), index.end(), [&](size_t a, size_t b) { return key(a) < key(b); });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (size_t i : index) sorted.push_back(items[i]);
    items = std::move(sorted);
  }
};

detail::CameraPass MakePass(const EntityData& camera, const glm::mat4& camera_world) {
  const detail::CameraData& c = camera.camera;
  detail::CameraPass pass;
  pass.camera = camera.self;
  pass.data = &c;
  pass.view_x = c.view_x;
  pass.view_y = c.view_y;
  pass.view_width = c.view_width;
  pass.view_height = c.view_height;
  // GL's eye space looks along -Z: flip Z after the left-handed world-to-camera transform.
  pass.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * detail::SafeInverse(camera_world);
  const float n = c.near_distance, f = c.far_distance;
  const float aspect =
      c.view_height > 0 ? static_cast<float>(c.view_width) / static_cast<float>(c.view_height) : 1.0f;
  glm::mat4 p(0.0f);
  // Zoom fixes the horizontal view and the aspect widens the vertical scale: 800 x 600 at zoom 1
  // gives 1 and 1.333.
  p[0][0] = c.zoom;
  p[1][1] = c.zoom * aspect;
  // Maps near to -1 and far to 1. With n = 1 and f = 3 the terms are -2 and -3: z = -3 gives 3,
  // divided by w = 3. Equal distances would divide by zero.
  p[2][2] = f != n ? -(f + n) / (f - n) : -1.0f;
  p[2][3] = -1.0f;
  p[3][2] = f != n ? -2.0f * f * n / (f - n) : 0.0f;
  pass.projection = p;
  return pass;
}

}  // namespace

void RenderWorld() {
  detail::World& world = GetWorld();
  if (!world.renderer) return;
  std::vector<detail::LightItem> lights;
  for (Entity light : world.lights) {
    const EntityData* l = GetEntity(light);
    // The first eight shown lights are taken, in list order, and serve all cameras.
    if (l == nullptr || EntityHidden(light) || static_cast<int>(lights.size()) >= kMaxLights) continue;
    const glm::mat4 m = detail::WorldMatrix(*l);
    lights.push_back({&l->light, glm::vec3(m[3]), glm::normalize(glm::vec3(m[2]))});
  }
  world.renderer->BeginFrame();
  const std::vector<Entity> cameras = world.cameras;
  for (Entity camera : cameras) {
    const EntityData* c = GetEntity(camera);
    // An empty view has nothing to draw and is passed over.
    if (c == nullptr || EntityHidden(camera) || c->camera.view_width <= 0 || c->camera.view_height <= 0) {
      continue;
    }
    const glm::mat4 camera_world = detail::WorldMatrix(*c);
    Collector collector{camera_world, {}, {}};
    for (Entity root : world.roots) collector.Visit(root);
    collector.Sort();
    world.renderer->DrawPass(MakePass(*c, camera_world), lights, collector.items);
    // After the loop this names the last camera drawn; if none was, it keeps its old value.
    world.last_camera = camera;
  }
  world.renderer->EndFrame();
}

}  // namespace engine
