// The UiPort of the running program: Qt message boxes captioned with the program title, the
// file dialogs, and the modal dialogs (Import Objects, Export Setup, Shift Selected Frames,
// Background Color, Align/Offset Objects, Calculate Normals, About).
#pragma once

#include <QString>
#include <QStringList>

#include "modelforge/ui/ports.h"

class QFileDialog;
class QWidget;

namespace modelforge::ui {

// The "description|pattern|...|" filter as Qt name filters, one per pair, in order.
QStringList QtNameFilters(const std::string& filter);

class QtUi : public UiPort {
 public:
  explicit QtUi(QWidget* parent) : parent_(parent) {}

  void Message(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  std::optional<FileChoice> OpenFiles(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::vector<int>> ImportObjects(const std::vector<ImportRow>& rows,
                                                int requiredFrameCount) override;
  std::optional<ExportSetupValues> ExportSetup() override;
  int ShiftFrames() override;
  std::optional<Rgb> BackgroundColor(const Rgb& start, const std::function<void(const Rgb&)>& apply) override;
  std::optional<AlignOffsetValues> AlignOffset() override;
  std::optional<NormalsOptions> CalcNormals() override;
  void About() override;

 private:
  // The first file dialog opens in the working folder, every later one in the folder of the
  // file chosen last, or where a cancelled one was left.
  QString StartFolder() const;
  void KeepFolder(const QFileDialog& dialog, bool chosen);

  QWidget* parent_;
  QString folder_;
};

}  // namespace modelforge::ui
