// The main frame: menus, the two frame keys (they step frames wherever the focus is and never
// reach a text field), the OpenGL view on the left and the options bar as a 200-pixel column
// at the right. Every button, menu item and key reaches Commands::Run by its id. Closing the
// window stops the view's timer, frees the model and detaches the bar and view from the
// application state before they go.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <memory>

#include "modelforge/ui/app.h"
#include "modelforge/ui/commands.h"

namespace modelforge::ui {

class GlView;
class OptionsBar;

// Where the children go in a client area of w x h: the bar keeps 200 pixels at the right edge,
// the view gets the rest (never a negative width).
struct ChildLayout {
  QRect bar;
  QRect view;
};
ChildLayout LayoutChildren(int w, int h);

class MainWnd : public QMainWindow {
  Q_OBJECT
 public:
  // `ui` serves the commands' dialogs; without one the window's own Qt dialogs are used.
  MainWnd(ModelCompilerApp& app, ModelIo io, UiPort* ui = nullptr);
  ~MainWnd() override;

  GlView* View() const { return view_; }
  OptionsBar* Bar() const { return bar_; }
  Commands& Command() { return *commands_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Shutdown();

  ModelCompilerApp& app_;
  std::unique_ptr<UiPort> ownUi_;
  std::unique_ptr<Commands> commands_;
  GlView* view_ = nullptr;
  OptionsBar* bar_ = nullptr;
  bool shutDown_ = false;
};

}  // namespace modelforge::ui
