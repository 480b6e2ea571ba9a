/*
 * Keeps resources in one registry with two views: a map from key to current record, and a list of
 * the records made and not yet released. The methods that load, create or assign first make a
 * record, which lists it at once, then fill in its object and size and pass it to Register, which
 * makes it current for its key. The getters go through Find and check category and object type
 * before giving anything out. Unload frees and delists a record but leaves its key in the map, so
 * later lookups find a record without an object.
 */
#include "game/media/media.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "game/core/globals.h"
#include "game/core/log.h"
#include "game/core/stopwatch.h"
#include "game/locale/locale.h"
#include "game/media/loading.h"
#include "game/toolbox/textbox.h"
#include "runtime/core/files.h"
#include "runtime/core/keys.h"
#include "runtime/core/paths.h"
#include "runtime/core/program.h"
#include "runtime/core/text.h"
#include "runtime/graphics/input.h"

namespace game {

// Load puts this object's path in front of the folder names, so it has to be set before loading.
// The records are kept in State(), not here.
TMedia MediaRegistry;

namespace {

// A record can be in list without being in keys, for example after another one replaced it. bytes
// is the sum of kb over list, so the two have to change together.
struct RegistryState {
  std::map<std::string, MediaRecord> keys;
  std::vector<MediaRecord> list;
  int64_t bytes = 0;
};

RegistryState& State() {
  static RegistryState state;
  return state;
}

MediaRecord NewRecord(const std::string& cat, const std::string& desc) {
  auto record = std::make_shared<TMedia>();
  record->cat = cat;
  record->desc = desc;
  State().list.push_back(record);
  return record;
}

bool IsTextureCategory(const std::string& cat) {
  return cat == "TEX" || cat == "ANI" || cat == "TXM" || cat == "TLM";
}

// The folder of a category after the root prefix; nothing for categories without files.
const std::string* CategoryFolder(const std::string& cat) {
  if (cat == "FNT") return &FontFolder;
  if (cat == "PIX" || cat == "IMG") return &GfxFolder;
  if (cat == "SND") return &SoundFolder;
  if (cat == "TEX" || cat == "ANI" || cat == "SPR") return &TextureFolder;
  if (cat == "TXM" || cat == "MOD") return &ModelFolder;
  if (cat == "SHA") return &ShaderFolder;
  return nullptr;
}

int64_t SizeOf(const std::string& path) {
  const auto resolved = rt::ResolvePath(path);
  const int64_t size = resolved ? rt::FileSize(*resolved) : -1;
  return size < 0 ? 0 : size;
}

std::optional<std::string> ReadText(const std::string& path) {
  const auto resolved = rt::ResolvePath(path);
  if (!resolved) return std::nullopt;
  const auto bytes = rt::ReadFileBytes(*resolved);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string Lap() { return PadMs(rt::IntToString(StopWatch.ElapsedTime()), 3); }

// Looks only at which alternative is held, so a null handle stored in obj would count as an
// object. Load therefore tests each result before storing it.
bool HasObject(const MediaObject& obj) { return !std::holds_alternative<std::monostate>(obj); }

// Frees an owned engine object; shared objects (images, pixmaps, fonts, sounds) go with their
// last reference.
void FreeObject(TMedia& record) {
  // get_if gives null unless that type is held, so at most one of these frees runs.
  if (record.owned) {
    if (const auto* texture = std::get_if<engine::Texture>(&record.obj)) engine::FreeTexture(*texture);
    if (const auto* entity = std::get_if<engine::Entity>(&record.obj)) engine::FreeEntity(*entity);
    if (const auto* shader = std::get_if<engine::Shader>(&record.obj)) engine::FreeShader(*shader);
  }
  record.obj = std::monostate{};
}

// Puts the record under its key. A record it replaces keeps its list entry and size; its object
// is freed when no other record holds the same one.
void Register(const MediaRecord& record) {
  auto& keys = State().keys;
  auto found = keys.find(record->desc);
  if (found == keys.end()) {
    keys.emplace(record->desc, record);
    return;
  }
  MediaRecord old = found->second;
  found->second = record;
  if (old == record || !HasObject(old->obj)) return;
  // A shared object is only forgotten, not freed. When a reload of NOTEX fails, for instance, the
  // new record has already taken over the old texture, and freeing it here would leave that record
  // and earlier fallbacks with a dead handle.
  const bool shared =
      std::any_of(State().list.begin(), State().list.end(),
                  [&](const MediaRecord& other) { return other != old && other->obj == old->obj; }) ||
      record->obj == old->obj;
  if (shared)
    old->obj = std::monostate{};
  else
    FreeObject(*old);
}

// Needs both a matching category and a variant that holds a T. An unknown key, a failed load or an
// unloaded record gives T{}, so callers have to test the result.
template <class T>
T Typed(const std::string& desc, const char* cat) {
  const MediaRecord record = TMedia::Find(desc);
  if (!record || record->cat != cat) return T{};
  if (const auto* value = std::get_if<T>(&record->obj)) return *value;
  return T{};
}

}  // namespace

// A failed load is registered too: it replaces an earlier record under the same key, and the
// caller learns of it from err.
MediaRecord TMedia::Load(const std::string& cat, const std::string& desc, const std::string& file, int option,
                         int showProgress, int frameW, int frameH, int firstFrame, int frameCount) {
  MediaRecord record = NewRecord(cat, desc);
  record->option = option;
  record->kb = 0;
  const std::string* folder = CategoryFolder(cat);
  if (cat == "TLM")
    record->path = file;
  else if (folder != nullptr)
    record->path = path + *folder + file;
  else
    record->path = path + file;

  const std::string& at = record->path;
  int64_t size = -1;  // set by the loaders that measure otherwise
  if (cat == "FNT") {
    if (auto font = rt::LoadImageFont(at, option, rt::FONT_SMOOTH)) record->obj = font;
  } else if (cat == "PIX") {
    if (auto pixmap = rt::LoadPixmap(at)) record->obj = std::make_shared<rt::Pixmap>(std::move(*pixmap));
  } else if (cat == "IMG") {
    if (auto image = rt::LoadImage(at)) record->obj = image;
  } else if (cat == "SND") {
    const auto resolved = rt::ResolvePath(at);
    if (auto sound = resolved ? LoadSound(*resolved, option) : nullptr) record->obj = sound;
  } else if (cat == "TEX" || cat == "TXM" || cat == "TLM") {
    if (auto texture = engine::LoadTexture(at, option)) record->obj = texture;
  } else if (cat == "ANI") {
    if (auto texture =
            engine::LoadAnimTexture(*folder + file, option, frameW, frameH, firstFrame, frameCount))
      record->obj = texture;
  } else if (cat == "MOD") {
    if (auto mesh = engine::LoadAnimMesh(at)) record->obj = mesh;
  } else if (cat == "SPR") {
    if (auto sprite = engine::LoadSprite(at, option)) record->obj = sprite;
  } else if (cat == "SHA") {
    // Both texts are needed, otherwise obj stays empty and the load counts as failed. The size is
    // added up here because at lacks the extensions: files of 1200 and 800 bytes give 2000.
    const auto vertex = ReadText(at + ".vert");
    const auto fragment = ReadText(at + ".frag");
    if (vertex && fragment) {
      record->vert = *vertex;
      record->frag = *fragment;
      if (auto shader = engine::CreateShader("", record->vert, record->frag)) record->obj = shader;
      size = SizeOf(at + ".vert") + SizeOf(at + ".frag");
    }
  }

  if (HasObject(record->obj)) {
    record->kb = size >= 0 ? size : SizeOf(at);
    State().bytes += record->kb;
    WriteLog(Lap() + ": " + cat + " " + at);
  } else {
    record->err = 1;
    // The borrowed texture is marked as not owned, so unloading this record cannot free it for the
    // others. kb stays 0, which keeps it from being counted twice. Without a NOTEX, obj stays
    // empty.
    if (cat == "TEX" || cat == "ANI") {
      if (auto fallback = GetTexture("NOTEX")) {
        record->obj = fallback;
        record->owned = false;
      }
    }
    WriteLog(LocaleTexts.Get("LOG_ERRORLOADING") + ": " + at);
  }
  // Drawn before Register, so during this frame the key still gives its previous record, if it had
  // one.
  if (showProgress != 0) DrawLoadingFrame(at, 1.0f);
  Register(record);
  return record;
}

// PIX and TEX need a positive width and height; SPR and MOD are created whatever the size. If
// nothing was created, the record stays listed but gets no key, so an earlier record under desc
// remains current.
MediaRecord TMedia::Create(const std::string& cat, const std::string& desc, int width, int height,
                           int flags) {
  MediaRecord record = NewRecord(cat, desc);
  record->path = "NEW";
  if (width > 0 && height > 0) {
    if (cat == "PIX")
      record->obj = std::make_shared<rt::Pixmap>(width, height);
    else if (cat == "TEX")
      record->obj = engine::CreateTexture(width, height, flags, 1);
  }
  if (cat == "SPR") record->obj = engine::CreateSprite();
  if (cat == "MOD") record->obj = engine::CreateMesh();
  if (!HasObject(record->obj)) return record;
  // Four bytes per pixel: 256 by 128 gives 131072. Widening comes first because 40000 by 40000
  // needs 6400000000, more than a 32-bit int holds. Negative sides count as 0, so two of them
  // cannot give a positive size.
  record->kb = int64_t{std::max(width, 0)} * std::max(height, 0) * 4;
  State().bytes += record->kb;
  WriteLog(Lap() + ": " + LocaleTexts.Get("LOG_MEDIACREATED") + ": " + desc);
  Register(record);
  Update("");
  return record;
}

// An empty pixmap or a failed creation returns before anything is counted or registered.
// GetTexture finds the result only if cat is one of the texture categories.
MediaRecord TMedia::PixToTex(const std::string& cat, const std::string& desc, const rt::Pixmap& pixmap) {
  MediaRecord record = NewRecord(cat, desc);
  record->path = "NEW";
  engine::Texture texture;
  if (!pixmap.Empty()) texture = engine::CreateTexture(pixmap.Width(), pixmap.Height(), 9, 1);
  if (!texture) return record;
  engine::BufferToTex(texture, pixmap.Pixels(), 0);
  record->obj = texture;
  record->kb = int64_t{pixmap.Width()} * pixmap.Height() * 4;
  State().bytes += record->kb;
  WriteLog(Lap() + ": " + LocaleTexts.Get("LOG_MEDIACREATED") + ": " + desc);
  Register(record);
  Update("");
  return record;
}

// The caller keeps ownership, so the mesh has to outlive its use through this record. It adds
// nothing to the byte total.
MediaRecord TMedia::AssignMesh(engine::Entity mesh, const std::string& desc) {
  MediaRecord record = NewRecord("M", desc);
  record->obj = mesh;
  record->owned = false;
  WriteLog(LocaleTexts.Get("LOG_MESHASSIGNED") + ": " + desc);
  Register(record);
  return record;
}

MediaRecord TMedia::AssignLight(engine::Entity light, const std::string& desc) {
  MediaRecord record = NewRecord("L", desc);
  record->obj = light;
  record->owned = false;
  WriteLog(LocaleTexts.Get("LOG_LIGHTASSIGNED") + ": " + desc);
  Register(record);
  return record;
}

// A registered key does not fall back here: a TXM that failed to load gives null, whereas a failed
// TEX already carries the NOTEX texture in its own record.
engine::Texture TMedia::GetTexture(const std::string& desc) const {
  const MediaRecord record = Find(desc);
  if (!record) {
    // One step of fallback only: NOTEX itself unregistered gives null.
    const MediaRecord fallback = Find("NOTEX");
    if (!fallback || !IsTextureCategory(fallback->cat)) return {};
    if (const auto* texture = std::get_if<engine::Texture>(&fallback->obj)) return *texture;
    return {};
  }
  if (!IsTextureCategory(record->cat)) return {};
  if (const auto* texture = std::get_if<engine::Texture>(&record->obj)) return *texture;
  return {};
}

std::shared_ptr<rt::Pixmap> TMedia::GetPixmap(const std::string& desc) const {
  return Typed<std::shared_ptr<rt::Pixmap>>(desc, "PIX");
}
rt::ImageRef TMedia::GetImage(const std::string& desc) const { return Typed<rt::ImageRef>(desc, "IMG"); }
std::shared_ptr<TSound> TMedia::GetSound(const std::string& desc) const {
  return Typed<std::shared_ptr<TSound>>(desc, "SND");
}
rt::FontRef TMedia::GetFont(const std::string& desc) const { return Typed<rt::FontRef>(desc, "FNT"); }
engine::Entity TMedia::GetMesh(const std::string& desc) const { return Typed<engine::Entity>(desc, "MOD"); }
engine::Entity TMedia::GetSprite(const std::string& desc) const { return Typed<engine::Entity>(desc, "SPR"); }
engine::Entity TMedia::GetLight(const std::string& desc) const { return Typed<engine::Entity>(desc, "LIG"); }
engine::Shader TMedia::GetShader(const std::string& desc) const { return Typed<engine::Shader>(desc, "SHA"); }

int TMedia::GetOption(const std::string& desc) const {
  const MediaRecord record = Find(desc);
  return record ? record->option : 0;
}

void TMedia::Unload(const std::string& desc) {
  const MediaRecord record = Find(desc);
  if (!record) return;
  const std::string& cat = record->cat;
  // Stays false for the other categories, such as SPR, PIX, IMG and SHA, which are left untouched.
  // It is also false on a second call, since the first emptied obj, so the size is not subtracted
  // twice.
  bool release = false;
  if (IsTextureCategory(cat))
    release = std::holds_alternative<engine::Texture>(record->obj);
  else if (cat == "MOD")
    release = std::holds_alternative<engine::Entity>(record->obj);
  else if (cat == "SND")
    release = std::holds_alternative<std::shared_ptr<TSound>>(record->obj);
  else if (cat == "FNT")
    release = std::holds_alternative<rt::FontRef>(record->obj);
  if (!release) return;
  // FreeObject has to come first: ReleaseObject clears obj without freeing an engine handle, which
  // would then be lost.
  FreeObject(*record);
  ReleaseObject(*record);
}

// Searches by address because several listed records can share one desc. A record that is not
// listed leaves the byte total alone.
void TMedia::ReleaseObject(TMedia& record) {
  auto& list = State().list;
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const MediaRecord& entry) { return entry.get() == &record; });
  if (at != list.end()) {
    State().bytes -= record.kb;
    // Keep the record alive while it is taken out of the list.
    const MediaRecord keep = *at;
    list.erase(at);
  }
  record.obj = std::monostate{};
}

void TMedia::Update(const std::string&) {
  DrawLoadingFrame("", 1.0f);
  if (rt::KeyHit(rt::KEY_ESCAPE) != 0) rt::End(0);
}

// This is the live list, so making or releasing records while iterating over it can invalidate the
// iterators.
const std::vector<MediaRecord>& TMedia::MediaList() { return State().list; }

// Uses find because operator[] would add an empty entry for an unknown key. The result shares
// ownership, so the record survives a later replacement.
MediaRecord TMedia::Find(const std::string& desc) {
  const auto found = State().keys.find(desc);
  return found == State().keys.end() ? nullptr : found->second;
}

int64_t TMedia::ByteTotal() { return State().bytes; }

// Shared objects still go with their last reference; engine handles are dropped without a free
// call.
void TMedia::ResetRegistry() { State() = RegistryState{}; }

// The map loader's way to the registry's textures: null for a name that is not registered
// (no NOTEX fallback: the light markers go without a texture then).
engine::Texture MediaTexture(const std::string& name) {
  return TMedia::Find(name) ? MediaRegistry.GetTexture(name) : engine::Texture{};
}

}  // namespace game
