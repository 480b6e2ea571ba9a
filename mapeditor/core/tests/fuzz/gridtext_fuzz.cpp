// Grid texts come from the level database, which other tools write: any bytes must parse.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mapeditor/core/grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  editor::Grid g = editor::ParseGridText(text);
  // After one round the text form is stable.
  editor::Grid again = editor::ParseGridText(editor::GridToText(g));
  if (editor::ParseGridText(editor::GridToText(again)) != again) __builtin_trap();
  return 0;
}
