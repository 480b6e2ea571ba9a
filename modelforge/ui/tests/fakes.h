// Test doubles for the model compiler's ports and small in-memory models.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelforge/store/model_store.h"
#include "modelforge/ui/app.h"
#include "modelforge/ui/commands.h"
#include "modelforge/ui/ports.h"

namespace modelforge::ui::test {

// The options bar as plain fields, with a log of what the logic set.
class FakeBar : public BarPort {
 public:
  std::string shader, frameName, counter;
  std::vector<std::string> names;
  int entry = -1;
  bool selectedChecked = false, selectedEnabled = false, tagChecked = false, tagEnabled = false;
  std::vector<std::string> log;

  std::string ShaderText() const override { return shader; }
  void SetShaderText(const std::string& t) override { shader = t; }
  std::string FrameNameText() const override { return frameName; }
  void SetFrameNameText(const std::string& t) override {
    frameName = t;
    log.push_back("frame:" + t);
  }
  void SetCounterText(const std::string& t) override {
    counter = t;
    log.push_back("counter:" + t);
  }
  void SetObjectNames(const std::vector<std::string>& n) override {
    names = n;
    log.push_back("names");
  }
  void SelectObjectEntry(int i) override { entry = i; }
  void SetSelectedCheck(bool c, bool e) override {
    selectedChecked = c;
    selectedEnabled = e;
  }
  void SetTagCheck(bool c, bool e) override {
    tagChecked = c;
    tagEnabled = e;
  }
};

class FakeView : public ViewPort {
 public:
  int redraws = 0;
  void Redraw() override { ++redraws; }
};

// Scripted answers for every dialog; records the messages and the dialogs' inputs.
class FakeUi : public UiPort {
 public:
  std::deque<std::optional<FileChoice>> files;
  std::vector<FileDialogRequest> fileRequests;
  std::optional<std::vector<int>> importSelection;  // rows chosen in Import Objects
  std::vector<ImportRow> importRows;
  int importRequired = -2;
  int importDialogs = 0;
  std::optional<ExportSetupValues> exportSetup;
  int shiftResult = kShiftCancel;
  std::deque<bool> yesNo;
  std::vector<Rgb> applies;  // Apply presses of the Background Color dialog, in order
  std::optional<Rgb> colourResult;
  std::optional<AlignOffsetValues> align;
  std::optional<NormalsOptions> normals;
  std::vector<std::string> messages;
  std::vector<std::string> questions;

  void Message(const std::string& t) override { messages.push_back(t); }
  bool AskYesNo(const std::string& t) override {
    questions.push_back(t);
    if (yesNo.empty()) return false;
    const bool a = yesNo.front();
    yesNo.pop_front();
    return a;
  }
  std::optional<FileChoice> OpenFiles(const FileDialogRequest& r) override {
    fileRequests.push_back(r);
    if (files.empty()) return std::nullopt;
    auto f = files.front();
    files.pop_front();
    return f;
  }
  std::optional<std::string> SaveFile(const FileDialogRequest& r) override {
    fileRequests.push_back(r);
    if (files.empty() || !files.front()) return std::nullopt;
    auto f = files.front()->paths.front();
    files.pop_front();
    return f;
  }
  std::optional<std::vector<int>> ImportObjects(const std::vector<ImportRow>& rows, int required) override {
    ++importDialogs;
    importRows = rows;
    importRequired = required;
    return importSelection;
  }
  std::optional<ExportSetupValues> ExportSetup() override { return exportSetup; }
  int ShiftFrames() override { return shiftResult; }
  std::optional<Rgb> BackgroundColor(const Rgb&, const std::function<void(const Rgb&)>& apply) override {
    for (const Rgb& c : applies) apply(c);
    return colourResult;
  }
  std::optional<AlignOffsetValues> AlignOffset() override { return align; }
  std::optional<NormalsOptions> CalcNormals() override { return normals; }
  void About() override {}
};

// A mesh with `vertices` vertices, `triangles` triangles (0, 1, 2 repeated) and `frames`
// frames; vertex v of frame f stands at (v, f, 0).
inline std::unique_ptr<ModelObject> MakeMesh(const std::string& name, int vertices, int triangles,
                                             int frames) {
  auto o = std::make_unique<ModelObject>();
  o->m_name = name;
  o->m_vertexCount = vertices;
  o->m_triangleCount = triangles;
  o->m_texCoords.resize(static_cast<std::size_t>(vertices));
  for (int t = 0; t < triangles; ++t) o->m_triangles.push_back({0, 1 % vertices, 2 % vertices});
  for (int f = 0; f < frames; ++f) {
    ModelFrame frame;
    for (int v = 0; v < vertices; ++v) {
      frame.m_positions.push_back({double(v), double(f), 0});
      frame.m_normals.push_back({0, 0, 1});
    }
    o->m_frames.push_back(std::move(frame));
  }
  return o;
}

// A model of `objects` meshes named "o0", "o1", ... with `frames` frames named "f0", "f1", ...
inline void MakeModel(ModelStore& s, int objects, int frames, int vertices = 3) {
  for (int i = 0; i < objects; ++i)
    s.m_objects.push_back(MakeMesh("o" + std::to_string(i), vertices, 1, frames));
  s.m_frameCount = frames;
  s.m_frameNames.clear();
  for (int f = 0; f < frames; ++f) s.m_frameNames.push_back("f" + std::to_string(f));
  s.m_currentObject = objects > 0 ? 0 : -1;
  s.m_currentFrame = 0;
}

// Frame f of every object holds a tell-tale position y = f when made by MakeMesh; this reads
// the order of the original frame numbers back.
inline std::vector<int> FrameOrder(const ModelObject& o) {
  std::vector<int> out;
  for (const auto& f : o.m_frames) out.push_back(static_cast<int>(f.m_positions[0].y));
  return out;
}

// A reader that appends copies of prepared objects and names, and records its calls.
struct FakeReader {
  std::vector<std::vector<std::unique_ptr<ModelObject>>> results;  // one entry per call
  std::vector<std::vector<std::string>> names;
  std::vector<std::string> paths;
  std::string error;

  ReaderFn Fn() {
    return [this](const std::string& path, ModelStore& s) {
      paths.push_back(path);
      FormatResult r;
      if (!error.empty()) {
        r.error = error;
        return r;
      }
      const std::size_t call = paths.size() - 1;
      if (call < results.size()) {
        for (auto& o : results[call]) s.m_transferObjects.push_back(std::move(o));
        if (call < names.size())
          for (auto& n : names[call]) s.m_transferFrameNames.push_back(n);
      }
      return r;
    };
  }
};

}  // namespace modelforge::ui::test
