/*
 * Measures durations by storing a start time and subtracting it from a later clock reading. Total
 * and section times are independent, so sections can run inside a total.
 */
#include "game/core/stopwatch.h"

#include <string>

#include "game/core/log.h"
#include "runtime/core/clock.h"

namespace game {
namespace {

void LogTimed(std::string_view text, int64_t ms) {
  if (text.empty()) return;
  WriteLog(std::string(text) + " in " + std::to_string(ms) + "ms");
}

}  // namespace

int64_t TTime::TotalStartTime = 0;
int64_t TTime::TotalTime = 0;
int64_t TTime::SectionStartTime = 0;
int64_t TTime::SectionTime = 0;
int64_t TTime::LapStartTime = 0;

TTime StopWatch;

int TTime::TotalStart(std::string_view text) {
  TotalStartTime = rt::Millisecs();
  if (!text.empty()) WriteLog(text);
  return 0;
}

int TTime::TotalStop(std::string_view text) {
  TotalTime = rt::Millisecs() - TotalStartTime;
  LogTimed(text, TotalTime);
  return 0;
}

int TTime::Start(std::string_view text) {
  // Both starts share one reading, so the first lap begins exactly with the section. Started at
  // 1000, ElapsedTime at 1040 returns 40 and at 1100 returns 60, while Stop at 1100 still measures
  // 100.
  SectionStartTime = LapStartTime = rt::Millisecs();
  if (!text.empty()) WriteLog(text);
  return 0;
}

int64_t TTime::ElapsedTime(std::string_view) {
  const int64_t now = rt::Millisecs();
  const int64_t lap = now - LapStartTime;
  LapStartTime = now;
  return lap;
}

int TTime::Stop(std::string_view text) {
  SectionTime = rt::Millisecs() - SectionStartTime;
  LogTimed(text, SectionTime);
  return 0;
}

}  // namespace game
