// The program's readers and writer: MD3, MD2, 3DS and ASE in, MD3 out.
#pragma once

#include "modelforge/ui/commands.h"

namespace modelforge::ui {

ModelIo FileFormats();

}  // namespace modelforge::ui
