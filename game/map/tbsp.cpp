/*
 * Turns a compiled map file into engine meshes, shaders, lights and models, and takes them down
 * again. Load runs the steps in a fixed order: the header check decides whether anything is built,
 * entities are cut from the text lump, and the images are loaded before the meshes because faces
 * look them up by index. Mesh assembly leaves one shader record per surface, which the shader step
 * then turns into materials. Lists of unique_ptr own the records, while the maps beside them hold
 * plain pointers into those lists, so both must be emptied together. Unload releases the engine
 * objects in groups, with the parent pivots last.
 */
#include "game/map/tbsp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/core/stopwatch.h"
#include "game/map/md5.h"
#include "game/map/mesh_merge.h"
#include "game/map/render_state.h"
#include "game/media/loading.h"
#include "game/media/media.h"
#include "game/toolbox/mousemodes.h"
#include "runtime/core/files.h"
#include "runtime/core/paths.h"
#include "runtime/core/random.h"
#include "runtime/core/text.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/graphics/target.h"

namespace game {

namespace {

// Case-sensitive substring test, so a hit anywhere in the text counts: "alpha" is found in
// "base/glass_alpha2" as well.
bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The file name without folder and extension.
std::string BaseName(const std::string& path) { return rt::StripExt(rt::StripDir(path)); }

// Tests by really opening the file for reading, so a file that exists but may not be read counts
// as missing.
bool Readable(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// The resolved path of name inside root when it names a readable file; names that would leave
// root are refused by the resolver. An empty root is the working folder.
std::optional<std::string> Probe(const std::string& root, const std::string& name) {
  // The resolver needs a folder to start from, hence "." for an empty root. ParseTextures passes
  // an empty root until a shader name has chosen its folder.
  const auto path = rt::ResolveInRoot(root.empty() ? "." : root, name);
  if (!path || !Readable(*path)) return std::nullopt;
  return path;
}

// A path that can't be resolved or read gives an empty string, the same as an empty file, so
// callers can't tell these cases apart.
std::string ReadText(const std::string& path) {
  const auto resolved = rt::ResolvePath(path);
  if (!resolved) return "";
  const auto bytes = rt::ReadFileBytes(*resolved);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string Hex8(uint32_t value) {
  // Eight digits and the closing zero make nine chars. The padding keeps the length fixed: 26
  // becomes "0000001A".
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

}  // namespace

void TBSP::Log(const std::string& line) const { WriteLog(line); }

// The caller has built the line before this test runs, so with the flag off only the writing is
// saved.
void TBSP::Detail(const std::string& line) const {
  if (FLAG_LOGDETAIL) WriteLog(line);
}

// ---- Load -----------------------------------------------------------------------------------

namespace {

// Adds the microseconds since the last call to a phase total.
class PhaseClock {
 public:
  // The clock restarts at each call, so successive phases join without a gap: calls 5 ms and 12 ms
  // after construction add 5000 and 7000. It adds to the total instead of setting it, which is why
  // Load clears LoadTimes first.
  void Into(int64_t& total) {
    const auto now = std::chrono::steady_clock::now();
    total += std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    last_ = now;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

// Returns 0 and sets LOADED for a refused file too, so neither tells a caller whether a level was
// built; the log does. The order of the steps is fixed by what they read: textures and lightmaps
// before AssembleMap, shader records before ApplyShaderCache, and PrepareLights before the first
// AddLight.
int TBSP::Load() {
  StopWatch.TotalStart("\n### LOADING BSP MAP ###");
  LoadTimes = {};
  PhaseClock clock;
  const int accepted = ParseHeader();
  clock.Into(LoadTimes.header);
  if (accepted != 0) {
    MASTERPIVOT = engine::CreatePivot();
    LIGHTPIVOT = engine::CreatePivot();
    // These globals must be set before ApplyShaderCache, because SetUpShader hands the two colours
    // over as values and a later change would not go through it again. 118 / 255 gives about 0.46
    // for red.
    if (MAPNAME == "thyn") {
      FogColour[0] = 118.0f / 255.0f;
      FogColour[1] = 164.0f / 255.0f;
      FogColour[2] = 224.0f / 255.0f;
      BaseColour[0] = BaseColour[1] = BaseColour[2] = 0.5f;
    }
    // Meshes and models are attached under this pivot while loading frames are still being drawn.
    // Hiding it keeps the half-built level out of sight until ShowEntity below, even though
    // AssembleMap shows its meshes one by one.
    engine::HideEntity(MASTERPIVOT);
    ParseLumps();
    ParseMeshes();
    ParseVertices();
    ParseOffsets();
    ParseFaces();
    clock.Into(LoadTimes.geometry);
    ParseEntities();
    clock.Into(LoadTimes.entities);
    // With the debug flag set, no map mesh, texture or shader is made, and the matching times stay
    // 0. Entities, lights and placed models are still handled below.
    if (FLAG_DEBUG == 0) {
      ParseLightmaps();
      clock.Into(LoadTimes.lightmaps);
      ParseTextures();
      clock.Into(LoadTimes.textures);
      AssembleMap();
      clock.Into(LoadTimes.assembly);
      ApplyShaderCache();
      clock.Into(LoadTimes.shaders);
    }
    INFOPIVOT = engine::CreatePivot();
    PrepareLights();
    // Runs after all entities are parsed. EnterInGrid ignores the two classes handled by the next
    // lines, so an entity ends up either in the grid or in the scene, not both.
    for (auto& e : EntityList) {
      EnterInGrid(*e);
      if (e->ClassName == "light") AddLight(*e);
      if (e->ClassName == "misc_gamemodel") AddGameModel(*e);
    }
    engine::ShowEntity(MASTERPIVOT);
    clock.Into(LoadTimes.scene);
    Log("\nADDING GAMEMODELS");
    Log("Unique Models: " + std::to_string(MODELCACHEUNIQUE));
    Log("Reused Models: " + std::to_string(MODELCACHEREUSED));
  }
  LOADED = 1;
  StopWatch.TotalStop("\nBSP map parsed");
  return 0;
}

// Returns 1 for an accepted map and 0 for a refused one, unlike the other steps, where 0 is the
// plain result. The checks go from cheap to thorough and stop at the first failure, with one error
// line.
int TBSP::ParseHeader() {
  const std::string path = MAPPATH + MAPNAME + ".bsp";
  Log("Parsing BSP " + path);
  const auto resolved = rt::ResolvePath(path);
  // The file is read whole and closed at once; the lumps are views into these bytes.
  const auto bytes = resolved ? rt::ReadFileBytes(*resolved) : std::nullopt;
  if (!bytes) {
    Log("ERROR: couldn't find the BSP file!");
    return 0;
  }
  // Taken before the move below, since the bytes can't be asked for their size afterwards and the
  // error line needs it.
  const size_t size = bytes->size();
  if (!MAPFILE.ReadHeader(std::move(*bytes))) {
    Log("ERROR: BSP file is too short for its header (" + std::to_string(size) + " Bytes)");
    return 0;
  }
  HEADER = MAPFILE.HEADER;
  VERSION = MAPFILE.VERSION;
  if (HEADER != ibsp::MAGIC) {
    Log("ERROR: This is not a valid ZKR BSP map file!");
    return 0;
  }
  if (VERSION != ibsp::FORMAT_VERSION) {
    Log("ERROR: BSP has wrong version number (should be 46, but is " + std::to_string(VERSION) + ")");
    return 0;
  }
  Log("BSP Header is " + HEADER + ", Version is " + std::to_string(VERSION));
  // Everything the level is built from is checked here, before the engine gets anything.
  if (auto error = MAPFILE.ReadDirectory()) {
    Log(*error);
    return 0;
  }
  // MAX_MESHES is the same limit that ParseMeshes applies to MESHCOUNT. Keep the two in step,
  // because AssembleMesh uses the checked indices without testing them again.
  if (auto error = ValidateBsp(MAPFILE, MAX_MESHES)) {
    Log(*error);
    return 0;
  }
  return 1;
}

int TBSP::ParseLumps() {
  Log("\nPARSING BSP LUMPS");
  for (int i = 0; i < MAX_LUMPS; ++i) {
    Detail("Found Lump #" + std::to_string(i) + " at " + std::to_string(MAPFILE.LUMPOFFSET[i]) + " [" +
           std::to_string(MAPFILE.LUMPLENGHT[i]) + " Bytes]");
  }
  Log("Parsed 16 Lumps");
  return 0;
}

int TBSP::ParseMeshes() {
  Log("\nPARSING BSP MESHES");
  const int found = int(MAPFILE.Count(ibsp::LUMP_MODELS, ibsp::MODEL_RECORD));
  // A file with 1030 models gives MESHCOUNT 1024. AssembleMap sizes its arrays and its loop from
  // this clipped value, while the log names the full number.
  MESHCOUNT = std::min(found, MAX_MESHES);
  Log("Found " + std::to_string(found) + " Meshes");
  if (found > MAX_MESHES) {
    Log("WARNING: only the first " + std::to_string(MAX_MESHES) + " of " + std::to_string(found) +
        " Meshes are built");
  }
  return 0;
}

int TBSP::ParseVertices() {
  Log("\nPARSING BSP VERTICES");
  // Just the count is taken here, as for offsets and faces. AssembleMesh reads the records out of
  // MAPFILE when it needs them, so MAPFILE must stay loaded until assembly is done.
  VERTEXCOUNT = int(MAPFILE.Count(ibsp::LUMP_VERTICES, ibsp::VERTEX_RECORD));
  Log("Found " + std::to_string(VERTEXCOUNT) + " Vertices");
  return 0;
}

int TBSP::ParseOffsets() {
  Log("\nPARSING BSP OFFSETS");
  OFFSETCOUNT = int(MAPFILE.Count(ibsp::LUMP_OFFSETS, ibsp::OFFSET_RECORD));
  Log("Found " + std::to_string(OFFSETCOUNT) + " Offsets");
  return 0;
}

int TBSP::ParseFaces() {
  Log("\nPARSING BSP FACES");
  FACECOUNT = int(MAPFILE.Count(ibsp::LUMP_FACES, ibsp::FACE_RECORD));
  Log("Found " + std::to_string(FACECOUNT) + " Faces");
  return 0;
}

// ---- Entities -------------------------------------------------------------------------------

int TBSP::ParseEntities() {
  Log("\nPARSING BSP ENTITIES");
  // Each block is the text of one entity. The order of the blocks becomes the order of EntityList,
  // and so the order in which lights and models are placed.
  for (const std::string& block : ParseEntityBlocks(MAPFILE.Lump(ibsp::LUMP_ENTITIES))) {
    ENTITYCOUNT += 1;
    ParseEntity(block);
  }
  Log("Parsed " + std::to_string(ENTITYCOUNT) + " Entities");
  return 0;
}

int TBSP::ParseEntity(const std::string& block) { return GetEntityValues(block); }

int TBSP::GetEntityValues(const std::string& text) {
  // The namespace has to be spelled out: a plain GetEntityValues would find this member function
  // instead of the free parser.
  auto e = std::make_unique<TBSPentities>(game::GetEntityValues(text));
  auto it = EntityClass.find(e->ClassName);
  if (it == EntityClass.end()) {
    auto record = std::make_unique<TBSPentityclass>();
    record->ClassName = e->ClassName;
    // The map keeps a plain pointer and the list below takes ownership. The record lives on the
    // heap, so the pointer stays good when the list grows.
    it = EntityClass.emplace(e->ClassName, record.get()).first;
    ENTITYCLASSLIST.push_back(std::move(record));
    ENTITYCLASSCOUNT += 1;
    Detail("Found New Class: " + e->ClassName);
  }
  // Points at the class of the entity parsed last, whether that class was new or known already.
  EntityClasses = it->second;
  EntityList.push_back(std::move(e));
  return 0;
}

// Puts the entity into a 128-unit cell by the size of x and z without their sign: x = -300 and x =
// 300 both give 300 / 128 = 2.34, so column 2. With 37 cells a side, 4736 and beyond is left out.
// A later entity in the same cell replaces the earlier one. The grid stores a pointer into
// EntityList, so it must be cleared before that list is.
void TBSP::EnterInGrid(const TBSPentities& e) {
  if (e.ClassName == "light" || e.ClassName == "misc_gamemodel") return;
  // Compared as reals first: far-off coordinates must not reach the integer conversion.
  const double column = std::trunc(std::fabs(double(e.x)) / 128.0);
  const double row = std::trunc(std::fabs(double(e.z)) / 128.0);
  // Written as a negated range test so that a NaN coordinate, which fails every comparison, is
  // refused too.
  if (!(column >= 0 && column < GRID && row >= 0 && row < GRID)) return;
  MAPINFO[size_t(column)][size_t(row)] = &e;
}

// ---- Lightmaps and textures -------------------------------------------------------------------

int TBSP::ParseLightmaps() {
  Log("\nPARSING BSP LIGHTMAPS");
  const std::string dir = MAPPATH + MAPNAME + "/";
  while (true) {
    const std::string base = "lm_" + rt::PadWithZeros(std::to_string(LIGHTMAPCOUNT), 4);
    std::optional<std::string> found;
    // The order is a ranking: where the same number exists in several formats, the first hit wins
    // and the others are not looked at.
    for (const char* ext : {".tga", ".png", ".jpg"}) {
      if (Probe(dir, base + ext)) {
        found = base + ext;
        break;
      }
    }
    if (found) {
      auto lightmap = std::make_unique<TBSPLightmap>();
      lightmap->id = LIGHTMAPCOUNT;
      lightmap->file = dir + *found;
      lightmap->lm = engine::LoadTexture(lightmap->file, 9);
      // The key is the lightmap index that faces carry, so file number and index have to stay
      // equal.
      LIGHTMAPCACHE[lightmap->id] = lightmap.get();
      Detail("Found Lightmap: " + lightmap->file);
      LIGHTMAPCOUNT += 1;
      LIGHTMAPLIST.push_back(std::move(lightmap));
    }
    // Reached with a count of 0 only when the very first number had no picture. A blank texture
    // then stands at index 0, so faces with lightmap 0 still find an entry; the count stays 0 in
    // the log.
    if (LIGHTMAPCOUNT == 0) {
      auto blank = std::make_unique<TBSPLightmap>();
      blank->lm = engine::CreateTexture(1024, 1024, 1, 1);
      LIGHTMAPCACHE[0] = blank.get();
      LIGHTMAPLIST.push_back(std::move(blank));
    }
    if (!found) break;
  }
  Log("Found " + std::to_string(LIGHTMAPCOUNT) + " Lightmaps");
  return 0;
}

int TBSP::ParseTextures() {
  Log("\nPARSING BSP TEXTURES");
  TEXTURECOUNT = int(MAPFILE.Count(ibsp::LUMP_SHADERS, ibsp::SHADER_RECORD));
  std::string folder;
  for (int i = 0; i < TEXTURECOUNT; ++i) {
    const std::string raw = MAPFILE.ShaderRaw(size_t(i));
    // Written by length, not up to a closing zero, so the whole raw name goes out whatever bytes
    // it holds.
    std::fwrite(raw.data(), 1, raw.size(), stdout);
    std::fputc('\n', stdout);
    DrawLoadingFrame("Loading Textures...", 1.0f);
    std::string name = MAPFILE.ShaderName(size_t(i));
    // The prefix has to be read before it is removed below. "textures/base/wall" selects
    // TextureFolder and leaves "base/wall". A name with neither prefix keeps the folder chosen by
    // the shader before it, so the order of the lump matters here.
    if (name.starts_with("textures/")) {
      folder = TextureFolder;
    } else if (name.starts_with("models/")) {
      folder = ModelFolder;
    }
    name = rt::RemoveAll(rt::RemoveAll(name, "textures/"), "models/");

    auto tex = std::make_unique<TBSPTexture>();
    tex->id = i;
    tex->Name = name;
    // Stays in place when no probe hits. It is loaded from the same folder as the real picture
    // would be, so both folders need their own copy of the fallback pictures.
    tex->diffusefile = NODIFFUSETEXTURE;
    for (const char* ext : {".tga", ".png", ".jpg"}) {
      if (Probe(folder, name + ext)) {
        tex->diffusefile = name + ext;
        break;
      }
    }
    tex->normalsfile = NONORMALSTEXTURE;
    // For "base/wall" this tries base/wall_NRM.jpg, then .png, then .tga. The ranking differs from
    // the diffuse one above.
    for (const char* ext : {"_NRM.jpg", "_NRM.png", "_NRM.tga"}) {
      if (Probe(folder, name + ext)) {
        tex->normalsfile = name + ext;
        break;
      }
    }
    tex->diffuseflags = 9;
    tex->diffusecat = Contains(name, "alpha") ? "A" : "D";
    tex->normalsflags = 9;
    tex->normalscat = "N";
    // The probes above refused names that leave their folder, so these stay inside it too.
    tex->dm = engine::LoadTexture(folder + tex->diffusefile, tex->diffuseflags);
    tex->nm = engine::LoadTexture(folder + tex->normalsfile, 9);
    Detail("Found [" + tex->diffusecat + "] " + tex->diffusefile);
    Detail("Found [" + tex->normalscat + "] " + tex->normalsfile);
    // Keyed by position in the shader lump, which is the number a face stores. Shaders without a
    // picture must get an entry as well, or the lookup in AssembleMesh would throw.
    TEXTURECACHE[i] = tex.get();
    TEXTURELIST.push_back(std::move(tex));
  }
  Log("Found " + std::to_string(TEXTURECOUNT) + " Textures");
  return 0;
}

// ---- Assembly -------------------------------------------------------------------------------

int TBSP::AssembleMap() {
  Log("\nASSEMBLING MAP");
  // The sources are kept in members because ApplyShaderCache compiles them again for its
  // per-surface shaders. MAINSHADER, linked here, serves the door surfaces.
  VERTEXSHADER_SOURCE = ReadText(ShaderFolder + "test.vert");
  FRAGMENTSHADER_SOURCE = ReadText(ShaderFolder + "test.frag");
  MAINSHADER = engine::CreateShaderMaterial("");
  FRAGMENTSHADER_COMPILED = engine::CreateFragShaderString(MAINSHADER, FRAGMENTSHADER_SOURCE);
  VERTEXSHADER_COMPILED = engine::CreateVertShaderString(MAINSHADER, VERTEXSHADER_SOURCE);
  engine::AttachFragShader(MAINSHADER, FRAGMENTSHADER_COMPILED);
  engine::AttachVertShader(MAINSHADER, VERTEXSHADER_COMPILED);
  engine::LinkShader(MAINSHADER);

  // AssembleMesh writes to these by model index, so they must have their full size before the loop
  // starts.
  MESH.assign(size_t(MESHCOUNT), engine::Entity{});
  MESH_ALPHA.assign(size_t(MESHCOUNT), 0);
  SURFACECOUNT.assign(size_t(MESHCOUNT), 0);
  for (int i = 0; i < MESHCOUNT; ++i) {
    const ibsp::Model model = MAPFILE.Model(size_t(i));
    // Middle of the bounding box: mins -64 and maxs 192 give -64 + 256 / 2 = 64.
    const float cx = model.mins[0] + (model.maxs[0] - model.mins[0]) / 2;
    const float cy = model.mins[1] + (model.maxs[1] - model.mins[1]) / 2;
    const float cz = model.mins[2] + (model.maxs[2] - model.mins[2]) / 2;
    // Vertices are shifted by minus the centre and the entity is then moved to the centre, so the
    // level looks unshifted while each mesh turns around its own middle. The file's second and
    // third axes trade places: with centre (64, 0, 32), the file point (100, 20, 50) becomes local
    // (36, 18, 20), and placed at (64, 32, 0) it lands on (100, 50, 20). Both calls must use the
    // same axis order.
    MESH_ALPHA[size_t(i)] = AssembleMesh(i, -cx, -cz, -cy, FLAG_DEBUG);
    const engine::Entity mesh = MESH[size_t(i)];
    engine::PositionEntity(mesh, cx, cz, cy);
    engine::EntityShininess(mesh, 1.0f);
    engine::EntityFX(mesh, 2);
    // Mesh 0 keeps the plain setting and isn't counted as transparent, even when one of its
    // textures has "alpha" in its name.
    if (MESH_ALPHA[size_t(i)] != 0 && i > 0) {
      engine::EntityFX(mesh, 34);
      ALPHACOUNT += 1;
    }
    engine::ShowEntity(mesh);
  }
  Log("Assembling of " + std::to_string(MESHCOUNT) + " Meshes done");
  Log("Found " + std::to_string(ALPHACOUNT) + " transparent Meshes");
  return 0;
}

// Builds the mesh of one model by walking its faces and sorting them into surfaces by shader and
// lightmap. The result is 1 when the mesh is to be treated as transparent. No index from the file
// is tested here; ParseHeader has to have accepted the map first.
int TBSP::AssembleMesh(int i, float ox, float oy, float oz, int) {
  const ibsp::Model model = MAPFILE.Model(size_t(i));
  const engine::Entity mesh = engine::CreateMesh(MASTERPIVOT);
  MESH[size_t(i)] = mesh;
  MESHLIST.push_back(mesh);
  engine::HideEntity(mesh);
  SURFACECOUNT[size_t(i)] = 0;
  // Surface slots 1..MAX_SURFS-1: the shader and lightmap index of each opened surface.
  std::vector<std::pair<int32_t, int32_t>> slots;
  int colour[3] = {rt::Rand(1, 128), rt::Rand(1, 128), rt::Rand(1, 128)};
  int alpha = 0;
  int tick = 0;
  int vertices = 0;
  int triangles = 0;
  bool cutLogged = false;
  for (int32_t f = model.firstFace; f < model.firstFace + model.faceCount; ++f) {
    // Redraws the loading picture on the first face and then on every thousandth, so large meshes
    // don't spend their time on drawing.
    if (tick % 1000 == 0) DrawLoadingFrame("Assembling Map...", 1.0f);
    tick += 1;
    const ibsp::Face face = MAPFILE.Face(size_t(f));
    const TBSPTexture& tex = *TEXTURECACHE.at(face.shader);  // the index was checked on load
    const auto lmap = LIGHTMAPCACHE.find(face.lightmap);
    engine::Texture lm;
    // An index without a loaded lightmap, such as -1, falls back to one shared white pixel. It is
    // made on first need and reused by later meshes.
    if (lmap != LIGHTMAPCACHE.end()) {
      lm = lmap->second->lm;
    } else {
      if (!WHITELIGHTMAP) {
        WHITELIGHTMAP = engine::CreateTexture(1, 1, 1, 1);
        const uint32_t white = 0xFFFFFFFFu;
        engine::BufferToTex(WHITELIGHTMAP, &white);
      }
      lm = WHITELIGHTMAP;
    }
    // The flag is not reset between faces, so a single matching texture marks the mesh from there
    // on.
    if (Contains(tex.Name, "alpha")) alpha = 1;
    if (Contains(tex.Name, "nodraw") || Contains(tex.Name, "block")) return 1;

    // Compares the index from the file, not the texture handle, so faces with two different
    // missing lightmaps get separate surfaces although both use the white one.
    const auto slot = std::find(slots.begin(), slots.end(), std::pair{face.shader, face.lightmap});
    engine::Surface surface;
    if (slot != slots.end()) {
      // Engine surfaces count from 1 and the list from 0. After the pairs (3, 0), (5, 0) and (3,
      // 1), a face with (5, 0) sits at position 1 and gets surface 2. This holds only while
      // CreateSurface and emplace_back below stay paired.
      surface = engine::GetSurface(mesh, int(slot - slots.begin()) + 1);
    } else {
      if (int(slots.size()) >= MAX_SURFS - 1) {
        if (!cutLogged) {
          Log("WARNING: Map Mesh " + std::to_string(i) + " needs more than " + std::to_string(MAX_SURFS - 1) +
              " Surfaces, the faces beyond are left out");
          cutLogged = true;
        }
        // Goes on instead of stopping, since later faces may still belong to a surface that is
        // already open.
        continue;
      }
      surface = engine::CreateSurface(mesh);
      slots.emplace_back(face.shader, face.lightmap);
      SURFACECOUNT[size_t(i)] += 1;
      // Called once per new surface, while its texture and lightmap are at hand. A surface without
      // a record would get no shader in ApplyShaderCache.
      NewShaderRecord(surface, mesh, tex, lm, alpha);
      // Gives the next faces a slightly different tint, kept within 0 to 254: 250 plus 20 wraps to
      // 15. It shows only with FLAG_VERTEXCOLORS, but the random numbers are drawn either way.
      for (int& c : colour) c = (c + rt::Rand(0, 32)) % 255;
    }
    // Whole triangles only: a trailing group of one or two offsets is left out.
    const int32_t used = face.offsetCount - face.offsetCount % 3;
    // A face of 8 offsets uses 8 - 2 = 6 of them, which makes two triangles. Fewer than three
    // offsets make none.
    for (int32_t j = face.firstOffset; j < face.firstOffset + used; j += 3) {
      int idx[3];
      for (int c = 0; c < 3; ++c) {
        // Offsets count from the face's own first vertex: firstVertex 200 and a stored 3 mean
        // vertex 203. Each corner becomes a new engine vertex, even where triangles share a point,
        // so a four-point face with 6 offsets adds 6 vertices.
        const ibsp::Vertex v = MAPFILE.Vertex(size_t(face.firstVertex + MAPFILE.Offset(size_t(j + c))));
        idx[c] =
            engine::AddVertex(surface, v.pos[0] + ox, v.pos[2] + oy, v.pos[1] + oz, v.st[0], v.st[1], 0.0f);
        engine::VertexTexCoords(surface, idx[c], v.lm[0], v.lm[1], 0.0f, 1);
        // Normals need the same axis swap as positions, or lighting would not match the geometry.
        if (FLAG_VERTEXNORMALS) engine::VertexNormal(surface, idx[c], v.normal[0], v.normal[2], v.normal[1]);
        if (FLAG_VERTEXCOLORS) {
          // The tint is passed on a scale of 0 to 255 but alpha as 0 to 1, so a stored alpha byte
          // of 128 becomes about 0.5.
          engine::VertexColor(surface, idx[c], float(colour[0]), float(colour[1]), float(colour[2]),
                              float(v.rgba[3]) / 255.0f);
        }
        vertices += 1;
      }
      engine::AddTriangle(surface, idx[0], idx[1], idx[2]);
      triangles += 1;
      // Makes the lightmap use the second set of texture coordinates, the one filled by
      // VertexTexCoords above; the diffuse picture uses the first.
      engine::TextureCoords(lm, 1);
    }
  }
  Detail("Map Mesh " + std::to_string(i) + " has " + std::to_string(vertices) + " Vertices and " +
         std::to_string(triangles) + " Triangles");
  return alpha;
}

// ---- Shaders --------------------------------------------------------------------------------

void TBSP::NewShaderRecord(engine::Surface surface, engine::Entity mesh, const TBSPTexture& tex,
                           engine::Texture lm, int alpha) {
  // A per-load serial stands for the surface: unique for every surface of the level.
  surfaceSerial_ += 1;
  // The picture name alone would be the same for surfaces that differ in lightmap. With the serial
  // added, "base/wall.tga" on surface 26 is hashed as "base/wall.tga0000001A".
  const std::string guid = MD5String(tex.diffusefile + Hex8(uint32_t(surfaceSerial_)));
  if (SHADERGUID.contains(guid)) return;
  auto record = std::make_unique<TShaderCache>();
  record->GUID = guid;
  record->dm = tex.dm;
  record->nm = tex.nm;
  record->lm = lm;
  record->Class = alpha;
  record->surf = surface;
  record->mesh = mesh;
  // Without folder and extension, so the "door" test in ApplyShaderCache looks at the file name
  // alone: "doors/frame.tga" becomes "frame" and doesn't match.
  record->filename = BaseName(tex.diffusefile);
  SHADERGUID[guid] = record.get();
  SHADERLIST.push_back(std::move(record));
}

// Shared by MAINSHADER and the per-surface shaders. The names must match the variables in
// test.vert and test.frag. The two colours are passed as values, while the settings after them are
// passed by address, so those globals must live at least as long as the shaders.
void TBSP::SetUpShader(engine::Shader shader, const TShaderCache& record) const {
  engine::ShaderTexture(shader, record.dm, "diffuseMap", 0);
  engine::ShaderTexture(shader, record.nm, "normalMap", 1);
  engine::ShaderTexture(shader, record.lm, "lightMap", 2);
  engine::SetFloat3(shader, "fogColor", FogColour[0], FogColour[1], FogColour[2]);
  engine::SetFloat3(shader, "basecolor", BaseColour[0], BaseColour[1], BaseColour[2]);
  engine::UseFloat(shader, "lightningshaderintensity", &LightningIntensity);
  engine::UseFloat(shader, "torchintensity", &TorchIntensity);
  engine::UseFloat(shader, "gamma", &GammaValue);
  engine::UseInteger(shader, "flagFog", &FogFlag);
  engine::UseInteger(shader, "lightswitch", &LightSwitchFlag);
  engine::UseInteger(shader, "flagBump", &BumpFlag);
  engine::UseInteger(shader, "flagSpec", &SpecFlag);
  engine::UseInteger(shader, "flagLightmap", &DebugLightsFlag);
  engine::UseInteger(shader, "flagSSAO", &SsaoFlag);
}

// Two passes: the first gives MAINSHADER the textures of the first door record, the second shades
// the surfaces. Door surfaces share that one shader and so its textures; each other surface gets a
// shader of its own.
int TBSP::ApplyShaderCache() {
  Log("\nCREATING SHADERS");
  for (const auto& record : SHADERLIST) {
    if (Contains(record->filename, "door")) {
      SetUpShader(MAINSHADER, *record);
      break;
    }
  }
  for (const auto& record : SHADERLIST) {
    if (Contains(record->filename, "door")) {
      engine::ShadeSurface(record->surf, MAINSHADER);
      SHADERCACHEREUSED += 1;
      Detail("Recycled Shader: " + record->GUID + " (" + record->filename + ")");
    } else {
      record->shader = engine::CreateShader("", VERTEXSHADER_SOURCE, FRAGMENTSHADER_SOURCE);
      SetUpShader(record->shader, *record);
      engine::ShadeSurface(record->surf, record->shader);
      SHADERCACHEUNIQUE += 1;
      // Unload frees the shaders through this list. Door records keep an empty shader handle and
      // are not in it, because MAINSHADER is freed separately.
      SHADERCACHED.push_back(record->shader);
      Detail("New Shader " + record->GUID + " (" + record->filename + ")");
      DrawLoadingFrame("Creating Shaders...", 1.0f);
    }
  }
  Log("ShaderCacheReused: " + std::to_string(SHADERCACHEREUSED));
  Log("ShaderCacheUnique: " + std::to_string(SHADERCACHEUNIQUE));
  return 0;
}

// ---- Lights and placed models ---------------------------------------------------------------

void TBSP::PrepareLights() {
  const engine::Texture light = MediaTexture("LIGHT");
  engine::TextureBlend(light, 5);
  LIGHTRADIUS = engine::CreateMesh(LIGHTPIVOT);
  const engine::Texture raster = MediaTexture("RASTER");
  engine::ScaleTexture(raster, 0.0625f, 0.125f);
  engine::CreateSurface(LIGHTRADIUS);
  engine::EntityTexture(LIGHTRADIUS, raster, 0, 0);
  engine::EntityFX(LIGHTRADIUS, 51);
  engine::EntityBlend(LIGHTRADIUS, 3);
  LIGHTLIST.push_back(LIGHTRADIUS);
}

// Makes a coloured sprite at the light's position and adds a sphere of its radius to LIGHTRADIUS.
// The sphere is a temporary entity, freed once its geometry has been merged.
void TBSP::AddLight(TBSPentities& e) {
  const engine::Entity sprite = engine::CreateSprite(LIGHTPIVOT);
  engine::EntityColor(sprite, float(e.r), float(e.g), float(e.b));
  SetSurfaceVertexColor(engine::GetSurface(sprite, 1), e.r, e.g, e.b, 1.0f);
  engine::PositionEntity(sprite, e.x, e.y, e.z);
  engine::ScaleSprite(sprite, 8, 8);
  engine::EntityFX(sprite, 35);
  engine::EntityTexture(sprite, MediaTexture("LIGHT"), 0, 0);
  LIGHTLIST.push_back(sprite);
  const engine::Entity sphere = engine::CreateSphere(8, LIGHTPIVOT);
  const float radius = float(e.lightradius);
  // Scaling comes before moving, because both change the vertices themselves. The other way round
  // the position would be scaled too: with radius 200, a light at x = 10 would end up at 2000.
  engine::ScaleMesh(sphere, radius, radius, radius);
  engine::PositionMesh(sphere, e.x, e.y, e.z);
  MergeMeshInto(sphere, LIGHTRADIUS, e.r / 2, e.g / 2, e.b / 2, 0.5f);
  engine::FreeEntity(sphere);
  LIGHTS += 1;
}

// "models/props/chest.md3" gives the key "chest" and the file ModelFolder + "props/chest.b3d". The
// first use of a key loads the file and that entity is itself the first placement; later uses copy
// it. A model that can't be loaded is logged and not cached, so the next entity naming it tries
// again.
void TBSP::AddGameModel(TBSPentities& e) {
  const std::string name = rt::RemoveAll(e.model, ".md3");
  const std::string key = BaseName(name);
  const std::string path = rt::ReplaceAll(name, "models/", ModelFolder);
  engine::Entity mesh;
  const auto cached = MODELCACHE.find(key);
  if (cached != MODELCACHE.end()) {
    mesh = engine::CopyEntity(cached->second, MASTERPIVOT);
    MODELCACHEREUSED += 1;
  } else {
    // Model files must lie inside the data tree.
    const std::string file = path + ".b3d";
    std::optional<std::string> resolved;
    // Probe puts the root in front itself, so the folder is cut from the name. A file outside the
    // data tree leaves resolved empty and ends in the error branch below.
    if (file.starts_with(DataFolder)) resolved = Probe(DataFolder, file.substr(DataFolder.size()));
    if (resolved) mesh = engine::LoadAnimMesh(*resolved, MASTERPIVOT);
    if (!mesh) {
      Log("ERROR: couldn't load Gamemodel " + file);
      return;
    }
    MODELCACHE[key] = mesh;
    MODELLIST.push_back(mesh);
    MODELCACHEUNIQUE += 1;
  }
  if (key == "chest") {
    // The real may round up to 360 on its way to float; the range stays [0, 360).
    const float yaw = float(rt::Rnd(0.0, 360.0));
    // A draw of 359.999999 is nearer to 360 than to the float below it, so it is stored as 0. The
    // angle is written back to the entity, so EntityList holds the one really used.
    e.yaw = yaw < 360.0f ? yaw : 0.0f;
  }
  auto placed = std::make_unique<TGameModel>();
  placed->path = path;
  placed->model = key;
  placed->mesh = mesh;
  // Position, turn and scale are all set for each placement, because a copy comes from an entity
  // that already stands somewhere else.
  engine::PositionEntity(mesh, e.x, e.y, e.z);
  engine::RotateEntity(mesh, e.pitch, e.yaw, e.roll);
  engine::ScaleEntity(mesh, e.Scale, e.Scale, e.Scale);
  GAMEMODELLIST.push_back(std::move(placed));
  GAMEMODELS += 1;
}

// Meant to be called again as the camera moves, since visibility is worked out from the current
// distance and nothing is remembered. An entity at exactly 1500 is hidden.
int TBSP::UpdateGameModels(engine::Entity camera) {
  const int order = ModelModeFlag != 0 ? -1000 : 0;
  for (const engine::Entity entity : MODELLIST) {
    engine::HideEntity(entity);
    if (engine::EntityDistance(entity, camera) < CullDistance) engine::ShowEntity(entity);
    engine::EntityOrder(entity, order);
  }
  for (const engine::Entity entity : LIGHTLIST) {
    engine::HideEntity(entity);
    // LIGHTRADIUS holds the spheres of all lights in one mesh, so the distance to its origin says
    // nothing about a single light and it is left visible.
    if (entity == LIGHTRADIUS || engine::EntityDistance(entity, camera) < CullDistance)
      engine::ShowEntity(entity);
    engine::EntityOrder(entity, order);
  }
  return 0;
}

// ---- Unload ---------------------------------------------------------------------------------

int TBSP::Unload() {
  DrawLoadingFrame("Unloading Assets...", 1.0f);
  // Hidden first so that the frame drawn next shows nothing whose textures and shaders are about
  // to go.
  engine::HideEntity(MASTERPIVOT);
  engine::HideEntity(HandPivot);
  // One empty frame, without waiting for the vertical blank.
  rt::Cls();
  engine::RenderWorld();
  engine::BeginEngine2D();
  engine::EndEngine2D();
  rt::Flip(0);

  int diffuse = 0;
  int normals = 0;
  for (const auto& tex : TEXTURELIST) {
    // Should two records hold the same texture, the first frees it and this test skips the second.
    // The number logged can then be lower than TEXTURECOUNT.
    if (engine::TextureExists(tex->dm)) {
      engine::FreeTexture(tex->dm);
      diffuse += 1;
      Detail("Unloaded Texture: " + tex->diffusefile);
    }
    if (engine::TextureExists(tex->nm)) {
      engine::FreeTexture(tex->nm);
      normals += 1;
      Detail("Unloaded Normalmap: " + tex->normalsfile);
    }
  }
  TEXTURELIST.clear();
  Log("Diffusemaps deleted: " + std::to_string(diffuse) + " of " + std::to_string(TEXTURECOUNT));
  Log("Normalmaps deleted: " + std::to_string(normals) + " of " + std::to_string(TEXTURECOUNT));

  int k = 0;
  for (const engine::Shader shader : SHADERCACHED) {
    Detail("Deleted Unique Shader #" + std::to_string(k + 1));
    engine::FreeShader(shader);
    k += 1;
  }
  SHADERCACHED.clear();
  Log("Shaders deleted (Cached): " + std::to_string(k) + " of " + std::to_string(SHADERCACHEUNIQUE));

  k = 0;
  // Counts without freeing: the handles in these records are the ones freed through SHADERCACHED
  // just above.
  for (const auto& record : SHADERLIST) {
    if (!record->shader) continue;
    Detail("Deleted Recycled Shader #" + std::to_string(k + 1));
    k += 1;
  }
  SHADERLIST.clear();
  Log("Shaders deleted: " + std::to_string(k) + " of " + std::to_string(SHADERCACHEREUSED));

  k = 0;
  for (const auto& placed : GAMEMODELLIST) {
    if (!engine::EntityExists(placed->mesh)) continue;
    Detail("Deleted Gamemodel #" + std::to_string(k + 1));
    engine::FreeEntity(placed->mesh);
    k += 1;
  }
  GAMEMODELLIST.clear();
  Log("Gamemodels deleted: " + std::to_string(k) + " of " + std::to_string(GAMEMODELS));

  k = 0;
  for (const engine::Entity entity : MODELLIST) {
    Detail("Deleted Unique Model #" + std::to_string(k + 1));
    // The first placement of a model is this entity, freed with the placed models already.
    if (engine::EntityExists(entity)) engine::FreeEntity(entity);
    k += 1;
  }
  MODELLIST.clear();
  Log("Unique Meshes deleted: " + std::to_string(k) + " of " + std::to_string(MODELCACHEUNIQUE));

  k = 0;
  for (const engine::Entity entity : LIGHTLIST) {
    Detail("Deleted Light #" + std::to_string(k + 1));
    engine::FreeEntity(entity);
    k += 1;
  }
  LIGHTLIST.clear();
  Log("Lights deleted: " + std::to_string(k / 2) + " of " + std::to_string(LIGHTS));

  k = 0;
  for (const engine::Entity mesh : MESHLIST) {
    Detail("Deleted Map Mash #" + std::to_string(k + 1));
    engine::FreeEntity(mesh);
    k += 1;
  }
  MESHLIST.clear();
  Log("Map Meshes deleted: " + std::to_string(k) + " of " + std::to_string(MESHCOUNT));

  k = 0;
  // Writes the log lines; the entities themselves are released by clear() below.
  for (size_t n = 0; n < EntityList.size(); ++n) {
    Detail("Deleted Entity #" + std::to_string(k + 1));
    k += 1;
  }
  // The grid points into EntityList, so it is emptied first.
  MAPINFO = {};
  EntityList.clear();
  Log("Entites deleted: " + std::to_string(k) + " of " + std::to_string(ENTITYCOUNT));

  k = 0;
  for (size_t n = 0; n < ENTITYCLASSLIST.size(); ++n) {
    Detail("Deleted Entityclass #" + std::to_string(k + 1));
    k += 1;
  }
  // Points into the list cleared next. The EntityClass map does as well and is cleared further
  // down, so no class may be looked up in between.
  EntityClasses = nullptr;
  ENTITYCLASSLIST.clear();
  Log("Entity Classes deleted: " + std::to_string(k) + " of " + std::to_string(ENTITYCLASSCOUNT));

  k = 0;
  for (const auto& lightmap : LIGHTMAPLIST) {
    if (!lightmap->lm) continue;
    Detail("Delete Lightmap #" + std::to_string(k + 1));
    engine::FreeTexture(lightmap->lm);
    k += 1;
  }
  LIGHTMAPLIST.clear();
  Log("Lightmaps deleted: " + std::to_string(k) + " of " + std::to_string(LIGHTMAPCOUNT));
  engine::FreeTexture(WHITELIGHTMAP);
  WHITELIGHTMAP = {};

  engine::DeleteVertShader(VERTEXSHADER_COMPILED);
  engine::DeleteFragShader(FRAGMENTSHADER_COMPILED);
  MESH.clear();
  MESH_ALPHA.clear();
  VERTEXSHADER_SOURCE.clear();
  FRAGMENTSHADER_SOURCE.clear();
  VERTEXSHADER_COMPILED = {};
  FRAGMENTSHADER_COMPILED = {};
  // MAINSHADER is not in SHADERCACHED, so this is the one place that frees it.
  engine::FreeShader(MAINSHADER);
  MAINSHADER = {};

  // These maps hold plain pointers and handles to things released above. Clearing them keeps a
  // later lookup from finding a dead entry.
  TEXTURECACHE.clear();
  SHADERGUID.clear();
  MODELCACHE.clear();
  EntityClass.clear();
  LIGHTMAPCACHE.clear();
  // Replaces the map with an empty one, which lets go of the file's bytes.
  MAPFILE = BspFile();

  engine::FreeEntity(INFOPIVOT);
  engine::FreeEntity(MASTERPIVOT);
  engine::FreeEntity(LIGHTPIVOT);
  // LIGHTRADIUS was freed with LIGHTLIST, so here just its handle is reset.
  INFOPIVOT = MASTERPIVOT = LIGHTPIVOT = LIGHTRADIUS = {};
  CentreMouse();
  return 0;
}

}  // namespace game
