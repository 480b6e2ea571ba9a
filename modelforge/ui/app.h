// The model compiler's application state: the model store and the options bar's part of the
// logic (UpdateControls, the Apply* and Update* operations, the combo box handlers).
//
// The bar and the view are reached through ports that are null before their windows exist and
// after they are gone; every operation here does nothing with a port that is absent.
#pragma once

#include <string>

#include "modelforge/store/model_store.h"
#include "modelforge/ui/ports.h"

namespace modelforge::ui {

inline constexpr const char* kProgramTitle = "Qelvrin's modelforge";

class ModelCompilerApp {
 public:
  ModelStore store;

  void AttachBar(BarPort* bar) { bar_ = bar; }
  void AttachView(ViewPort* view) { view_ = view; }
  BarPort* Bar() const { return bar_; }

  bool ValidCurrentObject() const;
  bool ValidCurrentFrame() const;  // in [0, m_frameCount - 1]

  // Refreshes the options bar from the store.
  void UpdateControls();
  // Redraws the view at once.
  void RedrawView();

  // The current object's shader takes the text of the shader edit.
  void ApplyShaderText();
  // The current frame's name takes the text of the frame-name edit.
  void ApplyFrameName();
  // The frame-name edit shows the current frame's name, the counter its numbers.
  void UpdateFrameText();
  void FormatFrameCounter();
  void UpdateSelectedCheck();
  void OnUpdateTagCheck();

  // The combo box's handlers, for changes made by the user.
  void OnObjectSelChange(int selection);
  void OnObjectEditChange(const std::string& text);
  void OnObjectDropDown();

  // Frees the model and leaves the store empty (the main window's shutdown).
  void FreeModel();

 private:
  BarPort* bar_ = nullptr;
  ViewPort* view_ = nullptr;
};

// The frame counter's text: "" without a valid frame or objects, "%d /  " while no frame is
// hovered, else "%d / %d".
std::string FrameCounterText(const ModelStore& store);

}  // namespace modelforge::ui
