// The GL renderer (compatibility profile): vertex and index buffers per surface, made and
// refreshed when a surface changed; textures uploaded per frame when their pixels changed;
// fixed-function lighting, fog and texture layers, or a GLSL program for shaded surfaces (the
// built-in attributes carry position, normal, colour and texture sets 0 and 1).
#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/renderer.h"

namespace engine {
namespace detail {
namespace {

// Interleaved record of 14 floats. The pointer calls in Draw and TexCoordArray take its size as
// stride and offsetof for each field, but Upload fills it by position, so reordering fields means
// reordering that initialiser too.
struct GLVertex {
  float position[3];
  float normal[3];
  float colour[4];
  float uv0[2];
  float uv1[2];
};

// GPU copy of one surface. A vbo of 0 means the buffers have not been generated yet, and version
// is the SurfaceData version they were last filled from.
struct GLSurface {
  GLuint vbo = 0, ibo = 0;
  uint64_t version = 0;
  GLsizei index_count = 0;
};

// Two parallel vectors with one entry per frame. A name of 0 marks a frame whose GL texture has
// not been generated.
struct GLTexture {
  std::vector<GLuint> names;
  std::vector<uint64_t> versions;
};

// Keeps GL objects in maps keyed by surface and texture id and creates them on first use. A GL
// context must be current for the object's whole life, destructor included. EnableStates has to
// run before the first pass, because DrawPass relies on the winding, depth function and
// normalising set there.
class GLRenderer final : public Renderer {
 public:
  GLRenderer() {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Bounds the layer loop in BindLayers from both sides: a driver with fewer units than
    // kMaxLayers limits it, and one with more is cut to kMaxLayers.
    max_units_ = std::clamp(units, 1, kMaxLayers);
  }

  ~GLRenderer() override {
    for (auto& [id, s] : surfaces_) {
      glDeleteBuffers(1, &s.vbo);
      glDeleteBuffers(1, &s.ibo);
    }
    // Frames that were never bound still have name 0 here, which glDeleteTextures ignores.
    for (auto& [id, t] : textures_) {
      glDeleteTextures(static_cast<GLsizei>(t.names.size()), t.names.data());
    }
    for (GLuint program : programs_) glDeleteProgram(program);
  }

  void DrawPass(const CameraPass& pass, const std::vector<LightItem>& lights,
                const std::vector<DrawItem>& items) override {
    const World& world = GetWorld();
    const CameraData& c = *pass.data;
    // GL counts window rows from the bottom, the pass from the top. With a height of 600, view_y 0
    // and view_height 300, the viewport starts at row 300.
    const int gl_y = world.graphics_height - pass.view_y - pass.view_height;
    glViewport(pass.view_x, gl_y, pass.view_width, pass.view_height);
    // glClear ignores the viewport but obeys the scissor box, so without this a pass would clear
    // the whole window.
    glScissor(pass.view_x, gl_y, pass.view_width, pass.view_height);
    glEnable(GL_SCISSOR_TEST);
    // Clearing also obeys the write masks, and the depth mask must be on or the depth clear does
    // nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clear = 0;
    if (c.cls_colour_on) {
      glClearColor(c.cls_colour.r / 255.0f, c.cls_colour.g / 255.0f, c.cls_colour.b / 255.0f, 1.0f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (c.cls_depth_on) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear != 0) glClear(clear);

    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(glm::value_ptr(pass.projection));
    glMatrixMode(GL_MODELVIEW);
    // The view matrix must be loaded before SetLights, since GL transforms light positions and
    // spot directions by the modelview matrix current at the time of the call.
    glLoadMatrixf(glm::value_ptr(pass.view));
    SetLights(lights, world.ambient);
    ReapplyFog(c);
    glPolygonMode(GL_FRONT_AND_BACK, world.wireframe ? GL_LINE : GL_FILL);

    // Items are drawn in the order given; nothing here sorts them, so blended items and items with
    // a nonzero order depend on the caller's sequence.
    for (const DrawItem& item : items) Draw(pass, item);

    // Leave a plain state for the 2D layer and the next pass.
    DisableUnits();
    glUseProgram(0);
    // Must change together with glUseProgram, because BindShader skips the GL call when this
    // already matches.
    current_program_ = 0;
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }

  void BuildProgram(Program& program) override {
    // Set before compiling, so a program that fails is not compiled again on each draw; BindShader
    // then sees ok as false.
    program.built = true;
    program.ok = false;
    const GLuint vs = Compile(GL_VERTEX_SHADER, program.vertex_source);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, program.fragment_source);
    if (vs == 0 || fs == 0) {
      if (vs != 0) glDeleteShader(vs);
      if (fs != 0) glDeleteShader(fs);
      return;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The linked program no longer needs the shader objects. GL keeps an attached shader until its
    // program is deleted, so this only drops our handle.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    if (linked == 0) {
      char log[1024] = {};
      glGetProgramInfoLog(p, sizeof log, nullptr, log);
      std::fprintf(stderr, "shader link failed: %s\n", log);
      glDeleteProgram(p);
      return;
    }
    program.gl_program = p;
    program.ok = true;
    // Recorded so the destructor can delete programs that were not released one by one.
    programs_.insert(p);
  }

  void ReleaseProgram(Program& program) override {
    if (program.gl_program != 0) {
      // Unbinds first: GL delays deleting a program in use, and a stale current_program_ could
      // match a reused name and make BindShader skip glUseProgram.
      if (current_program_ == program.gl_program) {
        glUseProgram(0);
        current_program_ = 0;
      }
      glDeleteProgram(program.gl_program);
      programs_.erase(program.gl_program);
      program.gl_program = 0;
    }
  }

  // An id that was never drawn has no entry and is ignored. Drawing the surface again later makes
  // fresh buffers through Upload.
  void ReleaseSurface(const SurfaceData& surface) override {
    auto it = surfaces_.find(surface.id);
    if (it == surfaces_.end()) return;
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    surfaces_.erase(it);
  }

  void ReleaseTexture(const TextureData& texture) override {
    auto it = textures_.find(texture.id);
    if (it == textures_.end()) return;
    glDeleteTextures(static_cast<GLsizei>(it->second.names.size()), it->second.names.data());
    textures_.erase(it);
  }

  // Reads the top-left part of the back buffer into the frame's pixels (rows top to bottom).
  void CopyBackBuffer(TextureData& texture, int frame) override {
    // The frame number indexes the pixel and version vectors directly, so the caller must pass an
    // existing frame.
    const World& world = GetWorld();
    const int w = std::min(texture.width, world.graphics_width);
    const int h = std::min(texture.height, world.graphics_height);
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    // The top-left part starts at graphics_height - h in GL's bottom-up rows: a 256-row copy from
    // a 600-row window reads from row 344. The format packs each pixel as 0xAARRGGBB, the same
    // layout TextureName uploads.
    glReadPixels(0, world.graphics_height - h, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    std::vector<uint32_t>& pixels = texture.frames[static_cast<size_t>(frame)];
    for (int y = 0; y < h; ++y) {
      // GL returns the lowest row first, so rows are flipped: with h = 256, output row 0 comes
      // from row 255.
      const uint32_t* src = rows.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
      // Destination rows step by the texture's own width; when the texture is larger than the
      // window, its remaining pixels keep their old values.
      std::copy(src, src + w, pixels.begin() + static_cast<std::ptrdiff_t>(y) * texture.width);
    }
    // The new version makes TextureName upload this frame again the next time it is bound.
    ++texture.frame_versions[static_cast<size_t>(frame)];
  }

  void EnableStates() override {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise seen from the front, as the left-handed scene winds
    // Modelview matrices include the item's model matrix, whose scale would otherwise change
    // normal lengths and so the lighting.
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    // Adds the specular part after texturing, so a dark texture does not dim highlights.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    ResetStateCache();
  }

  // Call after code outside this class has changed GL state. It issues no GL calls, only resets
  // what the class remembers.
  void ResetStateCache() override {
    current_program_ = 0;
    units_enabled_ = max_units_;  // unknown: disable every unit at the next draw
  }

  void ReapplyFog(const CameraData& c) override {
    // Mode 0 turns fog off, and any other mode gives linear fog. With near 10 and far 110, a point
    // at distance 60 is half fogged.
    if (c.fog_mode == 0) {
      glDisable(GL_FOG);
      return;
    }
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, c.fog_near);
    glFogf(GL_FOG_END, c.fog_far);
    const float colour[4] = {c.fog_colour.r / 255.0f, c.fog_colour.g / 255.0f, c.fog_colour.b / 255.0f, 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
  }

  void Begin2D(int width, int height) override {
    // Each Begin2D needs a matching End2D. Attribute stacks do not hold matrix contents, so those
    // are pushed separately below. The texture matrix stack belongs to the active unit, so the
    // same unit must be active when End2D pops it.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
      glMatrixMode(mode);
      glPushMatrix();
      glLoadIdentity();
    }
    glMatrixMode(GL_PROJECTION);
    // Passing height as bottom and 0 as top puts (0, 0) at the top left with y growing downwards,
    // one unit per pixel.
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }

  void End2D() override {
    for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
      glMatrixMode(mode);
      glPopMatrix();
    }
    glPopClientAttrib();
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    // The 2D code may have bound programs or textures, so the remembered state is dropped.
    ResetStateCache();
  }

 private:
  // Returns 0 on failure after printing the log, cut to 1023 characters. On success the caller
  // owns the shader and must delete it.
  static GLuint Compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      std::fprintf(stderr, "%s shader compile failed: %s\n", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   log);
      glDeleteShader(shader);
      return 0;
    }
    return shader;
  }

  void SetLights(const std::vector<LightItem>& lights, const glm::vec3& ambient) {
    const float a[4] = {ambient.r / 255.0f, ambient.g / 255.0f, ambient.b / 255.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a);
    const float black[4] = {0, 0, 0, 1};
    // kMaxLayers is also the limit on lights. Later entries in the list are ignored, and unused
    // slots are switched off so lights from an earlier pass do not linger.
    for (int i = 0; i < kMaxLayers; ++i) {
      const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
      if (i >= static_cast<int>(lights.size())) {
        glDisable(light);
        continue;
      }
      const LightItem& l = lights[static_cast<size_t>(i)];
      const LightData& d = *l.data;
      glEnable(light);
      const float colour[4] = {d.colour.r / 255.0f, d.colour.g / 255.0f, d.colour.b / 255.0f, 1.0f};
      glLightfv(light, GL_DIFFUSE, colour);
      glLightfv(light, GL_SPECULAR, colour);
      // Ambient light comes only from the global value above, so adding a light does not raise it.
      glLightfv(light, GL_AMBIENT, black);
      if (d.type == 1) {
        // A w of 0 makes the light directional. GL wants the vector towards the light, hence the
        // negated direction.
        const float position[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
        glLightfv(light, GL_POSITION, position);
        // A cutoff of 180 means no cone. It must be set again, as do the attenuations, because
        // this slot may have held a spot or ranged light in an earlier pass.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
        glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
        continue;
      }
      const float position[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
      glLightfv(light, GL_POSITION, position);
      glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
      // Brightness is 1 / (1 + distance / range), so a light with range 100 is at half strength at
      // distance 100 and fades on beyond it. A range of 0 or less gives no falloff.
      glLightf(light, GL_LINEAR_ATTENUATION, d.range > 0.0f ? 1.0f / d.range : 0.0f);
      // outer_angle is the full cone while GL takes the half angle: 60 becomes 30. GL accepts only
      // 0 to 90 or exactly 180, so an outer angle of 200 (half 100) falls to the branch without a
      // cone.
      const float cutoff = d.outer_angle / 2.0f;
      if (d.type == 3 && cutoff <= 90.0f) {
        const float direction[3] = {l.direction.x, l.direction.y, l.direction.z};
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_CUTOFF, std::max(0.0f, cutoff));
        glLightf(light, GL_SPOT_EXPONENT, 0.0f);
      } else {
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
      }
    }
  }

  // Refills both buffers only when the surface's version differs from the stored one, so whoever
  // edits vertices or indices must change the version. The returned reference stays valid while
  // other surfaces are added, since std::map does not move its entries.
  GLSurface& Upload(const SurfaceData& s) {
    GLSurface& g = surfaces_[s.id];
    if (g.vbo != 0 && g.version == s.version) return g;
    if (g.vbo == 0) {
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    std::vector<GLVertex> vertices(s.vertices.size());
    for (size_t i = 0; i < s.vertices.size(); ++i) {
      const Vertex& v = s.vertices[i];
      // Byte colours are scaled from 0..255 to 0..1, while alpha is passed through as it is.
      vertices[i] = {{v.position.x, v.position.y, v.position.z},
                     {v.normal.x, v.normal.y, v.normal.z},
                     {v.colour.r / 255.0f, v.colour.g / 255.0f, v.colour.b / 255.0f, v.colour.a},
                     {v.uv[0].x, v.uv[0].y},
                     {v.uv[1].x, v.uv[1].y}};
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Indices are 32-bit, which must agree with GL_UNSIGNED_INT in Draw.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * sizeof(uint32_t)),
                 s.indices.data(), GL_STATIC_DRAW);
    g.version = s.version;
    g.index_count = static_cast<GLsizei>(s.indices.size());
    return g;
  }

  // Besides returning the name, this binds the texture to the active unit, which is what both
  // callers use it for; they must select the unit first. A texture without frames returns 0 and
  // leaves the binding alone.
  GLuint TextureName(const TextureData& t, int frame) {
    if (t.frames.empty()) return 0;
    // Out-of-range frames go to the nearest valid one: with 4 frames, 9 becomes 3 and -1 becomes
    // 0.
    frame = std::clamp(frame, 0, static_cast<int>(t.frames.size()) - 1);
    GLTexture& g = textures_[t.id];
    if (g.names.size() != t.frames.size()) {
      g.names.assign(t.frames.size(), 0);
      g.versions.assign(t.frames.size(), 0);
    }
    const size_t f = static_cast<size_t>(frame);
    if (g.names[f] == 0) glGenTextures(1, &g.names[f]);
    glBindTexture(GL_TEXTURE_2D, g.names[f]);
    if (g.versions[f] != t.frame_versions[f]) {
      const bool mipmap = (t.flags & 8) != 0;
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   t.frames[f].data());
      // Has to follow the upload of level 0, from which the smaller levels are computed.
      if (mipmap) glGenerateMipmap(GL_TEXTURE_2D);
      // GL's default minifying filter expects mipmaps, so a texture without them would be
      // incomplete and not sampled unless this is set to GL_LINEAR.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      g.versions[f] = t.frame_versions[f];
    }
    return g.names[f];
  }

  // Resets the first units_enabled_ units, including their texture matrices and coordinate arrays,
  // so nothing leaks into the next draw. It ends on unit 0 with the modelview matrix selected, as
  // Draw expects.
  void DisableUnits() {
    for (int i = 0; i < units_enabled_; ++i) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glDisable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, 0);
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glMatrixMode(GL_MODELVIEW);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    units_enabled_ = 0;
  }

  // glTexCoordPointer captures the vertex buffer bound at that moment, so the surface's vbo must
  // already be bound. Any coord_set other than 0 selects uv1.
  static void TexCoordArray(int unit, int coord_set) {
    glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(
        2, GL_FLOAT, sizeof(GLVertex),
        reinterpret_cast<const void*>(coord_set == 0 ? offsetof(GLVertex, uv0) : offsetof(GLVertex, uv1)));
  }

  static void TextureEnv(int blend) {
    switch (blend) {
      case 0:
      case 1: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, blend == 0 ? GL_REPLACE : GL_DECAL); break;
      case 3: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD); break;
      case 5:
        // Multiplies the previous colour by the texture and doubles the result: 0.5 and 0.5 give
        // 0.5 instead of 0.25, and values above 1 are clamped. The scale applies only in combine
        // mode, so other modes need not reset it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_TEXTURE);
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 2.0f);
        break;
      default: glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); break;
    }
  }

  // Fixed-function texture layers; returns the number of units used.
  int BindLayers(const BrushData& b) {
    int used = 0;
    for (int i = 0; i < max_units_; ++i) {
      const TextureLayer& layer = b.layers[static_cast<size_t>(i)];
      const TextureData* t = GetTextureData(layer.texture);
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      if (t == nullptr) {
        glDisable(GL_TEXTURE_2D);
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        continue;
      }
      glEnable(GL_TEXTURE_2D);
      TextureName(*t, layer.frame);
      TextureEnv(t->blend);
      glMatrixMode(GL_TEXTURE);
      // The product is translate * rotate * scale, so coordinates are scaled first, then rotated,
      // then moved. Scales are inverted: u_scale 2 multiplies u by 0.5 and stretches the image to
      // twice its size. A scale of 0 is treated as 1.
      glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(t->u_pos, t->v_pos, 0.0f));
      m = glm::rotate(m, glm::radians(t->angle), glm::vec3(0, 0, 1));
      m = glm::scale(m, glm::vec3(t->u_scale != 0 ? 1.0f / t->u_scale : 1.0f,
                                  t->v_scale != 0 ? 1.0f / t->v_scale : 1.0f, 1.0f));
      glLoadMatrixf(glm::value_ptr(m));
      TexCoordArray(i, t->coord_set);
      // Highest used index plus one, not a count: layers 0 and 2 give 3, so DisableUnits also
      // reaches unit 2.
      used = i + 1;
    }
    glMatrixMode(GL_MODELVIEW);
    return used;
  }

  // Caches lookups per program, including -1 for names the program does not use; GL silently
  // ignores uniform calls on -1.
  int Location(Program& program, const std::string& name) {
    auto it = program.locations.find(name);
    if (it != program.locations.end()) return it->second;
    const int location = glGetUniformLocation(program.gl_program, name.c_str());
    program.locations.emplace(name, location);
    return location;
  }

  // Binds the material's program, textures and values; false when it has no usable program.
  bool BindShader(const ShaderData& shader) {
    Program& program = *shader.program;
    // Programs are built on their first draw.
    if (!program.built) BuildProgram(program);
    if (!program.ok) return false;
    // The program must be in use before the uniform calls below, since glUniform writes to the
    // current program.
    if (current_program_ != program.gl_program) {
      glUseProgram(program.gl_program);
      current_program_ = program.gl_program;
    }
    int units = 0;
    for (const ShaderData::TextureBinding& binding : shader.textures) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(binding.unit));
      const TextureData* t = GetTextureData(binding.texture);
      if (t != nullptr) {
        TextureName(*t, 0);
      } else {
        glBindTexture(GL_TEXTURE_2D, 0);
      }
      // A sampler uniform takes the unit number, not the GL texture name.
      glUniform1i(Location(program, binding.name), binding.unit);
      units = std::max(units, binding.unit + 1);
    }
    glActiveTexture(GL_TEXTURE0);
    for (const FloatValue& f : shader.floats) {
      const int location = Location(program, f.name);
      switch (f.count) {
        case 1: glUniform1f(location, f.values[0]); break;
        case 2: glUniform2f(location, f.values[0], f.values[1]); break;
        case 3: glUniform3f(location, f.values[0], f.values[1], f.values[2]); break;
        default: glUniform4f(location, f.values[0], f.values[1], f.values[2], f.values[3]); break;
      }
    }
    for (const auto& [name, value] : shader.ints) glUniform1i(Location(program, name), value);
    // Bound variables are read through their pointers at each draw, so they must outlive the
    // binding. They are set after the fixed values and win when a name is in both lists.
    for (const auto& [name, variable] : shader.float_bindings) {
      if (variable != nullptr) glUniform1f(Location(program, name), *variable);
    }
    for (const auto& [name, variable] : shader.int_bindings) {
      if (variable != nullptr) glUniform1i(Location(program, name), *variable);
    }
    TexCoordArray(0, 0);
    TexCoordArray(1, 1);
    // At least 2, because both coordinate arrays were just enabled even if no texture is bound. A
    // texture on unit 4 raises it to 5.
    units_enabled_ = std::max({units_enabled_, units, 2});
    return true;
  }

  void Draw(const CameraPass& pass, const DrawItem& item) {
    const BrushData& b = item.brush;
    // May rebind the array buffers while uploading, so it runs before the buffers are bound for
    // drawing below.
    GLSurface& g = Upload(*item.data);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(glm::value_ptr(pass.view * item.model));

    // Items with a nonzero order ignore depth and leave it unchanged, so their place in the draw
    // sequence alone decides what covers what.
    if (item.order != 0) {
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
    } else {
      glEnable(GL_DEPTH_TEST);
      // Blended items are still tested against depth but do not write it, otherwise they would
      // hide blended items behind them that are drawn later.
      glDepthMask(item.alpha_blended ? GL_FALSE : GL_TRUE);
    }
    if ((b.fx & 16) != 0) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    if (item.alpha_blended) {
      glEnable(GL_BLEND);
      switch (b.blend) {
        // Multiplies what is already in the frame by the source colour; the next case adds the
        // source weighted by its alpha.
        case 2: glBlendFunc(GL_DST_COLOR, GL_ZERO); break;
        case 3: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
        default: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
      }
    } else {
      glDisable(GL_BLEND);
    }

    const bool vertex_colours = (b.fx & 2) != 0;
    const float colour[4] = {b.colour.r / 255.0f, b.colour.g / 255.0f, b.colour.b / 255.0f, b.alpha};
    if ((b.fx & 1) != 0) {
      glDisable(GL_LIGHTING);
    } else {
      glEnable(GL_LIGHTING);
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, colour);
      const float specular[4] = {b.shininess, b.shininess, b.shininess, 1.0f};
      glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
      // GL allows exponents from 0 to 128, so a shininess of 0.5 becomes 50 and 1 becomes 100.
      glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f * b.shininess);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(GLVertex),
                    reinterpret_cast<const void*>(offsetof(GLVertex, position)));
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, sizeof(GLVertex), reinterpret_cast<const void*>(offsetof(GLVertex, normal)));
    // With this flag the per-vertex colours, alpha included, take the place of the brush colour.
    if (vertex_colours) {
      glEnableClientState(GL_COLOR_ARRAY);
      glColorPointer(4, GL_FLOAT, sizeof(GLVertex),
                     reinterpret_cast<const void*>(offsetof(GLVertex, colour)));
      glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    } else {
      glDisableClientState(GL_COLOR_ARRAY);
      glDisable(GL_COLOR_MATERIAL);
      glColor4fv(colour);
    }

    // Must come before BindShader or BindLayers, which enable units again and set units_enabled_
    // for the next cleanup.
    DisableUnits();
    // A shader that failed to build falls back to the fixed-function layers, so the surface is
    // still drawn.
    if (item.shader == nullptr || !BindShader(*item.shader)) {
      if (current_program_ != 0) {
        glUseProgram(0);
        current_program_ = 0;
      }
      units_enabled_ = BindLayers(b);
    }
    // The null pointer is an offset of 0 into the bound index buffer.
    glDrawElements(GL_TRIANGLES, g.index_count, GL_UNSIGNED_INT, nullptr);
  }

  int max_units_ = 1;
  // Starts at the limit because nothing is known about the units yet, so the first cleanup covers
  // them.
  int units_enabled_ = kMaxLayers;
  GLuint current_program_ = 0;
  std::map<uint64_t, GLSurface> surfaces_;
  std::map<uint64_t, GLTexture> textures_;
  std::set<GLuint> programs_;
};

}  // namespace

// Needs a current GL context with GLEW already initialised, because the constructor queries GL at
// once.
std::unique_ptr<Renderer> MakeGLRenderer() { return std::make_unique<GLRenderer>(); }

}  // namespace detail
}  // namespace engine
