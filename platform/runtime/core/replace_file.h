// Writing a file so that a failure never leaves a partial file under the target name: the data
// goes to a temporary file beside the target, which is renamed over the target on Commit.
// Without Commit (an error, an early return) the temporary file is removed.
#pragma once

#include <cstdio>
#include <string>

namespace rt {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The open temporary file, or nullptr when it could not be created.
  std::FILE* File() const { return file_; }
  // Flushes, closes and renames the temporary file onto the target; false on any failure
  // (the target is then untouched).
  bool Commit();

 private:
  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
};

}  // namespace rt
