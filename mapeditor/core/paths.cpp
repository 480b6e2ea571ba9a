/*
 * Derives stored names from chosen paths. Texture and prefab choices both go through RelativeTo,
 * which brings path and folder to single forward slashes, compares lower-cased copies and cuts the
 * original, so case survives until TextureNameFromPath lowers it.
 */
#include "mapeditor/core/paths.h"

#include <algorithm>

#include "runtime/core/text.h"

namespace editor {

namespace {

std::string Slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// "a//b/" -> "a/b": so folder prefixes compare by whole components.
std::string Squeeze(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

std::string RelativeTo(const std::string& path, const std::string& folder) {
  std::string p = Squeeze(Slashes(path));
  std::string f = Squeeze(Slashes(folder));
  if (f.empty()) return p;
  std::string lp = rt::Lower(p);
  std::string lf = rt::Lower(f);
  // The folder must end at a slash: "a/b" contains "a/b/c", giving "c", but not "a/bc/d". After
  // Squeeze, "/" alone still ends in one, so no extra character is skipped.
  if (lp.size() > lf.size() && lp.compare(0, lf.size(), lf) == 0 &&
      (lf.back() == '/' || lp[lf.size()] == '/')) {
    return p.substr(lf.back() == '/' ? lf.size() : lf.size() + 1);
  }
  return p;
}

std::string StripSuffixNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() >= suffix.size() &&
      rt::Lower(std::string_view(text).substr(text.size() - suffix.size())) == rt::Lower(suffix))
    return text.substr(0, text.size() - suffix.size());
  return text;
}

std::string TextureNameFromPath(const std::string& answer, const std::string& textureFolder) {
  if (answer.empty()) return "";
  std::string name = rt::Lower(RelativeTo(answer, textureFolder));
  // One extension at most is removed: "wall.png.tga" becomes "wall.png".
  for (std::string_view ext : {".tga", ".jpg", ".png"}) {
    std::string stripped = StripSuffixNoCase(name, ext);
    if (stripped != name) return stripped;
  }
  return name;
}

PrefabChoice PrefabChoiceFromPath(const std::string& answer, const std::string& prefabFolder) {
  std::string relative = RelativeTo(answer, prefabFolder);
  // RelativeTo returns the normalised path unchanged when it lies outside, so equality identifies
  // that case.
  if (relative == Squeeze(Slashes(answer))) return {relative, relative};  // outside the folder
  std::string folder = Slashes(prefabFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return {folder + relative, relative};
}

}  // namespace editor
