// TBSP: one loaded level. Load reads a compiled map file (checked whole before anything is
// built), cuts its entities, finds its lightmap and texture images, assembles one engine mesh
// per model with one surface per shader and lightmap pair, gives every surface its shader
// material, and places light markers and models. Unload frees every engine object it made,
// each exactly once, and writes the count lines. A file that cannot be used gives an empty
// level: an error line, LOADED set, nothing made in the engine.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/map/bsp_file.h"
#include "game/map/entities.h"

namespace game {

struct TBSPentityclass {
  std::string ClassName;
};

struct TBSPLightmap {
  int id = 0;
  std::string file;
  engine::Texture lm;
};

struct TBSPTexture {
  int id = 0;
  std::string Name;
  std::string diffusefile;
  std::string diffusecat;
  int diffuseflags = 0;
  std::string normalsfile;
  std::string normalscat;
  int normalsflags = 0;
  engine::Texture dm;
  engine::Texture nm;
};

struct TShaderCache {
  std::string GUID;
  engine::Surface surf;
  engine::Entity mesh;
  int Class = 0;
  engine::Shader shader;
  std::string filename;
  engine::Texture dm;
  engine::Texture nm;
  engine::Texture lm;
};

struct TGameModel {
  int id = 0;
  std::string path;
  std::string model;
  engine::Entity mesh;
  int children = 0;
  std::array<std::string, 9> texname{};
  std::array<engine::Texture, 9> cm{};
  std::array<engine::Texture, 9> nm{};
  std::array<engine::Shader, 9> shader{};
  std::array<std::string, 9> texlist{};
};

// Microseconds spent in each step of the last Load (for measurements).
struct TBSPLoadTimes {
  int64_t header = 0;    // reading and checking the file
  int64_t geometry = 0;  // lumps, meshes, vertices, offsets, faces
  int64_t entities = 0;
  int64_t lightmaps = 0;
  int64_t textures = 0;
  int64_t assembly = 0;
  int64_t shaders = 0;
  int64_t scene = 0;  // light markers, grid, lights and placed models
};

class TBSP {
 public:
  static constexpr int MAX_MESHES = 1024;
  static constexpr int MAX_SURFS = 1024;
  static constexpr int GRID = 37;
  static constexpr float CullDistance = 1500.0f;

  int FLAG_VERTEXCOLORS = 0;
  int FLAG_VERTEXNORMALS = 0;
  int FLAG_DEBUG = 0;
  int FLAG_LOGDETAIL = 0;

  std::string MAPPATH = "data/maps/";
  std::string MODELPATH = "data/models/";
  std::string MAPNAME;
  int LOADED = 0;

  // File.
  BspFile MAPFILE;
  std::string HEADER;
  int VERSION = 0;
  int MESHCOUNT = 0;
  int VERTEXCOUNT = 0;
  int OFFSETCOUNT = 0;
  int FACECOUNT = 0;

  // Entities.
  int ENTITYCOUNT = 0;
  int ENTITYCLASSCOUNT = 0;
  std::vector<std::unique_ptr<TBSPentities>> EntityList;
  std::vector<std::unique_ptr<TBSPentityclass>> ENTITYCLASSLIST;
  std::map<std::string, TBSPentityclass*> EntityClass;
  TBSPentityclass* EntityClasses = nullptr;
  // [column][row]; null where no entity stands.
  std::array<std::array<const TBSPentities*, GRID>, GRID> MAPINFO{};

  // Lightmaps and textures.
  int LIGHTMAPCOUNT = 0;
  std::vector<std::unique_ptr<TBSPLightmap>> LIGHTMAPLIST;
  std::map<int, TBSPLightmap*> LIGHTMAPCACHE;
  int TEXTURECOUNT = 0;
  std::vector<std::unique_ptr<TBSPTexture>> TEXTURELIST;
  std::map<int, TBSPTexture*> TEXTURECACHE;
  static inline const std::string NODIFFUSETEXTURE = "nodiffuse.png";
  static inline const std::string NONORMALSTEXTURE = "nonormals.png";
  // Drawn on faces whose lightmap index names no loaded lightmap; not in LIGHTMAPLIST.
  engine::Texture WHITELIGHTMAP;

  // Meshes.
  std::vector<engine::Entity> MESH;
  std::vector<int> MESH_ALPHA;
  int ALPHACOUNT = 0;
  std::vector<int> SURFACECOUNT;
  std::vector<engine::Entity> MESHLIST;

  // Shaders.
  std::string VERTEXSHADER_SOURCE;
  std::string FRAGMENTSHADER_SOURCE;
  engine::Shader MAINSHADER;
  engine::ShaderStage VERTEXSHADER_COMPILED;
  engine::ShaderStage FRAGMENTSHADER_COMPILED;
  std::vector<std::unique_ptr<TShaderCache>> SHADERLIST;
  std::map<std::string, TShaderCache*> SHADERGUID;
  std::vector<engine::Shader> SHADERCACHED;
  int SHADERCACHEUNIQUE = 0;
  int SHADERCACHEREUSED = 0;

  // Scene.
  engine::Entity MASTERPIVOT;
  engine::Entity LIGHTPIVOT;
  engine::Entity INFOPIVOT;
  engine::Entity LIGHTRADIUS;
  std::vector<engine::Entity> LIGHTLIST;
  int LIGHTS = 0;
  std::map<std::string, engine::Entity> MODELCACHE;
  std::vector<engine::Entity> MODELLIST;
  std::vector<std::unique_ptr<TGameModel>> GAMEMODELLIST;
  int GAMEMODELS = 0;
  int MODELCACHEUNIQUE = 0;
  int MODELCACHEREUSED = 0;

  TBSPLoadTimes LoadTimes;

  int Load();
  int Unload();
  // Shows placed models and light markers near the camera (below CullDistance).
  int UpdateGameModels(engine::Entity camera);

  int ParseHeader();
  int ParseLumps();
  int ParseEntities();
  int ParseEntity(const std::string& block);
  int ParseMeshes();
  int ParseVertices();
  int ParseOffsets();
  int ParseFaces();
  int ParseLightmaps();
  int ParseTextures();
  int AssembleMap();
  int AssembleMesh(int model, float ox, float oy, float oz, int debug);
  int ApplyShaderCache();
  int GetEntityValues(const std::string& text);

  // The last part of Load: the light markers, then for each entity its grid entry, its light
  // and its placed model.
  void PrepareLights();
  void AddLight(TBSPentities& e);
  void AddGameModel(TBSPentities& e);
  void EnterInGrid(const TBSPentities& e);

 private:
  void Log(const std::string& line) const;
  void Detail(const std::string& line) const;
  void SetUpShader(engine::Shader shader, const TShaderCache& record) const;
  void NewShaderRecord(engine::Surface surface, engine::Entity mesh, const TBSPTexture& tex,
                       engine::Texture lm, int alpha);
  int surfaceSerial_ = 0;
};

}  // namespace game
