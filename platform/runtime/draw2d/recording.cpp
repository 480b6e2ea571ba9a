/*
 * Keeps drawing calls as a list of records instead of rendering them. Each drawing method copies
 * its arguments and state into a new entry at the end of the list, and CallsOf and Texts filter
 * that list without changing its order. Clear is the one call that also paints the back buffer,
 * which ReadPixels copies from.
 */
#include "runtime/draw2d/recording.h"

namespace rt {

namespace {
// Fills what the drawing kinds have in common; fields that a kind does not set keep their
// defaults, such as a null image for a rectangle.
DrawCall Call(DrawCall::Kind kind, const DrawState& state) {
  DrawCall call;
  call.kind = kind;
  call.state = state;
  return call;
}
}  // namespace

RecordingBackend::RecordingBackend(int width, int height)
    : width_(width), height_(height), backBuffer_(width, height, 0xFF000000u) {}

void RecordingBackend::Clear(const Viewport& viewport, int red, int green, int blue) {
  DrawCall call;
  call.kind = DrawCall::Kind::Clear;
  call.state.viewport = viewport;
  call.state.red = red;
  call.state.green = green;
  call.state.blue = blue;
  calls_.push_back(call);
  // Packs opaque ARGB: (0, 0, 64) becomes 0xFF000040. The channels must lie in 0 to 255, because a
  // larger value would spill into its neighbour.
  const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(red) << 16) |
                          (static_cast<uint32_t>(green) << 8) | static_cast<uint32_t>(blue);
  for (int y = viewport.y; y < viewport.y + viewport.height; ++y) {
    for (int x = viewport.x; x < viewport.x + viewport.width; ++x) backBuffer_.WritePixel(x, y, colour);
  }
}

void RecordingBackend::Rect(const DrawState& state, float x, float y, float width, float height) {
  DrawCall call = Call(DrawCall::Kind::Rect, state);
  call.x = x, call.y = y, call.width = width, call.height = height;
  calls_.push_back(call);
}

void RecordingBackend::Line(const DrawState& state, float x1, float y1, float x2, float y2, bool lastPixel) {
  DrawCall call = Call(DrawCall::Kind::Line, state);
  call.x = x1, call.y = y1, call.x2 = x2, call.y2 = y2, call.lastPixel = lastPixel;
  calls_.push_back(call);
}

void RecordingBackend::Oval(const DrawState& state, float x, float y, float width, float height) {
  DrawCall call = Call(DrawCall::Kind::Oval, state);
  call.x = x, call.y = y, call.width = width, call.height = height;
  calls_.push_back(call);
}

void RecordingBackend::DrawImage(const DrawState& state, const Image& image, const ImageDraw& draw) {
  DrawCall call = Call(DrawCall::Kind::Image, state);
  call.x = draw.x, call.y = draw.y, call.width = draw.width, call.height = draw.height;
  // Only the address is kept, so the image must still be alive when a test looks through this
  // pointer; the same goes for the font of a text call.
  call.image = &image;
  call.imageDraw = draw;
  calls_.push_back(call);
}

void RecordingBackend::DrawText(const DrawState& state, ImageFont& font, std::string_view text, float x,
                                float y) {
  DrawCall call = Call(DrawCall::Kind::Text, state);
  call.x = x, call.y = y;
  call.font = &font;
  // Copied, because the characters behind the view may be gone by the time the test reads the
  // record.
  call.text = std::string(text);
  calls_.push_back(call);
}

std::optional<Pixmap> RecordingBackend::ReadPixels(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  Pixmap out(width, height, 0);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) out.WritePixel(col, row, backBuffer_.ReadPixel(x + col, y + row));
  }
  return out;
}

std::vector<DrawCall> RecordingBackend::CallsOf(DrawCall::Kind kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& call : calls_) {
    if (call.kind == kind) out.push_back(call);
  }
  return out;
}

std::vector<std::string> RecordingBackend::Texts() const {
  std::vector<std::string> out;
  for (const DrawCall& call : calls_) {
    if (call.kind == DrawCall::Kind::Text) out.push_back(call.text);
  }
  return out;
}

namespace {
class FixedMetricFont final : public ImageFont {
 public:
  FixedMetricFont(int advance, int height) : ImageFont(height, 0, true), advance_(advance) {}

 protected:
  // Sets the advance alone and leaves the coverage buffer untouched, so text can be measured
  // without a font file.
  void Render(char32_t, Glyph& glyph, std::vector<uint8_t>&) override { glyph.advance = advance_; }

 private:
  int advance_;
};
}  // namespace

FontRef MakeFixedMetricFont(int advance, int height) {
  return std::make_shared<FixedMetricFont>(advance, height);
}

}  // namespace rt
