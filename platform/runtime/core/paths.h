// The one path resolver: every file name that comes from data (texture, model, map, prefab
// names) is looked up here. "\" becomes "/"; the exact path is tried first, then a
// case-insensitive match, component by component, through cached folder listings.
// Names confined to a root may not climb out of it ("..", absolute paths): they are refused.
#pragma once

#include <optional>
#include <string>

namespace rt {

// Resolves name (relative to the working folder, or absolute); nothing when no file or folder
// matches.
std::optional<std::string> ResolvePath(const std::string& name);
// Resolves name inside root; nothing when it does not exist or would leave root.
std::optional<std::string> ResolveInRoot(const std::string& root, const std::string& name);
// Forgets the cached folder listings (after files were created or removed).
void ClearPathCache();

}  // namespace rt
