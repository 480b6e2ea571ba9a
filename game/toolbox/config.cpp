#include "game/toolbox/config.h"

#include <map>

namespace game {
namespace {

std::map<std::string, std::string>& ConfigMap() {
  static std::map<std::string, std::string> map;
  return map;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

void TConfig::Load(rt::Stream& stream) {
  while (!stream.Eof()) {
    const std::string line = stream.ReadLine();
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
      ConfigMap()[""] = line;
    else
      ConfigMap()[Lower(line.substr(0, equals))] = line.substr(equals + 1);
  }
}

std::string TConfig::Get(const std::string& key) {
  const auto found = ConfigMap().find(Lower(key));
  return found == ConfigMap().end() ? std::string() : found->second;
}

void TConfig::Clear() { ConfigMap().clear(); }

}  // namespace game
