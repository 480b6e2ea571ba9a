/*
 * Draws the 2D layer over the 3D view and places 3D entities by screen pixels. DrawOverlay is the
 * frame's entry: Begin2D sets up a pixel projection with the origin at the top left, the game
 * flags choose what is drawn, and End2D hands the GL state back to the engine. The two share
 * gStacks, in which End2D records the matrices it pushed so that the next Begin2D can remove them.
 * The font and line helpers change the current 2D draw state, so the order of their calls matters.
 * The placing functions turn pixels into positions in front of a camera.
 */
#include "game/ui/overlay.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>

#include "engine/engine.h"
#include "game/core/flags.h"
#include "game/core/input.h"
#include "game/core/quit.h"
#include "game/core/screen.h"
#include "game/hud/hud.h"
#include "game/locale/locale.h"
#include "game/media/media.h"
#include "game/objects/camera.h"
#include "game/toolbox/textbox.h"
#include "game/ui/debuginfo.h"
#include "game/ui/menu.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/input.h"
#include "runtime/graphics/target.h"

namespace game {

namespace {

// GL calls need a current context with its entry points loaded.
bool GLReady() { return rt::CurrentGraphics() != nullptr && glActiveTexture != nullptr; }

// One matrix stack and the depth it had right after End2D parked the 2D matrix on it (0: none
// parked). A parked matrix is only popped when the stack still stands at that depth, so a fresh
// context or someone else's pop never leads to an underflow.
struct ParkedStack {
  GLenum mode;
  GLenum depthQuery;
  GLenum maxQuery;
  GLint parkedDepth = 0;
};

// Each row gives the matrix mode, the query for its present depth and the query for its limit;
// parkedDepth starts at 0.
ParkedStack gStacks[] = {
    {GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, GL_MAX_MODELVIEW_STACK_DEPTH},
    {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, GL_MAX_PROJECTION_STACK_DEPTH},
    {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH, GL_MAX_TEXTURE_STACK_DEPTH},
    {GL_COLOR, GL_COLOR_MATRIX_STACK_DEPTH, GL_MAX_COLOR_MATRIX_STACK_DEPTH},
};

// The colour matrix exists only where the driver names the imaging subset (GLEW's own flag is
// set whenever the entry points exist, which Mesa exports without the subset).
bool HasImaging() {
  // The extension list is read once, on the first call, and the answer is kept for the rest of the
  // run, so that call needs a current context.
  static const bool imaging = [] {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
      const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
      if (name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), "GL_ARB_imaging") == 0)
        return true;
    }
    return false;
  }();
  return imaging;
}

bool StackAvailable(const ParkedStack& stack) { return stack.mode != GL_COLOR || HasImaging(); }

// value starts at 0, which is what comes back when GL rejects the query and writes nothing.
GLint Query(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Undoes ParkMatrices. When the depth no longer matches, the record is dropped without a pop, so
// the same mismatch is not tried again. The matrix mode is left at whichever stack was popped
// last, and the caller must select its own.
void PopParkedMatrices() {
  glActiveTexture(GL_TEXTURE0);  // the texture stack is that of unit 0
  for (ParkedStack& stack : gStacks) {
    if (!StackAvailable(stack) || stack.parkedDepth == 0) continue;
    if (Query(stack.depthQuery) == stack.parkedDepth) {
      glMatrixMode(stack.mode);
      glPopMatrix();
    }
    stack.parkedDepth = 0;
  }
}

void ParkMatrices() {
  glActiveTexture(GL_TEXTURE0);
  for (ParkedStack& stack : gStacks) {
    if (!StackAvailable(stack)) continue;
    // A stack at depth 1 is pushed to 2, and 2 is recorded. A second call at that depth pushes
    // nothing, which keeps repeated End2D calls from filling the stack.
    const GLint depth = Query(stack.depthQuery);
    if (stack.parkedDepth != 0 && depth == stack.parkedDepth) continue;  // parked already
    // A full stack is left alone, since a push there would only raise a GL overflow error.
    if (depth >= Query(stack.maxQuery)) continue;
    glMatrixMode(stack.mode);
    glPushMatrix();
    stack.parkedDepth = depth + 1;
  }
  glMatrixMode(GL_MODELVIEW);
}

// The fixed-function texture units (the combined image units of shaders may be more).
GLint TextureUnits() {
  const GLint units = Query(GL_MAX_TEXTURE_UNITS);
  return units > 0 ? units : 1;
}

// Acts on the active texture unit only; Begin2D calls it once for each unit.
void DisableTexturing() {
  glDisable(GL_TEXTURE_CUBE_MAP);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_TEXTURE_GEN_R);
  glDisable(GL_TEXTURE_2D);
}

// Units per world unit at the depth where one world unit covers one pixel: the camera distance
// for a field of view across half the screen. Zero for a field of view that has no such depth.
float PixelDepth(int halfWidth, int fov) {
  // With half a width of 960, 90 degrees gives 960 / tan(45) = 960 and 60 degrees about 1663. At 0
  // or 180 degrees and beyond there is no usable result, and callers skip the positioning.
  if (fov <= 0 || fov >= 180) return 0.0f;
  return static_cast<float>(halfWidth) *
         (1.0f / std::tan(static_cast<float>(fov) / 2.0f * 3.14159265f / 180.0f));
}

void PlaceByPixels(engine::Entity entity, int x, int y, int h, int topAligned, int fov) {
  const int hw = ScreenWidth / 2;
  const int hh = ScreenHeight / 2;
  const float depth = PixelDepth(hw, fov);
  if (depth <= 0.0f) return;
  // Screen rows count downward and world y upward, hence the minus sign. On a 1080 high screen, y
  // 50 with h 200 gives 490 when top aligned and 290 otherwise, where the bottom edge y + h is the
  // reference.
  const float py = topAligned != 0 ? -static_cast<float>(y - hh) : -static_cast<float>(y + h - hh);
  engine::PositionEntity(entity, static_cast<float>(x - hw), py, depth);
}

// Selects the registry font with alpha blending, the alpha and the scale; a missing font selects
// none. True when the font exists.
bool SelectFont(const std::string& key, float alpha, float scaleX, float scaleY) {
  // With no such font the blend mode, alpha and scale keep their former values.
  const rt::FontRef font = MediaRegistry.GetFont(key);
  if (!font) {
    rt::SetImageFont(nullptr);
    return false;
  }
  rt::SetBlend(rt::BLEND_ALPHA);
  rt::SetAlpha(alpha);
  rt::SetScale(scaleX, scaleY);
  rt::SetImageFont(font);
  return true;
}

// The 2D scale in force before BeginLines.
float gLineScaleX = 1.0f, gLineScaleY = 1.0f;

void DrawMenu() {
  GameGUI.DrawBackground();
  GameGUI.DrawLogo();
  // The menu uses up the click that came since its last frame; one that comes while the buttons
  // are drawn (the key flushes poll) waits for the next menu frame.
  bool clicked = MouseClicked1 != 0;
  MouseClicked1 = 0;
  const auto& buttons = TButton::List();
  for (size_t i = 0; i < buttons.size(); ++i) {
    TButton& button = *buttons[i];
    button.title = MenuTitle(button.id);
    // On a 1080 high screen button 0 starts at 356.4 and button 5 at 761.4, each 81 pixels below
    // the one before.
    button.y = static_cast<float>(ScreenHeight * (0.33 + button.id * 0.075));
    button.Update();
    // Highlight still tests the rectangle of the previous menu frame, as Draw computes the new
    // one; the click test below uses the new one.
    button.Highlight();
    button.Draw();
    rt::FlushKeys();
    if (button.id < 5 && button.Hover() && clicked) {
      // Cleared before the action, so one click cannot also trigger a later button. The action
      // must leave the button list in place, because button and the loop still use it afterwards.
      clicked = false;
      if (NewMapAction != nullptr) {
        NewMapAction();
        // The map switch ended 2D drawing for its loading frames; the rest of the pass draws in 2D.
        Begin2D();
      }
    }
    if (button.id == 5 && button.Hover() && clicked) QuitProgram();
  }
  if (GameFlags.Get("CURSOR") != 0) GameGUI.DrawCursor();
}

void DrawScroll() {
  engine::ShowEntity(ScrollSprite);
  UseFontScaled("STANDARD", 1.0f, 1.0f, 1.0f);
  if (MainCamera) {
    const engine::Entity camera = MainCamera->cam;
    // Two opposite corners of a rectangle 1.5 units in front of the camera are projected to
    // pixels; their difference gives the width and height of the text area, so the text follows
    // the view's size.
    engine::TFormPoint(-0.9f, 0.57f, 1.5f, camera, {});
    engine::CameraProject(camera, engine::TFormedX(), engine::TFormedY(), engine::TFormedZ());
    const float x1 = engine::ProjectedX(), y1 = engine::ProjectedY();
    engine::TFormPoint(0.9f, -0.57f, 1.5f, camera, {});
    engine::CameraProject(camera, engine::TFormedX(), engine::TFormedY(), engine::TFormedZ());
    const float x2 = engine::ProjectedX(), y2 = engine::ProjectedY();
    const float x = x1, y = y1, width = x2 - x1, height = y2 - y1;
    if (GameFlags.Get("DEBUG") != 0) {
      BeginLines();
      rt::SetColor(0, 255, 0);
      DrawRectOutline(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                      static_cast<int>(height));
      EndLines();
    }
    const std::string text = LocaleTexts.Get("TEST_TEST");
    rt::SetColor(255, 255, 255);
    rt::SetAlpha(0.5f);
    // A half-transparent white copy, moved and enlarged by 0.2 percent, goes underneath; the black
    // text follows at the exact place, giving it a light edge.
    DrawTextBox(text, x * 0.998f, y * 0.998f, width, height, GuiScaleX * 1.002f, 0);
    rt::SetColor(0, 0, 0);
    rt::SetAlpha(1.0f);
    DrawTextBox(text, x, y, width, height, GuiScaleX, 0);
  }
  if (GameFlags.Get("CURSOR") != 0) GameGUI.DrawCursor();
}

}  // namespace

void Begin2D() {
  if (!GLReady()) return;
  // The matrices parked by the last End2D come off first, so the stacks do not grow by one level
  // per frame. The identity loads below then overwrite what is on top.
  PopParkedMatrices();
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is ScreenHeight and top is 0, so y grows downward and one unit is one pixel.
  glOrtho(0.0, ScreenWidth, ScreenHeight, 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const GLint units = TextureUnits();
  // Texturing is switched off on every fixed-function unit, because 3D drawing may have left
  // several enabled. Unit 0 is then made active again, so the enable at the end applies to it
  // alone.
  for (GLint unit = 0; unit < units; ++unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    DisableTexturing();
  }
  glActiveTexture(GL_TEXTURE0);
  glViewport(0, 0, ScreenWidth, ScreenHeight);
  glScissor(0, 0, ScreenWidth, ScreenHeight);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
}

void End2D() {
  const bool gl = GLReady();
  if (gl) {
    // Parking comes before the engine's own state calls, so the 2D matrices are saved before
    // anything there can replace them.
    ParkMatrices();
    DisableTexturing();
    glDisable(GL_BLEND);
  }
  // These calls run even without a ready context; only the direct GL calls depend on it.
  engine::EnableStates();
  engine::ResetStateCache();
  if (gl) {
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);
  }
  // Begin2D switched fog off, so this comes last, after the other states are restored.
  engine::ReapplyCameraFog();
}

void DrawOverlay() {
  Begin2D();
  rt::SetBlend(rt::BLEND_SOLID);
  // The menu takes precedence over the scroll. ScrollSprite is hidden only when both flags are
  // off, so during the menu its visibility stays as it was.
  if (GameFlags.Get("MAINMENU") != 0) {
    DrawMenu();
  } else if (GameFlags.Get("SCROLL") != 0) {
    DrawScroll();
  } else {
    engine::HideEntity(ScrollSprite);
  }
  if (GameFlags.Get("DEBUG") != 0) DrawDebugInformation();
  if (GameFlags.Get("FPS") != 0) DrawFPS();
  End2D();
}

void UseFont(const std::string& key, float alpha) {
  // The scale passed in is replaced by 1 as soon as the font is found, so callers that want
  // another size must set it afterwards. With a missing font the former scale stays.
  if (SelectFont(key, alpha, PixelScale, PixelScale)) rt::SetScale(1.0f, 1.0f);
}

void UseFontScaled(const std::string& key, float alpha, float sx, float sy) {
  SelectFont(key, alpha, GuiScaleX * sx, GuiScaleY * sy);
}

// There is one saved pair, so calls cannot be nested: a second BeginLines would save 1 and 1, and
// EndLines would no longer bring back the caller's scale.
void BeginLines() {
  gLineScaleX = rt::CurrentDrawState().scaleX;
  gLineScaleY = rt::CurrentDrawState().scaleY;
  rt::SetScale(1.0f, 1.0f);
}

void EndLines() { rt::SetScale(gLineScaleX, gLineScaleY); }

void DrawLine2i(int x1, int y1, int x2, int y2) {
  rt::DrawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
               false);
}

// The right and bottom lines lie at x + w and y + h, just past an area of w by h pixels that
// starts at x and y.
void DrawRectOutline(int x, int y, int w, int h) {
  DrawLine2i(x, y, x + w, y);
  DrawLine2i(x + w, y, x + w, y + h);
  DrawLine2i(x, y + h, x + w, y + h);
  DrawLine2i(x, y, x, y + h);
}

// The size is set in any case; with a field of view outside 1 to 179 the sprite keeps its old
// position.
void FitSpriteToScreen(engine::Entity sprite, int x, int y, int w, int h, int topAligned, int fov) {
  engine::ScaleSprite(sprite, static_cast<float>(w), static_cast<float>(h));
  PlaceByPixels(sprite, x, y, h, topAligned, fov);
}

void FitMeshToScreen(engine::Entity mesh, int x, int y, int w, int h, int topAligned, int fov) {
  engine::ScaleEntity(mesh, static_cast<float>(w), static_cast<float>(h), 1.0f);
  PlaceByPixels(mesh, x, y, h, topAligned, fov);
}

void PlaceMeshOnScreen(engine::Entity mesh, int x, int y, float scale, int fov, float sx, float sy,
                       float sz) {
  engine::ScaleEntity(mesh, sx * scale, sy * scale, sz * scale);
  const float depth = PixelDepth(ScreenWidth / 2, fov);
  if (depth <= 0.0f) return;
  // The mesh is moved back by its own scale: at a width of 1920, 90 degrees and scale 10 it lies
  // at 960 + 10 = 970.
  engine::PositionEntity(mesh, static_cast<float>(x - ScreenWidth / 2),
                         -static_cast<float>(y - ScreenHeight / 2), scale + depth);
}

// Moves an entity sideways so that it appears at a pixel while keeping its distance. It is
// attached to the camera for the calculation, so its z is the depth in front of it, and goes back
// to its former parent on every path; global is passed on to that last step.
void PlaceEntityAtPixel(engine::Entity camera, engine::Entity entity, int x, int y, int global, float zoom) {
  const engine::Entity previous = engine::GetParent(entity);
  engine::EntityParent(entity, camera, true);
  const float d = std::fabs(engine::EntityZ(entity));
  if (d > 0.0f && zoom != 0.0f) {
    // k is the number of pixels per unit at depth d. At 1920x1080, zoom 1 and d 2 it is 480, so
    // pixel 1440, 300 lies at 1 and 0.5. A depth or zoom of 0 would make this division or the next
    // ones fail, so the position is then left alone.
    const float k = static_cast<float>(ScreenWidth) * zoom / 2.0f / d;
    engine::PositionEntity(entity, -static_cast<float>(ScreenWidth / 2 - x) / k,
                           static_cast<float>(ScreenHeight / 2 - y) / k, d);
  }
  engine::EntityParent(entity, previous, global != 0);
}

void PlaceSpriteOnScreen(engine::Entity sprite, float x, float y, float w, float h, int centred, float scale,
                         float rotation, float ox, float oy, float oz) {
  const float xs = static_cast<float>(static_cast<int>(x * PixelScale));
  const float ys = static_cast<float>(static_cast<int>(y * PixelScale));
  const float ws = static_cast<float>(static_cast<int>(w * PixelScale));
  const float hs = static_cast<float>(static_cast<int>(h * PixelScale));
  const float width = static_cast<float>(ScreenWidth), height = static_cast<float>(ScreenHeight);
  // Positions are worked out in a 2560 by 1440 layout. At 1920x1080 both factors are 0.75. At
  // 1600x1200 with an AspectRatio of 4/3, f is 0.8333 / 1.3333 = 0.625, the same as e, so the
  // layout is not stretched.
  const float e = width / 2560.0f;
  const float f = AspectRatio != 0.0f ? height / 1440.0f / ((16.0f / 9.0f) / AspectRatio) : 0.0f;
  // Either factor at 0 would divide by zero below, so the sprite is left untouched.
  if (e == 0.0f || f == 0.0f) return;
  // Measured from the screen's middle: at a width of 1920 an xs of 960 gives 0 and 1440 gives 480
  // / 0.75 = 640, before ox is added.
  float px = ox + (xs - width * e / 2.0f) / e;
  float py = oy + 1.0f - (ys - height * f / 2.0f) / f;
  const float pz = oz + static_cast<float>(ScreenWidth / 2);
  if (centred == 0) {
    px += ws / 2.0f;
    py += hs / 2.0f;
  }
  engine::PositionEntity(sprite, px, py, pz);
  engine::ScaleSprite(sprite, scale * ws / 2.0f, scale * hs / 2.0f);
  engine::RotateSprite(sprite, rotation);
}

void DrawTextLines(const std::string& text, float x, float y, const std::string& separator) {
  for (const std::string& line : SplitText(text, separator)) {
    rt::DrawText(line, x, y);
    // The step is cut to whole pixels and measured from each line's own text, so lines may advance
    // by different amounts.
    y += static_cast<float>(static_cast<int>(rt::TextHeight(line) * PixelScale));
  }
}

void ReattachCanvas(rt::GraphicsTarget* target) {
  if (target == nullptr) return;
  rt::SetGraphics(target);
  const int width = target->TargetWidth();
  const int height = target->TargetHeight();
  // The target is already current here; when the size is unchanged, nothing more has to be done.
  if (engine::GraphicsWidth() == width && engine::GraphicsHeight() == height) return;
  engine::BeginEngine2D();
  rt::SetGraphics(target);
  rt::SetViewport(0, 0, width, height);
  engine::EndEngine2D();
  engine::SetGraphicsSize(width, height);
}

// Uses the engine's graphics size, not ScreenWidth and ScreenHeight as Begin2D does. The modelview
// matrix is selected but not reset, so it stays as BeginEngine2D left it. Each call needs an
// EndOrtho2D, even without a ready context, since the engine's 2D mode is entered before that
// test.
void BeginOrtho2D() {
  engine::BeginEngine2D();
  if (!GLReady()) return;
  glDisable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, engine::GraphicsWidth(), engine::GraphicsHeight(), 0.0, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
}

void EndOrtho2D() { engine::EndEngine2D(); }

}  // namespace game
