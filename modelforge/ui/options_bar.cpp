/*
 * Builds a column of Qt widgets with hand-computed positions and links it to the model in both
 * directions. Buttons and check boxes only pass a command id to onCommand_, while the object list
 * and its name field call app_ directly. Values coming back from the model enter through the
 * setters, which block signals on everything but the plain counter label, so an update is not
 * mistaken for user input. The combo box has to be created first, because its height becomes rowH_
 * and the other rows are placed from that.
 */
#include "modelforge/ui/options_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "modelforge/ui/command_ids.h"

namespace modelforge::ui {
namespace {

// A check box that never changes itself on a click: its state follows the model only.
class PlainCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  // Qt calls this on a click before it emits clicked, so the empty body keeps the old mark while
  // the command id still goes out. setChecked does not pass through here, which is how
  // SetSelectedCheck and SetTagCheck can still change the box.
  void nextCheckState() override {}
};

// The object list tells the bar before it opens, so that the list shows the current names.
class ListCombo : public QComboBox {
 public:
  ListCombo(QWidget* parent, std::function<void()> beforeOpen)
      : QComboBox(parent), beforeOpen_(std::move(beforeOpen)) {}
  void showPopup() override {
    // The callback must finish before the base call, since the popup shows the entries present
    // when it opens. An empty callback is skipped.
    if (beforeOpen_) beforeOpen_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> beforeOpen_;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

OptionsBar::OptionsBar(ModelCompilerApp& app, std::function<void(int)> onCommand, QWidget* parent)
    : QWidget(parent), app_(app), onCommand_(std::move(onCommand)) {
  // A child widget does not paint its own Window colour unless this is on, so the palette change
  // below would not show.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, pal.color(QPalette::Button));
  setPalette(pal);
  resize(kOptionsBarWidth, 384);

  auto* combo = new ListCombo(this, [this] { app_.OnObjectDropDown(); });
  combo_ = combo;
  combo_->setEditable(true);
  // Otherwise Return in the name field would append the typed text to the list as a new entry.
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setCompleter(nullptr);  // typed text is the object's name as typed
  combo_->lineEdit()->setMaxLength(64);
  const int h = combo_->sizeHint().height();
  combo_->setGeometry(0, 1, kOptionsBarWidth, h);
  // Read back after placing, so that the rows follow the height the combo box really got.
  rowH_ = combo_->geometry().height();
  const QFont font = combo_->font();

  // Rows count from 1 and lie rowH_ - 1 apart, while place() makes controls rowH_ - 2 high, which
  // leaves a one-pixel gap. With rowH_ 25, row 1 covers y 27 to 49 and row 2 starts at 51.
  auto rowTop = [this](int k) { return rowH_ + 2 + (k - 1) * (rowH_ - 1); };
  auto place = [&](QWidget* w, int row, int x, int width, int dy = 0) {
    w->setGeometry(x, rowTop(row) + dy, width, rowH_ - 2);
    w->setFont(font);
  };
  auto button = [&](int id, const char* caption, int row, int x, int width) {
    auto* b = new QPushButton(caption, this);
    // Control() finds the widget by this name, so an id may be used for one control only.
    b->setObjectName(QString::number(id));
    // A mouse click does not move the focus here, so the field being edited keeps it.
    b->setFocusPolicy(Qt::TabFocus);
    place(b, row, x, width);
    connect(b, &QPushButton::clicked, this, [this, id] {
      if (onCommand_) onCommand_(id);
    });
  };
  auto label = [&](const char* caption, int row, int x, int width) {
    auto* l = new QLabel(caption, this);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The four extra pixels bring the top-aligned caption nearer to the middle of its row.
    place(l, row, x, width, 4);
    return l;
  };
  auto check = [&](int id, const char* caption, int row, int x) {
    auto* c = new PlainCheckBox(caption, this);
    c->setObjectName(QString::number(id));
    place(c, row, x, 100);
    // clicked is raised by the user's click but not by setChecked, so an update from the model
    // sends no command back.
    connect(c, &QCheckBox::clicked, this, [this, id] {
      if (onCommand_) onCommand_(id);
    });
    return c;
  };

  shader_ = new QLineEdit(this);
  shader_->setMaxLength(64);
  place(shader_, 1, 0, kOptionsBarWidth);
  tag_ = check(cmd::kToggleTag, "Tag", 2, 100);
  selected_ = check(cmd::kToggleSelected, "Selected", 2, 0);
  label("Objects:", 3, 0, 50);
  button(cmd::kSelectAllObjects, "All", 3, 50, 50);
  button(cmd::kSelectNoObjects, "None", 3, 100, 50);
  button(cmd::kInvertObjectSelection, "Invert", 3, 150, 50);
  button(cmd::kImportObjects, "Import Objects", 4, 0, kOptionsBarWidth);
  button(cmd::kImportFrames, "Import Frames", 5, 0, kOptionsBarWidth);
  button(cmd::kExportObjects, "Export Objects", 6, 0, kOptionsBarWidth);
  button(cmd::kDeleteSelectedObjects, "Delete Selected Objects", 7, 0, kOptionsBarWidth);
  button(cmd::kDeleteSelectedFrames, "Delete Selected Frames", 8, 0, kOptionsBarWidth);
  button(cmd::kAlignOffsetSelected, "Align/Offset Selected", 10, 0, kOptionsBarWidth);
  button(cmd::kShiftSelectedFrames, "Shift Selected Frames", 9, 0, kOptionsBarWidth);
  button(cmd::kRebuildNormals, "Rebuild Normals", 11, 0, kOptionsBarWidth);
  button(cmd::kErrorCheckObjects, "Error Check Objects", 12, 0, kOptionsBarWidth);
  frameName_ = new QLineEdit(this);
  frameName_->setMaxLength(16);
  // The first 56 pixels of this row are left for the frame counter.
  place(frameName_, 13, 56, kOptionsBarWidth - 56);
  counter_ = label("", 13, 0, 56);
  label("Frames:", 14, 0, 50);
  button(cmd::kSelectAllFrames, "All", 14, 50, 50);
  button(cmd::kSelectNoFrames, "None", 14, 100, 50);
  button(cmd::kInvertFrameSelection, "Invert", 14, 150, 50);

  // Only the user's own choices and typing reach the model; `activated` and `textEdited` are
  // not raised by changes made in code.
  connect(combo_, &QComboBox::activated, this, [this](int index) { app_.OnObjectSelChange(index); });
  connect(combo_->lineEdit(), &QLineEdit::textEdited, this,
          [this](const QString& text) { app_.OnObjectEditChange(text.toStdString()); });
}

// Gives null when no control carries the id. The edits and labels have no such name and are
// reached through their own accessors.
QWidget* OptionsBar::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

std::string OptionsBar::ShaderText() const { return shader_->text().toStdString(); }

void OptionsBar::SetShaderText(const std::string& text) {
  const QSignalBlocker block(shader_);
  shader_->setText(Q(text));
}

std::string OptionsBar::FrameNameText() const { return frameName_->text().toStdString(); }

void OptionsBar::SetFrameNameText(const std::string& text) {
  const QSignalBlocker block(frameName_);
  frameName_->setText(Q(text));
}

void OptionsBar::SetCounterText(const std::string& text) { counter_->setText(Q(text)); }

void OptionsBar::SetObjectNames(const std::vector<std::string>& names) {
  // Both the combo box and its inner line edit emit signals, so each needs its own blocker while
  // the list is rebuilt.
  const QSignalBlocker block(combo_);
  const QSignalBlocker blockEdit(combo_->lineEdit());
  combo_->clear();
  for (const auto& name : names) combo_->addItem(Q(name));
  // Adding the first item to an empty combo box makes it current, so the selection is taken off
  // again once the list is filled.
  combo_->setCurrentIndex(-1);
  combo_->setEditText(QString());
}

void OptionsBar::SelectObjectEntry(int index) {
  const QSignalBlocker block(combo_);
  const QSignalBlocker blockEdit(combo_->lineEdit());
  combo_->setCurrentIndex(index);
  // A negative index means no entry, and the name field is emptied along with it.
  if (index < 0) combo_->setEditText(QString());
}

void OptionsBar::SetSelectedCheck(bool checked, bool enabled) {
  const QSignalBlocker block(selected_);
  selected_->setChecked(checked);
  selected_->setEnabled(enabled);
}

void OptionsBar::SetTagCheck(bool checked, bool enabled) {
  const QSignalBlocker block(tag_);
  tag_->setChecked(checked);
  tag_->setEnabled(enabled);
}

}  // namespace modelforge::ui
