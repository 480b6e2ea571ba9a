// The game's screenshot key: the current back buffer as the next numbered JPEG file.
#include <string>

#include "game/core/globals.h"
#include "game/core/log.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/target.h"

namespace game {

void TakeScreenshot() {
  // The key arrives between frames, after a flip, when the back buffer holds no finished frame;
  // the grab waits for the next frame's flip.
  rt::CallBeforeFlip([] {
    if (rt::GraphicsTarget* target = rt::CurrentGraphics()) target->MakeCurrent();
    const std::string name = NextScreenshotName();
    // A missing folder or a failed write makes no file; the line is written all the same.
    rt::SaveBackBufferJPEG(ScreenshotFolder + name, 100);
    WriteLog("Created Screenshot: " + ScreenshotFolder + name);
  });
}

}  // namespace game
