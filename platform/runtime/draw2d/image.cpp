/*
 * Makes images from files, pixmaps or a bare size and lets backends follow them by id and version.
 * A write raises the version, which marks textures of the older pixels as stale, and the
 * destructor announces the id so that listeners can drop what they keep for it.
 */
#include "runtime/draw2d/image.h"

#include <atomic>
#include <utility>

#include "runtime/draw2d/backend.h"

namespace rt {

namespace {
// Atomic, so images made on different threads still get distinct ids.
std::atomic<uint64_t> nextImageId{1};
}

Image::Image(Pixmap pixels) : pixels_(std::move(pixels)), id_(nextImageId++) {}

Image::~Image() { NotifyImageGone(id_); }

void Image::WritePixels(const Pixmap& source, int x, int y) {
  for (int row = 0; row < source.Height(); ++row) {
    for (int col = 0; col < source.Width(); ++col) {
      pixels_.WritePixel(x + col, y + row, source.ReadPixel(col, row));
    }
  }
  // Raised once for the whole copy, after the last pixel is in place.
  ++version_;
}

void Image::SetHandle(float x, float y) {
  handleX_ = x;
  handleY_ = y;
}

ImageRef LoadImage(const std::string& path) {
  std::optional<Pixmap> pixmap = LoadPixmap(path);
  if (!pixmap || pixmap->Empty()) return nullptr;
  return std::make_shared<Image>(std::move(*pixmap));
}

ImageRef LoadImage(const Pixmap& pixmap) {
  if (pixmap.Empty()) return nullptr;
  return std::make_shared<Image>(pixmap);
}

ImageRef CreateImage(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_shared<Image>(Pixmap(width, height, 0));
}

int ImageWidth(const ImageRef& image) { return image ? image->Width() : 0; }
int ImageHeight(const ImageRef& image) { return image ? image->Height() : 0; }

void MidHandleImage(const ImageRef& image) {
  if (image) image->SetHandle(image->Width() * 0.5f, image->Height() * 0.5f);
}

void SetImageHandle(const ImageRef& image, float x, float y) {
  if (image) image->SetHandle(x, y);
}

}  // namespace rt
