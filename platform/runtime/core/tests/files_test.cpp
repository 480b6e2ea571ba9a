// Files and folders, and the path helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/core/files.h"

// Creates real files and folders under the current directory and checks what the file functions
// report about them, then runs the path helpers on plain strings that need no files. The paths are
// relative, so the tests depend on where the process stands and must return there after changing
// directory.
TEST(Files, TypesListingDeleteAndFolders) {
  EXPECT_TRUE(rt::CreateDir("a"));
  EXPECT_FALSE(rt::CreateDir("x/y/z"));
  EXPECT_TRUE(rt::CreateDir("x/y/z", true));
  std::ofstream("a/f2.txt") << "12345";
  std::ofstream("a/F1.txt") << "";
  EXPECT_EQ(rt::FileType("a"), rt::FILETYPE_DIR);
  EXPECT_EQ(rt::FileType("a/f2.txt"), rt::FILETYPE_FILE);
  EXPECT_EQ(rt::FileType("a/none"), rt::FILETYPE_NONE);
  EXPECT_EQ(rt::FileType(""), rt::FILETYPE_NONE);
  // Upper case sorts before lower case, so F1 comes first although it was created second.
  EXPECT_EQ(rt::ReadDir("a"), (std::vector<std::string>{"F1.txt", "f2.txt"}));
  EXPECT_TRUE(rt::ReadDir("a/none").empty());
  EXPECT_EQ(rt::FileSize("a/f2.txt"), 5);
  EXPECT_EQ(rt::FileSize("a"), -1);
  EXPECT_TRUE(rt::FileTime("a/f2.txt").has_value());
  EXPECT_FALSE(rt::FileTime("a/none").has_value());
  EXPECT_FALSE(rt::DeleteFile("a"));  // never a folder
  EXPECT_TRUE(rt::DeleteFile("a/f2.txt"));
  EXPECT_FALSE(rt::DeleteFile("a/f2.txt"));
  EXPECT_EQ(rt::ReadDir("a"), (std::vector<std::string>{"F1.txt"}));
  // The directory belongs to the whole process. Without going back, the later "a/F1.txt" would be
  // looked up under x/y.
  const std::string here = rt::CurrentDir();
  EXPECT_TRUE(rt::ChangeDir("x/y"));
  EXPECT_EQ(rt::FileType("z"), rt::FILETYPE_DIR);
  EXPECT_TRUE(rt::ChangeDir(here));
  EXPECT_FALSE(rt::ChangeDir("nowhere"));
  // An empty file gives an empty list of bytes, while a folder gives no result at all.
  EXPECT_EQ(rt::ReadFileBytes("a/F1.txt")->size(), 0u);
  EXPECT_FALSE(rt::ReadFileBytes("a"));
}

TEST(Files, FilesUnderAFolderInListingOrderDownToTheDepthAndThroughALoop) {
  ASSERT_TRUE(rt::CreateDir("t/b/deep/deeper", true));
  for (const char* f : {"t/c.txt", "t/A.txt", "t/b/x.jpg", "t/b/deep/y", "t/b/deep/deeper/z"})
    std::ofstream(f) << "";
  // Paths are relative to the folder asked for, and folders themselves are not listed, only the
  // files in them.
  EXPECT_EQ(rt::FilesUnder("t"),
            (std::vector<std::string>{"A.txt", "b/deep/deeper/z", "b/deep/y", "b/x.jpg", "c.txt"}));
  // The number is how many folders deep the walk may go: 1 reaches b/x.jpg but not b/deep/y.
  EXPECT_EQ(rt::FilesUnder("t", 1), (std::vector<std::string>{"A.txt", "b/x.jpg", "c.txt"}));
  EXPECT_EQ(rt::FilesUnder("t", 0), (std::vector<std::string>{"A.txt", "c.txt"}));
  EXPECT_TRUE(rt::FilesUnder("none").empty());
  // A link back to the top ends at the depth limit.
  std::filesystem::create_directory_symlink("..", "t/b/up");
  const std::vector<std::string> looped = rt::FilesUnder("t", 4);
  // This path passes through four folders, just the limit of 4; the next one has six.
  EXPECT_EQ(std::count(looped.begin(), looped.end(), "b/up/b/up/c.txt"), 1);
  EXPECT_EQ(std::count(looped.begin(), looped.end(), "b/up/b/up/b/up/c.txt"), 0);
}

TEST(Files, PathPartsKnownAnswers) {
  // Both slashes separate folders. Only the last dot of the file name starts the extension, so the
  // dot in "dir.v2/file" does not count.
  const struct {
    const char* path;
    const char* dir;
    const char* stripped;
    const char* ext;
    const char* name;
  } cases[] = {
      {"a/b/c.png", "a/b", "a/b/c", "png", "c.png"},
      {"c.png", "", "c", "png", "c.png"},
      {"maps\\level.bsp", "maps", "maps\\level", "bsp", "level.bsp"},
      {"dir.v2/file", "dir.v2", "dir.v2/file", "", "file"},
      {"archive.tar.gz", "", "archive.tar", "gz", "archive.tar.gz"},
      {"/abs/x", "/abs", "/abs/x", "", "x"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(rt::ExtractDir(c.path), c.dir);
    EXPECT_EQ(rt::StripExt(c.path), c.stripped);
    EXPECT_EQ(rt::ExtractExt(c.path), c.ext);
    EXPECT_EQ(rt::StripDir(c.path), c.name);
  }
}
