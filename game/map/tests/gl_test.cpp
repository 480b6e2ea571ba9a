// Under a display: the shipped map shaders compile and link with every uniform the loader sets,
// and a loaded one-quad map renders diffuse times lightmap in the right place.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/scene.h"
#include "game/map/tests/map_fixture.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/window.h"

// The system's D-Bus library, loaded with the display, keeps a buffer to the end of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace game {
namespace {

using testing::BspWriter;
using testing::V;

constexpr int kSize = 64;

class MapGL : public testing::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    rt::GraphicsSettings settings;
    settings.title = "map shader test";
    settings.width = kSize;
    settings.height = kSize;
    window_ = rt::GraphicsWindow::Open(settings);
    ASSERT_TRUE(window_) << rt::LastGraphicsError();
    ASSERT_TRUE(engine::StartGL(kSize, kSize));
    baseline_ = engine::LiveObjectCount();
  }
  void TearDown() override {
    MapFixture::TearDown();
    window_.reset();
  }
  std::unique_ptr<rt::GraphicsWindow> window_;
};

std::string ReadSource(const char* name) {
  std::ifstream in(std::string(VR_SOURCE_DIR "/data/shader/") + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(MapGL, ShippedShadersLinkWithEveryUniform) {
  const engine::Shader shader = engine::CreateShaderMaterial("");
  const engine::ShaderStage vs = engine::CreateVertShaderString(shader, ReadSource("test.vert"));
  const engine::ShaderStage fs = engine::CreateFragShaderString(shader, ReadSource("test.frag"));
  ASSERT_TRUE(engine::AttachVertShader(shader, vs));
  ASSERT_TRUE(engine::AttachFragShader(shader, fs));
  ASSERT_TRUE(engine::LinkShader(shader));
  const auto* data = engine::detail::GetShaderData(shader);
  ASSERT_TRUE(data && data->program && data->program->ok);
  const GLuint program = data->program->gl_program;
  for (const char* name : {"diffuseMap", "normalMap", "lightMap", "fogColor", "basecolor",
                           "lightningshaderintensity", "torchintensity", "gamma", "flagFog", "lightswitch",
                           "flagBump", "flagSpec", "flagLightmap", "flagSSAO"}) {
    EXPECT_NE(glGetUniformLocation(program, name), -1) << name;
  }
  engine::FreeShader(shader);
  engine::DeleteVertShader(vs);
  engine::DeleteFragShader(fs);
}

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const rt::Pixmap& p, int x, int y) {
  const uint32_t argb = p.ReadPixel(x, y);
  return {int((argb >> 16) & 255), int((argb >> 8) & 255), int(argb & 255)};
}

// A red diffuse map under a lightmap that is white in one part and black in the rest: the quad
// must read red where the lightmap is white and black elsewhere, over a blue background. The
// diffuse coordinates run the other way round, so a lightmap read with them shows.
TEST_F(MapGL, GoldenRenderDiffuseTimesLightmap) {
  struct Case {
    const char* name;
    bool (*white)(int x, int y);  // lightmap texel, row 0 on top
    bool lit[2][2];               // [top, bottom][left, right] of the picture
    int debugLights;              // the debug-lights view shows the lightmap alone (white)
  };
  const Case cases[] = {
      {"left half white", [](int x, int) { return x < 8; }, {{true, false}, {true, false}}, 0},
      {"top half white", [](int, int y) { return y < 8; }, {{true, true}, {false, false}}, 0},
      {"debug lights view", [](int x, int) { return x < 8; }, {{true, false}, {true, false}}, 1},
  };
  WriteBytes("data/textures/test/red.tga", testing::MakeTGA(4, 4, 0xFF0000));
  BaseColour[0] = BaseColour[1] = BaseColour[2] = 0;
  TorchIntensity = 0;
  LightningIntensity = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Pixmap lightmap(16, 16, 0xFF000000u);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (c.white(x, y)) lightmap.WritePixel(x, y, 0xFFFFFFFFu);
      }
    }
    std::filesystem::create_directories("data/maps/golden");
    ASSERT_TRUE(rt::SavePixmapPNG(lightmap, "data/maps/golden/lm_0000.png"));
    rt::ClearPathCache();

    // A 2 x 2 quad upright in the file's x-z plane (z is up in the file), one face per winding so
    // that it faces the camera whatever the culling side. Lightmap v is 0 at the top.
    BspWriter w;
    w.shaders = {"textures/test/red"};
    const ibsp::Vertex corners[4] = {V(0, 0, 0, 1, 0, 0, 1), V(2, 0, 0, 0, 0, 1, 1), V(2, 0, 2, 0, 1, 1, 0),
                                     V(0, 0, 2, 1, 1, 0, 0)};
    w.AddQuad(corners, 0, 0);
    const ibsp::Vertex back[4] = {corners[0], corners[3], corners[2], corners[1]};
    w.AddQuad(back, 0, 0);
    w.models.push_back({{0, 0, 0}, {2, 0, 2}, 0, 2});
    auto map = Load(w, "golden");
    ASSERT_EQ(map->SHADERCACHEUNIQUE, 1);

    const engine::Entity camera = engine::CreateCamera();
    engine::CameraRange(camera, 0.1f, 100.0f);
    engine::CameraClsColor(camera, 0, 0, 255);
    engine::PositionEntity(camera, 1, 1, -1);  // engine axes: the quad spans x 0..2, y 0..2 at z 0
    DebugLightsFlag = c.debugLights;
    engine::RenderWorld();
    DebugLightsFlag = 0;
    const rt::Pixmap frame = rt::ReadBackBuffer(0, 0, kSize, kSize);
    ASSERT_EQ(frame.Width(), kSize);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        const Rgb p = PixelAt(frame, column == 0 ? 10 : 54, row == 0 ? 10 : 54);
        if (c.lit[row][column] && c.debugLights) {
          EXPECT_GT(std::min({p.r, p.g, p.b}), 200) << "row " << row << " column " << column;
        } else if (c.lit[row][column]) {
          EXPECT_GT(p.r, 200) << "row " << row << " column " << column;
          EXPECT_LT(p.g + p.b, 30) << "row " << row << " column " << column;
        } else {
          EXPECT_LT(p.r + p.g + p.b, 30) << "row " << row << " column " << column;
        }
      }
    }
    engine::FreeEntity(camera);
    map->Unload();
    EXPECT_EQ(engine::LiveObjectCount(), baseline_);
  }
}

}  // namespace
}  // namespace game
