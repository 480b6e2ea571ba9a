// The GL renderer on Mesa under Xvfb: a hidden SDL window with a compatibility context of its
// own; every test renders a small scene and reads the back buffer's pixels.
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "engine/engine.h"

namespace {

using namespace engine;

constexpr int kSize = 64;

struct Rgb {
  int r, g, b;
};

// The pixel at (x, y) from the top left of the back buffer.
Rgb Pixel(int x, int y) {
  std::array<unsigned char, 4> p{};
  glReadBuffer(GL_BACK);
  glReadPixels(x, kSize - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return {p[0], p[1], p[2]};
}

void ExpectPixel(int x, int y, Rgb expected, const char* what, int tolerance = 3) {
  const Rgb got = Pixel(x, y);
  EXPECT_NEAR(got.r, expected.r, tolerance) << what;
  EXPECT_NEAR(got.g, expected.g, tolerance) << what;
  EXPECT_NEAR(got.b, expected.b, tolerance) << what;
}

class GLTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("engine test", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
  }
  static void TearDownTestSuite() {
    EndGraphics();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void SetUp() override {
    ASSERT_NE(context_, nullptr) << SDL_GetError();
    ASSERT_TRUE(StartGL(kSize, kSize));
    AmbientLight(0, 0, 0);
    camera = CreateCamera();
    CameraRange(camera, 0.1f, 100.0f);
    CameraClsColor(camera, 0, 0, 255);
  }
  void TearDown() override { EndGraphics(); }

  // A quad of half size h at depth z, facing the camera (clockwise seen from it) unless flipped.
  static Entity Quad(float z, float h = 10.0f, bool flipped = false) {
    const Entity m = CreateMesh();
    const Surface s = CreateSurface(m);
    AddVertex(s, -h, h, 0, 0, 0);
    AddVertex(s, h, h, 0, 1, 0);
    AddVertex(s, h, -h, 0, 1, 1);
    AddVertex(s, -h, -h, 0, 0, 1);
    for (int v = 0; v < 4; ++v) VertexTexCoords(s, v, VertexU(s, v), VertexV(s, v), 0, 1);
    if (flipped) {
      AddTriangle(s, 0, 2, 1);
      AddTriangle(s, 0, 3, 2);
    } else {
      AddTriangle(s, 0, 1, 2);
      AddTriangle(s, 0, 2, 3);
    }
    UpdateNormals(m);
    PositionEntity(m, 0, 0, z);
    return m;
  }

  Entity camera;
  static SDL_Window* window_;
  static SDL_GLContext context_;
};

SDL_Window* GLTest::window_ = nullptr;
SDL_GLContext GLTest::context_ = nullptr;

TEST_F(GLTest, EffectBits) {
  struct Case {
    const char* what;
    int fx;
    bool flipped;
    float vertex_alpha;
    Rgb expected;
  };
  const Case table[] = {
      {"lit without lights is black", 0, false, 1, {0, 0, 0}},
      {"1 full-bright shows the entity colour", 1, false, 1, {255, 0, 0}},
      {"2 vertex colours replace it", 1 | 2, false, 1, {0, 255, 0}},
      {"back face is culled", 1, true, 1, {0, 0, 255}},
      {"16 draws the back face", 1 | 16, true, 1, {255, 0, 0}},
      {"vertex alpha alone stays opaque", 1 | 2, false, 0.5f, {0, 255, 0}},
      {"32 blends by the vertex alpha", 1 | 2 | 32, false, 0.5f, {0, 128, 128}},
  };
  for (const Case& c : table) {
    const Entity q = Quad(5, 10, c.flipped);
    EntityColor(q, 255, 0, 0);
    EntityFX(q, c.fx);
    const Surface s = GetSurface(q, 1);
    for (int v = 0; v < 4; ++v) VertexColor(s, v, 0, 255, 0, c.vertex_alpha);
    RenderWorld();
    ExpectPixel(32, 32, c.expected, c.what);
    FreeEntity(q);
  }
}

// Fixed-function lighting: a point light lights the side of a quad that faces it, with the
// quad's colour; ambient light alone gives the ambient share.
TEST_F(GLTest, LightsAndAmbient) {
  const Entity q = Quad(5, 1);  // small: lighting is per vertex, and its corners face the light
  EntityColor(q, 255, 128, 0);
  const Entity light = CreateLight(2);
  LightColor(light, 255, 255, 255);
  LightRange(light, 100000);
  RenderWorld();
  const Rgb lit = Pixel(32, 32);
  EXPECT_GT(lit.r, 235);
  EXPECT_NEAR(lit.g, 123, 8);
  EXPECT_LT(lit.b, 8);
  PositionEntity(light, 0, 0, 10);  // behind the quad
  RenderWorld();
  ExpectPixel(32, 32, {0, 0, 0}, "lit from behind");
  HideEntity(light);
  AmbientLight(128, 128, 128);
  RenderWorld();
  ExpectPixel(32, 32, {128, 64, 0}, "ambient only");
}

TEST_F(GLTest, BlendModes) {
  CameraClsColor(camera, 128, 128, 128);
  struct Case {
    const char* what;
    int blend;
    float alpha;
    Rgb expected;
  };
  const Case table[] = {
      {"1 alpha", 1, 0.5f, {192, 64, 64}},
      {"2 multiply", 2, 1.0f, {128, 0, 0}},
      {"3 additive", 3, 1.0f, {255, 128, 128}},
      {"no blend, opaque", 0, 1.0f, {255, 0, 0}},
  };
  for (const Case& c : table) {
    const Entity q = Quad(5);
    EntityColor(q, 255, 0, 0);
    EntityFX(q, 1);
    EntityBlend(q, c.blend);
    EntityAlpha(q, c.alpha);
    RenderWorld();
    ExpectPixel(32, 32, c.expected, c.what);
    FreeEntity(q);
  }
}

TEST_F(GLTest, OrderDrawsAfterTheWorldIgnoringDepth) {
  const Entity near_red = Quad(5);
  EntityColor(near_red, 255, 0, 0);
  const Entity far_green = Quad(10);
  EntityColor(far_green, 0, 255, 0);
  const Entity farther_blue = Quad(20);
  EntityColor(farther_blue, 0, 0, 255);
  for (Entity e : {near_red, far_green, farther_blue}) EntityFX(e, 1);
  RenderWorld();
  ExpectPixel(32, 32, {255, 0, 0}, "depth decides in the world");
  EntityOrder(far_green, -1);
  RenderWorld();
  ExpectPixel(32, 32, {0, 255, 0}, "negative order after the world");
  EntityOrder(farther_blue, -1000);
  RenderWorld();
  ExpectPixel(32, 32, {0, 0, 255}, "the most negative last");
}

TEST_F(GLTest, AlphaBlendedSurfacesDrawAfterOpaqueOnes) {
  const Entity glass = Quad(5);  // made first, in front
  EntityColor(glass, 255, 0, 0);
  EntityAlpha(glass, 0.5f);
  const Entity wall = Quad(10);
  EntityColor(wall, 0, 255, 0);
  for (Entity e : {glass, wall}) EntityFX(e, 1);
  RenderWorld();
  ExpectPixel(32, 32, {128, 128, 0}, "glass over the wall");
}

TEST_F(GLTest, LinearFog) {
  CameraFogMode(camera, 1);
  CameraFogRange(camera, 1, 11);
  CameraFogColor(camera, 255, 255, 255);
  struct Case {
    float depth;
    int grey;
  };
  for (const Case& c : {Case{0.5f, 0}, Case{6, 128}, Case{30, 255}}) {
    const Entity q = Quad(c.depth, 100);
    EntityColor(q, 0, 0, 0);
    EntityFX(q, 1);
    RenderWorld();
    ExpectPixel(32, 32, {c.grey, c.grey, c.grey}, "fog");
    FreeEntity(q);
  }
  CameraFogMode(camera, 0);
  const Entity q = Quad(30, 100);
  EntityColor(q, 0, 0, 0);
  EntityFX(q, 1);
  RenderWorld();
  ExpectPixel(32, 32, {0, 0, 0}, "fog off");
}

// A diffuse texture on set 0 (red over green) and a lightmap on set 1 (white on its left, black
// on its right). Set 0 holds one u for the whole quad, so a lightmap read through set 0 would
// light the whole quad.
struct LightmapScene {
  Entity quad;
  Texture diffuse, lightmap;
};

LightmapScene MakeLightmapScene(Entity quad) {
  EntityFX(quad, 1);
  const Surface s = GetSurface(quad, 1);
  for (int v = 0; v < 4; ++v) VertexTexCoords(s, v, 0.5f, VertexV(s, v, 1), 0, 0);
  // Four texels a side, so that the pixels read (at 1/8 and 7/8) fall near texel centres.
  const Texture diffuse = CreateTexture(4, 4);
  std::array<uint32_t, 16> red_over_green{};
  for (size_t i = 0; i < 16; ++i) red_over_green[i] = i < 8 ? 0xFFFF0000u : 0xFF00FF00u;
  BufferToTex(diffuse, red_over_green.data());
  const Texture lightmap = CreateTexture(4, 1);
  const uint32_t white_black[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u};
  BufferToTex(lightmap, white_black);
  TextureCoords(lightmap, 1);
  return {quad, diffuse, lightmap};
}

void ExpectLightmapPicture(const char* how) {
  SCOPED_TRACE(how);
  // Pixel centres lie half a pixel off the texel centres: a little filtering is allowed.
  ExpectPixel(8, 8, {255, 0, 0}, "top left: red, lit (row 0 of the image is the top)", 12);
  ExpectPixel(8, 56, {0, 255, 0}, "bottom left: green, lit", 12);
  ExpectPixel(56, 8, {0, 0, 0}, "top right: unlit", 12);
  ExpectPixel(56, 56, {0, 0, 0}, "bottom right: unlit", 12);
}

TEST_F(GLTest, TexturedQuadWithLightmapInSetOne) {
  const LightmapScene scene = MakeLightmapScene(Quad(1, 1));  // fills the viewport exactly
  EntityTexture(scene.quad, scene.diffuse, 0, 0);
  EntityTexture(scene.quad, scene.lightmap, 0, 1);
  RenderWorld();
  ExpectLightmapPicture("fixed function");
}

// The map's way: a shader material with named samplers on units 0 and 2 (unit 1 empty) reading
// the built-in texture coordinate sets.
TEST_F(GLTest, ShaderSamplersAndCoordinateSets) {
  const LightmapScene scene = MakeLightmapScene(Quad(1, 1));
  const Shader shader = CreateShader(
      "map",
      "void main() {\n"
      "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
      "  gl_TexCoord[1] = gl_MultiTexCoord1;\n"
      "  gl_Position = ftransform();\n"
      "}\n",
      "uniform sampler2D diffuseMap;\n"
      "uniform sampler2D normalMap;\n"
      "uniform sampler2D lightMap;\n"
      "void main() {\n"
      "  gl_FragColor = texture2D(diffuseMap, gl_TexCoord[0].st) * texture2D(lightMap, gl_TexCoord[1].st);\n"
      "}\n");
  ShaderTexture(shader, scene.diffuse, "diffuseMap", 0);
  ShaderTexture(shader, {}, "normalMap", 1);
  ShaderTexture(shader, scene.lightmap, "lightMap", 2);
  ShadeSurface(GetSurface(scene.quad, 1), shader);
  RenderWorld();
  ExpectLightmapPicture("shader");
}

TEST_F(GLTest, ShaderMaterialReadsItsBoundVariableEveryFrame) {
  const Shader shader = CreateShader("level", "void main() { gl_Position = ftransform(); }",
                                     "uniform float level;\n"
                                     "uniform vec3 tint;\n"
                                     "void main() { gl_FragColor = vec4(level, tint.g, 0.0, 1.0); }");
  float level = 0.0f;
  UseFloat(shader, "level", &level);
  SetFloat3(shader, "tint", 0, 1, 0);
  const Entity q = Quad(5);
  ShadeSurface(GetSurface(q, 1), shader);
  RenderWorld();
  ExpectPixel(32, 32, {0, 255, 0}, "level 0");
  level = 1.0f;
  RenderWorld();
  ExpectPixel(32, 32, {255, 255, 0}, "level 1");
  // A program that does not compile leaves the surface drawn without it.
  const Shader broken = CreateShader("broken", "void main() { nonsense }", "void main() {}");
  EXPECT_FALSE(LinkShader(broken));
  ShadeSurface(GetSurface(q, 1), broken);
  EntityColor(q, 0, 0, 255);
  EntityFX(q, 1);
  RenderWorld();
  ExpectPixel(32, 32, {0, 0, 255}, "fixed function");
}

TEST_F(GLTest, SpriteFacesTheCameraWithHalfExtents) {
  RotateEntity(camera, 0, 90, 0);  // looking along -X
  const Entity sprite = CreateSprite();
  PositionEntity(sprite, -1, 0, 0);
  ScaleSprite(sprite, 0.5f, 0.5f);  // covers the middle 32 x 32 pixels at depth 1
  EntityColor(sprite, 255, 0, 0);
  EntityFX(sprite, 1);
  RenderWorld();
  ExpectPixel(20, 20, {255, 0, 0}, "inside");
  ExpectPixel(43, 43, {255, 0, 0}, "inside");
  ExpectPixel(12, 32, {0, 0, 255}, "outside");
  ExpectPixel(32, 52, {0, 0, 255}, "outside");
}

TEST_F(GLTest, EveryShownCameraDrawsItsViewport) {
  CameraViewport(camera, 0, 0, 32, 64);
  const Entity second = CreateCamera();
  CameraViewport(second, 32, 0, 32, 64);
  CameraClsColor(second, 0, 255, 0);
  RenderWorld();
  ExpectPixel(8, 32, {0, 0, 255}, "left camera");
  ExpectPixel(56, 32, {0, 255, 0}, "right camera");
  HideEntity(second);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  RenderWorld();
  ExpectPixel(56, 32, {0, 0, 0}, "hidden camera draws nothing");
}

TEST_F(GLTest, BackBufferCopyKeepsTheTopRowFirst) {
  CameraViewport(camera, 0, 0, 64, 32);
  CameraClsColor(camera, 255, 0, 0);
  const Entity bottom = CreateCamera();
  CameraViewport(bottom, 0, 32, 64, 32);
  CameraClsColor(bottom, 0, 0, 0);
  RenderWorld();
  const Texture t = CreateTexture(64, 64);
  BackBufferToTex(t);
  ASSERT_NE(TexturePixels(t), nullptr);
  EXPECT_EQ(TexturePixels(t)[0] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(TexturePixels(t)[63 * 64] & 0xFFFFFFu, 0u);
}

TEST_F(GLTest, EngineTwoDimensionalModeRestoresTheState) {
  while (glGetError() != GL_NO_ERROR) {}
  glEnable(GL_DEPTH_TEST);
  BeginEngine2D();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EndEngine2D();
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
