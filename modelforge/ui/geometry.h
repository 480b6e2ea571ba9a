// The two geometry commands' work on the store: Align/Offset (Ground Plane Align, Absolute Tag
// Align) and Rebuild Normals with its weld map.
#pragma once

#include <cstdint>
#include <vector>

#include "modelforge/store/model_store.h"
#include "modelforge/ui/ports.h"

namespace modelforge::ui {

// Moves the marked objects (the current one, plus the selected ones on request) up or down so
// that the current object's lowest point in the current frame, or the current tag's origin,
// lands at position y. The frames changed are the current frame, plus the selected frames on
// request. A current mesh without vertices changes nothing.
void GroundPlaneAlign(ModelStore& store, const AlignOffsetValues& values);

// Moves and turns the marked objects so that the current tag ends at the position with its
// axes along the coordinate axes. False (and nothing changed) when the current object is not
// a tag.
bool AbsoluteTagAlign(ModelStore& store, const AlignOffsetValues& values);

// The weld map of an object over the given frames: w[j] is the lowest vertex standing where
// vertex j stands in every one of those frames (x equal, y and z equal as floats; -0 equals
// +0, NaN equals nothing), or j itself.
std::vector<std::int32_t> WeldMap(const ModelObject& object, const std::vector<int>& frames);

// Recomputes the vertex normals from the triangles.
void RebuildNormals(ModelStore& store, const NormalsOptions& options);

}  // namespace modelforge::ui
