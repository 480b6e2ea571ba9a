// mapeditor: the level editor. Works in the folder of its executable, opens
// data/maps/zkr.db there and edits its levels until the window is closed.
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "mapeditor/ui/assets.h"
#include "mapeditor/ui/editor.h"
#include "runtime/core/files.h"
#include "runtime/graphics/target.h"
#include "runtime/gui/requester.h"

int main() {
  rt::StartGui();
  // The folder of the executable becomes the working folder.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) rt::ChangeDir(exe.parent_path().string());
  const std::string work = rt::CurrentDir();

  editor::Editor ed(work, editor::LoadEditorAssets(work), nullptr);
  std::string error;
  if (!ed.StartEditor(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    rt::Notify(error, true);
    return 1;
  }
  ed.AddHook();
  // One pass per display frame: the picture, painting while a button is held, the cursor layer.
  int hz = 60;
  if (QScreen* screen = QGuiApplication::primaryScreen())
    if (screen->refreshRate() >= 1) hz = static_cast<int>(screen->refreshRate());
  rt::FramePacer pacer(hz);
  while (!ed.Ended()) {
    ed.Pass();
    pacer.Wait();
    rt::Flip(-1);
    if (rt::AppTerminate()) {
      rt::Event e;
      e.id = rt::EVENT_APPTERMINATE;
      rt::EmitEvent(e);
    }
  }
  return 0;
}
