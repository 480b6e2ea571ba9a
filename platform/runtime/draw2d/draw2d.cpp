/*
 * Holds the 2D drawing state and turns drawing calls into calls on a backend. The setters change
 * one shared layer; a drawing call then picks the backend, fixes the viewport and hands the state
 * over with its arguments. An override set through SetDrawBackend goes first, otherwise the
 * current graphics target gets its own GL backend, made when first needed. With neither, drawing
 * calls do nothing, while the setters still take effect for later calls.
 */
#include "runtime/draw2d/draw2d.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "runtime/draw2d/gl_backend.h"
#include "runtime/graphics/target.h"

namespace rt {

namespace {

// The state shared by the functions below. Colours, font and viewport belong to the layer and not
// to a target, so they stay when the current target changes; the GL backends are kept per target,
// found by its address.
struct Layer {
  std::shared_ptr<DrawBackend> override;
  std::map<GraphicsTarget*, std::shared_ptr<GLBackend>> glBackends;
  DrawState state;
  bool viewportSet = false;  // otherwise the viewport is the whole target
  int clsRed = 0, clsGreen = 0, clsBlue = 0;
  FontRef font;
};

// The release listener is registered at the first use of the layer, and the static makes that
// happen once.
Layer& TheLayer() {
  static Layer layer;
  // A target that goes away takes its textures with it, while its context is still current.
  static const int releaseListener = AddTargetReleaseListener(ReleaseDrawResources);
  (void)releaseListener;
  return layer;
}

DrawBackend* Backend() {
  Layer& layer = TheLayer();
  if (layer.override) return layer.override.get();
  GraphicsTarget* target = CurrentGraphics();
  if (target == nullptr) return nullptr;
  // For a new target this inserts an empty entry. backend is a reference into the map, so the
  // assignment below fills or replaces that entry.
  std::shared_ptr<GLBackend>& backend = layer.glBackends[target];
  // A target whose context was made anew (or a new target at a freed one's address) starts
  // with fresh textures; the old ones went with their context.
  if (!backend || !backend->MadeInCurrentContext()) backend = std::make_shared<GLBackend>(*target);
  return backend.get();
}

// The state as a backend gets it: the viewport made concrete.
const DrawState& StateFor(DrawBackend& backend) {
  Layer& layer = TheLayer();
  // Written at each call until a viewport is set, so the area follows the size of the backend in
  // use. A viewport that was set is passed on unchanged.
  if (!layer.viewportSet) layer.state.viewport = {0, 0, backend.Width(), backend.Height()};
  return layer.state;
}

// Moves the start to the other edge when the size is negative: x 10 with width -4 becomes x 6 with
// width 4. It serves y and height as well.
void Normalise(float& x, float& width) {
  if (width < 0.0f) {
    x += width;
    width = -width;
  }
}

}  // namespace

void SetDrawBackend(std::shared_ptr<DrawBackend> backend) {
  TheLayer().override = std::move(backend);
  // A new backend starts from the default state, and settings and font of the earlier one are
  // dropped. Callers must set theirs after this call.
  ResetDrawState();
}

DrawBackend* CurrentDrawBackend() { return Backend(); }

void ReleaseDrawResources(GraphicsTarget* target) {
  Layer& layer = TheLayer();
  auto found = layer.glBackends.find(target);
  // A target that was not drawn to through a GL backend has no entry, and nothing is to be freed.
  if (found == layer.glBackends.end()) return;
  found->second->ReleaseResources();
  layer.glBackends.erase(found);
}

void ResetDrawState() {
  Layer& layer = TheLayer();
  // The fresh state has an empty viewport. With viewportSet false, StateFor fills in the full area
  // before a backend sees it. The GL backends and their textures are kept.
  layer.state = DrawState{};
  layer.viewportSet = false;
  layer.clsRed = layer.clsGreen = layer.clsBlue = 0;
  layer.font.reset();
}

const DrawState& CurrentDrawState() {
  // Without a backend there is no size to take, so the viewport is returned as last stored,
  // possibly empty.
  if (DrawBackend* backend = Backend()) return StateFor(*backend);
  return TheLayer().state;
}

void SetClsColor(int red, int green, int blue) {
  Layer& layer = TheLayer();
  layer.clsRed = std::clamp(red, 0, 255);
  layer.clsGreen = std::clamp(green, 0, 255);
  layer.clsBlue = std::clamp(blue, 0, 255);
}

void Cls() {
  DrawBackend* backend = Backend();
  if (backend == nullptr) return;
  const Layer& layer = TheLayer();
  // Clears the viewport area, not the whole target, in the colour from SetClsColor; the drawing
  // colour, alpha and blend mode play no part.
  backend->Clear(StateFor(*backend).viewport, layer.clsRed, layer.clsGreen, layer.clsBlue);
}

void SetColor(int red, int green, int blue) {
  DrawState& state = TheLayer().state;
  state.red = std::clamp(red, 0, 255);
  state.green = std::clamp(green, 0, 255);
  state.blue = std::clamp(blue, 0, 255);
}

void SetAlpha(float alpha) {
  // NaN counts as fully transparent.
  TheLayer().state.alpha = alpha >= 0.0f ? std::min(alpha, 1.0f) : 0.0f;
}

float GetAlpha() { return TheLayer().state.alpha; }

void SetBlend(int mode) {
  // The modes are the consecutive values 1 to 5. Another number is ignored and the earlier mode
  // stays.
  if (mode >= BLEND_MASK && mode <= BLEND_MULTIPLY) TheLayer().state.blend = mode;
}

int GetBlend() { return TheLayer().state.blend; }

void SetScale(float scaleX, float scaleY) {
  DrawState& state = TheLayer().state;
  state.scaleX = scaleX;
  state.scaleY = scaleY;
}

void SetOrigin(float x, float y) {
  DrawState& state = TheLayer().state;
  state.originX = x;
  state.originY = y;
}

void SetViewport(int x, int y, int width, int height) {
  Layer& layer = TheLayer();
  // A negative size becomes 0, an empty area. From here on the viewport no longer follows the
  // target's size, until ResetDrawState.
  layer.state.viewport = {x, y, std::max(width, 0), std::max(height, 0)};
  layer.viewportSet = true;
}

// Goes through CurrentDrawState so that an unset viewport is reported as the whole target.
Viewport GetViewport() { return CurrentDrawState().viewport; }

void DrawRect(float x, float y, float width, float height) {
  DrawBackend* backend = Backend();
  if (backend == nullptr) return;
  // Backends rely on sizes that are not negative, so both axes are turned round before the call.
  Normalise(x, width);
  Normalise(y, height);
  backend->Rect(StateFor(*backend), x, y, width, height);
}

void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
  if (DrawBackend* backend = Backend()) backend->Line(StateFor(*backend), x1, y1, x2, y2, lastPixel);
}

void DrawOval(float x, float y, float width, float height) {
  DrawBackend* backend = Backend();
  if (backend == nullptr) return;
  Normalise(x, width);
  Normalise(y, height);
  backend->Oval(StateFor(*backend), x, y, width, height);
}

void DrawImage(const ImageRef& image, float x, float y) {
  if (!image) return;
  const float w = static_cast<float>(image->Width());
  const float h = static_cast<float>(image->Height());
  if (DrawBackend* backend = Backend()) {
    // The drawn size and the source part are both the full image, so one image pixel covers one
    // unit before the scale.
    backend->DrawImage(StateFor(*backend), *image,
                       {x, y, w, h, image->HandleX(), image->HandleY(), 0, 0, w, h});
  }
}

void DrawImageRect(const ImageRef& image, float x, float y, float width, float height) {
  if (!image) return;
  const float w = static_cast<float>(image->Width());
  const float h = static_cast<float>(image->Height());
  // The handle is stretched with the image.
  if (w <= 0.0f || h <= 0.0f) return;
  // An image 64 wide with its handle at 32, drawn 128 wide, gets the handle at 64. The check above
  // keeps a zero size out of the division. A negative width is passed on and turns the handle's
  // sign too.
  const float hx = image->HandleX() * width / w;
  const float hy = image->HandleY() * height / h;
  if (DrawBackend* backend = Backend()) {
    backend->DrawImage(StateFor(*backend), *image, {x, y, width, height, hx, hy, 0, 0, w, h});
  }
}

void DrawSubImageRect(const ImageRef& image, float x, float y, float width, float height, float sx, float sy,
                      float sw, float sh) {
  if (!image) return;
  if (DrawBackend* backend = Backend()) {
    // The handle is given as 0, 0, so the image's own handle does not move a partial draw.
    backend->DrawImage(StateFor(*backend), *image, {x, y, width, height, 0, 0, sx, sy, sw, sh});
  }
}

void GrabImage(const ImageRef& image, int x, int y) {
  if (!image) return;
  DrawBackend* backend = Backend();
  if (backend == nullptr) return;
  // Reads an area of the image's own size with its top-left corner at x, y. When the backend
  // cannot read, the image keeps its pixels.
  if (std::optional<Pixmap> pixels = backend->ReadPixels(x, y, image->Width(), image->Height())) {
    image->WritePixels(*pixels, 0, 0);
  }
}

void SetImageFont(FontRef font) { TheLayer().font = std::move(font); }

const FontRef& GetImageFont() { return TheLayer().font; }

float TextWidth(std::string_view text) {
  const FontRef& font = TheLayer().font;
  // Without a font a text measures 0 in both directions, and DrawText draws nothing, so layout
  // code can run before a font is set.
  return font ? font->TextWidth(text) : 0.0f;
}

float TextHeight(std::string_view) {
  const FontRef& font = TheLayer().font;
  // The height is that of the font, whatever the text, even an empty one.
  return font ? static_cast<float>(font->Height()) : 0.0f;
}

void DrawText(std::string_view text, float x, float y) {
  const FontRef& font = TheLayer().font;
  if (!font) return;
  if (DrawBackend* backend = Backend()) backend->DrawText(StateFor(*backend), *font, text, x, y);
}

}  // namespace rt
