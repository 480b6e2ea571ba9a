// The data builder's steps. Each makes part of the shipped data tree and skips its work when
// its outputs are newer than its inputs (the source files and, for generated files, the
// builder itself); the install step then copies the shipped tree into the data tree. Each
// returns the program's exit code (0 on success) and prints what went wrong.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace databuild {

namespace fs = std::filesystem;

// True when every output exists and is newer than every input.
bool UpToDate(const std::vector<fs::path>& outputs, const std::vector<fs::path>& inputs);
// The builder's own executable (an input of every generated file).
fs::path BuilderPath();

// SQL text -> SQLite database (written beside the target, then renamed over it).
int BuildDatabase(const fs::path& sql, const fs::path& database);
// A recipe of "target = installed file" lines -> copies under the fonts folder.
int CopyFonts(const fs::path& recipe, const fs::path& fontFolder);
// Pictures of the data tree; the fonts and the level database must be built before.
int BuildPictures(const fs::path& dataRoot);
// Models of the data tree.
int BuildModels(const fs::path& dataRoot);
// Copies the shipped tree into the data tree, file by file, keeping the data tree's files that
// were changed after this step wrote them (the record file says what it wrote).
int InstallTree(const fs::path& shipped, const fs::path& tree, const fs::path& record);

}  // namespace databuild
