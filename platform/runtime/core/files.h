// Files and folders: the file type (0 none, 1 file, 2 folder), folder listings, deleting files,
// creating folders, the working folder, sizes and modification times, whole-file reads, and the
// path helpers for the folder part and the extension of a name. Paths are used as given; names
// that come from data files go through paths.h first.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace rt {

enum FileKind : int { FILETYPE_NONE = 0, FILETYPE_FILE = 1, FILETYPE_DIR = 2 };
int FileType(const std::string& path);

// The names in a folder (without "." and ".."), sorted; empty when it cannot be read.
std::vector<std::string> ReadDir(const std::string& path);
// The files in a folder and its subfolders down to `maxDepth` levels below it, as paths relative
// to it ("a.bsp", "sub/b.jpg"): each folder's names sorted, a subfolder's files where the
// subfolder stands. The default is deep enough for any data tree; the limit also ends folder
// links that loop.
std::vector<std::string> FilesUnder(const std::string& folder, int maxDepth = 16);
// Deletes a file (never a folder); false when nothing was deleted.
bool DeleteFile(const std::string& path);
// Creates a folder, with its missing parents when recurse is set; true when it exists afterwards.
bool CreateDir(const std::string& path, bool recurse = false);
std::string CurrentDir();
bool ChangeDir(const std::string& path);

// Size in bytes, -1 when it is not a file.
int64_t FileSize(const std::string& path);
// Modification time in seconds since 1970, nothing when the file is missing.
std::optional<std::time_t> FileTime(const std::string& path);

// The whole content of a regular file, nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

// "a/b/c.png" -> "a/b"; "c.png" -> "". Both "/" and "\" separate folders.
std::string ExtractDir(const std::string& path);
// "a/b/c.png" -> "a/b/c"; a dot inside a folder name is not an extension.
std::string StripExt(const std::string& path);
// "a/b/c.png" -> "png".
std::string ExtractExt(const std::string& path);
// "a/b/c.png" -> "c.png".
std::string StripDir(const std::string& path);

}  // namespace rt
