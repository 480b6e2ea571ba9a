// The recording backend of the 2D layer, for tests without a display: every call is kept, with
// the drawing state it was made in, in a list the test reads back. Use it with
//
//   auto recorder = std::make_shared<rt::RecordingBackend>(1280, 800);
//   rt::SetDrawBackend(recorder);              // also resets the drawing state
//   rt::SetImageFont(rt::MakeFixedMetricFont(10, 20));
//   ... code under test ...
//   recorder->Texts();                         // {"Hello ", "w"}
//   recorder->Calls()[0].state.red;            // the colour of the first call
//   rt::SetDrawBackend(nullptr);               // back to the current graphics
//
// Its back buffer is a pixmap that Cls fills with the clear colour and that GrabImage reads;
// tests may paint into it. Images, lines and text are not rendered into it.
#pragma once

#include <string>
#include <vector>

#include "runtime/draw2d/backend.h"
#include "runtime/draw2d/font.h"

namespace rt {

struct DrawCall {
  enum class Kind { Clear, Rect, Line, Oval, Image, Text };
  Kind kind = Kind::Rect;
  DrawState state;     // for Clear: only the viewport, and the clear colour as red/green/blue
  float x = 0, y = 0;  // rectangle, oval and text position; line start
  float width = 0, height = 0;
  float x2 = 0, y2 = 0;  // line end
  bool lastPixel = false;
  const Image* image = nullptr;
  ImageDraw imageDraw;
  const ImageFont* font = nullptr;
  std::string text;
};

class RecordingBackend final : public DrawBackend {
 public:
  RecordingBackend(int width, int height);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Clear(const Viewport& viewport, int red, int green, int blue) override;
  void Rect(const DrawState& state, float x, float y, float width, float height) override;
  void Line(const DrawState& state, float x1, float y1, float x2, float y2, bool lastPixel) override;
  void Oval(const DrawState& state, float x, float y, float width, float height) override;
  void DrawImage(const DrawState& state, const Image& image, const ImageDraw& draw) override;
  void DrawText(const DrawState& state, ImageFont& font, std::string_view text, float x, float y) override;
  std::optional<Pixmap> ReadPixels(int x, int y, int width, int height) override;

  const std::vector<DrawCall>& Calls() const { return calls_; }
  std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  void ClearCalls() { calls_.clear(); }
  Pixmap& BackBuffer() { return backBuffer_; }

 private:
  int width_;
  int height_;
  std::vector<DrawCall> calls_;
  Pixmap backBuffer_;
};

// A font with fixed metrics for tests: every character from 32 up advances `advance` pixels,
// the height is `height` (ascent = height); its glyphs have no pixels.
FontRef MakeFixedMetricFont(int advance, int height);

}  // namespace rt
