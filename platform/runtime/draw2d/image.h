// Images of the 2D layer: a pixmap that can be drawn, with its handle (the point of the image
// that lands on the drawing position). The pixels stay on the CPU; each GL context uploads its
// own texture of them when the image is first drawn there and again after the pixels changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/pixmap.h"

namespace rt {

class Image {
 public:
  explicit Image(Pixmap pixels);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int Width() const { return pixels_.Width(); }
  int Height() const { return pixels_.Height(); }
  const Pixmap& Pixels() const { return pixels_; }
  // Copies source into the image with its top-left corner at (x, y); parts outside are dropped.
  void WritePixels(const Pixmap& source, int x, int y);

  float HandleX() const { return handleX_; }
  float HandleY() const { return handleY_; }
  void SetHandle(float x, float y);

  // A process-wide unique id and a version that changes with every change of the pixels, so a
  // backend knows when its texture is stale.
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }

 private:
  Pixmap pixels_;
  float handleX_ = 0.0f;
  float handleY_ = 0.0f;
  uint64_t id_;
  uint64_t version_ = 1;
};

using ImageRef = std::shared_ptr<Image>;

// Loads an image through the pixmap loaders; nullptr when the file is missing or not a picture.
ImageRef LoadImage(const std::string& path);
// An image of a copy of the pixmap; nullptr for an empty pixmap.
ImageRef LoadImage(const Pixmap& pixmap);
// A transparent black image of w x h pixels (a target for GrabImage); nullptr unless w, h > 0.
ImageRef CreateImage(int width, int height);

int ImageWidth(const ImageRef& image);   // 0 for nullptr
int ImageHeight(const ImageRef& image);  // 0 for nullptr
// Puts the handle at the image's centre, or at (x, y) in image pixels; nothing for nullptr.
void MidHandleImage(const ImageRef& image);
void SetImageHandle(const ImageRef& image, float x, float y);

}  // namespace rt
