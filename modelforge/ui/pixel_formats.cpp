/*
 * Lists the frame-buffer configurations of an X11 display as plain records and picks one of them
 * by its properties. ListDisplayPixelFormats does the GLX queries, and ScanPixelFormats works on
 * the records alone, so it needs no display. The scan builds the text of the dump in the same pass
 * as the choice.
 */
#include "modelforge/ui/pixel_formats.h"

#include <QtGui/qguiapplication_platform.h>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <cstdio>

// After Qt: the X11 headers define names that Qt uses.
#include <GL/glx.h>

#include "modelforge/ui/app.h"

namespace modelforge::ui {

PixelFormatScan ScanPixelFormats(const std::vector<PixelFormatInfo>& formats) {
  PixelFormatScan scan;
  if (formats.empty()) return scan;
  // The first format sets the bar even if it cannot itself be chosen. If nothing reaches it, best
  // stays -1.
  int bestColor = formats.front().colorBits;
  int bestDepth = formats.front().depthBits;
  char line[160];
  for (const PixelFormatInfo& f : formats) {
    if (!f.rgba) continue;
    std::snprintf(line, sizeof line, "Format Number: %d\n", f.number);
    scan.dump += line;
    std::snprintf(line, sizeof line, "-Color: %d\n-Depth: %d\n", f.colorBits, f.depthBits);
    scan.dump += line;
    std::snprintf(line, sizeof line, "-DBuffer: %d\n-DrawWindow: %d\n", int(f.doubleBuffer),
                  int(f.drawToWindow));
    scan.dump += line;
    std::snprintf(line, sizeof line, "-OpenGL: %d\n-GenFormat: %d\n", int(f.openGL), int(f.generic));
    scan.dump += line;
    std::snprintf(line, sizeof line, "-GenAccel: %d\n-DDraw: %d\n", int(f.genericAccel), int(f.directDraw));
    scan.dump += line;
    // Both depths must match or beat the best so far, and a tie goes to the later format. With
    // usable formats of 24/24, 24/16 and 24/24 colour/depth bits, the second fails on depth and
    // the third replaces the first.
    if (!f.generic && f.drawToWindow && f.openGL && f.doubleBuffer && f.colorBits >= bestColor &&
        f.depthBits >= bestDepth) {
      bestColor = f.colorBits;
      bestDepth = f.depthBits;
      scan.best = f.number;
      scan.bestInfo = f;
    }
  }
  return scan;
}

std::vector<PixelFormatInfo> ListDisplayPixelFormats() {
  std::vector<PixelFormatInfo> out;
  // The interface is null on other platforms, and the list then stays empty.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return out;
  int count = 0;
  GLXFBConfig* configs = glXGetFBConfigs(display, DefaultScreen(display), &count);
  if (!configs) return out;
  for (int i = 0; i < count; ++i) {
    auto attr = [&](int name) {
      int value = 0;
      glXGetFBConfigAttrib(display, configs[i], name, &value);
      return value;
    };
    // A format is a configuration that an X window can show (it has a visual), as the
    // formats of a window's device are.
    if (attr(GLX_VISUAL_ID) == 0) continue;
    PixelFormatInfo f;
    // Numbers count the kept configurations, not the GLX index: if the first one is skipped, the
    // second becomes number 1.
    f.number = static_cast<int>(out.size()) + 1;
    f.rgba = (attr(GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
    f.colorBits = attr(GLX_RED_SIZE) + attr(GLX_GREEN_SIZE) + attr(GLX_BLUE_SIZE);
    f.depthBits = attr(GLX_DEPTH_SIZE);
    f.doubleBuffer = attr(GLX_DOUBLEBUFFER) != 0;
    f.drawToWindow = (attr(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0;
    f.openGL = attr(GLX_X_RENDERABLE) != 0;
    // genericAccel and directDraw are not set here, so the dump prints 0 for both.
    f.generic = attr(GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
    out.push_back(f);
  }
  // Xlib allocated the array, so it is released with XFree, after the last attribute query.
  XFree(configs);
  return out;
}

std::string PixelFormatDumpPath() {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Qelvrin", kProgramTitle);
  return (QFileInfo(settings.fileName()).absolutePath() + "/PFormats.txt").toStdString();
}

}  // namespace modelforge::ui
