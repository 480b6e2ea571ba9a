/*
 * Carries out the model compiler's commands. Run looks an id up in a table and calls its handler,
 * which asks for input through ui_, reads or writes files through io_ and changes the store in
 * app_. Imports go through the store's transfer area: a reader fills it, the handler moves objects
 * or frames into the model, and the rest is freed. Handlers that change the current frame first
 * save the typed name, then call UpdateFrameText before UpdateControls, because UpdateControls
 * writes the frame-name edit back to the current frame.
 */
#include "modelforge/ui/commands.h"

#include <algorithm>
#include <map>
#include <utility>

#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/geometry.h"
#include "runtime/core/text.h"

namespace modelforge::ui {

// The order of the entries matters: DefaultExtension picks an extension by the 1-based position of
// the chosen entry, so .md2 must stay third, .3ds fourth and .ase fifth. The frame import filter
// has to keep the same order.
const char* const kImportObjectsFilter =
    "Supported Formats (*.md3;*.md2;*.3ds;*.ase)|*.md3;*.md2;*.3ds;*.ase|"
    "Quake3 Model (*.md3)|*.md3|"
    "Quake2 Model (*.md2)|*.md2|"
    "3D Studio 3DS (*.3ds)|*.3ds|"
    "ASCII Scene Export (*.ase)|*.ase|"
    "All Files (*.*)|*.*|"
    "|";
const char* const kImportFramesFilter =
    "Supported Formats (*.md3;*.md2;*.3ds;*.ase)|*.md3;*.md2;*.3ds;*.ase|"
    "Quake3 Model (*.md3)|*.md3|"
    "Quake2 Model (*.md2)|*.md2|"
    "3D Studio 3DS (*.3ds)|*.3ds|"
    "ASCII Mesh Export (*.asc)|*.ase|"
    "All Files (*.*)|*.*|"
    "|";
const char* const kExportFilter = "Quake3 Model (*.md3)|*.md3|All Files (*.*)|*.*||";

namespace {

// Index of the first character after the last slash of either kind, or 0 without one. Searching
// for a dot from here keeps a dot in a folder name from passing as an extension: for "a.b/head" it
// returns 4, and no dot follows.
std::size_t FileNameStart(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? 0 : slash + 1;
}

const char* DefaultExtension(int filterIndex) {
  switch (filterIndex) {
    case 3: return ".md2";
    case 4: return ".3ds";
    case 5: return ".ase";
    default: return ".md3";
  }
}

int FrameCountOf(const ModelObject& object) { return static_cast<int>(object.m_frames.size()); }

}  // namespace

// Adds an extension only when the file name has no dot, then chooses the reader by the extension
// and not by the filter. "a.b/head" with filter 3 becomes "a.b/head.md2" and goes to the Md2
// reader, while "head.3DS" goes to the ThreeDs reader under whichever filter. An extension that is
// not recognised falls to the Md3 reader.
ResolvedImport ResolveImportPath(const std::string& path, int filterIndex) {
  ResolvedImport r;
  r.path = path;
  const std::size_t name = FileNameStart(path);
  if (path.find('.', name) == std::string::npos) r.path += DefaultExtension(filterIndex);
  const std::size_t dot = r.path.find_last_of('.');
  const std::string ext =
      dot == std::string::npos || dot < name ? std::string() : rt::Lower(r.path.substr(dot));
  if (ext == ".md2")
    r.reader = ReaderKind::Md2;
  else if (ext == ".3ds")
    r.reader = ReaderKind::ThreeDs;
  else if (ext == ".ase")
    r.reader = ReaderKind::Ase;
  else
    r.reader = ReaderKind::Md3;
  return r;
}

// Only a name without a dot gets the extension: "head" becomes "head.md3", but "head.bak" is kept
// as typed.
std::string ResolveExportPath(const std::string& path) {
  if (path.find('.', FileNameStart(path)) == std::string::npos) return path + ".md3";
  return path;
}

std::string ImportFrameCountMessage(int requiredFrameCount) {
  if (requiredFrameCount == -1) return "Imported Objects must be the same framecount.";
  return "Only Objects with " + std::to_string(requiredFrameCount) + " frames will be valid!";
}

// Checks that the chosen rows share one frame count. When required is -1 the model is empty and
// the first chosen row sets the count, so {10, 10} passes and {10, 10, 12} does not. With a
// required count of 10, {12, 12} fails although its rows agree. An empty choice is refused.
ImportSelectionState ImportSelection(int requiredFrameCount, const std::vector<int>& counts) {
  if (counts.empty()) return {ImportFrameCountMessage(requiredFrameCount), false};
  const int wanted = requiredFrameCount == -1 ? counts.front() : requiredFrameCount;
  for (int c : counts)
    if (c != wanted) return {ImportFrameCountMessage(requiredFrameCount), false};
  return {std::string(), true};
}

bool Commands::Run(int id) {
  using Handler = void (Commands::*)();
  static const std::map<int, Handler> table = {
      {cmd::kToggleSelected, &Commands::OnToggleObjectSelected},
      {cmd::kToggleTag, &Commands::OnToggleTag},
      {cmd::kImportObjects, &Commands::OnImportObjects},
      {cmd::kImportFrames, &Commands::OnImportFrames},
      {cmd::kExportObjects, &Commands::OnExportObjects},
      {cmd::kDeleteSelectedObjects, &Commands::OnDeleteSelectedObjects},
      {cmd::kDeleteSelectedFrames, &Commands::OnDeleteSelectedFrames},
      {cmd::kAlignOffsetSelected, &Commands::OnAlignOffsetSelected},
      {cmd::kShiftSelectedFrames, &Commands::OnShiftSelectedFrames},
      {cmd::kRebuildNormals, &Commands::OnRebuildNormals},
      {cmd::kErrorCheckObjects, &Commands::OnErrorCheckObjects},
      {cmd::kSelectAllObjects, &Commands::OnSelectAllObjects},
      {cmd::kSelectNoObjects, &Commands::OnSelectNoObjects},
      {cmd::kInvertObjectSelection, &Commands::OnInvertObjectSelection},
      {cmd::kSelectAllFrames, &Commands::OnSelectAllFrames},
      {cmd::kSelectNoFrames, &Commands::OnSelectNoFrames},
      {cmd::kInvertFrameSelection, &Commands::OnInvertFrameSelection},
      {cmd::kNextFrame, &Commands::OnNextFrame},
      {cmd::kPreviousFrame, &Commands::OnPreviousFrame},
      {cmd::kBackgroundColor, &Commands::OnBackgroundColor},
      {cmd::kAppAbout, &Commands::OnAppAbout},
  };
  const auto it = table.find(id);
  // An id without an entry, such as kAppExit, is reported as not handled and changes nothing.
  if (it == table.end()) return false;
  (this->*(it->second))();
  return true;
}

// ---- Imports ----

void Commands::ChooseAndRead(const std::string& chosen, int filterIndex) {
  const ResolvedImport resolved = ResolveImportPath(chosen, filterIndex);
  // Runs before the reader is chosen, so objects from an earlier read cannot mix with the new
  // ones. Callers learn the outcome from m_transferObjects, not from a return value; it has to be
  // empty when no reader is set.
  app_.store.FreeTransfer();
  const ReaderFn& reader = resolved.reader == ReaderKind::Md2       ? io_.md2
                           : resolved.reader == ReaderKind::ThreeDs ? io_.threeDs
                           : resolved.reader == ReaderKind::Ase     ? io_.ase
                                                                    : io_.md3;
  // A reader is an optional callback; calling an empty one would throw, so its absence is reported
  // instead.
  if (!reader) {
    const char* kind = resolved.reader == ReaderKind::Md2       ? "MD2"
                       : resolved.reader == ReaderKind::ThreeDs ? "3DS"
                       : resolved.reader == ReaderKind::Ase     ? "ASE"
                                                                : "MD3";
    ui_.Message(std::string("This file cannot be read: there is no ") + kind + " reader yet.");
    return;
  }
  const FormatResult result = reader(resolved.path, app_.store);
  if (!result.ok()) ui_.Message(result.error);
}

// Adds chosen objects of one file to the model. The first import into an empty model also sets its
// frame count, frame names and current object; later ones must match the existing frame count and
// leave the names alone.
void Commands::OnImportObjects() {
  auto choice = ui_.OpenFiles({kImportObjectsFilter, false});
  if (!choice || choice->paths.empty()) return;
  ModelStore& s = app_.store;
  ChooseAndRead(choice->paths.front(), choice->filterIndex);
  if (s.m_transferObjects.empty()) return;

  std::vector<ImportRow> rows;
  // Rows are in the order of m_transferObjects, so a row number returned by the dialog indexes
  // both lists.
  for (const auto& object : s.m_transferObjects) rows.push_back({object->m_name, FrameCountOf(*object)});
  // The first object stands for the model, as its objects are kept at one frame count; -1 means
  // that there is no count to match yet.
  const int required = s.m_objects.empty() ? -1 : FrameCountOf(*s.m_objects.front());
  if (auto selected = ui_.ImportObjects(rows, required)) {
    std::vector<int> counts;
    for (int row : *selected)
      if (row >= 0 && row < static_cast<int>(rows.size())) counts.push_back(rows[row].frameCount);
    // The dialog only offers OK for a valid selection; the rule is checked again here.
    if (ImportSelection(required, counts).okEnabled) {
      bool moved = false;
      for (int row : *selected) {
        // Moving an object out leaves a null pointer in its slot, so a row listed twice is taken
        // only once.
        if (row < 0 || row >= static_cast<int>(rows.size()) || !s.m_transferObjects[row]) continue;
        s.m_objects.push_back(std::move(s.m_transferObjects[row]));
        moved = true;
      }
      if (moved && s.m_frameCount == -1) {
        // Fills the object list before entry 0 is selected in it. The frame count is still -1
        // here, so the frame-name edit is not written into a name.
        app_.UpdateControls();
        s.m_currentObject = 0;
        if (app_.Bar()) app_.Bar()->SelectObjectEntry(0);
        s.m_frameCount = FrameCountOf(*s.m_objects.front());
        // There is one name per frame, whatever the file supplied. With 10 frames and 8 names the
        // last two stay empty; surplus names are dropped.
        s.m_frameNames.assign(static_cast<std::size_t>(s.m_frameCount), std::string());
        for (std::size_t j = 0; j < s.m_frameNames.size() && j < s.m_transferFrameNames.size(); ++j)
          s.m_frameNames[j] = s.m_transferFrameNames[j];
        // A current frame left over from an earlier model must lie in the new one.
        if (s.m_currentFrame < 0 || s.m_currentFrame >= s.m_frameCount) s.m_currentFrame = 0;
      }
    }
  }
  // Drops the objects that were not chosen, and all of them when the dialog was cancelled or the
  // choice was refused.
  s.FreeTransfer();
  // Loads the current frame's name into the edit first; UpdateControls would otherwise store the
  // edit's old text under that frame.
  app_.UpdateFrameText();
  app_.UpdateControls();
  app_.RedrawView();
}

// Appends the frames of the objects just read to the model's objects. It needs a transfer area
// that is not empty, as it uses the front object. Each check comes before the first frame is
// moved, so a false return leaves the model's frames and names as they were; the caller then frees
// the transfer area.
bool Commands::AppendTransferFrames() {
  ModelStore& s = app_.store;
  auto& in = s.m_transferObjects;
  if (in.size() != s.m_objects.size()) {
    ui_.Message(kObjectCountMismatch);
    return false;
  }
  const int f = FrameCountOf(*in.front());
  for (const auto& object : in)
    if (FrameCountOf(*object) != f) {
      ui_.Message(kFrameCountMismatch);
      return false;
    }
  // The marks can still be set from an earlier import and would make pairing skip those objects.
  for (auto& object : in) object->m_matched = 0;
  for (auto& object : s.m_objects) {
    object->m_matched = 0;
    object->m_matchIndex = -1;
  }
  // Gives each unmatched model object the first free candidate with equal triangle and vertex
  // counts, and equal name if asked. Marking both sides keeps a candidate from serving two
  // objects, which matters because its frames are moved out later.
  auto pair = [&](bool byName) {
    for (auto& model : s.m_objects) {
      if (model->m_matched) continue;
      for (std::size_t t = 0; t < in.size(); ++t) {
        ModelObject& candidate = *in[t];
        if (candidate.m_matched || candidate.m_triangleCount != model->m_triangleCount ||
            candidate.m_vertexCount != model->m_vertexCount || (byName && candidate.m_name != model->m_name))
          continue;
        candidate.m_matched = 1;
        model->m_matched = 1;
        model->m_matchIndex = static_cast<int>(t);
        break;
      }
    }
  };
  // Names go first so that objects of equal size are not swapped. If "head" and "torso" have equal
  // counts and the file holds "torso" and "x" of that size, the first pass pairs the two torsos
  // and the second gives "x" to "head".
  pair(true);
  pair(false);
  for (const auto& model : s.m_objects)
    if (!model->m_matched) {
      ui_.Message(kNoMatchingObject);
      return false;
    }

  // Adds exactly f names, padded with empty ones, to keep the name list in step with the frames.
  for (int j = 0; j < f; ++j)
    s.m_frameNames.push_back(j < static_cast<int>(s.m_transferFrameNames.size()) ? s.m_transferFrameNames[j]
                                                                                 : std::string());
  for (auto& model : s.m_objects) {
    auto& frames = in[static_cast<std::size_t>(model->m_matchIndex)]->m_frames;
    for (auto& frame : frames) model->m_frames.push_back(std::move(frame));
    frames.clear();
    if (model->m_type == kTagObject) {
      // The tag's placements follow its marker triangle in every frame, old and new; the roles
      // of its corners come from the current frame.
      const int frameCount = FrameCountOf(*model);
      // Falls back to frame 0 when the current frame is not one of this object's frames.
      const int reference = s.m_currentFrame >= 0 && s.m_currentFrame < frameCount ? s.m_currentFrame : 0;
      DeriveTagPlacements(*model, reference);
    }
  }
  s.m_frameCount = FrameCountOf(*s.m_objects.front());
  s.FreeTransfer();
  return true;
}

void Commands::OnImportFrames() {
  auto choice = ui_.OpenFiles({kImportFramesFilter, true});
  if (!choice || choice->paths.empty()) return;
  for (const std::string& path : choice->paths) {
    ChooseAndRead(path, choice->filterIndex);
    // A file that yields no objects is passed over and the next one is tried.
    if (app_.store.m_transferObjects.empty()) continue;
    if (!AppendTransferFrames()) {
      app_.store.FreeTransfer();
      return;
    }
  }
  app_.UpdateFrameText();
  app_.UpdateControls();
  app_.RedrawView();
}

// ---- Export ----

void Commands::OnExportObjects() {
  ModelStore& s = app_.store;
  // Without objects or frames there is nothing to write, so no dialog opens.
  if (s.m_objects.empty() || s.m_frameCount <= 0) return;
  auto chosen = ui_.SaveFile({kExportFilter, false});
  if (!chosen || chosen->empty()) return;
  const std::string path = ResolveExportPath(*chosen);
  s.FreeTransfer();
  auto setup = ui_.ExportSetup();
  if (!setup) return;
  if (setup->selectedObjectsOnly && std::none_of(s.m_objects.begin(), s.m_objects.end(),
                                                 [](const auto& o) { return o->m_selected != 0; })) {
    ui_.Message(kNoSelectedObjects);
    return;
  }
  // The first object's frame marks decide for all objects, so the exported objects take the same
  // frame indices. Marks of 0, 1, 0, 1 give indices 1 and 3; without the restriction every index
  // is listed.
  const ModelObject& first = *s.m_objects.front();
  std::vector<std::size_t> frameIndices;
  for (std::size_t k = 0; k < first.m_frames.size(); ++k)
    if (!setup->selectedFramesOnly || first.m_frames[k].m_selected) frameIndices.push_back(k);
  if (setup->selectedFramesOnly && frameIndices.empty()) {
    ui_.Message(kNoSelectedFrames);
    return;
  }
  // Stored only after the checks have passed, so a cancelled or refused export keeps the previous
  // name.
  s.m_internalName = setup->internalName;

  ExportSet set;
  set.internalName = s.m_internalName;
  for (const auto& object : s.m_objects) {
    if (setup->selectedObjectsOnly && !object->m_selected) continue;
    ExportObject out;
    // The set holds pointers into the store, not copies. The objects and their frame vectors must
    // not change until the writer has returned.
    out.object = object.get();
    for (std::size_t k : frameIndices)
      if (k < object->m_frames.size()) out.frames.push_back(&object->m_frames[k]);
    set.objects.push_back(std::move(out));
  }
  for (std::size_t k : frameIndices)
    set.frameNames.push_back(k < s.m_frameNames.size() ? s.m_frameNames[k] : std::string());
  if (io_.writeMd3) {
    const FormatResult result = io_.writeMd3(path, set);
    if (!result.ok()) ui_.Message(result.error);
  } else {
    ui_.Message(kCreateError);
  }
  app_.UpdateFrameText();
  app_.UpdateControls();
  app_.RedrawView();
}

// ---- Selection ----

void Commands::OnToggleObjectSelected() {
  if (!app_.ValidCurrentObject()) return;
  auto& object = *app_.store.m_objects[app_.store.m_currentObject];
  // A value of 1 becomes 0 and any other value becomes 1, so the mark ends up as 0 or 1.
  object.m_selected = object.m_selected == 1 ? 0 : 1;
  app_.RedrawView();
  app_.UpdateControls();
}

// mode 0 all, 1 none, 2 invert
void Commands::SetObjectSelection(int mode) {
  for (auto& object : app_.store.m_objects)
    object->m_selected = mode == 0 ? 1 : mode == 1 ? 0 : (object->m_selected == 1 ? 0 : 1);
  // UpdateControls reloads the shader edit from the store, so typed text that has not been saved
  // by then would be lost.
  app_.ApplyShaderText();
  app_.ApplyFrameName();
  app_.RedrawView();
  app_.UpdateControls();
}

void Commands::SetFrameSelection(int mode) {
  // Uses the same modes as SetObjectSelection and marks frame k in every object alike, because
  // other commands read the marks from the first object only. The double limit keeps k inside an
  // object that has fewer frames than the model's count.
  for (auto& object : app_.store.m_objects)
    for (int k = 0; k < app_.store.m_frameCount && k < FrameCountOf(*object); ++k) {
      int& sel = object->m_frames[k].m_selected;
      sel = mode == 0 ? 1 : mode == 1 ? 0 : (sel == 1 ? 0 : 1);
    }
  app_.ApplyShaderText();
  app_.ApplyFrameName();
  app_.RedrawView();
  app_.UpdateControls();
}

void Commands::OnSelectAllObjects() { SetObjectSelection(0); }
void Commands::OnSelectNoObjects() { SetObjectSelection(1); }
void Commands::OnInvertObjectSelection() { SetObjectSelection(2); }
void Commands::OnSelectAllFrames() { SetFrameSelection(0); }
void Commands::OnSelectNoFrames() { SetFrameSelection(1); }
void Commands::OnInvertFrameSelection() { SetFrameSelection(2); }

// ---- Frames ----

void Commands::OnNextFrame() {
  ModelStore& s = app_.store;
  if (s.m_frameCount < 1) return;
  // The typed name belongs to the frame being left, so it is saved before the index moves.
  app_.ApplyFrameName();
  s.m_currentFrame += 1;
  // Wraps round: with 10 frames, 9 is followed by 0. An index that was out of range also ends at
  // 0.
  if (s.m_currentFrame >= s.m_frameCount || s.m_currentFrame < 0) s.m_currentFrame = 0;
  app_.UpdateFrameText();
  app_.RedrawView();
  app_.UpdateControls();
}

void Commands::OnPreviousFrame() {
  ModelStore& s = app_.store;
  if (s.m_frameCount < 1) return;
  app_.ApplyFrameName();
  s.m_currentFrame -= 1;
  // Wraps the other way, so with 10 frames a step back from 0 leads to 9.
  if (s.m_currentFrame < 0 || s.m_currentFrame >= s.m_frameCount) s.m_currentFrame = s.m_frameCount - 1;
  app_.UpdateFrameText();
  app_.RedrawView();
  app_.UpdateControls();
}

void Commands::OnDeleteSelectedObjects() {
  ModelStore& s = app_.store;
  // Saves the shader text while the index still refers to the object it was typed for; the erasing
  // below can put another object there.
  app_.ApplyShaderText();
  for (;;) {
    const auto it = std::find_if(s.m_objects.begin(), s.m_objects.end(),
                                 [](const auto& o) { return o->m_selected == 1; });
    if (it == s.m_objects.end()) break;
    s.m_objects.erase(it);
    // An index past the new end falls back to 0. Once the last object is gone, both the index and
    // the frame count become -1, which lets the next object import start a new model.
    if (s.m_currentObject >= static_cast<int>(s.m_objects.size())) s.m_currentObject = 0;
    if (s.m_objects.empty()) {
      s.m_currentObject = -1;
      s.m_frameCount = -1;
    }
  }
  app_.RedrawView();
  app_.UpdateControls();
}

void Commands::OnDeleteSelectedFrames() {
  ModelStore& s = app_.store;
  if (s.m_objects.empty()) return;
  const ModelObject& first = *s.m_objects.front();
  // The marks are copied out first because keep moves the frames, including those of the first
  // object, and every object and the name list must be filtered by the same marks.
  std::vector<char> selected(first.m_frames.size(), 0);
  int count = 0;
  for (std::size_t k = 0; k < first.m_frames.size(); ++k)
    if (first.m_frames[k].m_selected) {
      selected[k] = 1;
      ++count;
    }
  // A model is not left with zero frames. If all are selected and the user agrees, every object is
  // marked and deleted instead, which also resets the indices; otherwise nothing changes.
  if (count == s.m_frameCount) {
    if (ui_.AskYesNo(kDeleteAllQuestion)) {
      for (auto& object : s.m_objects) object->m_selected = 1;
      OnDeleteSelectedObjects();
    }
    return;
  }
  // A name typed for the current frame belongs to that frame, not to whichever frame takes
  // its index after the delete.
  app_.ApplyFrameName();
  // Closes the gaps in place and keeps the order: A, B, C, D with marks 0, 1, 0, 1 becomes A, C.
  // Items beyond the marks are kept, and the test for out != k avoids moving an item onto itself.
  auto keep = [&](auto& items) {
    std::size_t out = 0;
    for (std::size_t k = 0; k < items.size(); ++k)
      if (k >= selected.size() || !selected[k]) {
        if (out != k) items[out] = std::move(items[k]);
        ++out;
      }
    items.resize(out);
  };
  for (auto& object : s.m_objects) keep(object->m_frames);
  keep(s.m_frameNames);
  s.m_frameCount = FrameCountOf(first);
  if (s.m_currentFrame >= s.m_frameCount) s.m_currentFrame = 0;
  app_.UpdateFrameText();
  app_.UpdateControls();
  app_.RedrawView();
}

void Commands::OnShiftSelectedFrames() {
  ModelStore& s = app_.store;
  if (s.m_frameCount < 1 || s.m_objects.empty()) return;
  const auto& firstFrames = s.m_objects.front()->m_frames;
  if (std::none_of(firstFrames.begin(), firstFrames.end(),
                   [](const ModelFrame& f) { return f.m_selected == 1; }))
    return;
  const int result = ui_.ShiftFrames();
  // Any other answer counts as a cancel and leaves the frames untouched.
  if (result != kShiftToStart && result != kShiftBeforeCurrent && result != kShiftToEnd) return;
  app_.ApplyShaderText();
  app_.ApplyFrameName();
  if (!app_.ValidCurrentFrame()) s.m_currentFrame = 0;
  // Kept in a copy because m_currentFrame is reassigned inside the loop, while every object has to
  // be split at the same original position.
  const int c = s.m_currentFrame;
  for (std::size_t i = 0; i < s.m_objects.size(); ++i) {
    auto& frames = s.m_objects[i]->m_frames;
    std::vector<ModelFrame> u, sel;
    std::vector<std::string> un, sn;
    // Counts the unselected frames before the current one, which is the insertion point among the
    // unselected. With frames 0 to 5, 1 and 4 selected and 3 current, u is 0, 2, 3, 5 and p is 2.
    // Shifting before the current frame gives 0, 2, 1, 4, 3, 5; to the start gives 1, 4, 0, 2, 3,
    // 5; to the end gives 0, 2, 3, 5, 1, 4.
    std::size_t p = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const bool isSelected = frames[k].m_selected == 1;
      if (!isSelected && static_cast<int>(k) < c) ++p;
      (isSelected ? sel : u).push_back(std::move(frames[k]));
      // The name list is shared by all objects, so it is split and rebuilt only once, along with
      // the first object.
      if (i == 0) {
        std::string name = k < s.m_frameNames.size() ? std::move(s.m_frameNames[k]) : std::string();
        (isSelected ? sn : un).push_back(std::move(name));
      }
    }
    const std::size_t q = result == kShiftToStart ? 0 : result == kShiftBeforeCurrent ? p : u.size();
    auto rebuild = [q](auto& uPart, auto& sPart) {
      std::remove_reference_t<decltype(uPart)> out;
      for (std::size_t k = 0; k < q; ++k) out.push_back(std::move(uPart[k]));
      for (auto& item : sPart) out.push_back(std::move(item));
      for (std::size_t k = q; k < uPart.size(); ++k) out.push_back(std::move(uPart[k]));
      return out;
    };
    frames = rebuild(u, sel);
    if (i == 0) s.m_frameNames = rebuild(un, sn);
    // The first shifted frame now sits at q and becomes the current one.
    s.m_currentFrame = static_cast<int>(q);
  }
  app_.UpdateFrameText();
  app_.RedrawView();
  app_.UpdateControls();
}

// ---- Tag, colour, checks ----

void Commands::OnToggleTag() {
  ModelStore& s = app_.store;
  if (!app_.ValidCurrentObject() || !app_.ValidCurrentFrame()) return;
  ModelObject& object = *s.m_objects[s.m_currentObject];
  // Only an object of a single triangle can serve as a tag, since its placements are derived from
  // that triangle.
  if (object.m_triangleCount != 1) return;
  if (object.m_type == kTagObject) {
    object.m_type = kMeshObject;
  } else if (DeriveTagPlacements(object, s.m_currentFrame)) {
    object.m_type = kTagObject;
  }
  if (s.m_transferObjects.empty()) {
    app_.RedrawView();
    app_.UpdateControls();
  }
}

void Commands::OnBackgroundColor() {
  auto& colour = app_.store.m_backgroundColor;
  const Rgb start{colour[0], colour[1], colour[2]};
  app_.RedrawView();
  auto set = [&colour](const Rgb& c) { colour = {c[0], c[1], c[2], 0}; };
  // The callback stores a colour and redraws at once, so the view can follow the dialog while it
  // is open. It refers to local variables, so it must not be called after BackgroundColor has
  // returned.
  const auto chosen = ui_.BackgroundColor(start, [&](const Rgb& c) {
    set(c);
    app_.RedrawView();
  });
  if (chosen) set(*chosen);
  app_.RedrawView();
  app_.UpdateControls();
}

void Commands::OnErrorCheckObjects() { ui_.Message(kErrorCheckText); }

void Commands::OnAppAbout() { ui_.About(); }

// ---- Geometry ----

void Commands::OnAlignOffsetSelected() {
  ModelStore& s = app_.store;
  if (s.m_objects.empty() || s.m_frameCount < 1 || !app_.ValidCurrentObject() || !app_.ValidCurrentFrame())
    return;
  const auto values = ui_.AlignOffset();
  if (!values) return;
  // Comes after the dialog, so cancelling changes nothing, and before UpdateFrameText below, which
  // replaces the text in the edit.
  app_.ApplyFrameName();
  switch (values->mode) {
    case AlignMode::PureOffset: ui_.Message(kPureOffsetText); break;
    case AlignMode::AbsoluteTag:
      if (!AbsoluteTagAlign(s, *values)) {
        ui_.Message(kNotATag);
        return;
      }
      break;
    case AlignMode::GroundPlane: GroundPlaneAlign(s, *values); break;
  }
  app_.UpdateFrameText();
  app_.UpdateControls();
  app_.RedrawView();
}

void Commands::OnRebuildNormals() {
  const auto options = ui_.CalcNormals();
  if (!options) return;
  // Saves the typed frame name before the refresh below reloads the edit from the store.
  app_.ApplyFrameName();
  RebuildNormals(app_.store, *options);
  app_.UpdateFrameText();
  app_.UpdateControls();
  app_.RedrawView();
}

}  // namespace modelforge::ui
