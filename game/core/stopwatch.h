// Stopwatches for timed log lines.
//
// One total and one section stopwatch plus a lap, shared by every TTime object (the game uses
// StopWatch), on the runtime's millisecond clock. A timed line reads text + " in " + ms + "ms";
// an empty text measures without writing a line. A stopwatch stopped before it was ever started
// measures from clock value 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

class TTime {
 public:
  // Starts the total stopwatch; writes text to the log unless it is empty. Returns 0.
  int TotalStart(std::string_view text);
  // Stops the total stopwatch; writes text + " in " + ms + "ms" unless text is empty. Returns 0.
  int TotalStop(std::string_view text);
  // Starts the section stopwatch and the lap; writes text to the log unless it is empty. Returns 0.
  int Start(std::string_view text);
  // Milliseconds since the last Start or ElapsedTime; starts the next lap. text is not used.
  int64_t ElapsedTime(std::string_view text = {});
  // Stops the section stopwatch; writes text + " in " + ms + "ms" unless text is empty. Returns 0.
  int Stop(std::string_view text);

  // Shared state, in clock milliseconds.
  static int64_t TotalStartTime;
  static int64_t TotalTime;
  static int64_t SectionStartTime;
  static int64_t SectionTime;
  static int64_t LapStartTime;
};

// The object through which the game calls the stopwatches.
extern TTime StopWatch;

}  // namespace game
