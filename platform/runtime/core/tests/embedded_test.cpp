// The embedded data list: blobs built in by vr_embed match their files byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/embedded.h"
#include "runtime/core/files.h"
#include "runtime/core/pixmap.h"

// Looks up each embedded blob by name and compares it with its source file read from the source
// tree at run time, then decodes the embedded picture straight from memory to show that the blob
// is usable without a file.
TEST(Embedded, BlobsMatchTheirFilesAndAreFoundByName) {
  const std::string dir = std::string(VR_SOURCE_DIR) + "/platform/runtime/core/tests/";
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"greeting.txt", dir + "data/greeting.txt"},
      {"empty.bin", dir + "data/empty.bin"},
      {"icons/tiny.tga", dir + "corpus/tga/rgb24_2x2.tga"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto blob = rt::FindEmbedded(c.name);
    ASSERT_TRUE(blob);
    const auto file = rt::ReadFileBytes(c.file);
    ASSERT_TRUE(file);
    EXPECT_EQ(std::vector<uint8_t>(blob->begin(), blob->end()), *file);
  }
  // The names come sorted, not in the order of the cases above.
  EXPECT_EQ(rt::EmbeddedNames(), (std::vector<std::string>{"empty.bin", "greeting.txt", "icons/tiny.tga"}));
  // Lookup is case sensitive, and an unknown name gives an empty result.
  EXPECT_FALSE(rt::FindEmbedded("Greeting.txt"));
  EXPECT_FALSE(rt::FindEmbedded(""));
  const auto tga = rt::FindEmbedded("icons/tiny.tga");
  const auto picture = rt::LoadPixmapFromMemory(tga->data(), tga->size());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 2);
}
