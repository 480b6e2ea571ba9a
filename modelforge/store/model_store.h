// The model compiler's model store: the one model in memory (objects with their animation
// frames, frame names, current object and frame, background colour, model name) and the
// transfer list through which readers hand objects to the import commands.
//
// Conventions
// - Internal axes are the view's, Y up. Relative to an MD3 file: internal x = file y,
//   internal y = file z, internal z = file x. Each reader converts on reading, the writer back.
// - Every object of the model has m_frameCount frames; every frame holds m_vertexCount
//   positions and normals; every triangle index is below m_vertexCount (32-bit indices);
//   m_frameNames has m_frameCount entries. CheckObject / CheckStore test these rules.
// - Objects are owned by the list that holds them (unique_ptr); frames by their object. The
//   export command does not copy objects: it hands the writer an ExportSet, a non-owning view
//   of the objects and frames to write.
// - A tag is an object of one triangle; m_tag of each frame holds its placement. A tag read
//   from a file is a three-vertex mesh whose marker vertices follow from the placement
//   (UpdateTagMarker); the Tag toggle makes a tag of any one-triangle object, whatever its
//   vertex count, placed by the triangle's three corners (DeriveTagPlacements).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace modelforge {

struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Per-vertex texture coordinate.
struct TexCoord {
  double u = 0;
  double v = 0;
};

// Vertex indices of one triangle, in the order the view draws them.
using Triangle = std::array<std::int32_t, 3>;

// A tag's origin and its three axes (the axis along internal x, along internal y, along
// internal z), each in internal axes.
struct TagPlacement {
  std::array<float, 3> origin{0, 0, 0};
  std::array<float, 3> axisX{1, 0, 0};
  std::array<float, 3> axisY{0, 1, 0};
  std::array<float, 3> axisZ{0, 0, 1};
};

inline constexpr int kMeshObject = 0;
inline constexpr int kTagObject = 1;

// One animation frame of one object.
struct ModelFrame {
  std::vector<Vec3> m_positions;  // m_vertexCount entries, internal axes
  std::vector<Vec3> m_normals;    // m_vertexCount entries, internal axes
  TagPlacement m_tag;             // meaningful only when the object is a tag
  int m_selected = 0;             // 1 = frame selected
};

// One surface or tag.
struct ModelObject {
  std::string m_name;
  std::string m_shader;  // skin name; empty for tags and where the file gives none
  int m_triangleCount = 0;
  int m_vertexCount = 0;
  int m_selected = 0;     // 1 = object selected
  int m_matched = 0;      // scratch flag of the Import Frames pairing
  int m_matchIndex = -1;  // scratch: index of the paired transfer object, -1 none
  int m_type = kMeshObject;
  std::vector<TexCoord> m_texCoords;  // m_vertexCount entries
  std::vector<Triangle> m_triangles;  // m_triangleCount entries
  std::vector<ModelFrame> m_frames;
};

using ObjectList = std::vector<std::unique_ptr<ModelObject>>;

// The model and the transfer list; members of the application object.
struct ModelStore {
  ObjectList m_objects;  // display and export order
  std::vector<std::string> m_frameNames;
  int m_frameCount = -1;     // -1 while no object has been imported
  int m_currentObject = -1;  // object shown in the options bar, -1 none
  int m_currentFrame = 0;    // the frame the view draws
  int m_hoverFrame = 0;      // frame under the cursor in the frame strip, -1 when not hovering
  std::array<float, 4> m_backgroundColor{0, 0, 0, 0};  // red, green, blue; the fourth unused
  std::string m_internalName;                          // model name for the MD3 header
  ObjectList m_transferObjects;                        // filled by readers, drained by import
  std::vector<std::string> m_transferFrameNames;

  // Frees every object of the model and empties the list (the counters stay as they are).
  void FreeModel();
  // Frees every object still on the transfer list and empties both transfer arrays.
  void FreeTransfer();
};

// What the export command hands the MD3 writer: the objects to write, in order, each with
// the frames to write (every object the same number), the frame names and the model name.
// Nothing here is owned; the model must stay unchanged while the set is in use.
struct ExportObject {
  const ModelObject* object = nullptr;
  std::vector<const ModelFrame*> frames;
};

struct ExportSet {
  std::vector<ExportObject> objects;
  std::vector<std::string> frameNames;
  std::string internalName;
};

// Sets the three marker vertices and normals of a tag frame from its m_tag: vertex 0 = origin,
// vertex 1 = origin + 2 * axisZ, vertex 2 = origin - axisX, every normal = axisY.
void UpdateTagMarker(ModelFrame& frame);

// A new tag object: 3 vertices, triangle (0, 2, 1), texture coordinates (0, 0), (0, 1),
// (1, 0), and one frame per placement with its marker derived.
std::unique_ptr<ModelObject> MakeTagObject(const std::string& name,
                                           const std::vector<TagPlacement>& placements);

// The placement rule of the Tag toggle. The roles come from the corners of the object's only
// triangle in frame `referenceFrame`: A is opposite the shortest edge, O opposite the longest,
// B the third (equal edges are ordered by their place in the triangle, so the roles are always
// three different corners). Then, in every frame, with X = unit(A - O), Y = unit(B - O) and
// Z = unit(Y x X) (zero lengths give (1, 0, 0), (0, -1, 0), (0, 0, 1)), m_tag becomes origin O,
// axisX = -Y, axisY = Z, axisZ = X. Positions, normals and m_type are left as they are.
// Returns false and changes nothing when the object has not exactly one triangle, a triangle
// index is out of range for a frame, or the reference frame does not exist.
bool DeriveTagPlacements(ModelObject& object, int referenceFrame);

// The store's rules for one object: counts match the arrays, indices below the vertex count,
// every frame with m_vertexCount positions and normals, and `frameCount` frames when it is
// not negative. Returns an empty text when the object keeps them, else what is wrong.
std::string CheckObject(const ModelObject& object, int frameCount = -1);

// CheckObject for every model object with m_frameCount, plus the frame names, the current
// object and the current frame. Empty text when the store is consistent.
std::string CheckStore(const ModelStore& store);

}  // namespace modelforge
