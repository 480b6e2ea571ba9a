// Frame time of about 100k triangles in 200 textured, lightmapped surfaces at 1280 x 800:
// through the engine (RenderWorld), and through a minimal GL loop that draws the same vertex
// data with one draw per surface and the same two textures bound, and nothing else (the floor).
// Prints both frame times and their ratio. Run under xvfb-run for Mesa's software renderer.
#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "engine/engine.h"

namespace {

// Both views use this size: StartGL and the window get it, and DrawFloor takes its viewport and
// aspect ratio from it. The tile height in Build depends on it too, so the wall keeps filling the
// view if it changes.
constexpr int kWidth = 1280, kHeight = 800;
constexpr int kColumns = 20, kRows = 10;  // 200 surfaces
constexpr int kGrid = 16;                 // 16 x 16 quads = 512 triangles a surface
// With 20 columns, index % 20 is the column and index % 10 is the column modulo 10, so each row
// repeats the same 20 texture pairs. Neighbouring surfaces in draw order differ in both textures.
constexpr int kTextures = 20, kLightmaps = 10;

// One interleaved vertex of 14 floats, so the stride is 56 bytes. The braces in Build fill the
// members by position, so a reordering here must be matched there; DrawFloor finds its arrays with
// offsetof.
struct FloorVertex {
  float position[3];
  float normal[3];
  float colour[4];
  float uv0[2];
  float uv1[2];
};

// GL names for one draw. The two buffers belong to this surface and main deletes them; the two
// texture names are shared between surfaces and are owned by Scene::floor_textures.
struct FloorSurface {
  GLuint vbo = 0, ibo = 0;
  GLsizei count = 0;
  GLuint diffuse = 0, lightmap = 0;
  float x = 0, y = 0;
};

// Builds a checkerboard with cells of 8 pixels, picking a where the cell sum is odd. Pixel (0, 0)
// has sum 0 and gets b; pixel (8, 0) has sum 1 and gets a.
std::vector<uint32_t> Pattern(int size, uint32_t a, uint32_t b) {
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x)
      pixels[static_cast<size_t>(y * size + x)] = ((x / 8 + y / 8) % 2) != 0 ? a : b;
  }
  return pixels;
}

// GL_BGRA with the packed REV type reads each uint32_t as 0xAARRGGBB on either byte order. The
// mipmaps are required, because the minifying filter samples them and the texture would be
// incomplete without them.
GLuint FloorTexture(const std::vector<uint32_t>& pixels, int size) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

// Holds the same picture twice, as engine objects and as plain GL buffers and textures. Build
// needs a current GL context and a started engine, and has to run before DrawFloor, which reads
// the floor list. There is no destructor; main frees the GL names.
struct Scene {
  engine::Entity camera;
  std::vector<FloorSurface> floor;
  std::vector<GLuint> floor_textures;
  float tile_width = 0, tile_height = 0, depth = 100;

  void Build() {
    engine::AmbientLight(255, 255, 255);
    camera = engine::CreateCamera();
    engine::CameraRange(camera, 1, 1000);
    // The wall of tiles fills the view at this depth.
    tile_width = 2.0f * depth / kColumns;
    // The width is 2 * 100 / 20 = 10, and the height 10 * 800 / 1280 * 20 / 10 = 12.5. Ten rows
    // give 125, which is the wall's width of 200 divided by the aspect ratio 1.6.
    tile_height = tile_width * kHeight / kWidth * kColumns / kRows;
    std::vector<engine::Texture> diffuse, lightmaps;
    for (int i = 0; i < kTextures; ++i) {
      const std::vector<uint32_t> p =
          Pattern(256, 0xFF804020u + static_cast<uint32_t>(i) * 0x0A0A0Au, 0xFFC0C0C0u);
      diffuse.push_back(engine::CreateTexture(256, 256, 9));
      engine::BufferToTex(diffuse.back(), p.data());
      // The order of floor_textures matters: the diffuse textures come first and the lightmaps
      // after them, which is why the lightmap lookup below adds kTextures.
      floor_textures.push_back(FloorTexture(p, 256));
    }
    for (int i = 0; i < kLightmaps; ++i) {
      const std::vector<uint32_t> p =
          Pattern(128, 0xFFFFFFFFu, 0xFF606060u + static_cast<uint32_t>(i) * 0x050505u);
      lightmaps.push_back(engine::CreateTexture(128, 128, 9));
      engine::BufferToTex(lightmaps.back(), p.data());
      // The lightmap reads the second coordinate set, which VertexTexCoords fills below with plain
      // u and v. The floor does the same by giving uv1 to texture unit 1.
      engine::TextureCoords(lightmaps.back(), 1);
      floor_textures.push_back(FloorTexture(p, 128));
    }
    const engine::Entity mesh = engine::CreateMesh();
    engine::PositionEntity(mesh, 0, 0, depth);
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const int index = row * kColumns + column;
        const engine::Brush brush = engine::CreateBrush();
        engine::BrushTexture(brush, diffuse[static_cast<size_t>(index % kTextures)], 0, 0);
        engine::BrushTexture(brush, lightmaps[static_cast<size_t>(index % kLightmaps)], 0, 1);
        const engine::Surface s = engine::CreateSurface(mesh, brush);
        engine::FreeBrush(brush);
        // The edges come from the tile number: column 0 starts at x = -100 and column 19 at 90,
        // row 0 starts at y = 62.5 and row 9 at -50. The wall is therefore centred on the view
        // axis.
        const float x0 = -depth + static_cast<float>(column) * tile_width;
        const float y0 = tile_height * kRows / 2 - static_cast<float>(row) * tile_height;
        std::vector<FloorVertex> vertices;
        // The bounds are inclusive because 16 quads need 17 points a side, so a surface has 289
        // vertices. Tiles do not share vertices along their borders.
        for (int j = 0; j <= kGrid; ++j) {
          for (int i = 0; i <= kGrid; ++i) {
            const float u = static_cast<float>(i) / kGrid, v = static_cast<float>(j) / kGrid;
            const float x = x0 + u * tile_width, y = y0 - v * tile_height;
            // The diffuse coordinates run to 4, so that texture repeats four times across a tile
            // while the lightmap covers it once.
            const int vi = engine::AddVertex(s, x, y, 0, u * 4, v * 4);
            engine::VertexTexCoords(s, vi, u, v, 0, 1);
            engine::VertexNormal(s, vi, 0, 0, -1);
            vertices.push_back({{x, y, 0}, {0, 0, -1}, {1, 1, 1, 1}, {u * 4, v * 4}, {u, v}});
          }
        }
        std::vector<uint32_t> indices;
        for (int j = 0; j < kGrid; ++j) {
          for (int i = 0; i < kGrid; ++i) {
            // Corners follow the row order in which the vertices were added. The first quad has a
            // = 0, b = 1, c = 17, d = 18 and gives triangles 0, 1, 18 and 0, 18, 17, clockwise as
            // the camera sees them. Both copies must use the same order.
            const int a = j * (kGrid + 1) + i, b = a + 1, c = a + kGrid + 1, d = c + 1;
            engine::AddTriangle(s, a, b, d);
            engine::AddTriangle(s, a, d, c);
            indices.insert(indices.end(),
                           {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(d),
                            static_cast<uint32_t>(a), static_cast<uint32_t>(d), static_cast<uint32_t>(c)});
          }
        }
        FloorSurface f;
        glGenBuffers(1, &f.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, f.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FloorVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &f.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, f.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        f.count = static_cast<GLsizei>(indices.size());
        f.diffuse = floor_textures[static_cast<size_t>(index % kTextures)];
        f.lightmap = floor_textures[static_cast<size_t>(kTextures + index % kLightmaps)];
        floor.push_back(f);
      }
    }
  }

  // The floor: the same projection, one draw per surface with its two textures, nothing else.
  void DrawFloor() const {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half the near plane is 1 by 0.625, so at depth 100 the view reaches 100 sideways and 62.5
    // up, exactly the wall's half size. The near and far distances repeat those of CameraRange in
    // Build.
    const double n = 1, f = 1000, aspect = double{kWidth} / kHeight;
    glFrustum(-n, n, -n / aspect, n / aspect, n, f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL looks along negative z while the scene lies at positive z. The translation acts on a
    // vertex first, then this flip: z goes from 0 to 100 to -100. Screen x and y keep their sense,
    // so the clockwise triangles stay clockwise and count as front faces.
    glScalef(1, 1, -1);
    glTranslatef(0, 0, depth);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Texturing and its environment follow glActiveTexture, the coordinate array follows
    // glClientActiveTexture, so both selectors must move together. With GL_MODULATE on both units
    // the lightmap multiplies the diffuse result.
    for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
      glActiveTexture(unit);
      glEnable(GL_TEXTURE_2D);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glClientActiveTexture(unit);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    for (const FloorSurface& s : floor) {
      // The buffer has to be bound before the pointer calls: each one records the buffer bound at
      // that moment and takes its last argument as a byte offset into it.
      glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
      glVertexPointer(3, GL_FLOAT, sizeof(FloorVertex),
                      reinterpret_cast<const void*>(offsetof(FloorVertex, position)));
      glNormalPointer(GL_FLOAT, sizeof(FloorVertex),
                      reinterpret_cast<const void*>(offsetof(FloorVertex, normal)));
      glClientActiveTexture(GL_TEXTURE0);
      glTexCoordPointer(2, GL_FLOAT, sizeof(FloorVertex),
                        reinterpret_cast<const void*>(offsetof(FloorVertex, uv0)));
      glClientActiveTexture(GL_TEXTURE1);
      glTexCoordPointer(2, GL_FLOAT, sizeof(FloorVertex),
                        reinterpret_cast<const void*>(offsetof(FloorVertex, uv1)));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, s.diffuse);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, s.lightmap);
      glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr);
    }
    // Going backwards leaves unit 0 selected for both kinds of texture state.
    for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
      glActiveTexture(unit);
      glDisable(GL_TEXTURE_2D);
      glClientActiveTexture(unit);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // While a buffer stays bound, later pointer calls would take client memory addresses as
    // offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    engine::EnableStates();
  }
};

// The benchmark functions receive just the State, so the scene reaches BM_Floor through this
// pointer. It points to a local of main that outlives the benchmark run.
Scene* g_scene = nullptr;

void BM_Engine(benchmark::State& state) {
  for (auto _ : state) {
    engine::RenderWorld();
    // GL may queue commands and return early; waiting here puts the drawing itself into the
    // measured time. BM_Floor waits in the same way, so the two times compare.
    glFinish();
  }
}

void BM_Floor(benchmark::State& state) {
  for (auto _ : state) {
    g_scene->DrawFloor();
    glFinish();
  }
}

// Collects the mean real time per iteration of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // The reported time is in the run's own unit. Dividing by the multiplier gives seconds and
      // 1e3 turns them into milliseconds: 12.5 ms is 12.5 / 1000 * 1000.
      const double ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      // rfind with position 0 tests the start of the name, so the names registered in main must
      // keep these prefixes.
      if (run.benchmark_name().rfind("Engine", 0) == 0) engine_ms = ms;
      if (run.benchmark_name().rfind("Floor", 0) == 0) floor_ms = ms;
    }
  }
  // Zero means that no such run was reported, for instance because a command-line filter left it
  // out. Then main prints no ratio and does not divide by zero.
  double engine_ms = 0, floor_ms = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_render: no display (%s); run it under xvfb-run\n", SDL_GetError());
    return 1;
  }
  // These attributes take effect when the window and context are created, so they come first.
  // DrawFloor needs the compatibility profile for its matrix stack and client arrays.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window =
      SDL_CreateWindow("bench_render", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr || !engine::StartGL(kWidth, kHeight)) {
    std::fprintf(stderr, "bench_render: no GL context (%s)\n", SDL_GetError());
    return 1;
  }
  Scene scene;
  scene.Build();
  g_scene = &scene;
  // One frame of each before timing (uploads); both must show the same picture.
  auto pixel = [] {
    uint32_t p = 0;
    glReadPixels(kWidth / 3, kHeight / 3, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &p);
    return p;
  };
  engine::RenderWorld();
  // The pixel is read before DrawFloor clears the frame buffer.
  const uint32_t engine_pixel = pixel();
  scene.DrawFloor();
  const uint32_t floor_pixel = pixel();
  std::printf("sample pixel: engine %08X, floor %08X\n", engine_pixel, floor_pixel);

  benchmark::RegisterBenchmark("Engine/RenderWorld", BM_Engine)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::RegisterBenchmark("Floor/GLLoop", BM_Floor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.engine_ms > 0 && reporter.floor_ms > 0) {
    std::printf("engine %.3f ms/frame, floor %.3f ms/frame, ratio %.3f (target <= 1.25)\n",
                reporter.engine_ms, reporter.floor_ms, reporter.engine_ms / reporter.floor_ms);
  }
  // The engine shuts down and the floor's GL objects are deleted while the context still exists,
  // since GL calls need a current one. The window goes after its context.
  engine::EndGraphics();
  for (const FloorSurface& s : scene.floor) {
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
  }
  glDeleteTextures(static_cast<GLsizei>(scene.floor_textures.size()), scene.floor_textures.data());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
