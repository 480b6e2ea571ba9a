// The one world: renderer start and end, the global render size and the world-wide settings.
#include <GL/glew.h>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace engine {
namespace detail {

World& GetWorld() {
  static World world;
  return world;
}

}  // namespace detail

using detail::GetWorld;

namespace {

// Frees the whole scene: every root entity (and so every child), then the free-standing objects;
// the renderer drops its GL objects when it is destroyed.
void ClearScene() {
  detail::World& world = GetWorld();
  while (!world.roots.empty()) FreeEntity(world.roots.back());
  world.textures.Clear();
  world.shaders.Clear();
  world.brushes.Clear();
  world.stages.Clear();
  world.surfaces.Clear();
  world.entities.Clear();
  world.roots.clear();
  world.cameras.clear();
  world.lights.clear();
  world.programs.clear();
  world.mesh_data_live = 0;
  world.last_camera = {};
}

}  // namespace

bool StartGL(int width, int height) {
  EndGraphics();
  detail::World& world = GetWorld();
  world.graphics_width = width;
  world.graphics_height = height;
  glewExperimental = GL_TRUE;
  const GLenum status = glewInit();
  // glewInit reports GLEW_ERROR_NO_GLX_DISPLAY on some set-ups although the entry points load;
  // the GL version string tells whether a context is really current.
  if ((status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) || glGetString(GL_VERSION) == nullptr ||
      !GLEW_VERSION_2_1) {
    world.renderer = detail::MakeNullRenderer();
    return false;
  }
  world.renderer = detail::MakeGLRenderer();
  world.renderer->EnableStates();
  return true;
}

void StartNull(int width, int height) {
  EndGraphics();
  detail::World& world = GetWorld();
  world.graphics_width = width;
  world.graphics_height = height;
  world.renderer = detail::MakeNullRenderer();
}

void EndGraphics() {
  detail::World& world = GetWorld();
  ClearScene();
  world.renderer.reset();
  world.ambient = glm::vec3(127.0f);
  world.wireframe = false;
}

void SetGraphicsSize(int width, int height) {
  GetWorld().graphics_width = width;
  GetWorld().graphics_height = height;
}
int GraphicsWidth() { return GetWorld().graphics_width; }
int GraphicsHeight() { return GetWorld().graphics_height; }

void UpdateWorld(float) {}

void AmbientLight(float red, float green, float blue) { GetWorld().ambient = {red, green, blue}; }
void Wireframe(bool enable) { GetWorld().wireframe = enable; }

void EnableStates() {
  if (GetWorld().renderer) GetWorld().renderer->EnableStates();
}
void ResetStateCache() {
  if (GetWorld().renderer) GetWorld().renderer->ResetStateCache();
}
void ReapplyCameraFog() {
  detail::World& world = GetWorld();
  const detail::EntityData* camera = detail::GetEntity(world.last_camera);
  if (world.renderer && camera != nullptr) world.renderer->ReapplyFog(camera->camera);
}
void BeginEngine2D() {
  detail::World& world = GetWorld();
  if (world.renderer) world.renderer->Begin2D(world.graphics_width, world.graphics_height);
}
void EndEngine2D() {
  if (GetWorld().renderer) GetWorld().renderer->End2D();
}

int LiveObjectCount() {
  const detail::World& world = GetWorld();
  return world.entities.Live() + world.mesh_data_live + world.surfaces.Live() + world.brushes.Live() +
         world.textures.Live() + world.shaders.Live() + world.stages.Live();
}

}  // namespace engine
