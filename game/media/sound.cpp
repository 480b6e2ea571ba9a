/*
 * Decodes a whole Ogg Vorbis stream into 16-bit samples held in memory. LoadSound reads the file
 * and passes its bytes on; three callbacks then let vorbisfile read, seek and tell within that
 * buffer as if it were a file. Null is the one sign of failure.
 */
#include "game/media/sound.h"

#include <vorbis/vorbisfile.h>

#include <cstring>

#include "runtime/core/files.h"

namespace game {
namespace {

// Borrows the caller's bytes. pos stays between 0 and size, which the subtraction in ReadMemory
// relies on.
struct MemoryFile {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// Works like fread: with 100 bytes left, a request for 4096 items of size 1 returns 100, and the
// next returns 0 for the end.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const size_t wanted = size * count;
  const size_t left = file->size - file->pos;
  const size_t n = wanted < left ? wanted : left;
  std::memcpy(out, file->data + file->pos, n);
  file->pos += n;
  return n / size;
}

// A target outside the data fails and leaves pos unchanged; the end itself is allowed. With size
// 100, SEEK_END and -30 give 70.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->pos);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(file->size);
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) return -1;
  file->pos = static_cast<size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

}  // namespace

std::shared_ptr<TSound> LoadSoundFromMemory(const uint8_t* data, size_t size, int flags) {
  if (data == nullptr || size == 0) return nullptr;
  MemoryFile file{data, size, 0};
  OggVorbis_File vf;
  // The null close callback leaves the buffer to the caller.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return nullptr;
  std::shared_ptr<TSound> sound;
  const vorbis_info* info = ov_info(&vf, -1);
  const ogg_int64_t frames = ov_pcm_total(&vf, -1);
  if (info != nullptr && info->channels > 0 && info->channels <= 255 && info->rate > 0 && frames >= 0 &&
      frames * info->channels <= kMaxSoundSamples) {
    sound = std::make_shared<TSound>();
    sound->channels = info->channels;
    sound->rate = static_cast<int>(info->rate);
    sound->flags = flags;
    sound->samples.reserve(static_cast<size_t>(frames * info->channels));
    char buffer[8192];
    int section = 0;
    for (;;) {
      const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
      if (got == 0) break;
      if (got < 0 || section != 0) {  // a broken stream, or a second stream of another layout
        sound.reset();
        break;
      }
      const size_t count = static_cast<size_t>(got) / 2;
      // Checked again while decoding, because the stream may yield more than the total it
      // announced. Breaking out, rather than returning, still reaches ov_clear.
      if (sound->samples.size() + count > static_cast<size_t>(kMaxSoundSamples)) {
        sound.reset();
        break;
      }
      const size_t old = sound->samples.size();
      sound->samples.resize(old + count);
      std::memcpy(sound->samples.data() + old, buffer, count * 2);
    }
  }
  ov_clear(&vf);
  return sound;
}

std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) {
  const auto bytes = rt::ReadFileBytes(path);
  if (!bytes) return nullptr;
  return LoadSoundFromMemory(bytes->data(), bytes->size(), flags);
}

}  // namespace game
