// The outcome of reading or writing a model file. Readers and the writer never throw for bad
// files: they return the message the user is shown (the text is used as it stands in the
// message box) and leave the store as it was.
#pragma once

#include <string>
#include <vector>

namespace modelforge {

struct FormatResult {
  std::string error;                 // empty on success, else the message to show
  std::vector<std::string> details;  // further lines for the console (3DS reader errors)

  bool ok() const { return error.empty(); }
};

inline constexpr const char* kLoadError = "There was an error loading the specified file!";
inline constexpr const char* kCreateError = "There was an error creating the specified file!";

}  // namespace modelforge
