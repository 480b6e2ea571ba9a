// One QApplication for a test program, made on first use (the view's GL format is set first).
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSurfaceFormat>

#include "modelforge/ui/gl_view.h"

namespace modelforge::ui::test {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "modelforge-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // The profile lives in the test's own folder, never in the user's.
    qputenv("XDG_CONFIG_HOME", QDir::currentPath().toUtf8());
    QSurfaceFormat::setDefaultFormat(ViewSurfaceFormat());
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Runs the event loop until `done` holds or the time is up.
template <typename Fn>
bool ProcessUntil(Fn&& done, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

}  // namespace modelforge::ui::test
