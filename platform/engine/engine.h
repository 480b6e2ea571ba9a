// The 3D engine: a scene kept on the CPU behind handles (entities, cameras, lights, meshes,
// surfaces, brushes, textures, sprites, shader materials) and a renderer that draws it, either
// into the current OpenGL context (StartGL) or into a null renderer that records what it was
// asked to draw (StartNull, for tests without a display). Scene operations work the same with
// either renderer, and before any was started (the scene then renders nothing).
//
// Conventions
// - Y is up, the coordinate system is left-handed: +X right, +Y up, +Z forward (into the screen).
// - Angles are degrees. Rotations apply yaw about Y, then pitch about X, then roll about Z
//   (the matrix is Yaw * Pitch * Roll). Positive yaw turns left (yaw 90 faces -X; the game's
//   facing: North yaw 0, East yaw -90); positive pitch looks down; positive roll tilts the top
//   to the left. A camera looks along its own +Z.
// - Positions, turns and scales are relative to the parent unless the global flag is given.
// - Handles: see handles.h. Every operation on a null or freed handle does nothing and returns
//   zero or null; freeing twice does nothing. Freeing an entity frees its children; hiding an
//   entity hides its children. CopyEntity shares the mesh data (surfaces) of the original, which
//   lives while any copy lives.
// - Surfaces count from 1 in creation order; AddVertex returns 0, 1, 2 ... within a surface;
//   indices are 32-bit. Vertex colours are red, green, blue on 0-255 and alpha on 0-1.
// - Entity FX bits: 1 full-bright, 2 vertex colours, 16 no back-face culling, 32 forced alpha
//   blending. Blend modes: 1 alpha, 2 multiply, 3 additive. Texture flags: 1 colour, 2 alpha
//   (keep the image's alpha), 8 mip-mapped. Texture blend modes: 0 none, 1 alpha, 2 multiply
//   (the default), 3 add, 5 multiply by two.
// - Draw order within one camera: entities with a positive order first (largest first), then the
//   world (order 0) with its opaque surfaces before its alpha-blended ones (far to near), then
//   negative orders (-1 before -1000). Entities with a non-zero order ignore and keep the
//   depth buffer.
// - Camera zoom is horizontal with square pixels: at zoom z one world unit at depth d covers
//   viewport width * z / 2 / d pixels on both axes.
// - A sprite is a 2 x 2 square facing the camera; its scale sets the half extents.
#pragma once

#include <cstdint>
#include <string>

#include "engine/handles.h"

namespace engine {

// ---- World ---------------------------------------------------------------------------------

// Starts the GL renderer in the GL context that is current (GLEW is set up here), for a
// graphics size of width x height pixels. Frees any scene of an earlier start. False when GL
// cannot be used (no context, GLEW failure); the null renderer is then in place.
bool StartGL(int width, int height);
// Starts the null renderer (records draws, needs no display) and clears the scene.
void StartNull(int width, int height);
// Frees every object and the renderer's GL objects; afterwards the scene is empty.
void EndGraphics();

// The engine's global render size: the size of the back buffer that viewports lie in, the
// origin of CameraViewport and the default viewport of new cameras.
void SetGraphicsSize(int width, int height);
int GraphicsWidth();
int GraphicsHeight();

// Draws the scene through every shown camera, in creation order, each into its own viewport.
void RenderWorld();
// Advances the world; the engine has no animation or collisions, so there is nothing to do.
void UpdateWorld(float anim_speed = 1.0f);
void AmbientLight(float red, float green, float blue);  // 0-255, default 127
void Wireframe(bool enable);

// Sets the GL state the engine's renderer expects (depth test, culling, lighting model,
// client arrays off) after other code (the 2D layer) changed it.
void EnableStates();
// Forgets the renderer's cached blend and effect state so its next draw sets them afresh.
void ResetStateCache();
// Re-applies the fog of the camera that rendered last.
void ReapplyCameraFog();
// The engine's own 2D begin and end: BeginEngine2D saves the GL state (attributes and matrix
// stacks) and sets a pixel projection over the graphics size, origin top left;
// EndEngine2D restores what BeginEngine2D saved. Calls pair up and do not nest.
void BeginEngine2D();
void EndEngine2D();

// Objects alive (entities, mesh data, surfaces, brushes, textures, shaders, stages); zero after
// EndGraphics and after a balanced load and unload.
int LiveObjectCount();

// ---- Entities ------------------------------------------------------------------------------

Entity CreatePivot(Entity parent = {});
// Copies the entity and its children; meshes share their surfaces with the original.
Entity CopyEntity(Entity entity, Entity parent = {});
void FreeEntity(Entity entity);
bool EntityExists(Entity entity);

// global: keep the entity's world position, rotation and scale (else keep the local ones).
void EntityParent(Entity entity, Entity parent, bool global = true);
Entity GetParent(Entity entity);
int CountChildren(Entity entity);
Entity GetChild(Entity entity, int index);  // from 1
void NameEntity(Entity entity, const std::string& name);
std::string EntityName(Entity entity);
// Searches the descendants depth first for an entity of this name.
Entity FindChild(Entity entity, const std::string& name);

void PositionEntity(Entity entity, float x, float y, float z, bool global = false);
// Moves along the entity's own axes.
void MoveEntity(Entity entity, float x, float y, float z);
void RotateEntity(Entity entity, float pitch, float yaw, float roll, bool global = false);
// Adds to the angles (local), or turns about the world axes (global).
void TurnEntity(Entity entity, float pitch, float yaw, float roll, bool global = false);
void ScaleEntity(Entity entity, float x, float y, float z, bool global = false);
// Turns the entity so that its +Z points at the target, with this roll.
void PointEntity(Entity entity, Entity target, float roll = 0.0f);

float EntityX(Entity entity, bool global = false);
float EntityY(Entity entity, bool global = false);
float EntityZ(Entity entity, bool global = false);
float EntityPitch(Entity entity, bool global = false);
float EntityYaw(Entity entity, bool global = false);
float EntityRoll(Entity entity, bool global = false);
float EntityScaleX(Entity entity, bool global = false);
float EntityScaleY(Entity entity, bool global = false);
float EntityScaleZ(Entity entity, bool global = false);
float EntityDistance(Entity a, Entity b);  // between world positions

void HideEntity(Entity entity);
void ShowEntity(Entity entity);
// True when the entity or one of its ancestors is hidden.
bool EntityHidden(Entity entity);

// Appearance of the entity's surfaces, combined with each surface's brush: colours and alpha
// multiply, FX bits add up, a non-zero entity blend wins, an entity texture replaces the
// surface's texture of the same index.
void EntityColor(Entity entity, float red, float green, float blue);  // 0-255
void EntityAlpha(Entity entity, float alpha);                         // 0-1
void EntityShininess(Entity entity, float shininess);                 // 0-1
void EntityBlend(Entity entity, int blend);
void EntityFX(Entity entity, int fx);
void EntityOrder(Entity entity, int order);
void EntityTexture(Entity entity, Texture texture, int frame = 0, int index = 0);
void PaintEntity(Entity entity, Brush brush);

// Transforms a point (with translation), a vector (without) or a normal (inverse transpose,
// unit length) from the space of src to the space of dest; a null entity is world space.
// The result is read with TFormedX/Y/Z.
void TFormPoint(float x, float y, float z, Entity src, Entity dest);
void TFormVector(float x, float y, float z, Entity src, Entity dest);
void TFormNormal(float x, float y, float z, Entity src, Entity dest);
float TFormedX();
float TFormedY();
float TFormedZ();
// The yaw and pitch that point +Z along the vector.
float VectorYaw(float x, float y, float z);
float VectorPitch(float x, float y, float z);

// ---- Cameras -------------------------------------------------------------------------------

// A camera's viewport starts as the whole graphics size; zoom 1, range 1 to 1000, clear colour
// black, fog off (mode 0).
Entity CreateCamera(Entity parent = {});
void CameraViewport(Entity camera, int x, int y, int width, int height);  // pixels, top left
void CameraRange(Entity camera, float near_distance, float far_distance);
void CameraZoom(Entity camera, float zoom);
void CameraClsColor(Entity camera, float red, float green, float blue);  // 0-255
void CameraClsMode(Entity camera, bool clear_colour, bool clear_depth);
void CameraFogMode(Entity camera, int mode);  // 0 off, 1 linear
void CameraFogRange(Entity camera, float near_distance, float far_distance);
void CameraFogColor(Entity camera, float red, float green, float blue);  // 0-255
// Projects a world point into the camera's viewport: ProjectedX/Y are pixels of the graphics
// area with the origin top left, ProjectedZ the depth. A point on or behind the camera plane
// gives (-1000000, -1000000, 0), off every screen.
void CameraProject(Entity camera, float x, float y, float z);
float ProjectedX();
float ProjectedY();
float ProjectedZ();

// ---- Lights --------------------------------------------------------------------------------

// Types: 1 directional (along its +Z), 2 point, 3 spot. At most 8 lights are lit at a time.
Entity CreateLight(int type = 1, Entity parent = {});
void LightColor(Entity light, float red, float green, float blue);  // 0-255
void LightRange(Entity light, float range);
void LightConeAngles(Entity light, float inner_angle, float outer_angle);

// ---- Meshes --------------------------------------------------------------------------------

Entity CreateMesh(Entity parent = {});
Entity CreateSphere(int segments = 8, Entity parent = {});                   // radius 1
Entity CreateCone(int segments = 8, bool solid = true, Entity parent = {});  // height 2, radius 1
// Loads a B3D model: its node tree becomes entities (meshes and pivots) under one root (a pivot
// when the file has several top nodes); one surface per triangle list; textures named in the
// file are looked up in the model's folder and freed with the model's last copy. Null when the
// file cannot be read or is not a valid B3D file.
Entity LoadAnimMesh(const std::string& path, Entity parent = {});

int CountSurfaces(Entity mesh);
Surface GetSurface(Entity mesh, int index);  // from 1
// Changes the vertices of every surface (shared by the copies).
void FitMesh(Entity mesh, float x, float y, float z, float width, float height, float depth,
             bool uniform = false);
void PositionMesh(Entity mesh, float x, float y, float z);
void RotateMesh(Entity mesh, float pitch, float yaw, float roll);
void ScaleMesh(Entity mesh, float x, float y, float z);
// Vertex normals from the faces, averaged over vertices at the same position.
void UpdateNormals(Entity mesh);
void PaintMesh(Entity mesh, Brush brush);

// ---- Surfaces ------------------------------------------------------------------------------

Surface CreateSurface(Entity mesh, Brush brush = {});
void ClearSurface(Surface surface, bool clear_vertices = true, bool clear_triangles = true);
int AddVertex(Surface surface, float x, float y, float z, float u = 0.0f, float v = 0.0f, float w = 0.0f);
// Returns the triangle's index from 0; -1 when a corner is not a vertex of the surface.
int AddTriangle(Surface surface, int v0, int v1, int v2);
int CountVertices(Surface surface);
int CountTriangles(Surface surface);
int TriangleVertex(Surface surface, int triangle, int corner);  // corner 0-2; -1 when outside
void VertexCoords(Surface surface, int vertex, float x, float y, float z);
void VertexNormal(Surface surface, int vertex, float nx, float ny, float nz);
void VertexColor(Surface surface, int vertex, float red, float green, float blue, float alpha = 1.0f);
void VertexTexCoords(Surface surface, int vertex, float u, float v, float w = 0.0f, int coord_set = 0);
float VertexX(Surface surface, int vertex);
float VertexY(Surface surface, int vertex);
float VertexZ(Surface surface, int vertex);
float VertexNX(Surface surface, int vertex);
float VertexNY(Surface surface, int vertex);
float VertexNZ(Surface surface, int vertex);
float VertexRed(Surface surface, int vertex);
float VertexGreen(Surface surface, int vertex);
float VertexBlue(Surface surface, int vertex);
float VertexAlpha(Surface surface, int vertex);
float VertexU(Surface surface, int vertex, int coord_set = 0);
float VertexV(Surface surface, int vertex, int coord_set = 0);
float VertexW(Surface surface, int vertex, int coord_set = 0);
// Copies the brush's settings into the surface (the brush may be freed afterwards).
void PaintSurface(Surface surface, Brush brush);
// A new brush holding the surface's settings (free it when done).
Brush GetSurfaceBrush(Surface surface);

// ---- Brushes -------------------------------------------------------------------------------

Brush CreateBrush(float red = 255.0f, float green = 255.0f, float blue = 255.0f);
void FreeBrush(Brush brush);
void BrushColor(Brush brush, float red, float green, float blue);
void BrushAlpha(Brush brush, float alpha);
void BrushShininess(Brush brush, float shininess);
void BrushBlend(Brush brush, int blend);
void BrushFX(Brush brush, int fx);
void BrushTexture(Brush brush, Texture texture, int frame = 0, int index = 0);  // index 0-7
Texture GetBrushTexture(Brush brush, int index = 0);

// ---- Textures ------------------------------------------------------------------------------

// File names go through the runtime's path resolver. Null when the file cannot be loaded.
Texture LoadTexture(const std::string& path, int flags = 1);
// Cuts frames of frame_width x frame_height, left to right and top to bottom, starting at
// first_frame; null when the file cannot be loaded or holds no such frames.
Texture LoadAnimTexture(const std::string& path, int flags, int frame_width, int frame_height,
                        int first_frame, int frame_count);
// A texture of this size, transparent black.
Texture CreateTexture(int width, int height, int flags = 1, int frames = 1);
void FreeTexture(Texture texture);
bool TextureExists(Texture texture);
int TextureWidth(Texture texture);
int TextureHeight(Texture texture);
int TextureFrames(Texture texture);
std::string TextureName(Texture texture);
void TextureBlend(Texture texture, int blend);
void TextureCoords(Texture texture, int coord_set);  // 0 or 1 (1 serves lightmaps)
void ScaleTexture(Texture texture, float u_scale, float v_scale);
void RotateTexture(Texture texture, float angle);
void PositionTexture(Texture texture, float u, float v);
// Copies width x height ARGB pixels (rows top to bottom) into a frame of the texture.
void BufferToTex(Texture texture, const uint32_t* argb_pixels, int frame = 0);
// The pixels of a frame (width x height ARGB, rows top to bottom); null when there is none.
const uint32_t* TexturePixels(Texture texture, int frame = 0);
// Copies the top-left texture-sized part of the back buffer into a frame of the texture, rows
// top to bottom like a loaded image (clamped to the back buffer; TexturePixels shows the copy;
// with the null renderer nothing is copied).
void BackBufferToTex(Texture texture, int frame = 0);

// ---- Sprites -------------------------------------------------------------------------------

// A sprite is a mesh with one quad surface (-1..1 in x and y) that faces the camera.
Entity CreateSprite(Entity parent = {});
// CreateSprite with a texture loaded from the file, freed with the sprite (and its last copy);
// null when the texture cannot be loaded.
Entity LoadSprite(const std::string& path, int flags = 1, Entity parent = {});
void ScaleSprite(Entity sprite, float x_scale, float y_scale);  // half extents
void RotateSprite(Entity sprite, float angle);                  // about the view axis

// ---- Shader materials ----------------------------------------------------------------------
// Programs are cached by their source text: many materials with the same sources share one
// compiled program. A material keeps its own textures, set values and variable bindings.

Shader CreateShaderMaterial(const std::string& name = "");
ShaderStage CreateVertShaderString(Shader shader, const std::string& source);
ShaderStage CreateFragShaderString(Shader shader, const std::string& source);
bool AttachVertShader(Shader shader, ShaderStage stage);
bool AttachFragShader(Shader shader, ShaderStage stage);
// Builds the program of the attached stages (compiled now under GL). False when a stage is
// missing or GL reports a compile or link error (written to stderr).
bool LinkShader(Shader shader);
// CreateShaderMaterial, both stages, attach and link in one call; the material even when the
// program fails (it then draws without a program).
Shader CreateShader(const std::string& name, const std::string& vertex_source,
                    const std::string& fragment_source);
void FreeShader(Shader shader);
void DeleteVertShader(ShaderStage stage);
void DeleteFragShader(ShaderStage stage);
std::string ShaderName(Shader shader);

void ShadeSurface(Surface surface, Shader shader);  // a null shader removes it
void ShadeMesh(Entity mesh, Shader shader);
void ShadeEntity(Entity entity, Shader shader);  // the entity and its descendants
// Binds a texture to a sampler variable on a texture unit; a null texture leaves the unit
// empty.
void ShaderTexture(Shader shader, Texture texture, const std::string& name, int unit = 0);
// Set values are copied now.
void SetFloat(Shader shader, const std::string& name, float v1);
void SetFloat2(Shader shader, const std::string& name, float v1, float v2);
void SetFloat3(Shader shader, const std::string& name, float v1, float v2, float v3);
void SetFloat4(Shader shader, const std::string& name, float v1, float v2, float v3, float v4);
void SetInteger(Shader shader, const std::string& name, int v1);
// Bound variables are read at every draw; the variable must outlive the material's use.
void UseFloat(Shader shader, const std::string& name, const float* variable);
void UseInteger(Shader shader, const std::string& name, const int* variable);

// ---- Quaternions ---------------------------------------------------------------------------

// The engine's quaternion record, for the game's quaternion turning.
struct TQuaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};
inline TQuaternion NewQuaternion() { return {}; }

}  // namespace engine
