/*
 * Keeps text settings in one map built on first use; successive loads merge into it until Clear.
 */
#include "game/toolbox/config.h"

#include <map>

#include "runtime/core/text.h"

namespace game {
namespace {

std::map<std::string, std::string>& ConfigMap() {
  static std::map<std::string, std::string> map;
  return map;
}

}  // namespace

void TConfig::Load(rt::Stream& stream) {
  while (!stream.Eof()) {
    const std::string line = stream.ReadLine();
    // Only the first equals sign splits, so "Path=a=b" stores "a=b" under "path".
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
      ConfigMap()[""] = line;
    else
      ConfigMap()[rt::Lower(line.substr(0, equals))] = line.substr(equals + 1);
  }
}

std::string TConfig::Get(const std::string& key) {
  const auto found = ConfigMap().find(rt::Lower(key));
  return found == ConfigMap().end() ? std::string() : found->second;
}

void TConfig::Clear() { ConfigMap().clear(); }

}  // namespace game
