/*
 * Wraps std::filesystem, stat and stdio so that a failed call comes back as a plain value: an
 * empty list, false, -1 or nothing. FileType is the shared test by which the recursive listing,
 * deleting, folder creation and whole-file reads decide what a path is. The name helpers at the
 * end work on the text alone and do not touch the disk. Nothing is cached between calls.
 */
#include "runtime/core/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace rt {
namespace {
namespace fs = std::filesystem;

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

// Follows symbolic links, so a link to a folder counts as a folder. Whatever else exists counts as
// a file.
int FileType(const std::string& path) {
  if (path.empty()) return FILETYPE_NONE;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec) return FILETYPE_NONE;
  if (fs::is_directory(status)) return FILETYPE_DIR;
  if (fs::exists(status)) return FILETYPE_FILE;
  return FILETYPE_NONE;
}

std::vector<std::string> ReadDir(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(path.empty() ? "." : path, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // A listing that broke off half way is dropped, not returned short.
  if (ec) return {};
  std::sort(names.begin(), names.end());
  return names;
}

namespace {
// depth counts the levels below the start: with maxDepth 1, "sub/b.jpg" is collected (0 < 1 enters
// sub), but "sub/deep/c.jpg" is not (1 < 1 fails).
void CollectFiles(const std::string& folder, const std::string& prefix, int depth, int maxDepth,
                  std::vector<std::string>& files) {
  for (const std::string& name : ReadDir(folder)) {
    const std::string path = folder + "/" + name;
    if (FileType(path) == FILETYPE_DIR) {
      if (depth < maxDepth) CollectFiles(path, prefix + name + "/", depth + 1, maxDepth, files);
    } else {
      files.push_back(prefix + name);
    }
  }
}
}  // namespace

std::vector<std::string> FilesUnder(const std::string& folder, int maxDepth) {
  std::vector<std::string> files;
  CollectFiles(folder, "", 0, maxDepth, files);
  return files;
}

bool DeleteFile(const std::string& path) {
  // std::remove would also delete an empty folder on POSIX systems, so folders are turned away
  // first.
  if (FileType(path) != FILETYPE_FILE) return false;
  return std::remove(path.c_str()) == 0;
}

bool CreateDir(const std::string& path, bool recurse) {
  if (path.empty()) return false;
  std::error_code ec;
  if (recurse) {
    fs::create_directories(path, ec);
  } else {
    fs::create_directory(path, ec);
  }
  // Asks the disk instead of ec, so a folder that was already there counts as success.
  return FileType(path) == FILETYPE_DIR;
}

std::string CurrentDir() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? std::string() : here.string();
}

bool ChangeDir(const std::string& path) {
  std::error_code ec;
  fs::current_path(path, ec);
  return !ec;
}

int64_t FileSize(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::optional<std::time_t> FileTime(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtime;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  if (FileType(path) != FILETYPE_FILE) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes;
  // Straight into a buffer of the file's size; what a growing file adds meanwhile follows in pieces.
  struct stat st {};
  if (fstat(fileno(file), &st) == 0 && st.st_size > 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    // The second resize cuts the buffer to what was really read, in case the file shrank after
    // fstat.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  }
  // This loop also does the whole read when the reported size is 0, as for files under /proc.
  uint8_t buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  // fread gives a short count both at the end and on an error; only ferror tells them apart, and
  // it must be asked before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

std::string ExtractDir(const std::string& path) {
  const size_t slash = LastSeparator(path);
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string StripDir(const std::string& path) {
  const size_t slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StripExt(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = LastSeparator(path);
  // In "maps.v2/readme" the last dot (4) stands before the slash (7), so the name has no
  // extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string ExtractExt(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = LastSeparator(path);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return path.substr(dot + 1);
}

}  // namespace rt
