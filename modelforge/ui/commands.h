// The main frame's commands, run by id through one table: imports, export, the selection,
// frame and tag commands, Align/Offset, Rebuild Normals, the background colour, About.
// They work on the application state and reach the user only through the UiPort; readers and
// the writer are injected (ModelIo), so every command runs without a display.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "modelforge/formats/format_result.h"
#include "modelforge/store/model_store.h"
#include "modelforge/ui/app.h"
#include "modelforge/ui/ports.h"

namespace modelforge::ui {

using ReaderFn = std::function<FormatResult(const std::string& path, ModelStore& store)>;
using WriterFn = std::function<FormatResult(const std::string& path, const ExportSet& set)>;

// The file formats: one reader per kind (an empty function means the kind cannot be read yet)
// and the MD3 writer.
struct ModelIo {
  ReaderFn md3, md2, threeDs, ase;
  WriterFn writeMd3;
};

enum class ReaderKind { Md3, Md2, ThreeDs, Ase };

struct ResolvedImport {
  std::string path;  // the path to open: as chosen, plus the default extension when it had none
  ReaderKind reader = ReaderKind::Md3;
};

// The file name's extension picks the reader (compared in lower case; the path itself keeps
// its case). A file name without "." gets the chosen filter's default extension.
ResolvedImport ResolveImportPath(const std::string& path, int filterIndex);

// The export path: as typed, with ".md3" appended when the file name has no ".".
std::string ResolveExportPath(const std::string& path);

// The Import Objects dialog's state for a selection: the frame-count message and whether OK
// is enabled. requiredFrameCount is -1 for an empty model.
struct ImportSelectionState {
  std::string message;
  bool okEnabled = false;
};
ImportSelectionState ImportSelection(int requiredFrameCount, const std::vector<int>& selectedFrameCounts);
std::string ImportFrameCountMessage(int requiredFrameCount);

// The file dialogs' filters.
extern const char* const kImportObjectsFilter;
extern const char* const kImportFramesFilter;
extern const char* const kExportFilter;

// Messages.
inline constexpr const char* kObjectCountMismatch =
    "The number of objects in the imported file does not match the current number of objects!";
inline constexpr const char* kFrameCountMismatch =
    "Every object in the imported file does not have the same framecount!";
inline constexpr const char* kNoMatchingObject =
    "A corresponding import object for every loaded object was not found!\n"
    "Atleast 1 object does not have an import object of the same vertex/triangle count.";
inline constexpr const char* kNoSelectedObjects = "There are no selected objects to export!";
inline constexpr const char* kNoSelectedFrames = "There are no selected frames to export!";
inline constexpr const char* kDeleteAllQuestion = "All frames are selected.  Delete all objects?";
inline constexpr const char* kErrorCheckText = "Can you guess which features are not complete yet?!";
inline constexpr const char* kNotATag = "The current object is not a tag!";
inline constexpr const char* kPureOffsetText = "Pure Offset is not yet available! (I am lazy)";

class Commands {
 public:
  Commands(ModelCompilerApp& app, UiPort& ui, ModelIo io) : app_(app), ui_(ui), io_(std::move(io)) {}

  // Runs the command with this id; false when the id has no command.
  bool Run(int id);

  void OnToggleObjectSelected();
  void OnToggleTag();
  void OnImportObjects();
  void OnImportFrames();
  void OnExportObjects();
  void OnDeleteSelectedObjects();
  void OnDeleteSelectedFrames();
  void OnAlignOffsetSelected();
  void OnShiftSelectedFrames();
  void OnRebuildNormals();
  void OnErrorCheckObjects();
  void OnSelectAllObjects();
  void OnSelectNoObjects();
  void OnInvertObjectSelection();
  void OnSelectAllFrames();
  void OnSelectNoFrames();
  void OnInvertFrameSelection();
  void OnNextFrame();
  void OnPreviousFrame();
  void OnBackgroundColor();
  void OnAppAbout();

 private:
  // Reads one chosen file into the emptied transfer list.
  void ChooseAndRead(const std::string& path, int filterIndex);
  // Import Frames for the file now on the transfer list; false when the command must stop.
  bool AppendTransferFrames();
  void SetObjectSelection(int mode);
  void SetFrameSelection(int mode);

  ModelCompilerApp& app_;
  UiPort& ui_;
  ModelIo io_;
};

}  // namespace modelforge::ui
