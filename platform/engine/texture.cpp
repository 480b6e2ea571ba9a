// Textures: pixels kept on the CPU per frame (the renderer uploads them when they change), their
// blend, coordinate set and texture matrix settings.
#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"

namespace engine {
namespace detail {
// Gives null once the handle's texture has been freed; the functions below that take a handle test
// for this, which makes stale handles harmless. The world keeps ownership of the data.
TextureData* GetTextureData(Texture texture) { return GetWorld().textures.Get(texture); }
}  // namespace detail

using detail::GetTextureData;
using detail::GetWorld;
using detail::TextureData;

namespace {

// Limit for each side in CreateTexture. At the limit one frame has 16384 * 16384 = 268,435,456
// pixels, or 1 GiB at 4 bytes each.
constexpr int kMaxTextureSide = 16384;

// Without the alpha flag a texture is opaque.
void ApplyFlags(std::vector<uint32_t>& pixels, int flags) {
  // Bit 2 is the alpha flag. Without it the top byte is forced on, so 0x00112233 becomes
  // 0xFF112233.
  if ((flags & 2) != 0) return;
  for (uint32_t& p : pixels) p |= 0xFF000000u;
}

// Last step of every load or create. The frames must already be in place, because the version list
// is sized from them and BufferToTex indexes it by frame without a further check.
Texture AddTexture(std::unique_ptr<TextureData> data) {
  data->id = GetWorld().next_id++;
  data->frame_versions.assign(data->frames.size(), 1);
  return GetWorld().textures.Add(std::move(data));
}

// Folds three failures into one empty result: the path does not resolve, the file does not decode,
// or the image has no pixels. Callers can then divide and copy without testing for an empty image.
std::optional<rt::Pixmap> LoadImageFile(const std::string& path) {
  const std::optional<std::string> resolved = rt::ResolvePath(path);
  if (!resolved) return std::nullopt;
  std::optional<rt::Pixmap> pixmap = rt::LoadPixmap(*resolved);
  if (!pixmap || pixmap->Empty()) return std::nullopt;
  return pixmap;
}

}  // namespace

Texture LoadTexture(const std::string& path, int flags) {
  std::optional<rt::Pixmap> pixmap = LoadImageFile(path);
  if (!pixmap) return {};
  auto data = std::make_unique<TextureData>();
  // The name is the path as the caller wrote it, not the resolved one.
  data->name = path;
  data->flags = flags;
  data->width = pixmap->Width();
  data->height = pixmap->Height();
  // Copies all rows in one go into a single frame. The sides are widened before multiplying so
  // that the product is not computed in int.
  data->frames.emplace_back(pixmap->Pixels(), pixmap->Pixels() + static_cast<size_t>(data->width) *
                                                                     static_cast<size_t>(data->height));
  ApplyFlags(data->frames.back(), flags);
  return AddTexture(std::move(data));
}

// Cuts a sheet of equal frames, numbered left to right and then top to bottom, and keeps only the
// requested run. A run that does not fit entirely gives an empty handle rather than a shorter
// animation.
Texture LoadAnimTexture(const std::string& path, int flags, int frame_width, int frame_height,
                        int first_frame, int frame_count) {
  // Has to come before the divisions below, which would otherwise divide by zero.
  if (frame_width <= 0 || frame_height <= 0 || first_frame < 0 || frame_count <= 0) return {};
  std::optional<rt::Pixmap> pixmap = LoadImageFile(path);
  if (!pixmap) return {};
  // Integer division drops a partial strip at the right or bottom edge: a 70-pixel width with
  // 32-pixel frames gives 2 columns.
  const int columns = pixmap->Width() / frame_width, rows = pixmap->Height() / frame_height;
  // The sum is taken in long long because two large ints could overflow. In a 2 x 1 sheet, first
  // frame 1 with count 2 gives 3 > 2 and is refused.
  if (columns <= 0 || rows <= 0 ||
      static_cast<long long>(first_frame) + frame_count > static_cast<long long>(columns) * rows) {
    return {};
  }
  auto data = std::make_unique<TextureData>();
  data->name = path;
  data->flags = flags;
  data->width = frame_width;
  data->height = frame_height;
  for (int f = first_frame; f < first_frame + frame_count; ++f) {
    // With 4 columns of 32 x 32 frames, frame 5 is column 5 % 4 = 1 and row 5 / 4 = 1, so its
    // corner is at (32, 32).
    const int ox = (f % columns) * frame_width, oy = (f / columns) * frame_height;
    std::vector<uint32_t> pixels(static_cast<size_t>(frame_width) * static_cast<size_t>(frame_height));
    for (int y = 0; y < frame_height; ++y) {
      for (int x = 0; x < frame_width; ++x) {
        pixels[static_cast<size_t>(y) * static_cast<size_t>(frame_width) + static_cast<size_t>(x)] =
            pixmap->ReadPixel(ox + x, oy + y);
      }
    }
    ApplyFlags(pixels, flags);
    data->frames.push_back(std::move(pixels));
  }
  return AddTexture(std::move(data));
}

// Bad sizes or frame counts give an empty handle before anything is allocated. The flags are only
// stored here: every pixel starts at 0, alpha included, and BufferToTex applies the alpha rule
// when a frame is filled.
Texture CreateTexture(int width, int height, int flags, int frames) {
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide || frames <= 0 ||
      frames > 4096) {
    return {};
  }
  auto data = std::make_unique<TextureData>();
  data->flags = flags;
  data->width = width;
  data->height = height;
  data->frames.assign(static_cast<size_t>(frames),
                      std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), 0u));
  return AddTexture(std::move(data));
}

void FreeTexture(Texture texture) {
  detail::World& world = GetWorld();
  const TextureData* t = GetTextureData(texture);
  if (t == nullptr) return;
  // The renderer needs the texture's data to find what it holds for it, so it is told before
  // Remove takes the entry away.
  if (world.renderer) world.renderer->ReleaseTexture(*t);
  world.textures.Remove(texture);
}

bool TextureExists(Texture texture) { return GetTextureData(texture) != nullptr; }

// The size queries give 0 for a freed texture, so callers need not test the handle first.
int TextureWidth(Texture texture) {
  const TextureData* t = GetTextureData(texture);
  return t != nullptr ? t->width : 0;
}
int TextureHeight(Texture texture) {
  const TextureData* t = GetTextureData(texture);
  return t != nullptr ? t->height : 0;
}
int TextureFrames(Texture texture) {
  const TextureData* t = GetTextureData(texture);
  return t != nullptr ? static_cast<int>(t->frames.size()) : 0;
}
std::string TextureName(Texture texture) {
  const TextureData* t = GetTextureData(texture);
  return t != nullptr ? t->name : std::string();
}

void TextureBlend(Texture texture, int blend) {
  if (TextureData* t = GetTextureData(texture)) t->blend = blend;
}
void TextureCoords(Texture texture, int coord_set) {
  // Only sets 0 and 1 exist; 5 becomes 1 and -3 becomes 0.
  if (TextureData* t = GetTextureData(texture)) t->coord_set = std::clamp(coord_set, 0, 1);
}
void ScaleTexture(Texture texture, float u_scale, float v_scale) {
  // Like the other setters here, this changes only the stored setting. Pixels and frame versions
  // stay as they are.
  if (TextureData* t = GetTextureData(texture)) {
    t->u_scale = u_scale;
    t->v_scale = v_scale;
  }
}
void RotateTexture(Texture texture, float angle) {
  if (TextureData* t = GetTextureData(texture)) t->angle = angle;
}
void PositionTexture(Texture texture, float u, float v) {
  if (TextureData* t = GetTextureData(texture)) {
    t->u_pos = u;
    t->v_pos = v;
  }
}

// The caller's buffer must hold width * height ARGB values, since a whole frame is always read. A
// stale handle, a null buffer or a frame out of range leaves the texture unchanged.
void BufferToTex(Texture texture, const uint32_t* argb_pixels, int frame) {
  TextureData* t = GetTextureData(texture);
  if (t == nullptr || argb_pixels == nullptr || frame < 0 || frame >= static_cast<int>(t->frames.size())) {
    return;
  }
  std::vector<uint32_t>& pixels = t->frames[static_cast<size_t>(frame)];
  std::memcpy(pixels.data(), argb_pixels, pixels.size() * sizeof(uint32_t));
  // Runs after the copy, because the copy brings in the caller's alpha bytes.
  ApplyFlags(pixels, t->flags);
  // The raised version marks this frame as changed; other frames keep theirs.
  ++t->frame_versions[static_cast<size_t>(frame)];
}

// The pointer leads into the stored frame, so it must not be used after the texture is freed.
// BufferToTex writes into the same memory, so its changes show through a pointer obtained earlier.
const uint32_t* TexturePixels(Texture texture, int frame) {
  const TextureData* t = GetTextureData(texture);
  if (t == nullptr || frame < 0 || frame >= static_cast<int>(t->frames.size())) return nullptr;
  return t->frames[static_cast<size_t>(frame)].data();
}

void BackBufferToTex(Texture texture, int frame) {
  TextureData* t = GetTextureData(texture);
  // The frame is checked here so that the renderer is handed only an existing one.
  if (t == nullptr || frame < 0 || frame >= static_cast<int>(t->frames.size())) return;
  if (GetWorld().renderer) GetWorld().renderer->CopyBackBuffer(*t, frame);
}

}  // namespace engine
