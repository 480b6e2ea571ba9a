// How the editor turns a file chosen in a requester into the name it stores: relative to its
// folder by a path operation (folders compared without regard to case and separator), with
// "\" turned into "/". Texture names are stored in lower case; a prefab settings name keeps
// the case it was chosen in. Stored names are opened through rt::ResolvePath, which finds a
// file whatever the case of its name.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// path relative to folder when path lies inside it (compared case-insensitively, "\" and "/"
// alike); otherwise path with "\" turned into "/".
std::string RelativeTo(const std::string& path, const std::string& folder);
// text without a trailing suffix (compared case-insensitively).
std::string StripSuffixNoCase(const std::string& text, std::string_view suffix);
// The texture name for a chosen file: relative to the textures folder, lower case, "/"
// separators, without a ".tga", ".jpg" or ".png" extension. "" for an empty answer.
std::string TextureNameFromPath(const std::string& answer, const std::string& textureFolder);
// The settings file chosen in the prefab requester: the path kept (folder + the name as chosen
// when it lies in the prefab folder) and the name shown on the button.
struct PrefabChoice {
  std::string path;
  std::string shown;
};
PrefabChoice PrefabChoiceFromPath(const std::string& answer, const std::string& prefabFolder);

}  // namespace editor
