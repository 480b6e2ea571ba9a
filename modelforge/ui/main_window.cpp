#include "modelforge/ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <algorithm>
#include <functional>

#include "modelforge/ui/command_ids.h"
#include "modelforge/ui/gl_view.h"
#include "modelforge/ui/options_bar.h"
#include "modelforge/ui/qt_ui.h"

namespace modelforge::ui {
namespace {

// The client area; it lays the two children out by hand on every resize.
class ClientArea : public QWidget {
 public:
  using QWidget::QWidget;
  QWidget* view = nullptr;
  QWidget* bar = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    const ChildLayout l = LayoutChildren(event->size().width(), event->size().height());
    if (bar) bar->setGeometry(l.bar);
    if (view) view->setGeometry(l.view);
  }
};

// The two frame keys belong to the window: they step frames wherever the focus is, in the
// active window or not (shortcuts fire only in an active one, and an inactive window hands its
// keys to the field that had the focus last), and are never typed into a field. Installed on
// the application, the filter sees each key press before the widget it is meant for.
class FrameKeyFilter : public QObject {
 public:
  FrameKeyFilter(QWidget* window, std::function<void(int)> run)
      : QObject(window), window_(window), run_(std::move(run)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!plain || !widget || widget->window() != window_) return false;
    if (key->key() == Qt::Key_BracketRight)
      run_(cmd::kNextFrame);
    else if (key->key() == Qt::Key_BracketLeft)
      run_(cmd::kPreviousFrame);
    else
      return false;
    return true;
  }

 private:
  QWidget* window_;
  std::function<void(int)> run_;
};

}  // namespace

ChildLayout LayoutChildren(int w, int h) {
  ChildLayout l;
  l.bar = QRect(w - kOptionsBarWidth, 0, kOptionsBarWidth, h);
  l.view = QRect(0, 0, std::max(0, w - kOptionsBarWidth), h);
  return l;
}

MainWnd::MainWnd(ModelCompilerApp& app, ModelIo io, UiPort* ui) : app_(app) {
  setWindowTitle(kProgramTitle);
  if (!ui) {
    ownUi_ = std::make_unique<QtUi>(this);
    ui = ownUi_.get();
  }
  commands_ = std::make_unique<Commands>(app_, *ui, std::move(io));
  auto run = [this](int id) {
    if (id == cmd::kAppExit)
      close();
    else
      commands_->Run(id);
  };

  QMenu* file = menuBar()->addMenu("&File");
  connect(file->addAction("E&xit"), &QAction::triggered, this, [run] { run(cmd::kAppExit); });
  QMenu* rendering = menuBar()->addMenu("&Rendering");
  connect(rendering->addAction("Background Color..."), &QAction::triggered, this,
          [run] { run(cmd::kBackgroundColor); });
  QMenu* help = menuBar()->addMenu("&Help");
  connect(help->addAction(QString("&About ") + kProgramTitle), &QAction::triggered, this,
          [run] { run(cmd::kAppAbout); });
  // The frame keys, ahead of every text field of the window.
  QApplication::instance()->installEventFilter(new FrameKeyFilter(this, run));

  auto* client = new ClientArea(this);
  setCentralWidget(client);
  view_ = new GlView(app_, client);
  app_.AttachView(view_);
  bar_ = new OptionsBar(app_, run, client);
  app_.AttachBar(bar_);
  app_.UpdateControls();
  client->view = view_;
  client->bar = bar_;
  app_.RedrawView();
  resize(512, 384);
}

MainWnd::~MainWnd() { Shutdown(); }

void MainWnd::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Nothing may reach the model once it is freed: the timer stops first, the ports go last.
  if (view_) view_->StopTimers();
  app_.FreeModel();
  app_.AttachView(nullptr);
  app_.AttachBar(nullptr);
}

void MainWnd::closeEvent(QCloseEvent* event) {
  Shutdown();
  event->accept();
}

}  // namespace modelforge::ui
