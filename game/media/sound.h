// Sounds of the media registry: Ogg Vorbis files decoded whole into 16-bit interleaved samples.
// The game plays no sound; the registry only decodes. Streams longer than kMaxSoundSamples
// samples, or with an impossible channel count or rate, are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

inline constexpr int64_t kMaxSoundSamples = int64_t{1} << 27;

struct TSound {
  int channels = 0;
  int rate = 0;                  // samples per second and channel
  int flags = 0;                 // the flags given with the load
  std::vector<int16_t> samples;  // interleaved
};

// Null when the file is missing or not an Ogg Vorbis stream.
std::shared_ptr<TSound> LoadSound(const std::string& path, int flags);
std::shared_ptr<TSound> LoadSoundFromMemory(const uint8_t* data, size_t size, int flags);

}  // namespace game
