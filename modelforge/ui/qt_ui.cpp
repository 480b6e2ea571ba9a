/*
 * Shows the program's message boxes, file dialogs and modal dialogs with Qt and turns what the
 * user entered into plain values. Each custom dialog is a local object that owns its child
 * widgets: the method builds it, blocks in exec(), and reads the widgets before the dialog is
 * destroyed on return. Cancelling gives an empty optional, or kShiftCancel for the shift dialog.
 * The two file dialogs share folder_, so each starts where the last one ended. Number fields go
 * through FloatEdit and ReadFloats, which keep to the C locale whatever the system language is.
 */
#include "modelforge/ui/qt_ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "modelforge/ui/app.h"
#include "modelforge/ui/commands.h"

namespace modelforge::ui {
namespace {

const QString kTitle = QString::fromUtf8(kProgramTitle);

// A float edit: the text must read as a number in the C locale when the dialog takes it.
QLineEdit* FloatEdit(QWidget* parent, const QString& text) {
  auto* e = new QLineEdit(text, parent);
  // The validator limits what can be typed but still lets unfinished text such as a lone minus
  // sign stand, so ReadFloats checks again when the dialog takes the values.
  auto* v = new QDoubleValidator(e);
  v->setLocale(QLocale::c());
  v->setNotation(QDoubleValidator::StandardNotation);
  e->setValidator(v);
  return e;
}

// Reads float edits; on a bad entry says so, focuses it and gives false.
bool ReadFloats(QWidget* parent, const std::vector<QLineEdit*>& edits, std::vector<float>& out) {
  // After a failure, out holds only the numbers before the bad field, so callers use it only when
  // the result is true.
  out.clear();
  for (QLineEdit* e : edits) {
    bool ok = false;
    const float v = QLocale::c().toFloat(e->text().trimmed(), &ok);
    if (!ok) {
      QMessageBox::warning(parent, kTitle, "Please enter a number.");
      e->setFocus();
      // Selecting the text lets the next key typed replace the bad entry.
      e->selectAll();
      return false;
    }
    out.push_back(v);
  }
  return true;
}

// The open dialog. A name typed without its extension is returned as typed (the command
// completes it from the chosen filter and reads the file, which checks it); only its folder
// must exist. A typed folder still opens in the dialog.
class OpenFileDialog : public QFileDialog {
 public:
  // The non-native option comes first because the name field and button box looked up below belong
  // to Qt's own widget dialog. If either is not found, the dialog works on with Qt's normal button
  // handling.
  OpenFileDialog(QWidget* parent, bool multiple) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    // Choosing several files needs the existing-files mode, whose Open button is disabled
    // while the typed name is no file's; here it follows only whether a name is typed.
    setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    name_ = findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = findChild<QDialogButtonBox*>("buttonBox");
    if (multiple && name_ && buttons)
      connect(name_, &QLineEdit::textChanged, this, [this, buttons] {
        // Slots run in the order they were connected, so this one runs after those Qt made while
        // building the dialog and has the last word on the button.
        if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) open->setEnabled(Typed());
      });
  }

 protected:
  // Return in the name field comes here too.
  void accept() override {
    const QStringList files = selectedFiles();
    // The empty check is needed because all_of is true for an empty list. A name with no file
    // behind it passes as long as its folder exists; a folder, or a name in a missing folder, does
    // not.
    const bool named = !files.isEmpty() && std::all_of(files.begin(), files.end(), [](const QString& f) {
      const QFileInfo info(f);
      return !info.isDir() && info.dir().exists();
    });
    // QDialog::accept closes the dialog at once and skips the existence check of
    // QFileDialog::accept. The other cases go to that base version, which enters a typed folder.
    if (named)
      QDialog::accept();
    else
      QFileDialog::accept();
  }

 private:
  bool Typed() const { return name_ && !name_->text().trimmed().isEmpty(); }

  QLineEdit* name_ = nullptr;
};

// Dialog units in pixels of `font`: a horizontal unit is a quarter of the font's average
// character width, a vertical unit an eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Dividing the width of 52 letters by 26 gives twice the average, and adding 1 before halving
    // rounds it. A width of 390 gives 15, then 16 / 2 = 8, for a true average of 7.5.
    baseX_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    baseY_ = metrics.height();
  }
  // Multiplying before dividing keeps the precision: with baseX_ 7, 50 units give 350 / 4 = 87
  // pixels, where 7 / 4 taken first would give only 50.
  int X(int units) const { return units * baseX_ / 4; }
  int Y(int units) const { return units * baseY_ / 8; }
  QRect Rect(int x, int y, int w, int h) const { return {X(x), Y(y), X(w), Y(h)}; }

 private:
  int baseX_ = 0;
  int baseY_ = 0;
};

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  QStringList out;
  const QStringList parts = QString::fromStdString(filter).split('|');
  // Walks the description and pattern pairs. "A|*.x;*.y|B|*.z|" splits into five parts, the last
  // one empty, and gives "A (*.x *.y)" and "B (*.z)". A description without a pattern after it is
  // dropped, and an empty description ends the list.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // Qt takes the patterns from the last parentheses, so the pair's own pattern goes last.
    out << parts[i] + " (" + patterns + ")";
  }
  return out;
}

void QtUi::Message(const std::string& text) {
  QMessageBox::information(parent_, kTitle, QString::fromStdString(text));
}

bool QtUi::AskYesNo(const std::string& text) {
  // Any answer other than Yes counts as No, closing the box included.
  return QMessageBox::question(parent_, kTitle, QString::fromStdString(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// folder_ is empty until a file dialog has been closed, and the working directory serves until
// then.
QString QtUi::StartFolder() const { return folder_.isEmpty() ? QDir::currentPath() : folder_; }

void QtUi::KeepFolder(const QFileDialog& dialog, bool chosen) {
  // A typed path may name another folder than the one shown: the next dialog starts in the
  // chosen file's own.
  const QStringList files = dialog.selectedFiles();
  // A cancelled dialog still leaves its mark: the folder the user had browsed to becomes the next
  // start folder.
  folder_ = chosen && !files.isEmpty() ? QDir::cleanPath(QFileInfo(files.front()).absolutePath())
                                       : dialog.directory().absolutePath();
}

std::optional<FileChoice> QtUi::OpenFiles(const FileDialogRequest& request) {
  OpenFileDialog dialog(parent_, request.multiple);
  dialog.setDirectory(StartFolder());
  const QStringList filters = QtNameFilters(request.filter);
  dialog.setNameFilters(filters);
  const bool chosen = dialog.exec() == QDialog::Accepted;
  // Called before the early return so that a cancelled dialog updates the folder too.
  KeepFolder(dialog, chosen);
  if (!chosen) return std::nullopt;
  FileChoice choice;
  for (const QString& p : dialog.selectedFiles()) choice.paths.push_back(p.toStdString());
  // indexOf counts from 0 and gives -1 for an unknown filter, so the second filter becomes 2 and
  // an unknown one becomes 0, which the next line raises to 1.
  choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (choice.filterIndex < 1) choice.filterIndex = 1;
  return choice;
}

std::optional<std::string> QtUi::SaveFile(const FileDialogRequest& request) {
  QFileDialog dialog(parent_);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt would otherwise ask before replacing an existing file. Here the path is returned without a
  // question, so a caller that wants one must ask it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setDirectory(StartFolder());
  dialog.setNameFilters(QtNameFilters(request.filter));
  const bool chosen = dialog.exec() == QDialog::Accepted;
  KeepFolder(dialog, chosen);
  // The list is checked as well because front() on an empty list is undefined.
  if (!chosen || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::vector<int>> QtUi::ImportObjects(const std::vector<ImportRow>& rows, int required) {
  // Laid out in dialog units, 200 x 154: the list on the left; the hint, the frame-count
  // message, OK and Cancel in the column at the right.
  QDialog dialog(parent_);
  dialog.setWindowTitle("Import Objects");
  const DialogUnits du(dialog.font());
  dialog.setFixedSize(du.X(200), du.Y(154));
  auto* list = new QTreeWidget(&dialog);
  list->setGeometry(du.Rect(4, 4, 138, 146));
  list->setColumnCount(2);
  list->setHeaderLabels({"Object", "Framecount"});
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rows must stay in the order of `rows`, because their positions are returned as indices into
  // it. Headers that cannot be clicked offer no way to sort.
  list->header()->setSectionsClickable(false);
  // Two columns of half the list's width each.
  list->header()->setSectionResizeMode(QHeaderView::Stretch);
  list->headerItem()->setTextAlignment(1, Qt::AlignRight);
  for (const ImportRow& row : rows) {
    auto* item =
        new QTreeWidgetItem(list, {QString::fromStdString(row.name), QString::number(row.frameCount)});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  }
  auto* hint = new QLabel("Select the models you want to import", &dialog);
  // The hint starts at unit 5 and may grow to 40 units, so it ends at 45 at the latest, just above
  // the message at 46.
  hint->setGeometry(du.Rect(146, 5, 50, 27));
  hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  hint->setWordWrap(true);
  // A font that wraps the hint onto more lines than its place holds may use the free space
  // down to the message.
  hint->resize(hint->width(), std::clamp(hint->heightForWidth(hint->width()), hint->height(), du.Y(40)));
  // This text stands until the first selection change, after which ImportSelection supplies it.
  auto* message = new QLabel(QString::fromStdString(ImportFrameCountMessage(required)), &dialog);
  message->setGeometry(du.Rect(146, 46, 50, 57));
  message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message->setWordWrap(true);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setGeometry(du.Rect(146, 119, 50, 14));
  ok->setDefault(true);
  // Nothing is selected at first. From then on ImportSelection decides, from the required frame
  // count and the counts of the selected rows, whether OK can be pressed.
  ok->setEnabled(false);
  auto* cancel = new QPushButton("Cancel", &dialog);
  cancel->setGeometry(du.Rect(146, 136, 50, 14));
  list->setFocus();
  // Walks the rows from the top, so the indices come out ascending whatever order the user clicked
  // them in.
  auto selectedRows = [list] {
    std::vector<int> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->isSelected()) out.push_back(i);
    return out;
  };
  // The handler captures locals by reference, which works because it runs on selection changes
  // while exec() below keeps this function active.
  QObject::connect(list, &QTreeWidget::itemSelectionChanged, &dialog, [&] {
    std::vector<int> counts;
    for (int i : selectedRows()) counts.push_back(rows[static_cast<std::size_t>(i)].frameCount);
    const ImportSelectionState state = ImportSelection(required, counts);
    message->setText(QString::fromStdString(state.message));
    ok->setEnabled(state.okEnabled);
  });
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Read after exec() has returned: the dialog is closed by then, but its widgets live until the
  // function ends.
  return selectedRows();
}

std::optional<ExportSetupValues> QtUi::ExportSetup() {
  QDialog dialog(parent_);
  dialog.setWindowTitle("Export Setup");
  auto* name = new QLineEdit(&dialog);
  name->setMaxLength(64);
  auto* objectsOnly = new QCheckBox("Selected Objects Only", &dialog);
  auto* framesOnly = new QCheckBox("Selected Frames Only", &dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  auto* grid = new QGridLayout(&dialog);
  grid->addWidget(new QLabel("Internal Name:", &dialog), 0, 0);
  grid->addWidget(name, 0, 1, 1, 2);
  grid->addWidget(objectsOnly, 1, 0, 1, 2);
  grid->addWidget(framesOnly, 2, 0, 1, 2);
  grid->addWidget(buttons, 1, 2, 2, 1);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The values are matched by position, so their order must follow the fields of
  // ExportSetupValues.
  return ExportSetupValues{name->text().toStdString(), objectsOnly->isChecked(), framesOnly->isChecked()};
}

int QtUi::ShiftFrames() {
  QDialog dialog(parent_);
  dialog.setWindowTitle("Shift Selected Frames");
  auto* grid = new QGridLayout(&dialog);
  // The results start at 2, which keeps them apart from QDialog's own codes, 0 for rejected and 1
  // for accepted.
  const std::pair<const char*, int> buttons[] = {{"Shift to Start", kShiftToStart},
                                                 {"Shift to Before Current", kShiftBeforeCurrent},
                                                 {"Shift to End", kShiftToEnd},
                                                 {"Cancel", kShiftCancel}};
  int i = 0;
  for (const auto& [caption, result] : buttons) {
    auto* b = new QPushButton(caption, &dialog);
    // Fills two columns row by row: button 2, "Shift to End", lands in row 1, column 0.
    grid->addWidget(b, i / 2, i % 2);
    ++i;
    // The result is copied into the handler, since the loop's own binding is gone by the time the
    // button is clicked.
    QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, r = result] { dialog.done(r); });
  }
  const int r = dialog.exec();
  // Escape or the window's close button ends exec() with 0, which is turned into kShiftCancel
  // here.
  return r == kShiftToStart || r == kShiftBeforeCurrent || r == kShiftToEnd ? r : kShiftCancel;
}

std::optional<Rgb> QtUi::BackgroundColor(const Rgb& start, const std::function<void(const Rgb&)>& apply) {
  QDialog dialog(parent_);
  dialog.setWindowTitle("Background Color");
  std::vector<QLineEdit*> edits;
  // Written in the C locale because ReadFloats reads it back that way; a decimal comma would be
  // refused.
  for (float v : start) edits.push_back(FloatEdit(&dialog, QLocale::c().toString(v)));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Background Color", &dialog));
  for (QLineEdit* e : edits) row->addWidget(e);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", &dialog);
  auto* applyButton = new QPushButton("Apply", &dialog);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(applyButton);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(row);
  layout->addLayout(buttons);
  Rgb chosen = start;
  // Changes `chosen` only when all three fields read as numbers, so a bad entry leaves the last
  // good colour in place.
  auto read = [&]() {
    std::vector<float> v;
    if (!ReadFloats(&dialog, edits, v)) return false;
    chosen = {v[0], v[1], v[2]};
    return true;
  };
  // The dialog stays open, so apply may be called many times before it closes. A later Cancel
  // returns nothing and makes no further call to apply.
  QObject::connect(applyButton, &QPushButton::clicked, &dialog, [&] {
    if (read()) apply(chosen);
  });
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    // A bad entry keeps the dialog open with that field focused, so an accepted dialog has a
    // colour that was fully read.
    if (read()) dialog.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return chosen;
}

std::optional<AlignOffsetValues> QtUi::AlignOffset() {
  QDialog dialog(parent_);
  dialog.setWindowTitle("Align/Offset Objects");
  // These texts pair with modeButtons by position, so a new or moved mode needs the same change in
  // both arrays. The first one shows at the start and matches the default mode, GroundPlane.
  const char* descriptions[3] = {
      "The current object's lower Y bound will be placed at the Y Position.",
      "The current tag will be moved to Position, and oriented to 0,0,0.",
      "Position/Scale/Rotation will be applied in that order to the current object.  Scale/Rotation is "
      "relative to "
      "0,0,0.",
  };
  AlignOffsetValues values;
  auto* description = new QLabel(descriptions[0], &dialog);
  description->setWordWrap(true);
  description->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  description->setMinimumWidth(150);
  auto* modes = new QVBoxLayout;
  const std::pair<const char*, AlignMode> modeButtons[] = {{"Ground Plane Align", AlignMode::GroundPlane},
                                                           {"Absolute Tag Align", AlignMode::AbsoluteTag},
                                                           {"Pure Offset", AlignMode::PureOffset}};
  int i = 0;
  for (const auto& [caption, mode] : modeButtons) {
    auto* b = new QPushButton(caption, &dialog);
    // Push buttons in a dialog are auto-default, so a focused mode button would otherwise take the
    // Return key from OK.
    b->setAutoDefault(false);
    modes->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, &dialog,
                     [&values, description, m = mode, text = descriptions[i]] {
                       // The mode is stored at the click, not at OK. Cancel drops it because
                       // `values` is then not returned.
                       values.mode = m;
                       description->setText(text);
                     });
    ++i;
  }
  modes->addWidget(description, 1);
  auto* grid = new QGridLayout;
  const char* columns[2][3] = {{"X", "Y", "Z"}, {"Pitch", "Yaw", "Roll"}};
  std::vector<QLineEdit*> edits;
  grid->addWidget(new QLabel(columns[0][0], &dialog), 0, 1);
  grid->addWidget(new QLabel(columns[0][1], &dialog), 0, 2);
  grid->addWidget(new QLabel(columns[0][2], &dialog), 0, 3);
  const char* rowNames[3] = {"Position:", "Scale:", "Rotation:"};
  for (int r = 0; r < 3; ++r) {
    // Position and Scale take grid rows 1 and 2 under the X, Y, Z heading in row 0. Rotation moves
    // to row 4, since row 3 holds its own Pitch, Yaw, Roll heading.
    const int gridRow = r == 2 ? 4 : r + 1;
    grid->addWidget(new QLabel(rowNames[r], &dialog), gridRow, 0);
    for (int c = 0; c < 3; ++c) {
      // Scale starts at 1.0 and the other two at 0.0, the values that stand for no change.
      QLineEdit* e = FloatEdit(&dialog, r == 1 ? "1.0" : "0.0");
      edits.push_back(e);
      grid->addWidget(e, gridRow, c + 1);
    }
  }
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(columns[1][c], &dialog), 3, c + 1);
  auto* objectsAlso = new QCheckBox("Selected Objects Also", &dialog);
  auto* framesAlso = new QCheckBox("Selected Frames Also", &dialog);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", &dialog);
  grid->addWidget(objectsAlso, 5, 0, 1, 3);
  grid->addWidget(framesAlso, 6, 0, 1, 3);
  grid->addWidget(ok, 5, 3);
  grid->addWidget(cancel, 6, 3);
  auto* layout = new QHBoxLayout(&dialog);
  layout->addLayout(modes);
  layout->addLayout(grid);
  QObject::connect(ok, &QPushButton::clicked, &dialog, [&] {
    std::vector<float> v;
    // Returning here leaves the dialog open and the numbers in `values` untouched until all nine
    // fields are good.
    if (!ReadFloats(&dialog, edits, v)) return;
    for (int c = 0; c < 3; ++c) {
      // The edits were added row by row, so v holds position in 0 to 2, scale in 3 to 5 and
      // rotation in 6 to 8; the yaw, for one, is v[7].
      values.position[c] = v[c];
      values.scale[c] = v[3 + c];
      values.rotation[c] = v[6 + c];
    }
    values.selectedObjectsAlso = objectsAlso->isChecked();
    values.selectedFramesAlso = framesAlso->isChecked();
    dialog.accept();
  });
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return values;
}

std::optional<NormalsOptions> QtUi::CalcNormals() {
  QDialog dialog(parent_);
  dialog.setWindowTitle("Calculate Normals");
  auto* ignore = new QCheckBox("Ignore UV Splits", &dialog);
  auto* objectsOnly = new QCheckBox("Selected Objects Only", &dialog);
  auto* framesOnly = new QCheckBox("Selected Frames Only", &dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(ignore);
  layout->addWidget(objectsOnly);
  layout->addWidget(framesOnly);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // As in ExportSetup, the order of the values must follow the struct's fields.
  return NormalsOptions{ignore->isChecked(), objectsOnly->isChecked(), framesOnly->isChecked()};
}

void QtUi::About() {
  QDialog dialog(parent_);
  dialog.setWindowTitle(QString("About ") + kTitle);
  auto* picture = new QLabel(&dialog);
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setFixedSize(64, 64);
  picture->setAlignment(Qt::AlignCenter);
  picture->setText("3D");
  auto* text = new QLabel(kTitle + "\nA model compiler for animated MD3 models", &dialog);
  text->setAlignment(Qt::AlignCenter);
  auto* layout = new QHBoxLayout(&dialog);
  layout->addWidget(picture);
  layout->addWidget(text, 1);
  // The dialog has no button of its own, so it is closed by Escape or from its window frame, and
  // the result carries no meaning.
  dialog.exec();
}

}  // namespace modelforge::ui
