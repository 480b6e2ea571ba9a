/*
 * Fills each function slot of ModelIo with a stateless lambda that passes its arguments and the
 * FormatResult straight through to the matching MD3, MD2, 3DS or ASE loader or the MD3 writer,
 * giving Commands its injected file access.
 */
#include "modelforge/ui/file_formats.h"

#include "modelforge/formats/3ds.h"
#include "modelforge/formats/ase.h"
#include "modelforge/formats/md2.h"
#include "modelforge/formats/md3.h"

namespace modelforge::ui {

ModelIo FileFormats() {
  ModelIo io;
  io.md3 = [](const std::string& path, ModelStore& store) { return LoadMd3(path, store); };
  io.md2 = [](const std::string& path, ModelStore& store) { return LoadMd2(path, store); };
  io.threeDs = [](const std::string& path, ModelStore& store) { return Load3ds(path, store); };
  io.ase = [](const std::string& path, ModelStore& store) { return LoadAse(path, store); };
  io.writeMd3 = [](const std::string& path, const ExportSet& set) { return WriteMd3(path, set); };
  return io;
}

}  // namespace modelforge::ui
