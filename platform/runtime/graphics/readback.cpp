// glReadPixels of the current context into a pixmap, rows flipped to top first.
#include "runtime/graphics/readback.h"

#include <GL/glew.h>

#include <algorithm>
#include <vector>

#include "runtime/graphics/target.h"

namespace rt {

Pixmap ReadBackBuffer(int x, int y, int w, int h) {
  GraphicsTarget* target = CurrentGraphics();
  if (target == nullptr || w <= 0 || h <= 0) return {};
  Pixmap out(w, h, 0);
  const int tw = target->TargetWidth();
  const int th = target->TargetHeight();
  // Clip to the target: GL leaves pixels outside the framebuffer undefined.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, tw), y1 = std::min(y + h, th);
  if (x0 >= x1 || y0 >= y1) return out;
  const int cw = x1 - x0, ch = y1 - y0;

  GLint readFbo = 0, readBuffer = 0, alignment = 4, rowLength = 0, skipRows = 0, skipPixels = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
  glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
  glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
  // A window's default framebuffer is read from its back buffer; a canvas's framebuffer
  // object from its colour attachment, which is its read buffer already.
  if (readFbo == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);

  std::vector<uint32_t> rows(static_cast<size_t>(cw) * static_cast<size_t>(ch));
  // GL counts rows from the bottom; BGRA with the reversed 8-8-8-8 packing is ARGB in a uint32.
  glReadPixels(x0, th - y1, cw, ch, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());

  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
  glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
  if (readFbo == 0) glReadBuffer(static_cast<GLenum>(readBuffer));

  for (int row = 0; row < ch; ++row) {
    const uint32_t* src = rows.data() + static_cast<size_t>(ch - 1 - row) * static_cast<size_t>(cw);
    for (int col = 0; col < cw; ++col) {
      // The back buffer is an opaque picture whatever its alpha channel holds.
      out.WritePixel(x0 - x + col, y0 - y + row, src[col] | 0xFF000000u);
    }
  }
  return out;
}

bool SaveBackBufferJPEG(const std::string& path, int quality) {
  const Pixmap shot = ReadBackBuffer(0, 0, GraphicsWidth(), GraphicsHeight());
  return !shot.Empty() && SavePixmapJPEG(shot, path, quality);
}

}  // namespace rt
