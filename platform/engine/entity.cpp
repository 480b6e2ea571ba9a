// Entities: the tree, transforms, appearance, TForm, cameras and lights.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace engine {
namespace detail {

namespace {
constexpr float kDegrees = 57.29577951308232f;
constexpr float kRadians = 0.017453292519943295f;
}  // namespace

// Every handle in this unit is resolved through this lookup. Callers take a null result to mean
// there is no such entity and then do nothing, so test the pointer before using it, and look it up
// again after anything that may free entities.
EntityData* GetEntity(Entity entity) { return GetWorld().entities.Get(entity); }

// Each new entity goes into exactly one list, its parent's children or the world's roots, and
// Detach relies on that. A parent handle that resolves to nothing leaves the entity a root with a
// null parent.
Entity NewEntity(EntityKind kind, Entity parent) {
  World& world = GetWorld();
  auto data = std::make_unique<EntityData>();
  data->kind = kind;
  // Taken before the move below empties the unique_ptr; the object itself stays where it is, so
  // the pointer still serves to fill in the handle and links.
  EntityData* raw = data.get();
  const Entity handle = world.entities.Add(std::move(data));
  raw->self = handle;
  if (EntityData* p = GetEntity(parent)) {
    raw->parent = parent;
    p->children.push_back(handle);
  } else {
    world.roots.push_back(handle);
  }
  if (kind == EntityKind::Camera) {
    world.cameras.push_back(handle);
    // The viewport copies the graphics size at creation; CopyTree later overwrites it with the
    // source camera's own viewport.
    raw->camera.view_width = world.graphics_width;
    raw->camera.view_height = world.graphics_height;
  }
  if (kind == EntityKind::Light) world.lights.push_back(handle);
  return handle;
}

// The product applies roll to a vector first, then pitch, then yaw. For yaw 90 the third column of
// ry is (-1, 0, 0), so +Z ends up facing -X; for pitch 90 the third column of rx is (0, -1, 0),
// which looks straight down.
glm::mat3 EulerMatrix(float pitch, float yaw, float roll) {
  const float p = pitch * kRadians, y = yaw * kRadians, r = roll * kRadians;
  const float cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y);
  const float cr = std::cos(r), sr = std::sin(r);
  // glm is column-major: each glm::vec3 below is a column.
  const glm::mat3 ry(glm::vec3(cy, 0, sy), glm::vec3(0, 1, 0), glm::vec3(-sy, 0, cy));
  const glm::mat3 rx(glm::vec3(1, 0, 0), glm::vec3(0, cp, sp), glm::vec3(0, -sp, cp));
  const glm::mat3 rz(glm::vec3(cr, sr, 0), glm::vec3(-sr, cr, 0), glm::vec3(0, 0, 1));
  return ry * rx * rz;
}

// Undoes EulerMatrix by reading its columns: forward is (-sin yaw * cos pitch, -sin pitch, cos yaw
// * cos pitch), while right.y and up.y are cos pitch times the sine and cosine of roll. The
// columns must have unit length, so scaled matrices go through Unscaled first. Pitch comes back
// within -90 to 90: a matrix built with pitch 120 reads as pitch 60 with yaw and roll half a turn
// round.
glm::vec3 MatrixAngles(const glm::mat3& m) {
  const glm::vec3 right = m[0], up = m[1], forward = m[2];
  const float horizontal = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  const float pitch = std::atan2(-forward.y, horizontal);
  if (horizontal < 1e-6f) {
    // Looking straight up or down: yaw and roll turn about the same axis; put it in the roll.
    const float sp = forward.y < 0 ? 1.0f : -1.0f;
    // Looking down, only the sum of yaw and roll can be recovered, so pitch 90, yaw 30, roll 10
    // reads as yaw 0, roll 40. Looking up it is roll minus yaw, which is why the sign sp is
    // needed.
    return glm::vec3(pitch, 0.0f, std::atan2(right.z * sp, right.x)) * kDegrees;
  }
  const float yaw = std::atan2(-forward.x, forward.z);
  const float roll = std::atan2(right.y, up.y);
  return glm::vec3(pitch, yaw, roll) * kDegrees;
}

// Lets entities scaled to zero on an axis still act as a parent or a destination space. With scale
// (1, 0, 1) the y axis is rebuilt as the cross product of z and x, the matrix is inverted, and the
// y row is cleared, so any point maps to local y 0 instead of to infinity.
glm::mat4 SafeInverse(const glm::mat4& m) {
  if (std::fabs(glm::determinant(m)) > 1e-12f) return glm::inverse(m);
  // Replace each collapsed axis by a unit axis, invert, then drop that axis from the result.
  glm::mat4 fixed = m;
  bool collapsed[3] = {};
  // The determinant can also be tiny with no axis collapsed, as with a scale of 0.00001 on all
  // three axes; nothing is replaced then and the ordinary inverse is returned.
  for (int i = 0; i < 3; ++i) collapsed[i] = glm::length(glm::vec3(m[i])) < 1e-6f;
  for (int i = 0; i < 3; ++i) {
    if (!collapsed[i]) continue;
    const glm::vec3 a(fixed[(i + 1) % 3]), b(fixed[(i + 2) % 3]);
    glm::vec3 axis = glm::cross(a, b);
    // The cross product vanishes when a neighbouring axis has collapsed too, so the plain
    // coordinate axis stands in. Axes repaired earlier in the loop already count as neighbours for
    // the later ones.
    if (glm::length(axis) < 1e-6f) axis = glm::vec3(i == 0, i == 1, i == 2);
    fixed[i] = glm::vec4(glm::normalize(axis), 0.0f);
  }
  glm::mat4 inverse = glm::inverse(fixed);
  for (int i = 0; i < 3; ++i) {
    if (!collapsed[i]) continue;
    for (int c = 0; c < 4; ++c) inverse[c][i] = 0.0f;  // row i: the collapsed coordinate
  }
  return inverse;
}

// Divides each axis by its length and drops the translation. A zero axis stays zero rather than
// becoming NaN, and a mirrored axis stays mirrored, because a length carries no sign.
glm::mat3 Unscaled(const glm::mat4& m) {
  glm::mat3 r(m);
  for (int i = 0; i < 3; ++i) {
    const float length = glm::length(r[i]);
    if (length > 0.0f) r[i] /= length;
  }
  return r;
}

// Scale acts first, along the entity's own axes, then rotation, then position: each rotation
// column is multiplied by its own scale factor.
glm::mat4 LocalMatrix(const EntityData& e) {
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(e.rotation[0] * e.scale.x, 0.0f);
  m[1] = glm::vec4(e.rotation[1] * e.scale.y, 0.0f);
  m[2] = glm::vec4(e.rotation[2] * e.scale.z, 0.0f);
  m[3] = glm::vec4(e.position, 1.0f);
  return m;
}

// Multiplies the local matrices from the entity up to its root, each ancestor on the left. Nothing
// is cached, so a changed ancestor takes effect at once, and each call costs one multiplication
// per level of the tree.
glm::mat4 WorldMatrix(const EntityData& e) {
  glm::mat4 m = LocalMatrix(e);
  for (const EntityData* p = GetEntity(e.parent); p != nullptr; p = GetEntity(p->parent)) {
    m = LocalMatrix(*p) * m;
  }
  return m;
}

}  // namespace detail

using detail::EntityData;
using detail::GetEntity;
using detail::GetWorld;

namespace {

glm::mat4 ParentWorld(const EntityData& e) {
  const EntityData* p = GetEntity(e.parent);
  return p != nullptr ? detail::WorldMatrix(*p) : glm::mat4(1.0f);
}

// The scale along each axis as a length, hence never negative; the sign of a mirrored axis stays
// in the rotation that Unscaled returns.
glm::vec3 ColumnLengths(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Makes the entity's local transform reproduce a world matrix under its parent.
void SetFromWorld(EntityData& e, const glm::mat4& world) {
  // Solves parent * local = world for local. Unit columns times their lengths give back the same
  // columns, so LocalMatrix rebuilds this matrix even when the parent's uneven scale has skewed
  // the axes.
  const glm::mat4 local = detail::SafeInverse(ParentWorld(e)) * world;
  e.position = glm::vec3(local[3]);
  e.rotation = detail::Unscaled(local);
  e.scale = ColumnLengths(local);
}

// Takes the entity out of the list that holds it and leaves it in none. The caller must then
// either put it in a new list, as EntityParent does, or remove it, as FreeEntity does. The list
// has to be chosen while e.parent is still set.
void Detach(EntityData& e) {
  detail::World& world = GetWorld();
  std::vector<Entity>& list = GetEntity(e.parent) != nullptr ? GetEntity(e.parent)->children : world.roots;
  list.erase(std::remove(list.begin(), list.end(), e.self), list.end());
  e.parent = {};
}

// Copies local transforms, so the copy sits relative to its new parent as the source does to its
// own. The brush, camera and light settings become the copy's own, while the mesh data and the
// texture set are shared.
Entity CopyTree(const EntityData& source, Entity parent) {
  const Entity copy = detail::NewEntity(source.kind, parent);
  EntityData* target = GetEntity(copy);
  target->name = source.name;
  target->position = source.position;
  target->rotation = source.rotation;
  target->scale = source.scale;
  target->hidden = source.hidden;
  target->order = source.order;
  target->brush = source.brush;
  target->camera = source.camera;
  target->light = source.light;
  target->sprite = source.sprite;
  target->textures = source.textures;
  if (source.mesh) {
    target->mesh = source.mesh;
    // Counts the copy as one more user of the mesh data; FreeEntity gives each use back through
    // ReleaseMeshData.
    ++target->mesh->users;
  }
  const std::vector<Entity> children = source.children;
  for (Entity child : children) {
    if (const EntityData* c = GetEntity(child)) CopyTree(*c, copy);
  }
  return copy;
}

}  // namespace

Entity CreatePivot(Entity parent) { return detail::NewEntity(detail::EntityKind::Pivot, parent); }

Entity CopyEntity(Entity entity, Entity parent) {
  const EntityData* source = GetEntity(entity);
  if (source == nullptr) return {};
  return CopyTree(*source, parent);
}

// Frees the children first, from the last to the first, then unlinks the entity from its parent,
// the camera and light lists and last_camera, so that none of them keeps its handle.
void FreeEntity(Entity entity) {
  EntityData* e = GetEntity(entity);
  if (e == nullptr) return;
  while (!e->children.empty()) {
    const Entity child = e->children.back();
    FreeEntity(child);
    e = GetEntity(entity);
    // Freeing a live child has already removed it from this list through Detach. A handle that no
    // longer resolves is left there by FreeEntity, and without this pop the loop would never end.
    if (!e->children.empty() && e->children.back() == child) e->children.pop_back();
  }
  Detach(*e);
  detail::World& world = GetWorld();
  auto drop = [&](std::vector<Entity>& list) {
    list.erase(std::remove(list.begin(), list.end(), entity), list.end());
  };
  drop(world.cameras);
  drop(world.lights);
  if (world.last_camera == entity) world.last_camera = {};
  if (e->mesh) detail::ReleaseMeshData(e->mesh);
  // Holds this entity's share of the texture set until the entity has left the pool, so if it is
  // the last share, the set is destroyed only after the removal.
  std::shared_ptr<detail::TextureSet> textures = std::move(e->textures);
  world.entities.Remove(entity);
  textures.reset();
}

bool EntityExists(Entity entity) { return GetEntity(entity) != nullptr; }

// Moves the entity to the end of the new parent's children, or of the roots when the parent does
// not resolve. With global set, a child at local x 2 under a parent at x 10 gets x 12 when it
// becomes a root; without it the 2 is kept and the entity jumps.
void EntityParent(Entity entity, Entity parent, bool global) {
  EntityData* e = GetEntity(entity);
  if (e == nullptr) return;
  EntityData* p = GetEntity(parent);
  // Refuse loops: the new parent may not be the entity or one of its descendants.
  for (const EntityData* a = p; a != nullptr; a = GetEntity(a->parent)) {
    if (a->self == entity) return;
  }
  // Must be read before Detach, since the world matrix depends on the old parent.
  const glm::mat4 world = detail::WorldMatrix(*e);
  Detach(*e);
  if (p != nullptr) {
    e->parent = parent;
    p->children.push_back(entity);
  } else {
    GetWorld().roots.push_back(entity);
  }
  // Runs only after the new parent is in place, because SetFromWorld measures against e.parent.
  if (global) SetFromWorld(*e, world);
}

Entity GetParent(Entity entity) {
  const EntityData* e = GetEntity(entity);
  return e != nullptr ? e->parent : Entity{};
}

int CountChildren(Entity entity) {
  const EntityData* e = GetEntity(entity);
  return e != nullptr ? static_cast<int>(e->children.size()) : 0;
}

Entity GetChild(Entity entity, int index) {
  const EntityData* e = GetEntity(entity);
  if (e == nullptr || index < 1 || index > static_cast<int>(e->children.size())) return {};
  return e->children[static_cast<size_t>(index - 1)];
}

void NameEntity(Entity entity, const std::string& name) {
  if (EntityData* e = GetEntity(entity)) e->name = name;
}

std::string EntityName(Entity entity) {
  const EntityData* e = GetEntity(entity);
  return e != nullptr ? e->name : std::string();
}

// A child is tested before its own descendants, and these before the next child, so a match deep
// under the first child wins over a direct second child. The starting entity itself is not tested.
Entity FindChild(Entity entity, const std::string& name) {
  const EntityData* e = GetEntity(entity);
  if (e == nullptr) return {};
  for (Entity child : e->children) {
    if (const EntityData* c = GetEntity(child); c != nullptr && c->name == name) return child;
    if (const Entity found = FindChild(child, name)) return found;
  }
  return {};
}

void PositionEntity(Entity entity, float x, float y, float z, bool global) {
  EntityData* e = GetEntity(entity);
  if (e == nullptr) return;
  if (global) {
    // The w of 1 makes the parent's position count: under a parent at x 10 with scale 2, world x
    // 14 becomes local x 2.
    e->position = glm::vec3(detail::SafeInverse(ParentWorld(*e)) * glm::vec4(x, y, z, 1.0f));
  } else {
    e->position = {x, y, z};
  }
}

// The step is turned by the entity's rotation but not stretched by its own scale; it is in the
// parent's units. At yaw 90, moving 5 along z changes the position by (-5, 0, 0).
void MoveEntity(Entity entity, float x, float y, float z) {
  if (EntityData* e = GetEntity(entity)) e->position += e->rotation * glm::vec3(x, y, z);
}

void RotateEntity(Entity entity, float pitch, float yaw, float roll, bool global) {
  EntityData* e = GetEntity(entity);
  if (e == nullptr) return;
  const glm::mat3 rotation = detail::EulerMatrix(pitch, yaw, roll);
  if (global) {
    // The transpose serves as the inverse of the parent's rotation, which holds for unit axes at
    // right angles. Under a parent with yaw 90, a global yaw of 0 becomes a local yaw of -90.
    e->rotation = glm::transpose(detail::Unscaled(ParentWorld(*e))) * rotation;
  } else {
    e->rotation = rotation;
  }
}

void TurnEntity(Entity entity, float pitch, float yaw, float roll, bool global) {
  EntityData* e = GetEntity(entity);
  if (e == nullptr) return;
  if (global) {
    const glm::mat3 parent = detail::Unscaled(ParentWorld(*e));
    const glm::mat3 world = parent * e->rotation;
    // The turn multiplies the world rotation from the left, which makes it act about the world
    // axes; the transposed parent then brings the result back to local space.
    e->rotation = glm::transpose(parent) * detail::EulerMatrix(pitch, yaw, roll) * world;
  } else {
    const glm::vec3 angles = detail::MatrixAngles(e->rotation);
    // Adds to the angles instead of multiplying matrices, so a yaw turn goes about the parent's Y
    // axis and leaves a pitch of 30 at 30.
    e->rotation = detail::EulerMatrix(angles.x + pitch, angles.y + yaw, angles.z + roll);
  }
}

void ScaleEntity(Entity entity, float x, float y, float z, bool global) {
  EntityData* e = GetEntity(entity);
  if (e == nullptr) return;
  if (global) {
    const glm::vec3 parent = ColumnLengths(ParentWorld(*e));
    // Under a parent of scale 2, a global scale of 3 is stored as 1.5. A parent axis of length
    // zero cannot be divided out, so the given value is stored unchanged.
    e->scale = {parent.x != 0 ? x / parent.x : x, parent.y != 0 ? y / parent.y : y,
                parent.z != 0 ? z / parent.z : z};
  } else {
    e->scale = {x, y, z};
  }
}

// Works on world positions and therefore sets a global rotation. When both positions coincide the
// vector is zero, both angles come out as 0 and only the roll is left.
void PointEntity(Entity entity, Entity target, float roll) {
  const EntityData* e = GetEntity(entity);
  const EntityData* t = GetEntity(target);
  if (e == nullptr || t == nullptr) return;
  const glm::vec3 d = glm::vec3(detail::WorldMatrix(*t)[3]) - glm::vec3(detail::WorldMatrix(*e)[3]);
  RotateEntity(entity, VectorPitch(d.x, d.y, d.z), VectorYaw(d.x, d.y, d.z), roll, true);
}

namespace {

glm::vec3 Position(Entity entity, bool global) {
  const EntityData* e = GetEntity(entity);
  if (e == nullptr) return glm::vec3(0.0f);
  return global ? glm::vec3(detail::WorldMatrix(*e)[3]) : e->position;
}

glm::vec3 Angles(Entity entity, bool global) {
  const EntityData* e = GetEntity(entity);
  if (e == nullptr) return glm::vec3(0.0f);
  // The world matrix has to lose its scale first, or uneven axis lengths would distort the ratios
  // from which MatrixAngles reads the angles.
  return detail::MatrixAngles(global ? detail::Unscaled(detail::WorldMatrix(*e)) : e->rotation);
}

glm::vec3 Scale(Entity entity, bool global) {
  const EntityData* e = GetEntity(entity);
  if (e == nullptr) return glm::vec3(0.0f);
  return global ? ColumnLengths(detail::WorldMatrix(*e)) : e->scale;
}

}  // namespace

float EntityX(Entity entity, bool global) { return Position(entity, global).x; }
float EntityY(Entity entity, bool global) { return Position(entity, global).y; }
float EntityZ(Entity entity, bool global) { return Position(entity, global).z; }
float EntityPitch(Entity entity, bool global) { return Angles(entity, global).x; }
float EntityYaw(Entity entity, bool global) { return Angles(entity, global).y; }
float EntityRoll(Entity entity, bool global) { return Angles(entity, global).z; }
float EntityScaleX(Entity entity, bool global) { return Scale(entity, global).x; }
float EntityScaleY(Entity entity, bool global) { return Scale(entity, global).y; }
float EntityScaleZ(Entity entity, bool global) { return Scale(entity, global).z; }

float EntityDistance(Entity a, Entity b) {
  // Position returns the origin for a dead handle, so without this test the result would be the
  // other entity's distance from the world's origin.
  if (GetEntity(a) == nullptr || GetEntity(b) == nullptr) return 0.0f;
  return glm::length(Position(a, true) - Position(b, true));
}

// Sets only the entity's own flag. Children keep theirs, so showing the parent again does not
// reveal a child that was hidden by itself.
void HideEntity(Entity entity) {
  if (EntityData* e = GetEntity(entity)) e->hidden = true;
}
void ShowEntity(Entity entity) {
  if (EntityData* e = GetEntity(entity)) e->hidden = false;
}
bool EntityHidden(Entity entity) {
  for (const EntityData* e = GetEntity(entity); e != nullptr; e = GetEntity(e->parent)) {
    if (e->hidden) return true;
  }
  return false;
}

void EntityColor(Entity entity, float red, float green, float blue) {
  if (EntityData* e = GetEntity(entity)) e->brush.colour = {red, green, blue};
}
void EntityAlpha(Entity entity, float alpha) {
  if (EntityData* e = GetEntity(entity)) e->brush.alpha = alpha;
}
void EntityShininess(Entity entity, float shininess) {
  if (EntityData* e = GetEntity(entity)) e->brush.shininess = shininess;
}
void EntityBlend(Entity entity, int blend) {
  if (EntityData* e = GetEntity(entity)) e->brush.blend = blend;
}
// Replaces all the bits rather than adding to them: setting 1 and then 16 leaves 16, so pass 17 to
// have both.
void EntityFX(Entity entity, int fx) {
  if (EntityData* e = GetEntity(entity)) e->brush.fx = fx;
}
void EntityOrder(Entity entity, int order) {
  if (EntityData* e = GetEntity(entity)) e->order = order;
}
void EntityTexture(Entity entity, Texture texture, int frame, int index) {
  EntityData* e = GetEntity(entity);
  // The index addresses the brush's fixed layer array directly, so anything outside 0 to
  // kMaxLayers - 1 is ignored. The frame is stored as given.
  if (e == nullptr || index < 0 || index >= detail::kMaxLayers) return;
  e->brush.layers[static_cast<size_t>(index)] = {texture, frame};
}

// ---- TForm ---------------------------------------------------------------------------------

namespace {

glm::mat4 SpaceMatrix(Entity entity) {
  const EntityData* e = GetEntity(entity);
  return e != nullptr ? detail::WorldMatrix(*e) : glm::mat4(1.0f);
}

// Read from right to left: out of src into world space, then into dest. SafeInverse keeps the
// result usable when dest is scaled to zero on an axis.
glm::mat4 SrcToDest(Entity src, Entity dest) {
  return detail::SafeInverse(SpaceMatrix(dest)) * SpaceMatrix(src);
}

}  // namespace

// The three TForm functions share one result in the world, so read it with TFormedX/Y/Z before the
// next call overwrites it.
void TFormPoint(float x, float y, float z, Entity src, Entity dest) {
  GetWorld().tformed = glm::vec3(SrcToDest(src, dest) * glm::vec4(x, y, z, 1.0f));
}

void TFormVector(float x, float y, float z, Entity src, Entity dest) {
  // The w of 0 leaves out translation: from a space at x 10 to world space, the vector (1, 0, 0)
  // stays as it is, while TFormPoint would give x 11.
  GetWorld().tformed = glm::vec3(SrcToDest(src, dest) * glm::vec4(x, y, z, 0.0f));
}

void TFormNormal(float x, float y, float z, Entity src, Entity dest) {
  // The inverse transpose keeps a normal at right angles to its surface under uneven scale. With
  // scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), about (0.447, 0.894, 0) at unit
  // length.
  const glm::mat3 m = glm::inverseTranspose(glm::mat3(SrcToDest(src, dest)));
  const glm::vec3 n = m * glm::vec3(x, y, z);
  const float length = glm::length(n);
  GetWorld().tformed = length > 0.0f ? n / length : glm::vec3(0.0f);
}

float TFormedX() { return GetWorld().tformed.x; }
float TFormedY() { return GetWorld().tformed.y; }
float TFormedZ() { return GetWorld().tformed.z; }

// Matches the signs of EulerMatrix: the vector (-1, 0, 0) gives yaw 90, and (0, -1, 1) gives a
// pitch of 45, looking down.
float VectorYaw(float x, float y, float z) { return std::atan2(-x, z) * detail::kDegrees; }
float VectorPitch(float x, float y, float z) {
  return std::atan2(-y, std::sqrt(x * x + z * z)) * detail::kDegrees;
}

// ---- Cameras -------------------------------------------------------------------------------

namespace {
// Returns null for an entity of another kind as well as for a dead handle, so the camera setters
// ignore both. The pointer leads into the entity and must not be kept beyond its life.
detail::CameraData* CameraOf(Entity camera) {
  EntityData* e = GetEntity(camera);
  return e != nullptr && e->kind == detail::EntityKind::Camera ? &e->camera : nullptr;
}
detail::LightData* LightOf(Entity light) {
  EntityData* e = GetEntity(light);
  return e != nullptr && e->kind == detail::EntityKind::Light ? &e->light : nullptr;
}
}  // namespace

Entity CreateCamera(Entity parent) { return detail::NewEntity(detail::EntityKind::Camera, parent); }

void CameraViewport(Entity camera, int x, int y, int width, int height) {
  if (detail::CameraData* c = CameraOf(camera)) {
    c->view_x = x;
    c->view_y = y;
    // A negative size becomes 0; the position may be negative and is kept.
    c->view_width = std::max(0, width);
    c->view_height = std::max(0, height);
  }
}
void CameraRange(Entity camera, float near_distance, float far_distance) {
  if (detail::CameraData* c = CameraOf(camera)) {
    c->near_distance = near_distance;
    c->far_distance = far_distance;
  }
}
void CameraZoom(Entity camera, float zoom) {
  if (detail::CameraData* c = CameraOf(camera)) c->zoom = zoom;
}
void CameraClsColor(Entity camera, float red, float green, float blue) {
  if (detail::CameraData* c = CameraOf(camera)) c->cls_colour = {red, green, blue};
}
void CameraClsMode(Entity camera, bool clear_colour, bool clear_depth) {
  if (detail::CameraData* c = CameraOf(camera)) {
    c->cls_colour_on = clear_colour;
    c->cls_depth_on = clear_depth;
  }
}
void CameraFogMode(Entity camera, int mode) {
  if (detail::CameraData* c = CameraOf(camera)) c->fog_mode = mode;
}
void CameraFogRange(Entity camera, float near_distance, float far_distance) {
  if (detail::CameraData* c = CameraOf(camera)) {
    c->fog_near = near_distance;
    c->fog_far = far_distance;
  }
}
void CameraFogColor(Entity camera, float red, float green, float blue) {
  if (detail::CameraData* c = CameraOf(camera)) c->fog_colour = {red, green, blue};
}

// Brings the point into camera space and scales it by depth. In an 800 x 600 viewport at the
// origin with zoom 1, the camera-space point (1, 1, 10) has 800 * 1 / 2 / 10 = 40 pixels per unit
// and lands at (440, 260). Neither the viewport's edges nor the camera range limit the result.
void CameraProject(Entity camera, float x, float y, float z) {
  detail::World& world = GetWorld();
  const EntityData* e = GetEntity(camera);
  // Set before any test, so each early return leaves the off-screen answer and not the result of
  // an earlier call.
  world.projected = glm::vec3(-1000000.0f, -1000000.0f, 0.0f);
  if (e == nullptr || e->kind != detail::EntityKind::Camera) return;
  const glm::vec3 p = glm::vec3(detail::SafeInverse(detail::WorldMatrix(*e)) * glm::vec4(x, y, z, 1.0f));
  // On or behind the camera plane (and a degenerate camera matrix, which gives NaN): off screen.
  if (!(p.z > 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
  const detail::CameraData& c = e->camera;
  // The width sets the scale for both axes, which keeps pixels square whatever the viewport's
  // height.
  const float pixels = static_cast<float>(c.view_width) * c.zoom / 2.0f / p.z;
  world.projected.x = static_cast<float>(c.view_x) + static_cast<float>(c.view_width) / 2.0f + p.x * pixels;
  // Subtracted because world Y points up while pixel rows count downwards.
  world.projected.y = static_cast<float>(c.view_y) + static_cast<float>(c.view_height) / 2.0f - p.y * pixels;
  world.projected.z = p.z;
}

float ProjectedX() { return GetWorld().projected.x; }
float ProjectedY() { return GetWorld().projected.y; }
float ProjectedZ() { return GetWorld().projected.z; }

// ---- Lights --------------------------------------------------------------------------------

Entity CreateLight(int type, Entity parent) {
  const Entity light = detail::NewEntity(detail::EntityKind::Light, parent);
  // An unknown type moves to the nearest valid one: 0 becomes 1 and 7 becomes 3.
  GetEntity(light)->light.type = std::clamp(type, 1, 3);
  return light;
}
void LightColor(Entity light, float red, float green, float blue) {
  if (detail::LightData* l = LightOf(light)) l->colour = {red, green, blue};
}
void LightRange(Entity light, float range) {
  if (detail::LightData* l = LightOf(light)) l->range = range;
}
void LightConeAngles(Entity light, float inner_angle, float outer_angle) {
  if (detail::LightData* l = LightOf(light)) {
    l->inner_angle = inner_angle;
    l->outer_angle = outer_angle;
  }
}

}  // namespace engine
