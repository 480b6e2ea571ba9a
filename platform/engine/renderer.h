// The renderer interface between the scene and the screen. RenderWorld works out, on the CPU,
// what each shown camera sees and in which order (render.cpp); a renderer only draws that list.
// Two implementations: the GL renderer (gl_renderer.cpp) and the null renderer, which records
// every pass it is given so tests can check what would be drawn (NullRecord below).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/scene.h"

namespace engine {

namespace detail {

// One surface to draw, with its final appearance.
struct DrawItem {
  Entity entity;
  Surface surface;
  const SurfaceData* data = nullptr;
  glm::mat4 model{1.0f};  // object to world (for sprites: already facing the camera)
  BrushData brush;        // entity and surface brushes combined
  bool alpha_blended = false;
  int order = 0;
  const ShaderData* shader = nullptr;  // null: fixed-function drawing
};

struct CameraPass {
  Entity camera;
  const CameraData* data = nullptr;
  int view_x = 0, view_y = 0, view_width = 0, view_height = 0;  // pixels, top left
  glm::mat4 view{1.0f};                                         // world to camera (left-handed, +Z forward)
  glm::mat4 projection{1.0f};                                   // GL clip matrix for eye space with Z flipped
};

struct LightItem {
  const LightData* data = nullptr;
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void BeginFrame() {}
  virtual void DrawPass(const CameraPass& pass, const std::vector<LightItem>& lights,
                        const std::vector<DrawItem>& items) = 0;
  virtual void EndFrame() {}
  // Compiles a program; sets program.built and program.ok.
  virtual void BuildProgram(Program& program) = 0;
  virtual void ReleaseProgram(Program& program) {}
  virtual void ReleaseSurface(const SurfaceData& surface) {}
  virtual void ReleaseTexture(const TextureData& texture) {}
  virtual void CopyBackBuffer(TextureData& texture, int frame) {}
  virtual void EnableStates() {}
  virtual void ResetStateCache() {}
  virtual void ReapplyFog(const CameraData& camera) {}
  virtual void Begin2D(int width, int height) {}
  virtual void End2D() {}
};

std::unique_ptr<Renderer> MakeGLRenderer();
std::unique_ptr<Renderer> MakeNullRenderer();

}  // namespace detail

// What the null renderer was asked to draw.
struct RecordedDraw {
  Entity entity;
  Surface surface;
  int order = 0;
  bool alpha_blended = false;
  int blend = 0;
  int fx = 0;
  float red = 0, green = 0, blue = 0, alpha = 0;
  Texture textures[detail::kMaxLayers];
  Shader shader;
  // The material's values as a draw reads them: set values and bound variables.
  std::vector<std::pair<std::string, float>> floats;
  std::vector<std::pair<std::string, int>> ints;
};

struct RecordedPass {
  Entity camera;
  int view_x = 0, view_y = 0, view_width = 0, view_height = 0;
  int lights = 0;
  std::vector<RecordedDraw> draws;
};

struct NullRecord {
  int frames = 0;                        // RenderWorld calls
  std::vector<RecordedPass> last_frame;  // the passes of the latest RenderWorld
  int programs_built = 0;
  int back_buffer_copies = 0;
};

// The null renderer's record; null when the null renderer is not the one started.
const NullRecord* GetNullRecord();

}  // namespace engine
