// The options bar: the 200-pixel column at the right of the main window with the object list,
// the shader and frame-name edits, the two check boxes, the selection and command buttons and
// the frame counter. Its buttons and check boxes only send their command ids on; the check
// boxes change only when the bar is updated from the model. Texts set by code raise no edits.
#pragma once

#include <QWidget>
#include <functional>

#include "modelforge/ui/app.h"
#include "modelforge/ui/ports.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QCheckBox;

namespace modelforge::ui {

inline constexpr int kOptionsBarWidth = 200;

class OptionsBar : public QWidget, public BarPort {
  Q_OBJECT
 public:
  // `onCommand` receives the command id of every button or check-box click.
  OptionsBar(ModelCompilerApp& app, std::function<void(int)> onCommand, QWidget* parent = nullptr);

  std::string ShaderText() const override;
  void SetShaderText(const std::string& text) override;
  std::string FrameNameText() const override;
  void SetFrameNameText(const std::string& text) override;
  void SetCounterText(const std::string& text) override;
  void SetObjectNames(const std::vector<std::string>& names) override;
  void SelectObjectEntry(int index) override;
  void SetSelectedCheck(bool checked, bool enabled) override;
  void SetTagCheck(bool checked, bool enabled) override;

  // The row height rule: h is the combo box's height.
  int RowHeight() const { return rowH_; }

  QComboBox* ObjectCombo() const { return combo_; }
  QLineEdit* ShaderEdit() const { return shader_; }
  QLineEdit* FrameNameEdit() const { return frameName_; }
  QLabel* Counter() const { return counter_; }
  QCheckBox* SelectedCheck() const { return selected_; }
  QCheckBox* TagCheck() const { return tag_; }
  // The control sending this command id (buttons and check boxes).
  QWidget* Control(int id) const;

 private:
  ModelCompilerApp& app_;
  std::function<void(int)> onCommand_;
  int rowH_ = 0;
  QComboBox* combo_ = nullptr;
  QLineEdit* shader_ = nullptr;
  QLineEdit* frameName_ = nullptr;
  QLabel* counter_ = nullptr;
  QCheckBox* selected_ = nullptr;
  QCheckBox* tag_ = nullptr;
};

}  // namespace modelforge::ui
