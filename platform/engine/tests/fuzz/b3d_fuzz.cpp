// Fuzz target of the B3D reader: any bytes either give a model or nothing, without a crash, and
// every object of a model is freed with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/b3d.h"
#include "engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = (engine::StartNull(64, 64), true);
  (void)started;
  const engine::Entity root = engine::LoadAnimMeshFromMemory(data, size, "");
  engine::FreeEntity(root);
  if (engine::LiveObjectCount() != 0) std::abort();
  return 0;
}
