/*
 * Supplies the editor's two pictures and its font, with a substitute for each. LoadEditorAssets
 * asks Bytes for the raw data, Picture decodes it, and the two generators draw tiles coloured by
 * Hue when no usable picture is found. Nothing is kept between calls.
 */
#include "mapeditor/ui/assets.h"

#include "runtime/core/embedded.h"
#include "runtime/core/files.h"

namespace editor {

namespace {

std::optional<std::vector<uint8_t>> Bytes(const std::string& workFolder, const char* name) {
  if (auto blob = rt::FindEmbedded(name)) return std::vector<uint8_t>(blob->begin(), blob->end());
  return rt::ReadFileBytes(workFolder + "/" + name);
}

// The fallback is used both when no bytes are found and when the bytes cannot be decoded.
rt::Pixmap Picture(const std::string& workFolder, const char* name, rt::Pixmap (*fallback)()) {
  if (auto bytes = Bytes(workFolder, name))
    if (auto p = rt::LoadPixmapFromMemory(bytes->data(), bytes->size())) return *p;
  return fallback();
}

// Each channel follows the same ramp, shifted by 120 degrees. For k = 0 the hue is 0: red has
// distance 180, cut to 120, giving 255 * 60 / 120 = 127, while green and blue have distance 60 and
// give 255, so the result is 0xff7fffff.
uint32_t Hue(int k, int of) {
  // Evenly spread, clearly different colours.
  const int h = (k * 360) / of;
  auto ramp = [&](int offset) {
    int d = std::abs(((h + offset) % 360) - 180);
    return static_cast<uint32_t>(std::clamp(255 * (120 - std::min(d, 120) + 60) / 120, 40, 255));
  };
  return 0xff000000u | (ramp(0) << 16) | (ramp(120) << 8) | ramp(240);
}

}  // namespace

rt::Pixmap GeneratedToolbarIcons() {
  rt::Pixmap strip(13 * 24, 24, 0);
  for (int i = 0; i < 13; ++i)
    for (int y = 2; y < 22; ++y)
      for (int x = 2; x < 22; ++x) {
        const bool edge = x == 2 || y == 2 || x == 21 || y == 21;
        strip.WritePixel(i * 24 + x, y, edge ? 0xff202020u : Hue(i, 13));
      }
  return strip;
}

rt::Pixmap GeneratedLegendSheet() {
  rt::Pixmap sheet(15 * 32, 9 * 32);
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 15; ++col)
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          // Two sides are enough, as the next tile's left or top line closes this one.
          const bool edge = x == 0 || y == 0;
          sheet.WritePixel(col * 32 + x, row * 32 + y, edge ? 0xff404040u : Hue(col * 9 + row, 135));
        }
  return sheet;
}

EditorAssets LoadEditorAssets(const std::string& workFolder) {
  EditorAssets a;
  a.ToolbarIcons = Picture(workFolder, ToolbarIconsName, GeneratedToolbarIcons);
  a.LegendIconSheet = Picture(workFolder, LegendSheetName, GeneratedLegendSheet);
  if (auto bytes = Bytes(workFolder, EditorFontName))
    a.EditorFont = rt::LoadImageFont(std::move(*bytes), 16, rt::FONT_SMOOTH);
  // Also reached when bytes were found but gave no font.
  if (!a.EditorFont)
    a.EditorFont =
        rt::LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf", 16, rt::FONT_SMOOTH);
  return a;
}

}  // namespace editor
