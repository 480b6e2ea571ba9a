/*
 * Tracks a pending write through two members: file_ is set while the file is open, and temp_ is
 * non-empty while there is a file to remove. The constructor sets both or neither. Commit clears
 * temp_ only after the rename, so the destructor cleans up after any earlier failure.
 */
#include "runtime/core/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

namespace rt {

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  std::string pattern = target_ + ".tmp-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return;
  temp_ = pattern;
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    close(fd);
    std::remove(temp_.c_str());
    temp_.clear();
  }
}

ReplacingFile::~ReplacingFile() {
  if (file_ != nullptr) std::fclose(file_);
  if (!temp_.empty()) std::remove(temp_.c_str());
}

bool ReplacingFile::Commit() {
  if (file_ == nullptr) return false;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  // fclose comes first in the expression so that it runs even when the flush failed.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) return false;
  // mkstemp creates the file readable by the owner only; give it the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  (void)chmod(temp_.c_str(), 0666 & ~mask);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  return true;
}

}  // namespace rt
