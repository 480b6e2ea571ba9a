/*
 * Measures frame rate and memory use and draws text lines over the picture. TInfo objects enter a
 * shared list when constructed; Update draws that list once and empties it, so lines have to be
 * added again for each frame. DebugInformationLines only formats readings into strings, and
 * DrawDebugLines sends such strings through the global InfoLines, whose settings style all of
 * them.
 */
#include "game/objects/debugoverlay.h"

#include <malloc.h>

#include <algorithm>

#include "game/toolbox/textbox.h"
#include "runtime/core/clock.h"
#include "runtime/core/text.h"
#include "runtime/draw2d/draw2d.h"

namespace game {

int64_t MemoryInUse() {
  const struct mallinfo2 info = mallinfo2();
  // Large blocks that malloc maps separately are missing from uordblks and are added from hblkhd.
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int TFPS::frames = 0;

TFPS::TFPS() : old(rt::Millisecs()) {}

void TFPS::Update() {
  frames += 1;
  const int64_t now = rt::Millisecs();
  looptime = now - oldlooptime;
  oldlooptime = now;
  if (now - old < interval) return;
  old = now;
  // Scales the count to one second in whole numbers: 15 frames at an interval of 250 give 15 * 4 =
  // 60. The max keeps an interval of 0 from dividing by zero.
  FPS = frames * (1000 / std::max(interval, 1));
  frames = 0;
  totalfps += FPS;
  Ticks += 1;
  // The mean of the readings so far, one per elapsed interval, and not of single frames.
  averagefps = totalfps / Ticks;
  memory = MemoryInUse();
}

namespace {
std::vector<TInfo*>& InfoList() {
  // Created on first use, because the global InfoLines registers itself during static
  // initialisation. It is thereby also destroyed after InfoLines, whose destructor still searches
  // it.
  static std::vector<TInfo*> list;
  return list;
}
// Lines made by Add, owned by the list until the next Update.
std::vector<TInfo*>& OwnedLines() {
  static std::vector<TInfo*> owned;
  return owned;
}
}  // namespace

TInfo::TInfo() { InfoList().push_back(this); }

// Without this the list would keep a dangling pointer for the next Update.
TInfo::~TInfo() { Remove(); }

void TInfo::Add(const std::string& text, int offset) {
  auto* line = new TInfo();
  line->output = text;
  line->lineoffset = offset;
  OwnedLines().push_back(line);
}

void TInfo::Remove() {
  auto& list = InfoList();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<TInfo*>& TInfo::List() { return InfoList(); }

void TInfo::Update() {
  // Lines stack downwards: with a Scale of 20 and offsets 0 and 5 they are drawn at 0 and 25.
  // Colours, shadow and Scale come from the object that Update is called on; a line gives only its
  // text and offset. Empty lines, such as InfoLines itself, take no space.
  float y = 0;
  const std::vector<TInfo*> lines = InfoList();
  for (TInfo* line : lines) {
    if (!line->output.empty()) {
      y += static_cast<float>(line->lineoffset);
      if (shadow != 0) {
        rt::SetColor(sha[0], sha[1], sha[2]);
        rt::DrawText(line->output, static_cast<float>(shadowoffset), y + static_cast<float>(shadowoffset));
      }
      rt::SetColor(rgb[0], rgb[1], rgb[2]);
      rt::DrawText(line->output, 0, y);
      y += static_cast<float>(Scale);
    }
  }
  // Both lists are emptied before the deletes, so each destructor searches an empty list. Lines
  // not made by Add leave the list too but are not deleted.
  InfoList().clear();
  std::vector<TInfo*> owned;
  owned.swap(OwnedLines());
  for (TInfo* line : owned) delete line;
}

TFPS FrameCounter;
TInfo InfoLines;

// The fixed lightning label in DebugInformationLines is also 26 characters wide, which keeps the
// values in one column.
std::string DebugLabel(const std::string& label) { return PadRight(label, 26, ".") + ": "; }

std::vector<std::string> DebugInformationLines(const DebugReadings& r) {
  std::vector<std::string> lines;
  lines.push_back(DebugLabel(r.labels[0]) + rt::IntToString(r.screenWidth) + "x" +
                  rt::IntToString(r.screenHeight));
  lines.push_back(DebugLabel(r.labels[1]) + GroupThousands(rt::IntToString(r.memory), "."));
  lines.push_back(DebugLabel(r.labels[2]) + rt::IntToString(r.column) + "x" + rt::IntToString(r.row) + " (" +
                  rt::IntToString(static_cast<int64_t>(r.cameraX)) + "," +
                  rt::IntToString(static_cast<int64_t>(r.cameraZ)) + ")");
  lines.push_back(DebugLabel(r.labels[3]) + r.orientation);
  lines.push_back(DebugLabel(r.labels[4]) + rt::IntToString(r.framedrops));
  lines.push_back(DebugLabel(r.labels[5]) + r.shaderMode);
  // Whole seconds, rounded down: 2999 ms shows as 2.
  lines.push_back("Next Lighting in..........: " + rt::IntToString(r.millisecsToLightning / 1000) +
                  " Seconds [Intensity: " + rt::IntToString(r.lightningStrength) +
                  ", Type: " + rt::IntToString(r.lightningType) + "]");
  if (r.hasCellClass) lines.push_back(r.cellClass);
  return lines;
}

void DrawDebugLines(const std::vector<std::string>& lines, int scale) {
  InfoLines.Scale = scale;
  InfoLines.rgb = {0, 255, 0};
  InfoLines.shadow = 1;
  // With an offset of 0 the text would cover its own shadow. The settings stay in InfoLines after
  // the call.
  InfoLines.shadowoffset = std::max(InfoLines.shadowoffset, 1);
  for (const std::string& line : lines) InfoLines.Add(line, 0);
  InfoLines.Update();
}

void DrawFPSText(int fps, int screenWidth, float pixelScale) {
  rt::SetBlend(3);
  rt::SetAlpha(1.0f);
  const std::string text = rt::IntToString(fps);
  // Aligns the number to the right edge: a width of 800 and a text 24 wide at a pixelScale of 2
  // start at 752.
  const float x0 = static_cast<float>(screenWidth) - rt::TextWidth(text) * pixelScale;
  // Four black copies, one pixel off to each diagonal of (x0, 3), form an outline; the yellow text
  // must come last to lie on top.
  rt::SetColor(0, 0, 0);
  rt::DrawText(text, x0 - 1, 2);
  rt::DrawText(text, x0 - 1, 4);
  rt::DrawText(text, x0 + 1, 2);
  rt::DrawText(text, x0 + 1, 4);
  rt::SetColor(255, 255, 0);
  rt::DrawText(text, x0, 3);
}

}  // namespace game
