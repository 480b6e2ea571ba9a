// The view's forced pixel-format scan: with the profile value "Formats/Force" set to anything
// but -1, the view lists the display's RGBA formats into "PFormats.txt" in the settings folder
// and takes the last accelerated, double-buffered window format with at least the colour and
// depth bits of the best one so far (format 1's to begin with).
#pragma once

#include <string>
#include <vector>

namespace modelforge::ui {

struct PixelFormatInfo {
  int number = 0;  // 1-based
  bool rgba = false;
  int colorBits = 0;
  int depthBits = 0;
  bool doubleBuffer = false;
  bool drawToWindow = false;
  bool openGL = false;
  bool generic = false;  // a software format
  bool genericAccel = false;
  bool directDraw = false;
};

struct PixelFormatScan {
  int best = -1;  // number of the chosen format, -1 when none qualified
  PixelFormatInfo bestInfo;
  std::string dump;  // the text of PFormats.txt
};

PixelFormatScan ScanPixelFormats(const std::vector<PixelFormatInfo>& formats);

// The display's formats (GLX frame-buffer configurations), numbered from 1; empty when the
// program does not run on an X11 display.
std::vector<PixelFormatInfo> ListDisplayPixelFormats();

// "PFormats.txt" in the folder of the program's settings file.
std::string PixelFormatDumpPath();

}  // namespace modelforge::ui
