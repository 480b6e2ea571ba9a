/*
 * Checks what TConfig stores for given ini text. LoadText writes the text to settings.ini in the
 * working directory and loads it through a local TConfig, then the tests read the result with the
 * static Get. Entries outlive that object, so Clear runs before each table case and at the start
 * of the merge test.
 */
#include "game/toolbox/config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace game {
namespace {

void LoadText(const std::string& text) {
  { std::ofstream("settings.ini", std::ios::binary) << text; }
  // The inner block has closed the writer, so the text is flushed before it is read.
  auto stream = rt::Stream::OpenRead("settings.ini");
  ASSERT_TRUE(stream);
  TConfig config;
  config.Load(*stream);
}

TEST(ToolboxConfig, LinesBecomeEntries) {
  struct Case {
    const char* text;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"Width=1280\n", "WIDTH", "1280"},
      {"Width=1280\n", "width", "1280"},
      {"key = value\n", "key ", " value"},
      {"key = value\n", "key", ""},
      {"a=b=c\n", "a", "b=c"},
      {"novalue\n", "", "novalue"},
      {"=x\n", "", "x"},
      {"A=1\na=2\n", "a", "2"},
      {"crlf=yes\r\nnext=1\r\n", "crlf", "yes"},
      {"last=no line end", "last", "no line end"},
      {"empty=\n", "empty", ""},
      {"Ü=umlaut\n", "Ü", "umlaut"},
  };
  for (const Case& c : cases) {
    TConfig::Clear();
    LoadText(c.text);
    // An absent key gives an empty string, so the "key" row proves that "key " keeps its space.
    EXPECT_EQ(TConfig::Get(c.key), c.value) << c.text;
  }
}

TEST(ToolboxConfig, LoadsMergeIntoOneMapAndAnEmptyStreamChangesNothing) {
  TConfig::Clear();
  LoadText("first=1\nshared=a\n");
  LoadText("second=2\nSHARED=b\n");
  EXPECT_EQ(TConfig::Get("first"), "1");
  EXPECT_EQ(TConfig::Get("second"), "2");
  EXPECT_EQ(TConfig::Get("shared"), "b");
  LoadText("");
  EXPECT_EQ(TConfig::Get("first"), "1");
  EXPECT_EQ(TConfig::Get(""), "");  // no stray empty line was read
  EXPECT_EQ(TConfig::Get("missing"), "");
}

}  // namespace
}  // namespace game
