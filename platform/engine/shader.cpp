// Shader materials and the program cache keyed by source text.
#include <algorithm>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace engine {
namespace detail {

ShaderData* GetShaderData(Shader shader) { return GetWorld().shaders.Get(shader); }

// Gives up the material's share of its program. The user count is kept apart from the shared_ptr's
// own, so the renderer can free its side while the Program still exists. With two materials on one
// program the first release takes users from 2 to 1 and leaves it alone; the second reaches 0 and
// frees it. Does nothing for a material that was not linked.
void ReleaseProgramUse(ShaderData& shader) {
  if (!shader.program) return;
  World& world = GetWorld();
  if (--shader.program->users == 0) {
    if (world.renderer) world.renderer->ReleaseProgram(*shader.program);
    // The key comes from the program's own sources: Attach may have replaced the material's since
    // the link, and those would name a different entry.
    world.programs.erase({shader.program->vertex_source, shader.program->fragment_source});
  }
  shader.program.reset();
}

}  // namespace detail

using detail::GetShaderData;
using detail::GetWorld;
using detail::ShaderData;

namespace {

// The shader handle must be live for a stage to be made, but the stage keeps no link to it, so it
// can be attached to another material too.
ShaderStage AddStage(Shader shader, const std::string& source, bool fragment) {
  if (GetShaderData(shader) == nullptr) return {};
  auto stage = std::make_unique<detail::ShaderStageData>();
  stage->fragment = fragment;
  stage->source = source;
  return GetWorld().stages.Add(std::move(stage));
}

// Copies the source text into the material, so the stage may be deleted afterwards. A dead handle
// or a stage of the other kind gives false and changes nothing. A program already linked stays in
// use until LinkShader runs again.
bool Attach(Shader shader, ShaderStage stage, bool fragment) {
  ShaderData* s = GetShaderData(shader);
  const detail::ShaderStageData* st = GetWorld().stages.Get(stage);
  if (s == nullptr || st == nullptr || st->fragment != fragment) return false;
  if (fragment) {
    s->fragment_source = st->source;
    s->has_fragment = true;
  } else {
    s->vertex_source = st->source;
    s->has_vertex = true;
  }
  return true;
}

// Keeps names unique in a list of pairs: a known name gets the new value in its old place, a new
// one goes to the end.
template <class List, class Value>
void Upsert(List& list, const std::string& name, const Value& value) {
  for (auto& entry : list) {
    if (entry.first == name) {
      entry.second = value;
      return;
    }
  }
  list.emplace_back(name, value);
}

void SetFloats(Shader shader, const std::string& name, int count, float a, float b, float c, float d) {
  ShaderData* s = GetShaderData(shader);
  if (s == nullptr) return;
  detail::FloatValue value{name, count, {a, b, c, d}};
  for (detail::FloatValue& f : s->floats) {
    if (f.name == name) {
      // Replaces the count along with the values: SetFloat3 with 1, 2, 3 and then SetFloat with 5
      // under the same name leaves count 1 and values 5, 0, 0, 0.
      f = value;
      return;
    }
  }
  s->floats.push_back(value);
}

}  // namespace

Shader CreateShaderMaterial(const std::string& name) {
  auto data = std::make_unique<ShaderData>();
  data->name = name;
  return GetWorld().shaders.Add(std::move(data));
}

ShaderStage CreateVertShaderString(Shader shader, const std::string& source) {
  return AddStage(shader, source, false);
}
ShaderStage CreateFragShaderString(Shader shader, const std::string& source) {
  return AddStage(shader, source, true);
}
bool AttachVertShader(Shader shader, ShaderStage stage) { return Attach(shader, stage, false); }
bool AttachFragShader(Shader shader, ShaderStage stage) { return Attach(shader, stage, true); }

// Needs both stages attached. Materials with equal source pairs share one Program through the
// world's cache, which holds weak pointers and so does not keep a program alive by itself.
bool LinkShader(Shader shader) {
  ShaderData* s = GetShaderData(shader);
  if (s == nullptr || !s->has_vertex || !s->has_fragment) return false;
  detail::World& world = GetWorld();
  // The old program must be counted down before s->program is overwritten. A sole user that links
  // unchanged sources again thereby drops its program and gets a new one.
  detail::ReleaseProgramUse(*s);
  const auto key = std::make_pair(s->vertex_source, s->fragment_source);
  std::shared_ptr<detail::Program> program = world.programs[key].lock();
  if (!program) {
    program = std::make_shared<detail::Program>();
    program->vertex_source = s->vertex_source;
    program->fragment_source = s->fragment_source;
    world.programs[key] = program;
  }
  ++program->users;
  s->program = program;
  // built records that a build was tried, so a source pair that failed is not compiled again for
  // the next material; that link returns false from the stored ok.
  if (!program->built && world.renderer) world.renderer->BuildProgram(*program);
  // Before a renderer is started the program is built at its first draw.
  return !program->built || program->ok;
}

// The result of the link is not passed on: the handle is returned even when the build failed.
Shader CreateShader(const std::string& name, const std::string& vertex_source,
                    const std::string& fragment_source) {
  const Shader shader = CreateShaderMaterial(name);
  const ShaderStage vertex = CreateVertShaderString(shader, vertex_source);
  const ShaderStage fragment = CreateFragShaderString(shader, fragment_source);
  AttachVertShader(shader, vertex);
  AttachFragShader(shader, fragment);
  LinkShader(shader);
  // The material keeps copies of the sources; the stage objects are not needed any more.
  GetWorld().stages.Remove(vertex);
  GetWorld().stages.Remove(fragment);
  return shader;
}

void FreeShader(Shader shader) {
  ShaderData* s = GetShaderData(shader);
  if (s == nullptr) return;
  // Must come before Remove, since destroying ShaderData would drop the pointer without lowering
  // users. Surfaces that still hold the handle then look up null, because the slot's generation
  // has moved on.
  detail::ReleaseProgramUse(*s);
  GetWorld().shaders.Remove(shader);
}

void DeleteVertShader(ShaderStage stage) {
  const detail::ShaderStageData* st = GetWorld().stages.Get(stage);
  if (st != nullptr && !st->fragment) GetWorld().stages.Remove(stage);
}
void DeleteFragShader(ShaderStage stage) {
  const detail::ShaderStageData* st = GetWorld().stages.Get(stage);
  if (st != nullptr && st->fragment) GetWorld().stages.Remove(stage);
}

std::string ShaderName(Shader shader) {
  const ShaderData* s = GetShaderData(shader);
  return s != nullptr ? s->name : std::string();
}

// Stores the handle without looking it up; a default Shader puts the surface back to its initial
// state without a material.
void ShadeSurface(Surface surface, Shader shader) {
  if (detail::SurfaceData* s = detail::GetSurfaceData(surface)) s->shader = shader;
}

// Surfaces are shared between a mesh and its copies, so shading one shades the others as well.
// Surface numbers start at 1.
void ShadeMesh(Entity mesh, Shader shader) {
  for (int i = 1; i <= CountSurfaces(mesh); ++i) ShadeSurface(GetSurface(mesh, i), shader);
}

void ShadeEntity(Entity entity, Shader shader) {
  ShadeMesh(entity, shader);
  for (int i = 1; i <= CountChildren(entity); ++i) ShadeEntity(GetChild(entity, i), shader);
}

// Bindings are found by name, not by unit: naming a sampler again moves it to the new unit and
// texture. Units outside 0 to 7 are ignored.
void ShaderTexture(Shader shader, Texture texture, const std::string& name, int unit) {
  ShaderData* s = GetShaderData(shader);
  if (s == nullptr || unit < 0 || unit >= detail::kMaxLayers) return;
  for (ShaderData::TextureBinding& binding : s->textures) {
    if (binding.name == name) {
      binding.unit = unit;
      binding.texture = texture;
      return;
    }
  }
  s->textures.push_back({name, unit, texture});
}

void SetFloat(Shader shader, const std::string& name, float v1) { SetFloats(shader, name, 1, v1, 0, 0, 0); }
void SetFloat2(Shader shader, const std::string& name, float v1, float v2) {
  SetFloats(shader, name, 2, v1, v2, 0, 0);
}
void SetFloat3(Shader shader, const std::string& name, float v1, float v2, float v3) {
  SetFloats(shader, name, 3, v1, v2, v3, 0);
}
void SetFloat4(Shader shader, const std::string& name, float v1, float v2, float v3, float v4) {
  SetFloats(shader, name, 4, v1, v2, v3, v4);
}
void SetInteger(Shader shader, const std::string& name, int v1) {
  if (ShaderData* s = GetShaderData(shader)) Upsert(s->ints, name, v1);
}
// Keeps the pointer, not the value, so the variable must outlive its use by the material. Bindings
// live in a list of their own and do not replace a value set by SetFloat under the same name.
void UseFloat(Shader shader, const std::string& name, const float* variable) {
  if (ShaderData* s = GetShaderData(shader)) Upsert(s->float_bindings, name, variable);
}
void UseInteger(Shader shader, const std::string& name, const int* variable) {
  if (ShaderData* s = GetShaderData(shader)) Upsert(s->int_bindings, name, variable);
}

}  // namespace engine
