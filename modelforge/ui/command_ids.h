// Command ids of the model compiler: the options bar's controls, the menu items and the two
// frame keys all send one of these to the main frame, which runs it through one table.
#pragma once

namespace modelforge::ui::cmd {

inline constexpr int kToggleSelected = 103;
inline constexpr int kToggleTag = 104;
inline constexpr int kImportObjects = 105;
inline constexpr int kImportFrames = 106;
inline constexpr int kExportObjects = 107;
inline constexpr int kDeleteSelectedObjects = 108;
inline constexpr int kDeleteSelectedFrames = 109;
inline constexpr int kAlignOffsetSelected = 110;
inline constexpr int kShiftSelectedFrames = 111;
inline constexpr int kRebuildNormals = 112;
inline constexpr int kErrorCheckObjects = 113;
inline constexpr int kSelectAllObjects = 116;
inline constexpr int kSelectNoObjects = 117;
inline constexpr int kInvertObjectSelection = 118;
inline constexpr int kSelectAllFrames = 121;
inline constexpr int kSelectNoFrames = 122;
inline constexpr int kInvertFrameSelection = 123;
inline constexpr int kNextFrame = 32806;
inline constexpr int kPreviousFrame = 32807;
inline constexpr int kBackgroundColor = 32814;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;

}  // namespace modelforge::ui::cmd
