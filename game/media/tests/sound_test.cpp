/*
 * Encodes short sine tones in memory with libvorbis and feeds them to the sound loaders, so no
 * sound file has to be kept with the tests. The first test goes through a file and checks format,
 * length and loudness. The second cuts, scrambles or replaces the bytes and expects null each
 * time.
 */
#include "game/media/sound.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

// Encodes frames of a 440 Hz tone (channels, rate) into an Ogg Vorbis image.
std::vector<uint8_t> EncodeTone(int channels, int rate, int frames) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // Settings that the encoder refuses give an empty vector, which both tests check for before they
  // go on.
  if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) return out;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // The three header packets must come first and in this order. The flush that follows closes
  // their page, because audio has to start on a page of its own.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  auto append = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&stream, &page) != 0) append(page);
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      buffer[c][i] =
          0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / static_cast<float>(rate));
  vorbis_analysis_wrote(&dsp, frames);
  // A count of 0 marks the end of the input; without it the encoder would keep waiting and hold
  // back the last blocks.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  // Pageout hands over filled pages only, so a last flush after the loop writes the rest.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) append(page);
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) append(page);
  // The block goes before the state it belongs to, and info goes last because the state refers to
  // it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

TEST(MediaSound, DecodesOggVorbisWhole) {
  const auto bytes = EncodeTone(2, 22050, 2205);
  ASSERT_FALSE(bytes.empty());
  // The temporary stream closes at the end of the statement, so the file is complete before
  // LoadSound opens it.
  std::ofstream("tone.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const auto sound = LoadSound("tone.ogg", 3);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->rate, 22050);
  EXPECT_EQ(sound->flags, 3);
  EXPECT_EQ(sound->samples.size(), 2u * 2205u);
  // The tone's amplitude of 0.5 is about 16384 in 16 bits; 8000 leaves room for the lossy coding.
  int peak = 0;
  for (const int16_t s : sound->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 8000);  // the tone is there, not silence
}

TEST(MediaSound, RefusesWhatIsNotAWholeStream) {
  const auto good = EncodeTone(1, 8000, 800);
  ASSERT_GT(good.size(), 200u);
  // The first page needs 28 bytes before its content, so 30 bytes break off inside it.
  const std::vector<uint8_t> header(good.begin(), good.begin() + 30);
  std::vector<uint8_t> scrambled = good;
  // Destroys the whole first page with its "OggS" mark and leaves later pages intact.
  for (size_t i = 0; i < 64 && i < scrambled.size(); ++i) scrambled[i] ^= 0x5a;
  const std::string text = "OggS but not really a stream";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"header only", header},
      {"scrambled start", scrambled},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
  };
  for (const Case& c : cases) EXPECT_FALSE(LoadSoundFromMemory(c.bytes.data(), c.bytes.size(), 0)) << c.what;
  EXPECT_FALSE(LoadSound("missing.ogg", 0));
}

}  // namespace
}  // namespace game
