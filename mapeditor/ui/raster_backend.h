// A 2D-layer backend that renders on the CPU into a pixmap: the editor draws its grid picture
// with it, so the picture is the same with or without a display and can be saved as PNG.
// Rectangles, images (nearest sampling, tinted by the colour), lines and ovals are rendered
// with the blend modes of the layer; text is rendered from the font's glyph coverage.
#pragma once

#include "runtime/draw2d/backend.h"

namespace editor {

class RasterBackend final : public rt::DrawBackend {
 public:
  RasterBackend(int width, int height);
  int Width() const override { return pixels_.Width(); }
  int Height() const override { return pixels_.Height(); }
  void Clear(const rt::Viewport& viewport, int red, int green, int blue) override;
  void Rect(const rt::DrawState& state, float x, float y, float width, float height) override;
  void Line(const rt::DrawState& state, float x1, float y1, float x2, float y2, bool lastPixel) override;
  void Oval(const rt::DrawState& state, float x, float y, float width, float height) override;
  void DrawImage(const rt::DrawState& state, const rt::Image& image, const rt::ImageDraw& draw) override;
  void DrawText(const rt::DrawState& state, rt::ImageFont& font, std::string_view text, float x,
                float y) override;
  std::optional<rt::Pixmap> ReadPixels(int x, int y, int width, int height) override;

  const rt::Pixmap& Pixels() const { return pixels_; }

 private:
  // Mixes one source pixel (ARGB, alpha 0..1 already combined) into (x, y) by the blend mode.
  void Put(const rt::DrawState& state, int x, int y, uint32_t argb, float alpha);
  rt::Pixmap pixels_;
};

}  // namespace editor
