#include "game/toolbox/screenshot.h"

#include "game/core/log.h"
#include "game/toolbox/textbox.h"
#include "runtime/core/files.h"
#include "runtime/core/text.h"
#include "runtime/graphics/readback.h"
#include "runtime/graphics/target.h"

namespace game {

int ScreenshotCounter = 0;

std::string ScreenshotFileName(int number) {
  return "Screenshot " + PadLeft(rt::IntToString(number), 4, "0") + ".jpg";
}

std::string NextScreenshotName() {
  while (rt::FileType(ScreenshotFolder + ScreenshotFileName(ScreenshotCounter)) != rt::FILETYPE_NONE) {
    ++ScreenshotCounter;
  }
  return ScreenshotFileName(ScreenshotCounter);
}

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
