// The record of what the install step wrote into the data tree, kept outside the tree (beside
// the shipped tree in the build folder). One line per file:
//
//   <md5> <size> <time> <shipped size> <shipped time> <path>
//
// md5 (32 lower-case hexadecimal digits) is the content that was written, size and time (in
// nanoseconds of the file clock) are the data tree file's right after the write, the shipped
// size and time are those of the shipped file it was copied from, and the path is relative to
// the data tree (it may hold blanks). Lines that do not read this way are left out, so a file
// of a broken line counts as one the install step never wrote.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace databuild {

struct WrittenFile {
  std::string md5;
  int64_t size = 0;
  int64_t time = 0;
  int64_t shippedSize = 0;
  int64_t shippedTime = 0;

  bool operator==(const WrittenFile&) const = default;
};

// Keyed by the path relative to the data tree.
using WrittenRecord = std::map<std::string, WrittenFile>;

WrittenRecord ParseRecord(std::string_view text);
std::string FormatRecord(const WrittenRecord& record);

}  // namespace databuild
