/*
 * Moves data between the model store and the options bar in both directions. The Apply operations
 * write edited text into the store, the Update operations load the bar from it, and UpdateControls
 * runs both kinds in a fixed order. The current object and frame indices in the store decide which
 * entry is read or written, so they are range-checked before use. Edited text has to be applied
 * before an index changes.
 */
#include "modelforge/ui/app.h"

#include <string>
#include <vector>

namespace modelforge::ui {

bool ModelCompilerApp::ValidCurrentObject() const {
  return store.m_currentObject >= 0 && store.m_currentObject < static_cast<int>(store.m_objects.size());
}

bool ModelCompilerApp::ValidCurrentFrame() const {
  return store.m_currentFrame >= 0 && store.m_currentFrame < store.m_frameCount;
}

std::string FrameCounterText(const ModelStore& store) {
  if (store.m_objects.empty() || store.m_currentFrame < 0 || store.m_currentFrame >= store.m_frameCount)
    return {};
  // With current frame 3 and nothing hovered this gives "3 /  "; with frame 7 hovered the last
  // line gives "3 / 7".
  if (store.m_hoverFrame == -1) return std::to_string(store.m_currentFrame) + " /  ";
  return std::to_string(store.m_currentFrame) + " / " + std::to_string(store.m_hoverFrame);
}

void ModelCompilerApp::RedrawView() {
  if (view_) view_->Redraw();
}

void ModelCompilerApp::ApplyShaderText() {
  if (bar_ && ValidCurrentObject()) store.m_objects[store.m_currentObject]->m_shader = bar_->ShaderText();
}

void ModelCompilerApp::ApplyFrameName() {
  if (!bar_ || store.m_objects.empty() || !ValidCurrentFrame()) return;
  // The name list can be shorter than the frame count; a frame without an entry keeps no name.
  if (store.m_currentFrame < static_cast<int>(store.m_frameNames.size()))
    store.m_frameNames[store.m_currentFrame] = bar_->FrameNameText();
}

void ModelCompilerApp::UpdateFrameText() {
  if (!bar_) return;
  if (ValidCurrentFrame() && !store.m_objects.empty()) {
    const auto f = static_cast<std::size_t>(store.m_currentFrame);
    bar_->SetFrameNameText(f < store.m_frameNames.size() ? store.m_frameNames[f] : std::string());
    FormatFrameCounter();
  } else {
    bar_->SetFrameNameText({});
    bar_->SetCounterText({});
  }
}

void ModelCompilerApp::FormatFrameCounter() {
  if (bar_) bar_->SetCounterText(FrameCounterText(store));
}

void ModelCompilerApp::UpdateSelectedCheck() {
  if (!bar_) return;
  if (ValidCurrentObject())
    bar_->SetSelectedCheck(store.m_objects[store.m_currentObject]->m_selected == 1, true);
  else
    bar_->SetSelectedCheck(false, false);
}

void ModelCompilerApp::OnUpdateTagCheck() {
  if (!bar_) return;
  if (ValidCurrentObject() && store.m_objects[store.m_currentObject]->m_triangleCount == 1)
    bar_->SetTagCheck(store.m_objects[store.m_currentObject]->m_type == kTagObject, true);
  else
    bar_->SetTagCheck(false, false);
}

void ModelCompilerApp::UpdateControls() {
  if (!bar_) return;
  // Saves the typed name before UpdateFrameText overwrites the edit. A caller that has changed
  // m_currentFrame must therefore call UpdateFrameText first, or the old frame's text is stored as
  // the new frame's name.
  ApplyFrameName();
  UpdateFrameText();
  std::vector<std::string> names;
  names.reserve(store.m_objects.size());
  for (const auto& object : store.m_objects) names.push_back(object->m_name);
  bar_->SetObjectNames(names);
  bar_->SelectObjectEntry(ValidCurrentObject() ? store.m_currentObject : -1);
  UpdateSelectedCheck();
  OnUpdateTagCheck();
  bar_->SetShaderText({});
  if (ValidCurrentObject()) bar_->SetShaderText(store.m_objects[store.m_currentObject]->m_shader);
}

void ModelCompilerApp::OnObjectSelChange(int selection) {
  // Has to run while m_currentObject still points at the object whose shader was edited. A
  // selection out of range then leaves -1, no current object.
  ApplyShaderText();
  store.m_currentObject = -1;
  if (selection >= 0 && selection < static_cast<int>(store.m_objects.size())) {
    store.m_currentObject = selection;
    RedrawView();
    UpdateControls();
  }
}

void ModelCompilerApp::OnObjectEditChange(const std::string& text) {
  if (!ValidCurrentObject()) return;
  // Keeps object names distinct: a text that some object already carries is ignored.
  for (const auto& object : store.m_objects)
    if (object->m_name == text) return;
  store.m_objects[store.m_currentObject]->m_name = text;
}

void ModelCompilerApp::OnObjectDropDown() {
  ApplyShaderText();
  UpdateControls();
}

void ModelCompilerApp::FreeModel() {
  store.FreeModel();
  store.FreeTransfer();
  store.m_currentObject = -1;
  // A count of -1 marks a store without a model; OnImportObjects tests for it to set up frames and
  // names afresh.
  store.m_frameCount = -1;
  store.m_currentFrame = 0;
  store.m_hoverFrame = -1;
}

}  // namespace modelforge::ui
