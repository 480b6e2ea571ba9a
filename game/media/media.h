// The media registry: every file resource of the game (fonts, pictures, pixmaps, sounds,
// textures, models, sprites, shader pairs) is loaded here under a short key and fetched back by
// the accessor of its category. A record (TMedia) keeps the object, its path, option and size;
// each load writes one log line; a texture that cannot be loaded falls back to "NOTEX".
//
// Ownership: the registry frees what it loaded. A record that fell back to "NOTEX", and objects
// registered with AssignMesh/AssignLight, are not owned and never freed by the registry. A
// record replaced under the same key stays in the media list and the byte total, but its object
// is freed when no other record holds it. Escape during a loading tick (Update, Create,
// PixToTex) ends the program through rt::End(0).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/handles.h"
#include "game/media/sound.h"
#include "runtime/core/pixmap.h"
#include "runtime/draw2d/font.h"
#include "runtime/draw2d/image.h"

namespace game {

// Textures (TEX, ANI, TXM, TLM), entities (MOD, SPR, M, L, LIG), images (IMG), pixmaps (PIX),
// fonts (FNT), sounds (SND) and shaders (SHA).
using MediaObject =
    std::variant<std::monostate, engine::Texture, engine::Entity, rt::ImageRef, std::shared_ptr<rt::Pixmap>,
                 rt::FontRef, std::shared_ptr<TSound>, engine::Shader>;

class TMedia;
using MediaRecord = std::shared_ptr<TMedia>;

class TMedia {
 public:
  std::string desc;  // key
  std::string cat;   // category
  MediaObject obj;
  int option = 0;  // texture, sprite or sound flags, or the font size
  // The path loaded from ("NEW" for created objects). On MediaRegistry: the root prefix put in
  // front of every folder.
  std::string path;
  int64_t kb = 0;    // size in bytes
  int err = 0;       // 1 when the load failed
  std::string vert;  // vertex program text (SHA)
  std::string frag;  // fragment program text (SHA)
  int ShowAnimation = 1;
  bool owned = true;  // false: the object belongs to someone else (the NOTEX fallback, assigned objects)

  // Registry operations, called on MediaRegistry.
  MediaRecord Load(const std::string& cat, const std::string& desc, const std::string& file, int option,
                   int showProgress, int frameW, int frameH, int firstFrame, int frameCount);
  // An empty PIX, TEX, SPR or MOD object; other categories return an unregistered record.
  MediaRecord Create(const std::string& cat, const std::string& desc, int width, int height, int flags);
  // A texture (flags 9) filled from the pixmap; an empty pixmap returns an unregistered record.
  MediaRecord PixToTex(const std::string& cat, const std::string& desc, const rt::Pixmap& pixmap);
  MediaRecord AssignMesh(engine::Entity mesh, const std::string& desc);
  MediaRecord AssignLight(engine::Entity light, const std::string& desc);

  // A registered TEX, ANI, TXM or TLM record's texture; an unregistered key gives "NOTEX"'s
  // texture (once, no deeper), a record of another category null.
  engine::Texture GetTexture(const std::string& desc) const;
  std::shared_ptr<rt::Pixmap> GetPixmap(const std::string& desc) const;
  rt::ImageRef GetImage(const std::string& desc) const;
  std::shared_ptr<TSound> GetSound(const std::string& desc) const;
  rt::FontRef GetFont(const std::string& desc) const;
  engine::Entity GetMesh(const std::string& desc) const;
  engine::Entity GetSprite(const std::string& desc) const;
  engine::Entity GetLight(const std::string& desc) const;
  engine::Shader GetShader(const std::string& desc) const;
  int GetOption(const std::string& desc) const;

  // Frees a registered key's object by category (TEX group, MOD, SND, FNT) and releases the
  // record; the key stays registered with a null object.
  void Unload(const std::string& desc);
  // Takes the record's size off the byte total, removes it from the media list, drops its object.
  void ReleaseObject(TMedia& record);
  // One loading tick: a loading-screen frame, then Escape ends the program.
  void Update(const std::string& status);

  // Every record made and not released, in the order made.
  static const std::vector<MediaRecord>& MediaList();
  // The record registered under the key, or null.
  static MediaRecord Find(const std::string& desc);
  static int64_t ByteTotal();
  // Forgets every record without freeing objects (for a fresh engine, in tests).
  static void ResetRegistry();
};

// The registry object on which every operation is called.
extern TMedia MediaRegistry;

// The registered texture of that name (the map loader's "LIGHT" and "RASTER"), null when the name
// is not registered.
engine::Texture MediaTexture(const std::string& name);

}  // namespace game
