// Configuration reader: lines "key=value" from a text stream into one program-wide map, looked
// up by key without regard to ASCII letter case. The key is everything before the first "="
// (stored in lower case), the value everything after it, blanks kept; a line without "=" is the
// value of the empty key; a later line of the same key replaces the earlier value.
#pragma once

#include <string>

#include "runtime/core/stream.h"

namespace game {

class TConfig {
 public:
  // Reads every line of the stream (line ends, CR LF included, are stripped).
  void Load(rt::Stream& stream);
  // The value of the key, or "".
  static std::string Get(const std::string& key);
  // Forgets every entry (for tests).
  static void Clear();
};

}  // namespace game
