// Fuzz target: the Ogg Vorbis decoder of the media registry on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "game/media/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::LoadSoundFromMemory(data, size, 0);
  return 0;
}
