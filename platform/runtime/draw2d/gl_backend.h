// The GL backend of the 2D layer: draws into the GL context of one graphics target (compatibility
// profile, immediate mode). Every call saves the GL state it changes and restores it before it
// returns, so the engine's 3D state and the 2D drawing never leak into each other. Textures of
// images and glyph pages are made in the target's context on first use and remade when the
// pixels change; those of images and fonts that went away are freed at the next call.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "runtime/draw2d/backend.h"

namespace rt {

class GraphicsTarget;

class GLBackend final : public DrawBackend, public ResourceListener {
 public:
  explicit GLBackend(GraphicsTarget& target);
  ~GLBackend() override;
  GLBackend(const GLBackend&) = delete;
  GLBackend& operator=(const GLBackend&) = delete;

  int Width() const override;
  int Height() const override;
  void Clear(const Viewport& viewport, int red, int green, int blue) override;
  void Rect(const DrawState& state, float x, float y, float width, float height) override;
  void Line(const DrawState& state, float x1, float y1, float x2, float y2, bool lastPixel) override;
  void Oval(const DrawState& state, float x, float y, float width, float height) override;
  void DrawImage(const DrawState& state, const Image& image, const ImageDraw& draw) override;
  void DrawText(const DrawState& state, ImageFont& font, std::string_view text, float x, float y) override;
  std::optional<Pixmap> ReadPixels(int x, int y, int width, int height) override;

  // Frees every texture; the target's context must be current.
  void ReleaseResources();
  // Whether the context current now is the one this backend was made in (when that can be
  // told: a context the backend cannot identify counts as its own).
  bool MadeInCurrentContext() const;

  void ImageGone(uint64_t imageId) override { goneImages_.push_back(imageId); }
  void FontGone(uint64_t fontId) override { goneFonts_.push_back(fontId); }

 private:
  struct Texture {
    unsigned name = 0;
    uint64_t version = 0;
  };
  void FreeGone();
  unsigned ImageTexture(const Image& image);
  unsigned GlyphPageTexture(ImageFont& font, int page);

  GraphicsTarget& target_;
  const void* context_;  // the GL context the textures belong to, nullptr when unknown
  std::map<uint64_t, Texture> images_;
  std::map<std::pair<uint64_t, int>, Texture> glyphPages_;
  std::vector<uint64_t> goneImages_;
  std::vector<uint64_t> goneFonts_;
};

}  // namespace rt
