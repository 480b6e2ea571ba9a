// The frame counter, the on-screen info lines and the texts of the debug overlay.
//
// TFPS (the game's FrameCounter) counts frames per 999 ms interval, keeps the running average,
// the frame drops and the frame factor `multi` that scales every movement. TInfo is a queue of
// text lines drawn down the left edge in one pass (InfoLines holds the drawing style).
// DebugInformationLines builds the texts of the debug block from values the caller gathers;
// DrawFPSText draws the frame rate in the top right corner with the font already selected.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Bytes the C allocator has handed out and not taken back (64-bit).
int64_t MemoryInUse();

class TFPS {
 public:
  TFPS();
  // Counts a frame; closes the interval when it has run out.
  void Update();

  int FPS = 60;
  int interval = 999;
  int averagefps = 60;
  int framedrops = 0;
  int64_t memory = 0;
  int64_t oldlooptime = 0;
  int64_t looptime = 0;
  float multi = 0.0f;
  int64_t old = 0;
  int totalfps = 30;
  int Ticks = 0;
  // Frames since the start of the current interval.
  static int frames;
};

class TInfo {
 public:
  // Joins the info list.
  TInfo();
  ~TInfo();
  TInfo(const TInfo&) = delete;
  TInfo& operator=(const TInfo&) = delete;

  // Queues a new line with this text and extra offset.
  void Add(const std::string& text, int lineoffset);
  // Takes this object out of the info list.
  void Remove();
  // Draws every queued non-empty line in this object's style and empties the list.
  void Update();

  // The objects in the info list, in order.
  static const std::vector<TInfo*>& List();

  int Scale = 16;
  int lineoffset = 0;
  std::array<int, 3> rgb{255, 255, 255};
  std::array<int, 3> sha{0, 0, 0};
  int shadow = 0;
  int shadowoffset = 1;
  std::string output;
};

extern TFPS FrameCounter;
extern TInfo InfoLines;

// Everything the debug block shows, gathered by the caller.
struct DebugReadings {
  // Locale labels of DEBUG_RESOLUTION, DEBUG_MEMORYUSAGE, DEBUG_PLAYERPOSITION,
  // DEBUG_PLAYERORIENTATION, DEBUG_FRAMEDROPS, DEBUG_SHADERMODE.
  std::array<std::string, 6> labels;
  int screenWidth = 0;
  int screenHeight = 0;
  int64_t memory = 0;
  int column = 0;
  int row = 0;
  float cameraX = 0;  // global position of the player's camera
  float cameraZ = 0;
  std::string orientation;
  int framedrops = 0;
  std::string shaderMode;
  int64_t millisecsToLightning = 0;
  int lightningStrength = 0;
  int lightningType = 0;
  bool hasCellClass = false;  // the map is loaded and the cell holds an entity
  std::string cellClass;
};

// The label padded with "." to 26 characters (a longer label stays) and ": ".
std::string DebugLabel(const std::string& label);
// The lines of the debug block, in order.
std::vector<std::string> DebugInformationLines(const DebugReadings& readings);
// InfoLines in the debug style (green, shadow 1, line height `scale`), the lines queued and drawn.
void DrawDebugLines(const std::vector<std::string>& lines, int scale);
// The frame rate text right-aligned at the top right: four black copies, then yellow.
void DrawFPSText(int fps, int screenWidth, float pixelScale);

}  // namespace game
