/*
 * Compiles a parsed map source into the records of a BSP file. Brushes and patches are grouped
 * into models, the world first; brush sides become polygons, parts hidden by opaque brushes of the
 * same model are cut away, and the rest wait as pending faces with their own block of lightmap
 * samples. Once all models are done, the blocks are packed into pages and lit, and only then do
 * faces get their final vertex, offset and lightmap positions. Faulty brushes and patches are
 * reported through the warn callback and left out, so the compile goes on.
 */
#include "tools/mapcompiler/compiler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "runtime/core/text.h"
#include "tools/mapcompiler/geometry.h"
#include "tools/mapcompiler/lighting.h"
#include "tools/mapcompiler/space_fill.h"

namespace mapc {

namespace {

// Gives one spelling for comparing names: "textures\Common\Caulk" becomes "common/caulk". Use
// ShaderName for names that are written out, since this one loses the case.
std::string Bare(const std::string& texture) {
  std::string l = rt::Lower(texture);
  for (char& c : l)
    if (c == '\\') c = '/';
  if (l.rfind("textures/", 0) == 0) l.erase(0, 9);
  return l;
}

// Marker textures that neither draw nor block the view (clip, trigger, hint, origin ...).
bool IsNonSolidMarker(const std::string& texture) {
  // Caulk and nodraw are the exceptions: they are not drawn, yet they fill space and hide what
  // lies behind them.
  const std::string b = Bare(texture);
  return b.rfind("common/", 0) == 0 && b != "common/caulk" && b != "common/nodraw";
}

bool IsTransparent(const std::string& texture) {
  return rt::Lower(texture).find("alpha") != std::string::npos;
}

// The numbers of a value such as "10 20 30"; unreadable words read as 0.
std::vector<double> Numbers(const std::string& value) {
  std::vector<double> out;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && value[i] == ' ') ++i;
    const size_t start = i;
    while (i < value.size() && value[i] != ' ') ++i;
    // Only spaces were left at the end of the value.
    if (i == start) break;
    double v = 0;
    const char* b = value.data() + start;
    // from_chars does not accept a leading plus sign.
    if (*b == '+') ++b;
    const auto r = std::from_chars(b, value.data() + i, v);
    // A bad word still takes its place, so "10 x 30" gives 10, 0, 30 and the 30 stays the third
    // number. Infinity and NaN, which from_chars can read, become 0 as well.
    out.push_back(r.ec == std::errc() && std::isfinite(v) ? v : 0.0);
  }
  return out;
}

// planes, sides and polygons run in parallel: index i is the same side in all three. A polygon may
// be empty when the other planes cut its side away completely. The pointers lead into the
// MapSource, which must outlive this.
struct BuiltBrush {
  const Brush* source = nullptr;
  std::vector<Plane> planes;
  std::vector<const BrushSide*> sides;  // the side of each plane
  std::vector<Polygon> polygons;
  Bounds bounds;
  bool opaque = false;
};

struct ModelInput {
  std::vector<const Brush*> brushes;
  std::vector<const Patch*> patches;
};

// A face before its place in the output is known. vertices and luxel run in parallel, and
// triangles count from the face's own first vertex. Run moves block out before packing, so it must
// not be read from here afterwards.
struct PendingFace {
  ibsp::Face face;
  std::vector<ibsp::Vertex> vertices;
  std::vector<int32_t> triangles;
  std::vector<std::array<double, 2>> luxel;  // lightmap position of each vertex in luxels
  LuxelBlock block;
};

// Serves for one compile: Run fills the members step by step and moves the result out at the end.
class Compiler {
 public:
  Compiler(const MapSource& source, const CompileOptions& options) : src_(source), opt_(options) {}

  CompiledMap Run() {
    CollectModels();
    const Entity* world = worldEntity_;
    double lightmapScale = 1.0, minlight = 0.0;
    if (world) {
      const auto s = Numbers(world->Value("_lightmapscale"));
      // A scale that is missing, not positive or above 64 leaves the factor at 1. A scale of 0.5
      // halves the distance between luxels and so gives finer lightmaps.
      if (!s.empty() && s[0] > 0 && s[0] <= 64) lightmapScale = s[0];
      const auto m = Numbers(world->Value("_minlight"));
      if (!m.empty()) minlight = std::clamp(m[0], 0.0, 255.0);
    }
    luxel_ = opt_.luxelSize * lightmapScale;

    std::vector<std::vector<Plane>> occluders;
    std::vector<Bounds> occluderBounds;
    // The order inside this loop matters. Emitting faces registers the shaders that
    // WriteBrushRecord looks up, and a model's faces and brushes must lie in one unbroken run,
    // because the model stores only a first index and a count.
    for (size_t m = 0; m < models_.size(); ++m) {
      std::vector<BuiltBrush> brushes = BuildBrushes(models_[m]);
      ibsp::Model model;
      model.firstFace = static_cast<int32_t>(pending_.size());
      model.firstBrush = static_cast<int32_t>(out_.brushes.size());
      Bounds box;
      for (size_t a = 0; a < brushes.size(); ++a) EmitBrushFaces(brushes, a);
      for (const Patch* p : models_[m].patches) EmitPatch(*p);
      // Must run before the next model adds faces, since it filters the whole pending list, and
      // before faceCount is taken below.
      if (m == 0) DropVoidFaces(brushes);
      for (const BuiltBrush& b : brushes) {
        box.Add(b.bounds.mins);
        box.Add(b.bounds.maxs);
        WriteBrushRecord(b);
        // Only opaque world brushes block light; the brushes of other models cast no shadow in the
        // lightmaps.
        if (m == 0 && b.opaque) {
          occluders.push_back(b.planes);
          occluderBounds.push_back(b.bounds);
        }
      }
      for (size_t f = static_cast<size_t>(model.firstFace); f < pending_.size(); ++f)
        for (const ibsp::Vertex& v : pending_[f].vertices) box.Add({v.pos[0], v.pos[1], v.pos[2]});
      // A model with no usable geometry keeps its default bounds.
      if (!box.Empty())
        for (int i = 0; i < 3; ++i) {
          model.mins[i] = static_cast<float>(Axis(box.mins, i));
          model.maxs[i] = static_cast<float>(Axis(box.maxs, i));
        }
      model.faceCount = static_cast<int32_t>(pending_.size()) - model.firstFace;
      model.brushCount = static_cast<int32_t>(out_.brushes.size()) - model.firstBrush;
      out_.models.push_back(model);
    }

    // Lightmaps.
    std::vector<LuxelBlock> blocks;
    blocks.reserve(pending_.size());
    // Blocks keep the order of the faces: blocks[i] belongs to pending_[i] until the loop below
    // has joined them again.
    for (PendingFace& f : pending_) blocks.push_back(std::move(f.block));
    const int pages = PackBlocks(blocks);
    out_.lightmaps.assign(static_cast<size_t>(pages), std::vector<uint8_t>(kLightmapBytes, 0));
    Occluders occ;
    occ.Build(std::move(occluders), occluderBounds);
    // The larger of the ambient option and the map's _minlight wins; they are not added. A
    // _minlight of 51 counts as 51 / 255 = 0.2.
    LightBlocks(blocks, Lights(), occ, std::max(opt_.ambient, minlight / 255.0), out_.lightmaps);

    for (size_t i = 0; i < pending_.size(); ++i) {
      PendingFace& f = pending_[i];
      const LuxelBlock& b = blocks[i];
      f.face.lightmap = b.page;
      f.face.lmCorner[0] = b.x;
      f.face.lmCorner[1] = b.y;
      f.face.lmSize[0] = b.width;
      f.face.lmSize[1] = b.height;
      // The origin is the world position of the block's first sample, the one at column 0 and row
      // 0.
      if (!b.samples.empty())
        for (int k = 0; k < 3; ++k) f.face.lmOrigin[k] = static_cast<float>(Axis(b.samples[0], k));
      for (size_t v = 0; v < f.vertices.size(); ++v) {
        // Moves the position from the block to the page and scales it to 0..1: a vertex at luxel
        // 0.5 in a block placed at x = 10 gets 10.5 / kLightmapSize.
        f.vertices[v].lm[0] = static_cast<float>((f.luxel[v][0] + b.x) / kLightmapSize);
        f.vertices[v].lm[1] = static_cast<float>((f.luxel[v][1] + b.y) / kLightmapSize);
      }
      f.face.firstVertex = static_cast<int32_t>(out_.vertices.size());
      f.face.vertexCount = static_cast<int32_t>(f.vertices.size());
      f.face.firstOffset = static_cast<int32_t>(out_.offsets.size());
      f.face.offsetCount = static_cast<int32_t>(f.triangles.size());
      out_.vertices.insert(out_.vertices.end(), f.vertices.begin(), f.vertices.end());
      // The offsets are copied without adding firstVertex, so they stay relative to the face.
      out_.offsets.insert(out_.offsets.end(), f.triangles.begin(), f.triangles.end());
      out_.faces.push_back(f.face);
    }
    out_.entities = EntityText();
    return std::move(out_);
  }

 private:
  void Warn(const std::string& text) const {
    if (opt_.warn) opt_.warn(text);
  }

  // Sorts the map's geometry into models. Model 0 takes the brushes and patches of worldspawn and
  // of every func_group; each other entity with geometry gets the next number.
  void CollectModels() {
    models_.emplace_back();  // the world
    for (size_t i = 0; i < src_.entities.size(); ++i) {
      const Entity& e = src_.entities[i];
      const std::string cls = e.Value("classname");
      ModelInput* target = nullptr;
      if (cls == "worldspawn" || cls == "func_group") {
        // The first worldspawn supplies the map settings; the geometry of a further one still
        // joins the world.
        if (cls == "worldspawn" && !worldEntity_) worldEntity_ = &e;
        target = &models_[0];
      } else if (!e.brushes.empty() || !e.patches.empty()) {
        // The number is read before the model is appended, so it equals its index in models_;
        // EntityText later writes it as "*1", "*2" and so on.
        modelOfEntity_[i] = static_cast<int>(models_.size());
        models_.emplace_back();
        // This pointer holds only for the current entity, as the next emplace_back may move the
        // vector's contents.
        target = &models_.back();
      }
      if (!target) continue;
      for (const Brush& b : e.brushes) target->brushes.push_back(&b);
      for (const Patch& p : e.patches) target->patches.push_back(&p);
    }
    if (!worldEntity_) Warn("the map has no worldspawn entity");
  }

  // Turns plane triples into closed brushes with a polygon for each side. Brushes that fail a
  // check are left out, so a position in the result need not match the one in the model.
  std::vector<BuiltBrush> BuildBrushes(const ModelInput& model) {
    std::vector<BuiltBrush> out;
    for (const Brush* b : model.brushes) {
      BuiltBrush bb;
      bb.source = b;
      for (const BrushSide& s : b->sides) {
        Plane p;
        if (!PlaneFromPoints(s.points[0], s.points[1], s.points[2], p)) {
          Warn("line " + std::to_string(s.line) + ": plane of three points in a line, side ignored");
          // Only this side is dropped; the brush is built from the remaining planes and must still
          // pass the checks below.
          continue;
        }
        bb.planes.push_back(p);
        bb.sides.push_back(&s);
      }
      bool solidSide = false, transparent = false;
      // Needs all planes gathered first, because each side's polygon is cut by the other planes of
      // the brush.
      for (size_t i = 0; i < bb.planes.size(); ++i) {
        bb.polygons.push_back(SidePolygon(bb.planes, i));
        for (const Vec3& v : bb.polygons.back()) bb.bounds.Add(v);
        if (!IsNonSolidMarker(bb.sides[i]->texture)) solidSide = true;
        if (IsTransparent(bb.sides[i]->texture)) transparent = true;
      }
      // Fewer than four planes can't enclose a volume, and empty bounds mean that no side left a
      // polygon.
      if (bb.bounds.Empty() || bb.planes.size() < 4) {
        Warn("line " + std::to_string(b->line) + ": brush without volume ignored");
        continue;
      }
      // Sides that reach the edge of the starting square belong to a brush that is not closed.
      constexpr double kOpen = 1 << 21;
      if (std::fabs(bb.bounds.mins.x) > kOpen || std::fabs(bb.bounds.mins.y) > kOpen ||
          std::fabs(bb.bounds.mins.z) > kOpen || std::fabs(bb.bounds.maxs.x) > kOpen ||
          std::fabs(bb.bounds.maxs.y) > kOpen || std::fabs(bb.bounds.maxs.z) > kOpen) {
        Warn("line " + std::to_string(b->line) + ": brush not closed by its planes ignored");
        continue;
      }
      // One side with a solid texture is enough to make the brush opaque, but one transparent side
      // is enough to undo it.
      bb.opaque = solidSide && !transparent;
      out.push_back(std::move(bb));
    }
    return out;
  }

  // The parts of the polygons outside brush b; `tieFirst` makes a part lying on a side of b that
  // faces the same way count as inside (the earlier brush keeps such a face).
  static std::vector<Polygon> ClipAway(const std::vector<Polygon>& polys, const BuiltBrush& b,
                                       const Plane& facePlane, bool tieFirst) {
    std::vector<Polygon> outside;
    Polygon front, back;
    for (const Polygon& poly : polys) {
      // Each plane of b cuts off the part in front of it, which is outside for certain; what
      // remains behind all planes is hidden and dropped. A strip from 0 to 64 against a brush from
      // 16 to 48 leaves 0 to 16 and 48 to 64.
      Polygon inside = poly;
      bool hidden = true;
      for (const Plane& pl : b.planes) {
        bool on = false;
        SplitPolygon(inside, pl, front, back, on);
        if (on) {
          // The face lies in this plane. If both look the same way and the other brush has no
          // precedence, the rest of the piece is kept. If they look in opposite ways, the brushes
          // touch here and the piece goes on being tested as inside.
          if (Dot(pl.n, facePlane.n) > 0 && !tieFirst) {
            hidden = false;
            break;
          }
          continue;
        }
        if (!front.empty()) outside.push_back(front);
        inside.swap(back);
        // Nothing is left behind the plane, so the whole piece has already gone to outside.
        if (inside.empty()) {
          hidden = false;
          break;
        }
      }
      if (!hidden && !inside.empty()) outside.push_back(inside);
    }
    return outside;
  }

  // Cuts each drawn side of brush a by the other opaque brushes of the same model and emits what
  // is left. One side can therefore give several faces, or none when it is fully covered.
  void EmitBrushFaces(const std::vector<BuiltBrush>& brushes, size_t a) {
    const BuiltBrush& A = brushes[a];
    for (size_t i = 0; i < A.planes.size(); ++i) {
      const BrushSide& side = *A.sides[i];
      if (A.polygons[i].empty() || IsInvisibleTexture(side.texture)) continue;
      std::vector<Polygon> parts{A.polygons[i]};
      Bounds faceBox;
      for (const Vec3& v : A.polygons[i]) faceBox.Add(v);
      for (size_t b = 0; b < brushes.size() && !parts.empty(); ++b) {
        // The bounds test uses a small margin so that brushes which only touch the face are still
        // tested; they are the ones that hide faces lying against each other.
        if (b == a || !brushes[b].opaque || !brushes[b].bounds.Touches(faceBox, kPlaneEpsilon)) continue;
        // Where brushes 1 and 3 share a face looking the same way, brush 3 is cut by brush 1 with
        // b < a true and loses it, while brush 1 keeps its own. The face is so drawn once.
        parts = ClipAway(parts, brushes[b], A.planes[i], b < a);
      }
      for (const Polygon& p : parts) EmitPolygon(p, A.planes[i], side);
    }
  }

  // Gives the shader's position in the output list, adding it on first use. The key keeps the case
  // of the name, so two spellings that differ in case get two entries.
  int ShaderIndex(const std::string& texture) {
    const std::string name = ShaderName(texture);
    const auto it = shaderIndex_.find(name);
    if (it != shaderIndex_.end()) return it->second;
    const int index = static_cast<int>(out_.shaders.size());
    out_.shaders.push_back(name);
    shaderIndex_[name] = index;
    return index;
  }

  // The size turns texel positions into texture coordinates. The 64 x 64 fallback is remembered
  // too, so a missing texture is warned about once and not for each face.
  std::array<int, 2> ImageSize(const std::string& texture) {
    const std::string key = Bare(texture);
    const auto it = imageSize_.find(key);
    if (it != imageSize_.end()) return it->second;
    std::array<int, 2> size{64, 64};
    bool found = false;
    for (const char* ext : {".tga", ".png", ".jpg"}) {
      // Names come from the map: they stay inside the texture folder.
      const auto path = rt::ResolveInRoot(opt_.textureFolder, texture + ext);
      if (!path) continue;
      if (const auto pix = rt::LoadPixmap(*path)) {
        size = {pix->Width(), pix->Height()};
        found = true;
        break;
      }
    }
    if (!found)
      Warn("texture \"" + texture + "\" not found under " + opt_.textureFolder + ", taken as 64 x 64");
    imageSize_[key] = size;
    return size;
  }

  // Makes a pending face from a flat convex polygon: vertices with texture coordinates, a triangle
  // fan, and a grid of sample points on its plane for the lighting.
  void EmitPolygon(const Polygon& poly, const Plane& plane, const BrushSide& side) {
    if (poly.size() < 3) return;
    PendingFace f;
    f.face.shader = ShaderIndex(side.texture);
    f.face.type = 1;
    for (int k = 0; k < 3; ++k) f.face.normal[k] = static_cast<float>(Axis(plane.n, k));
    const TexProjection proj = MakeProjection(plane.n, side);
    const auto size = ImageSize(side.texture);
    // The lightmap grid lies on the two axes the normal is least along.
    int ax = 0;
    for (int k = 1; k < 3; ++k)
      if (std::fabs(Axis(plane.n, k)) > std::fabs(Axis(plane.n, ax))) ax = k;
    // For a floor the normal is strongest along z, so ax = 2 and the grid runs along x and y.
    const int ua = (ax + 1) % 3, va = (ax + 2) % 3;
    double step = luxel_;
    double umin = 0, vmin = 0;
    int w = 0, h = 0;
    // Doubles the luxel distance until the grid fits into a block, so a large face gets coarser
    // light and is not split. With a step of 16, an edge from 0 to 100 ends at 6.25 and needs
    // ceil(6.25) - 0 + 1 = 8 samples.
    for (;;) {
      double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
      for (const Vec3& p : poly) {
        lo[0] = std::min(lo[0], Axis(p, ua) / step);
        hi[0] = std::max(hi[0], Axis(p, ua) / step);
        lo[1] = std::min(lo[1], Axis(p, va) / step);
        hi[1] = std::max(hi[1], Axis(p, va) / step);
      }
      // The small term keeps a rounding error from adding a row: 2.9999999 counts as 3, not 2.
      umin = std::floor(lo[0] + 1e-6);
      vmin = std::floor(lo[1] + 1e-6);
      w = static_cast<int>(std::ceil(hi[0] - 1e-6) - umin) + 1;
      h = static_cast<int>(std::ceil(hi[1] - 1e-6) - vmin) + 1;
      if (w <= kMaxBlockSize && h <= kMaxBlockSize) break;
      step *= 2;
    }
    for (const Vec3& p : poly) {
      ibsp::Vertex v;
      v.pos[0] = static_cast<float>(p.x);
      v.pos[1] = static_cast<float>(p.y);
      v.pos[2] = static_cast<float>(p.z);
      double s = 0, t = 0;
      ProjectTexel(proj, p, s, t);
      v.st[0] = static_cast<float>(s / size[0]);
      v.st[1] = static_cast<float>(t / size[1]);
      for (int k = 0; k < 3; ++k) v.normal[k] = f.face.normal[k];
      f.vertices.push_back(v);
      // The half puts a vertex that lies exactly on a sample at the centre of its luxel. In the
      // example above, the end at 100 lands at 6.25 + 0.5 = 6.75.
      f.luxel.push_back({Axis(p, ua) / step - umin + 0.5, Axis(p, va) / step - vmin + 0.5});
    }
    // A fan around vertex 0; four corners give 0 1 2 and 0 2 3.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      f.triangles.push_back(0);
      f.triangles.push_back(static_cast<int32_t>(i));
      f.triangles.push_back(static_cast<int32_t>(i + 1));
    }
    LuxelBlock& b = f.block;
    b.width = w;
    b.height = h;
    const double nax = Axis(plane.n, ax);
    // Samples are stored row by row, width b.width, and those at the border may lie beyond the
    // polygon's edge.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Vec3 p;
        SetAxis(p, ua, (umin + x) * step);
        SetAxis(p, va, (vmin + y) * step);
        // Solves the plane equation for the third axis. The divisor can't be zero, because ax is
        // the axis along which the normal is largest.
        SetAxis(p, ax, (plane.d - Axis(plane.n, ua) * Axis(p, ua) - Axis(plane.n, va) * Axis(p, va)) / nax);
        b.samples.push_back(p);
        b.normals.push_back(plane.n);
        b.bounds.Add(p);
      }
    for (int k = 0; k < 3; ++k) {
      f.face.lmVecs[0][k] = k == ua ? static_cast<float>(step) : 0.0f;
      f.face.lmVecs[1][k] = k == va ? static_cast<float>(step) : 0.0f;
    }
    pending_.push_back(std::move(f));
  }

  // Turns a curved patch into two pending faces, one for each side, with one lightmap luxel for
  // every point of the tessellated grid.
  void EmitPatch(const Patch& patch) {
    if (IsInvisibleTexture(patch.texture)) return;
    PatchGrid grid;
    int level = std::max(1, opt_.patchLevel);
    // Lowers the detail until the grid fits into a lightmap block. Nine columns at level 8 give (9
    // - 1) / 2 * 8 + 1 = 33 points, at level 4 they give 17. A patch too large even at level 1 is
    // caught by the check that follows.
    while (level > 1 && ((patch.columns - 1) / 2 * level + 1 > kMaxBlockSize ||
                         (patch.rows - 1) / 2 * level + 1 > kMaxBlockSize))
      --level;
    if (!TessellatePatch(patch, level, grid) || grid.width > kMaxBlockSize || grid.height > kMaxBlockSize) {
      Warn("line " + std::to_string(patch.line) + ": patch of " + std::to_string(patch.rows) + " x " +
           std::to_string(patch.columns) + " control points skipped");
      return;
    }
    // Both sides are drawn, each with its own lightmap: patches have no inside.
    for (int sideSign : {1, -1}) {
      PendingFace f;
      f.face.shader = ShaderIndex(patch.texture);
      f.face.type = 3;
      LuxelBlock& b = f.block;
      b.width = grid.width;
      b.height = grid.height;
      Vec3 mean{0, 0, 0};
      for (size_t i = 0; i < grid.points.size(); ++i) {
        const Vec3 n = grid.normals[i] * sideSign;
        const PatchPoint& p = grid.points[i];
        ibsp::Vertex v;
        v.pos[0] = static_cast<float>(p.pos.x);
        v.pos[1] = static_cast<float>(p.pos.y);
        v.pos[2] = static_cast<float>(p.pos.z);
        v.st[0] = static_cast<float>(p.st[0]);
        v.st[1] = static_cast<float>(p.st[1]);
        v.normal[0] = static_cast<float>(n.x);
        v.normal[1] = static_cast<float>(n.y);
        v.normal[2] = static_cast<float>(n.z);
        f.vertices.push_back(v);
        // Grid points run row by row: in a grid 3 wide, point 5 is at x = 2, y = 1.
        const int x = static_cast<int>(i % static_cast<size_t>(grid.width)),
                  y = static_cast<int>(i / static_cast<size_t>(grid.width));
        f.luxel.push_back({x + 0.5, y + 0.5});
        b.samples.push_back(p.pos);
        b.normals.push_back(n);
        b.bounds.Add(p.pos);
        mean = mean + n;
      }
      // The normals of a closed or strongly bent patch can cancel out; the lower limit of 1 avoids
      // a division by zero.
      for (int k = 0; k < 3; ++k)
        f.face.normal[k] = static_cast<float>(Axis(mean, k) / std::max(1.0, Length(mean)));
      for (int y = 0; y + 1 < grid.height; ++y)
        for (int x = 0; x + 1 < grid.width; ++x) {
          // Each cell gives two triangles that share the diagonal from i00 to i11; the other side
          // uses the same corners in reverse order.
          const int32_t i00 = y * grid.width + x, i10 = i00 + 1, i01 = i00 + grid.width, i11 = i01 + 1;
          // Clockwise seen from the side the normal points to.
          if (sideSign > 0) {
            for (int32_t i : {i00, i11, i10, i00, i01, i11}) f.triangles.push_back(i);
          } else {
            for (int32_t i : {i00, i10, i11, i00, i11, i01}) f.triangles.push_back(i);
          }
        }
      pending_.push_back(std::move(f));
    }
  }

  // Drops the world's brush faces that look only into space no point entity reaches.
  void DropVoidFaces(const std::vector<BuiltBrush>& brushes) {
    // Only opaque brushes bound the space, so a gap filled by a transparent one counts as open.
    std::vector<std::vector<Plane>> solid;
    std::vector<Bounds> bounds;
    for (const BuiltBrush& b : brushes)
      if (b.opaque) {
        solid.push_back(b.planes);
        bounds.push_back(b.bounds);
      }
    std::vector<Vec3> seeds;
    for (const Entity& e : src_.entities) {
      // Seeds are entities without geometry whose origin has exactly three numbers; worldspawn is
      // not one.
      if (!e.brushes.empty() || !e.patches.empty() || e.Value("classname") == "worldspawn") continue;
      const auto o = Numbers(e.Value("origin"));
      if (o.size() == 3) seeds.push_back({o[0], o[1], o[2]});
    }
    SpaceFill fill;
    // Without a usable fill every face stays, as nothing can be told about what is reachable.
    if (!fill.Build(solid, bounds, seeds)) {
      if (fill.Leaked()) Warn("the level is open to the void; faces towards the outside are kept");
      return;
    }
    // The tested points lie a little in front of the face, so that they fall into the space it
    // looks at and not into its own brush.
    const double ahead = fill.VoxelSize() * 0.75;
    std::vector<PendingFace> kept;
    kept.reserve(pending_.size());
    for (PendingFace& f : pending_) {
      // Patches (type 3) are kept without a test.
      bool seen = f.face.type != 1;
      Vec3 centre{0, 0, 0};
      for (const ibsp::Vertex& v : f.vertices) centre = centre + Vec3{v.pos[0], v.pos[1], v.pos[2]};
      centre = centre * (1.0 / static_cast<double>(std::max<size_t>(1, f.vertices.size())));
      const Vec3 n{f.face.normal[0], f.face.normal[1], f.face.normal[2]};
      // The centre is tried first, then a point near each corner, moved a tenth of the way to the
      // centre. One reachable point keeps the face, so a face whose middle is covered can still
      // survive by a corner.
      seen = seen || fill.Reachable(centre + n * ahead);
      for (size_t i = 0; i < f.vertices.size() && !seen; ++i) {
        const Vec3 p{f.vertices[i].pos[0], f.vertices[i].pos[1], f.vertices[i].pos[2]};
        seen = fill.Reachable(p + (centre - p) * 0.1 + n * ahead);
      }
      if (seen) kept.push_back(std::move(f));
    }
    pending_.swap(kept);
  }

  void WriteBrushRecord(const BuiltBrush& b) {
    ibsp::Brush rec{static_cast<int32_t>(out_.brushSides.size()), static_cast<int32_t>(b.planes.size()), 0};
    for (size_t i = 0; i < b.planes.size(); ++i) {
      // Looks the shader up without adding it. A texture that no emitted face uses, such as caulk,
      // falls back to index 0.
      const auto it = shaderIndex_.find(ShaderName(b.sides[i]->texture));
      const int32_t shader = it == shaderIndex_.end() ? 0 : it->second;
      out_.planes.push_back({{static_cast<float>(b.planes[i].n.x), static_cast<float>(b.planes[i].n.y),
                              static_cast<float>(b.planes[i].n.z)},
                             static_cast<float>(b.planes[i].d)});
      // Each side gets a plane record of its own, pushed just before; equal planes are not shared
      // between brushes.
      out_.brushSides.push_back({static_cast<int32_t>(out_.planes.size() - 1), shader});
      if (i == 0) rec.shader = shader;
    }
    out_.brushes.push_back(rec);
  }

  // Missing origin numbers count as 0. Missing colour parts do too, so a light without _color is
  // black. The radius loses its fraction, 300.7 becoming 300, and a negative one becomes 0.
  std::vector<PointLight> Lights() const {
    std::vector<PointLight> lights;
    for (const Entity& e : src_.entities) {
      if (e.Value("classname") != "light") continue;
      PointLight l;
      const auto o = Numbers(e.Value("origin"));
      l.pos = {o.size() > 0 ? o[0] : 0, o.size() > 1 ? o[1] : 0, o.size() > 2 ? o[2] : 0};
      const auto c = Numbers(e.Value("_color"));
      for (size_t k = 0; k < 3; ++k) l.colour[k] = k < c.size() ? std::clamp(c[k], 0.0, 1.0) : 0.0;
      const auto r = Numbers(e.Value("light"));
      l.radius = r.empty() ? 0.0 : std::clamp(std::trunc(r[0]), 0.0, 65536.0);
      lights.push_back(l);
    }
    return lights;
  }

  // Writes the entities back as text in source order. The func_group entities are left out because
  // their geometry is now part of the world.
  std::string EntityText() const {
    std::string text;
    for (size_t i = 0; i < src_.entities.size(); ++i) {
      const Entity& e = src_.entities[i];
      if (e.Value("classname") == "func_group") continue;
      Entity copy;
      // Copies the keys only, so that setting "model" leaves the source untouched.
      copy.keys = e.keys;
      const auto it = modelOfEntity_.find(i);
      if (it != modelOfEntity_.end()) copy.Set("model", "*" + std::to_string(it->second));
      text += "{\n";
      for (const auto& [k, v] : copy.keys) text += "\"" + k + "\" \"" + v + "\"\n";
      text += "}\n";
    }
    return text;
  }

  // Both are references, so the source and the options must live as long as the compiler.
  const MapSource& src_;
  const CompileOptions& opt_;
  const Entity* worldEntity_ = nullptr;
  std::vector<ModelInput> models_;
  std::map<size_t, int> modelOfEntity_;
  std::vector<PendingFace> pending_;
  std::map<std::string, int> shaderIndex_;
  std::map<std::string, std::array<int, 2>> imageSize_;
  double luxel_ = 16.0;
  CompiledMap out_;
};

}  // namespace

// The name as written to the file, with its case kept: "castle\Wall" becomes
// "textures/castle/Wall", while names below textures/ or models/ only get their slashes turned.
std::string ShaderName(const std::string& texture) {
  std::string name = texture;
  for (char& c : name)
    if (c == '\\') c = '/';
  const std::string l = rt::Lower(name);
  if (l.rfind("textures/", 0) == 0 || l.rfind("models/", 0) == 0) return name;
  return "textures/" + name;
}

// Decides only whether a face is drawn. A side with common/caulk is not drawn, but its brush can
// still be opaque and hide the faces of its neighbours.
bool IsInvisibleTexture(const std::string& texture) {
  const std::string b = Bare(texture);
  // "nodraw" and "block" end the game's assembly of a model, so such faces are never written.
  return b.rfind("common/", 0) == 0 || b.find("nodraw") != std::string::npos ||
         b.find("block") != std::string::npos;
}

CompiledMap CompileMap(const MapSource& source, const CompileOptions& options) {
  return Compiler(source, options).Run();
}

}  // namespace mapc
