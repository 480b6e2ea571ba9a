// What the model compiler's logic needs from its windows, as interfaces, so that the commands,
// the options bar's text flow and the mouse handling run (and are tested) without a display.
//
// - BarPort: the options bar's controls (texts, list, check boxes). Setting them by code never
//   counts as a user edit: the widget raises no change of its own while it is set.
// - ViewPort: the OpenGL view's immediate redraw.
// - UiPort: message boxes, file dialogs and the modal dialogs, each returning plain values.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace modelforge::ui {

class BarPort {
 public:
  virtual ~BarPort() = default;
  virtual std::string ShaderText() const = 0;  // edit 102
  virtual void SetShaderText(const std::string& text) = 0;
  virtual std::string FrameNameText() const = 0;  // edit 114
  virtual void SetFrameNameText(const std::string& text) = 0;
  virtual void SetCounterText(const std::string& text) = 0;
  // Empties the object list and appends these names (combo box 101).
  virtual void SetObjectNames(const std::vector<std::string>& names) = 0;
  virtual void SelectObjectEntry(int index) = 0;                  // -1: no entry
  virtual void SetSelectedCheck(bool checked, bool enabled) = 0;  // 103
  virtual void SetTagCheck(bool checked, bool enabled) = 0;       // 104
};

class ViewPort {
 public:
  virtual ~ViewPort() = default;
  virtual void Redraw() = 0;
};

// A file dialog: its filter in the "description|pattern|...|" form and whether several files
// may be chosen.
struct FileDialogRequest {
  std::string filter;
  bool multiple = false;
};

struct FileChoice {
  std::vector<std::string> paths;  // in the order the dialog returns them
  int filterIndex = 1;             // 1-based index of the chosen filter
};

// One row of the Import Objects dialog.
struct ImportRow {
  std::string name;
  int frameCount = 0;
};

struct ExportSetupValues {
  std::string internalName;  // at most 64 characters
  bool selectedObjectsOnly = false;
  bool selectedFramesOnly = false;
};

// Results of the Shift Selected Frames dialog.
inline constexpr int kShiftCancel = 2;
inline constexpr int kShiftToStart = 3;
inline constexpr int kShiftBeforeCurrent = 4;
inline constexpr int kShiftToEnd = 5;

using Rgb = std::array<float, 3>;

enum class AlignMode { GroundPlane = 3, AbsoluteTag = 4, PureOffset = 5 };

struct AlignOffsetValues {
  AlignMode mode = AlignMode::GroundPlane;
  std::array<float, 3> position{0, 0, 0};
  std::array<float, 3> scale{0, 0, 0};     // read, not used by any mode
  std::array<float, 3> rotation{0, 0, 0};  // read, not used by any mode
  bool selectedObjectsAlso = false;
  bool selectedFramesAlso = false;
};

struct NormalsOptions {
  bool ignoreUvSplits = false;
  bool selectedObjectsOnly = false;
  bool selectedFramesOnly = false;
};

class UiPort {
 public:
  virtual ~UiPort() = default;
  // Message box captioned with the program title, OK button.
  virtual void Message(const std::string& text) = 0;
  // Yes/No message box; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  virtual std::optional<FileChoice> OpenFiles(const FileDialogRequest& request) = 0;
  // Save dialog without an overwrite prompt; the path as typed.
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
  // The Import Objects dialog over these rows; on OK the selected row indices in order.
  virtual std::optional<std::vector<int>> ImportObjects(const std::vector<ImportRow>& rows,
                                                        int requiredFrameCount) = 0;
  // Opens empty and unchecked every time.
  virtual std::optional<ExportSetupValues> ExportSetup() = 0;
  // kShiftCancel, kShiftToStart, kShiftBeforeCurrent or kShiftToEnd.
  virtual int ShiftFrames() = 0;
  // The Background Color dialog starting at `start`; Apply calls `apply` and stays open. OK
  // returns the values read, anything else nothing.
  virtual std::optional<Rgb> BackgroundColor(const Rgb& start,
                                             const std::function<void(const Rgb&)>& apply) = 0;
  virtual std::optional<AlignOffsetValues> AlignOffset() = 0;
  virtual std::optional<NormalsOptions> CalcNormals() = 0;
  virtual void About() = 0;
};

}  // namespace modelforge::ui
