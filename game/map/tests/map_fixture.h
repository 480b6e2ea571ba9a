// The test fixture of the loader tests: the null renderer, a data tree in the test's folder with
// the shipped map shaders and the fallback images, the log file read back as lines, and maps
// written by the test writer and loaded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/core/tests/log_lines.h"
#include "game/map/render_state.h"
#include "game/map/tbsp.h"
#include "game/map/tests/bsp_writer.h"
#include "game/media/loading.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"

namespace game::testing {

class MapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    engine::StartNull(64, 64);
    SetLoadingScreen(nullptr);  // maps load without a loading screen, polling only
    LogEcho = 0;
    OpenLogFile();
    fs::remove_all("data");
    fs::create_directories("data/maps");
    fs::create_directories("data/textures");
    fs::create_directories("data/models");
    fs::copy(VR_SOURCE_DIR "/data/shader", "data/shader", fs::copy_options::recursive);
    const rt::Pixmap grey(2, 2, 0xFF808080u);
    for (const char* folder : {"data/textures/", "data/models/"}) {
      ASSERT_TRUE(rt::SavePixmapPNG(grey, std::string(folder) + "nodiffuse.png"));
      ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(2, 2, 0xFF8080FFu), std::string(folder) + "nonormals.png"));
    }
    rt::ClearPathCache();
    for (int i = 0; i < 3; ++i) {
      savedFog_[i] = FogColour[i];
      savedBase_[i] = BaseColour[i];
    }
    baseline_ = engine::LiveObjectCount();
  }

  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      FogColour[i] = savedFog_[i];
      BaseColour[i] = savedBase_[i];
    }
    FogFlag = ModelModeFlag = 0;
    engine::EndGraphics();
    std::error_code ec;
    std::filesystem::remove_all("data", ec);
    std::filesystem::remove("secret.tga", ec);
    std::filesystem::remove("plain.tga", ec);
    rt::ClearPathCache();
  }

  // The log since SetUp, one entry per WriteLog, with times replaced by "#".
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines = ReadLogLines();
    if (!lines.empty()) lines.erase(lines.begin());  // the title
    for (std::string& line : lines) line = WithoutTime(line);
    return lines;
  }

  // A timed line "... in 12ms" becomes "... in #ms".
  static std::string WithoutTime(std::string line) {
    if (!line.ends_with("ms")) return line;
    const size_t in = line.rfind(" in ");
    if (in == std::string::npos) return line;
    const std::string number = line.substr(in + 4, line.size() - in - 6);
    if (number.empty() || number.find_first_not_of("-0123456789") != std::string::npos) return line;
    return line.substr(0, in) + " in #ms";
  }

  // The log lines from the first one equal to marker on (empty when it is not there).
  std::vector<std::string> LogFrom(const std::string& marker) const {
    const auto lines = LogLines();
    const auto it = std::find(lines.begin(), lines.end(), marker);
    return std::vector<std::string>(it, lines.end());
  }

  bool LogHas(const std::string& line) const {
    const auto lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  void ClearLog() { OpenLogFile(); }

  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteFile(path, bytes)) << path;
    rt::ClearPathCache();
  }

  std::unique_ptr<TBSP> Load(const BspWriter& writer, const std::string& name = "test", int debug = 0,
                             int detail = 0) {
    WriteBytes("data/maps/" + name + ".bsp", writer.Build());
    return LoadName(name, debug, detail);
  }

  std::unique_ptr<TBSP> LoadName(const std::string& name, int debug = 0, int detail = 0) {
    auto map = std::make_unique<TBSP>();
    map->MAPNAME = name;
    map->FLAG_DEBUG = debug;
    map->FLAG_LOGDETAIL = detail;
    map->Load();
    return map;
  }

  int baseline_ = 0;

 private:
  float savedFog_[3] = {};
  float savedBase_[3] = {};
};

// A vertex in file axes with texture and lightmap coordinates.
inline ibsp::Vertex V(float x, float y, float z, float s = 0, float t = 0, float lu = 0, float lv = 0) {
  ibsp::Vertex v;
  v.pos[0] = x;
  v.pos[1] = y;
  v.pos[2] = z;
  v.st[0] = s;
  v.st[1] = t;
  v.lm[0] = lu;
  v.lm[1] = lv;
  return v;
}

// A unit quad in the file's x-y plane at height z.
inline void AddFlatQuad(BspWriter& w, int32_t shader, int32_t lightmap, float z = 0) {
  const ibsp::Vertex corners[4] = {V(0, 0, z, 0, 0, 0, 0), V(1, 0, z, 1, 0, 1, 0), V(1, 1, z, 1, 1, 1, 1),
                                   V(0, 1, z, 0, 1, 0, 1)};
  w.AddQuad(corners, shader, lightmap);
}

}  // namespace game::testing
