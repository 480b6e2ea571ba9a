/*
 * Draws the 2D layer's calls with fixed-function OpenGL into the target's context. Drawing methods
 * open a Scope, which saves the caller's GL state, sets up pixel coordinates and the viewport
 * clip, and restores everything on leaving; Apply then adds colour and blending. Textures for
 * images and glyph pages are cached by id and uploaded again when the source's version differs.
 * Textures of vanished images and fonts are only queued by id, and FreeGone deletes them inside a
 * later clear, image or text call.
 */
#include "runtime/draw2d/gl_backend.h"

#include <GL/glew.h>
#include <GL/glx.h>

#include <algorithm>

#include "runtime/draw2d/font.h"
#include "runtime/draw2d/geometry.h"
#include "runtime/draw2d/image.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/target.h"

namespace rt {

namespace {

// Needs a current context. A failed init leaves ready false, so the next Scope tries again.
void EnsureEntryPoints() {
  static bool ready = false;
  if (ready) return;
  glewExperimental = GL_TRUE;
  ready = glewInit() == GLEW_OK;
}

// Saves the GL state on construction, sets up flat drawing in target pixels clipped to the
// viewport with the state's colour and blend mode, and restores everything on destruction.
class Scope {
 public:
  // The saves come before the first change. Program, unpack buffer and matrices are kept
  // separately because the attribute stacks do not bring them all back.
  Scope(int width, int height, const Viewport& viewport) {
    EnsureEntryPoints();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    if (GLEW_VERSION_2_0) {
      glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
      // A bound shader program would replace the fixed-function colouring the drawing relies on.
      glUseProgram(0);
    }
    if (GLEW_VERSION_2_1) {
      glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
      // With an unpack buffer bound, glTexImage2D would take its pixel pointer as an offset into
      // that buffer.
      glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }
    // Texture units other than the first stay out of the 2D drawing.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // Counts down so that unit 0 is the active one afterwards; the texture matrix and bindings
    // that follow apply to it.
    for (GLint unit = units - 1; unit >= 0; --unit) {
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
      glDisable(GL_TEXTURE_1D);
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_TEXTURE_3D);
      glDisable(GL_TEXTURE_CUBE_MAP);
      glDisable(GL_TEXTURE_GEN_S);
      glDisable(GL_TEXTURE_GEN_T);
      glDisable(GL_TEXTURE_GEN_R);
      glDisable(GL_TEXTURE_GEN_Q);
    }
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is height and top is 0, which makes y grow downward, one unit per pixel.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // GL measures the scissor box from the bottom edge: in a target 600 high, a viewport at y 50
    // with height 100 starts at 450.
    glScissor(viewport.x, height - viewport.y - viewport.height, viewport.width, viewport.height);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    glPointSize(1.0f);
    // Multiplies the texture by the current colour, so the state's colour and alpha tint images
    // and text as well.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Glyph pages are tightly packed bytes whose width need not be a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  }

  // Only switches things on, relying on the constructor having turned blending and the alpha test
  // off.
  void Apply(const DrawState& state) {
    switch (state.blend) {
      case BLEND_MASK:
        glEnable(GL_ALPHA_TEST);
        // The test sees texture alpha times the state's alpha, so lowering the state's alpha also
        // drops pixels.
        glAlphaFunc(GL_GEQUAL, 0.5f);
        break;
      case BLEND_ALPHA: Blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
      case BLEND_ADD: Blend(GL_SRC_ALPHA, GL_ONE); break;
      // The result is source colour times target colour; the state's alpha has no effect on it.
      case BLEND_MULTIPLY: Blend(GL_DST_COLOR, GL_ZERO); break;
      default: break;  // solid: neither blending nor alpha test
    }
    // Relies on channels within 0..255 and alpha within 0..1. Adding 0.5 rounds to nearest, so
    // alpha 0.5 becomes 128.
    glColor4ub(static_cast<GLubyte>(state.red), static_cast<GLubyte>(state.green),
               static_cast<GLubyte>(state.blue), static_cast<GLubyte>(state.alpha * 255.0f + 0.5f));
  }

  // Unit 0 is selected first because each unit has its own texture matrix stack. The matrices are
  // popped before the attributes, which then bring back the caller's matrix mode.
  ~Scope() {
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (GLEW_VERSION_2_1) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
    if (GLEW_VERSION_2_0) glUseProgram(static_cast<GLuint>(program_));
    glPopClientAttrib();
    glPopAttrib();
    // Comes last, since the steps above needed unit 0 active.
    glActiveTexture(static_cast<GLenum>(activeTexture_));
  }

  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  static void Blend(GLenum source, GLenum destination) {
    glEnable(GL_BLEND);
    // The caller may have left another equation, such as subtraction, in force.
    if (GLEW_VERSION_1_4) glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(source, destination);
  }

  GLint activeTexture_ = GL_TEXTURE0;
  GLint program_ = 0;
  GLint unpackBuffer_ = 0;
};

// Call between glBegin(GL_QUADS) and glEnd. The first uploaded row sits at v = 0, so pairing v0
// with the top edge shows images upright. Mirrored boxes still draw because Scope turns culling
// off.
void TexturedQuad(const geometry::Box& box, float u0, float v0, float u1, float v1) {
  glTexCoord2f(u0, v0);
  glVertex2f(box.left, box.top);
  glTexCoord2f(u1, v0);
  glVertex2f(box.right, box.top);
  glTexCoord2f(u1, v1);
  glVertex2f(box.right, box.bottom);
  glTexCoord2f(u0, v1);
  glVertex2f(box.left, box.bottom);
}

// Applies to the bound texture and stays with it. The default minifying filter expects mipmaps,
// which are not uploaded here, so one without them must be set. Clamping keeps the opposite edge
// out of the filtering.
void SetFilter(bool smooth) {
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Remembers the context current at creation, since texture names mean something only there, and
// registers for notices of vanished images and fonts.
GLBackend::GLBackend(GraphicsTarget& target) : target_(target), context_(glXGetCurrentContext()) {
  AddResourceListener(this);
}

// An unknown context on either side counts as a match; only two known, different contexts give
// false.
bool GLBackend::MadeInCurrentContext() const {
  const void* current = glXGetCurrentContext();
  return context_ == nullptr || current == nullptr || current == context_;
}

// The textures die with the target's context; ReleaseResources frees them earlier.
GLBackend::~GLBackend() { RemoveResourceListener(this); }

// Asked of the target at each drawing call and not cached, so a size change takes effect with the
// next one.
int GLBackend::Width() const { return target_.TargetWidth(); }
int GLBackend::Height() const { return target_.TargetHeight(); }

// Needs the context current, which is why the callers run it while drawing and not at the moment
// an image or font dies.
void GLBackend::FreeGone() {
  for (uint64_t id : goneImages_) {
    auto found = images_.find(id);
    // An image that was never drawn through this backend has no texture here.
    if (found == images_.end()) continue;
    glDeleteTextures(1, &found->second.name);
    images_.erase(found);
  }
  goneImages_.clear();
  for (uint64_t id : goneFonts_) {
    // Keys sort by font id, then page, so a font's pages form one run starting at {id, 0}.
    for (auto it = glyphPages_.lower_bound({id, 0}); it != glyphPages_.end() && it->first.first == id;) {
      glDeleteTextures(1, &it->second.name);
      it = glyphPages_.erase(it);
    }
  }
  goneFonts_.clear();
}

// The context must still be current. The queues are emptied too, as their textures are already
// deleted; a later draw would start with new ones.
void GLBackend::ReleaseResources() {
  for (auto& [id, texture] : images_) glDeleteTextures(1, &texture.name);
  for (auto& [key, texture] : glyphPages_) glDeleteTextures(1, &texture.name);
  images_.clear();
  glyphPages_.clear();
  goneImages_.clear();
  goneFonts_.clear();
}

// Leaves the texture bound for the caller. A new map entry has name 0, which glGenTextures does
// not hand out, so 0 marks a texture still to be made.
unsigned GLBackend::ImageTexture(const Image& image) {
  Texture& texture = images_[image.Id()];
  const bool fresh = texture.name == 0;
  if (fresh) glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // An unchanged image costs only the bind.
  if (fresh || texture.version != image.Version()) {
    SetFilter(true);
    // Pixels are four bytes each, so rows always meet this alignment; it goes back to 1 for the
    // glyph pages.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // BGRA with the reversed 8-8-8-8 packing reads each uint32 as ARGB.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, image.Pixels().Pixels());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture.version = image.Version();
  }
  return texture.name;
}

// The page must already exist in the font. Adding one glyph uploads the whole page again, so text
// is laid out completely before this is called.
unsigned GLBackend::GlyphPageTexture(ImageFont& font, int page) {
  const AtlasPage& atlas = font.Pages()[static_cast<size_t>(page)];
  Texture& texture = glyphPages_[{font.Id(), page}];
  const bool fresh = texture.name == 0;
  if (fresh) glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  if (fresh || texture.version != atlas.version) {
    SetFilter(font.Smooth());
    // An alpha-only texture leaves the colour to glColor and multiplies the coverage into its
    // alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlas.width, atlas.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    texture.version = atlas.version;
  }
  return texture.name;
}

void GLBackend::Clear(const Viewport& viewport, int red, int green, int blue) {
  // glClear ignores the GL viewport but obeys the scissor box, which is what limits clearing to
  // the given area.
  Scope scope(Width(), Height(), viewport);
  FreeGone();
  // Depth is cleared only while depth writes are on, and the caller may have turned them off.
  glDepthMask(GL_TRUE);
  glClearColor(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
               static_cast<float>(blue) / 255.0f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLBackend::Rect(const DrawState& state, float x, float y, float width, float height) {
  Scope scope(Width(), Height(), state.viewport);
  scope.Apply(state);
  const geometry::Box box = geometry::ShapeBox(state, x, y, width, height);
  glBegin(GL_QUADS);
  glVertex2f(box.left, box.top);
  glVertex2f(box.right, box.top);
  glVertex2f(box.right, box.bottom);
  glVertex2f(box.left, box.bottom);
  glEnd();
}

void GLBackend::Line(const DrawState& state, float x1, float y1, float x2, float y2, bool lastPixel) {
  Scope scope(Width(), Height(), state.viewport);
  scope.Apply(state);
  geometry::Point start, end;
  geometry::LineEnds(state, x1, y1, x2, y2, start, end);
  // Drawn pixel by pixel: GL's own line rules differ between drivers at the end points.
  glBegin(GL_POINTS);
  const Viewport& vp = state.viewport;
  // The same area as the scissor box, so only pixels that could show are walked.
  const geometry::Box clip{static_cast<float>(vp.x), static_cast<float>(vp.y),
                           static_cast<float>(vp.x + vp.width), static_cast<float>(vp.y + vp.height)};
  for (const geometry::Point& pixel : geometry::LinePixels(start, end, lastPixel, clip)) {
    // Aims at the pixel's centre: pixel 3 is drawn at 3.5, away from the edge where rounding could
    // pick a neighbour.
    glVertex2f(pixel.x + 0.5f, pixel.y + 0.5f);
  }
  glEnd();
}

void GLBackend::Oval(const DrawState& state, float x, float y, float width, float height) {
  Scope scope(Width(), Height(), state.viewport);
  scope.Apply(state);
  const std::vector<geometry::Point> outline =
      geometry::OvalOutline(geometry::ShapeBox(state, x, y, width, height));
  // GL_POLYGON needs a convex outline, which an oval's is.
  glBegin(GL_POLYGON);
  for (const geometry::Point& point : outline) glVertex2f(point.x, point.y);
  glEnd();
}

void GLBackend::DrawImage(const DrawState& state, const Image& image, const ImageDraw& draw) {
  Scope scope(Width(), Height(), state.viewport);
  FreeGone();
  scope.Apply(state);
  glEnable(GL_TEXTURE_2D);
  // Creating, binding and uploading are not allowed between glBegin and glEnd, so the texture is
  // readied first.
  ImageTexture(image);
  const geometry::Box uv = geometry::SourceCoordinates(draw, image.Width(), image.Height());
  glBegin(GL_QUADS);
  TexturedQuad(geometry::ImageBox(state, draw), uv.left, uv.top, uv.right, uv.bottom);
  glEnd();
}

// Draws one batch per atlas page, since only one texture is bound at a time. Glyphs therefore
// appear in page order, not text order, which shows only where they overlap.
void GLBackend::DrawText(const DrawState& state, ImageFont& font, std::string_view text, float x, float y) {
  // Render the glyphs first: that may add atlas pages.
  const std::vector<geometry::GlyphQuad> quads = geometry::TextQuads(state, font, text, x, y);
  // Blank text returns before any GL state is touched.
  if (quads.empty()) return;
  Scope scope(Width(), Height(), state.viewport);
  FreeGone();
  scope.Apply(state);
  glEnable(GL_TEXTURE_2D);
  for (size_t page = 0; page < font.Pages().size(); ++page) {
    const auto onPage = [&](const geometry::GlyphQuad& quad) {
      return quad.glyph->page == static_cast<int>(page);
    };
    // Pages without a glyph of this text are neither bound nor uploaded.
    if (std::none_of(quads.begin(), quads.end(), onPage)) continue;
    GlyphPageTexture(font, static_cast<int>(page));
    const AtlasPage& atlas = font.Pages()[page];
    const float w = static_cast<float>(atlas.width);
    const float h = static_cast<float>(atlas.height);
    glBegin(GL_QUADS);
    for (const geometry::GlyphQuad& quad : quads) {
      if (!onPage(quad)) continue;
      const Glyph& g = *quad.glyph;
      // Covers the bitmap without its blank border: atlasX 13 and width 10 on a 512 wide page give
      // 13 / 512 to 23 / 512.
      TexturedQuad(quad.box, static_cast<float>(g.atlasX) / w, static_cast<float>(g.atlasY) / h,
                   static_cast<float>(g.atlasX + g.width) / w, static_cast<float>(g.atlasY + g.height) / h);
    }
    glEnd();
  }
}

std::optional<Pixmap> GLBackend::ReadPixels(int x, int y, int width, int height) {
  Pixmap pixels = ReadBackBuffer(x, y, width, height);
  // An empty pixmap is reported as no result, so callers have a single case to check.
  if (pixels.Empty()) return std::nullopt;
  return pixels;
}

}  // namespace rt
