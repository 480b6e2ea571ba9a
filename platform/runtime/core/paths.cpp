// The path resolver: exact lookup first, then a case-insensitive walk through cached listings.
#include "runtime/core/paths.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "runtime/core/program.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// The stamp is the folder's modification time, by which ListFolder judges whether the names still
// hold.
struct Listing {
  fs::file_time_type stamp;
  std::vector<std::string> names;  // sorted, so that a lookup with several matches is repeatable
};

// Keyed by the folder text as the walk built it, "" being the working folder. Map nodes do not
// move, so a Listing pointer outlives the insertion of other folders, but not ClearPathCache.
std::map<std::string, Listing>& Cache() {
  static std::map<std::string, Listing> cache;
  return cache;
}

// Folds ASCII letters only; other bytes, such as those of UTF-8 umlauts, must match exactly.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
    const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
    if (la != lb) return false;
  }
  return true;
}

// The folder's listing, read again when the folder changed since it was cached.
const Listing* ListFolder(const std::string& folder) {
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  // Taken before the names are read: a change during the reading leaves an older stamp here, and
  // the next lookup reads again.
  const auto stamp = fs::last_write_time(dir, ec);
  if (ec) return nullptr;
  auto it = Cache().find(folder);
  if (it != Cache().end() && it->second.stamp == stamp) return &it->second;
  Listing listing;
  listing.stamp = stamp;
  for (fs::directory_iterator entry(dir, ec), end; !ec && entry != end; entry.increment(ec)) {
    listing.names.push_back(entry->path().filename().string());
  }
  // A failed reading is not cached, so the next lookup tries again.
  if (ec) return nullptr;
  std::sort(listing.names.begin(), listing.names.end());
  return &(Cache()[folder] = std::move(listing));
}

// An empty folder must add no slash, or the relative "a.png" would become "/a.png".
std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Empty parts are dropped: "a//b/" gives "a" and "b".
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path.empty() ? fs::path(".") : fs::path(path), ec);
}

// Walks components from base, matching each exactly or else case-insensitively.
std::optional<std::string> Walk(std::string current, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    if (part == ".") continue;
    const std::string exact = Join(current, part);
    // ".." is taken as it stands because directory listings do not contain it.
    if (part == ".." || Exists(exact)) {
      current = exact;
      continue;
    }
    const Listing* listing = ListFolder(current);
    if (listing == nullptr) return std::nullopt;
    // The first match in byte order wins: for "wall.png", "WALL.png" comes before "Wall.png". The
    // walk does not come back to try the second if a later part fails.
    auto match = std::find_if(listing->names.begin(), listing->names.end(),
                              [&](const std::string& n) { return EqualsIgnoreCase(n, part); });
    if (match == listing->names.end()) return std::nullopt;
    current = Join(current, *match);
  }
  // Covers what the loop left unchecked, such as a trailing ".." or an empty list of parts.
  if (!Exists(current)) return std::nullopt;
  return current;
}

std::string ForwardSlashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

// Expects forward slashes already, so that a leading "\" is caught as "/".
bool IsAbsolute(const std::string& name) {
  if (!name.empty() && name[0] == '/') return true;
  // A drive letter ("C:/...") from a data file written on another system.
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

}  // namespace

std::optional<std::string> ResolvePath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string path = ForwardSlashes(name);
  if (Exists(path)) return path;
  const bool absolute = path[0] == '/';
  // The walk starts at "/" or at "", which ListFolder reads as the working folder.
  return Walk(absolute ? "/" : "", SplitComponents(path));
}

std::optional<std::string> ResolveInRoot(const std::string& root, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string path = ForwardSlashes(name);
  if (IsAbsolute(path)) {
    LogRuntime("Refused path outside its root: " + name);
    return std::nullopt;
  }
  // Resolve "." and ".." by name first: a name may move about inside the root but not above it.
  std::vector<std::string> parts;
  for (const std::string& part : SplitComponents(path)) {
    if (part == ".") continue;
    if (part == "..") {
      // The test comes before the pop: "a/../b.png" becomes "b.png", while "a/../../b.png" finds
      // the list empty at its second ".." and is refused.
      if (parts.empty()) {
        LogRuntime("Refused path outside its root: " + name);
        return std::nullopt;
      }
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  const std::string base = ForwardSlashes(root);
  // Names such as "." or "a/.." leave no parts and mean the root itself.
  if (parts.empty()) return Exists(base) ? std::optional<std::string>(base) : std::nullopt;
  return Walk(base, parts);
}

// Needed where a change came too soon after the last one to alter the folder's time stamp.
void ClearPathCache() { Cache().clear(); }

}  // namespace rt
