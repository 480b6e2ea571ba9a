// The model compiler: one main window holding the model in memory from the first import until
// the program ends. The command line is not examined. The program keeps the folder it was
// started in, where its file dialogs open; it needs no file of its own folder.
#include <QApplication>
#include <QSurfaceFormat>

#include "modelforge/ui/app.h"
#include "modelforge/ui/file_formats.h"
#include "modelforge/ui/gl_view.h"
#include "modelforge/ui/main_window.h"

int main(int argc, char** argv) {
  QSurfaceFormat::setDefaultFormat(modelforge::ui::ViewSurfaceFormat());
  QApplication application(argc, argv);
  QApplication::setOrganizationName("Qelvrin");
  QApplication::setApplicationName(modelforge::ui::kProgramTitle);

  modelforge::ui::ModelCompilerApp app;
  modelforge::ui::MainWnd frame(app, modelforge::ui::FileFormats());
  frame.show();
  return QApplication::exec();
}
