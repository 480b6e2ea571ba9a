// Gadgets on Qt Widgets and the Qt event pump.
#include "runtime/gui/gui.h"

#include <GL/glew.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QSurfaceFormat>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/core/events.h"
#include "runtime/core/keys.h"
#include "runtime/graphics/input.h"

namespace rt {

// Turns the runtime's gadget calls into Qt widgets and menu actions, and the user's input on them
// into runtime events. A Gadget records its kind, its place in the gadget tree and guarded
// pointers to its Qt objects. Creation registers it in a live set, which the public functions
// check before they touch a pointer passed in. Qt signals and event handlers call Emit, which
// queues nothing itself but hands an event naming the gadget to the runtime. Qt's own events run
// when the system pump calls QtPump, which also carries out the deletions FreeGadget postponed.
enum class Kind {
  Window,
  Canvas,
  Panel,
  Label,
  TextField,
  TextArea,
  ComboBox,
  Button,
  ProgressBar,
  Toolbar,
  MenuRoot,
  Menu
};

class CanvasWidget;
class WindowWidget;

class Gadget {
 public:
  Kind kind = Kind::Label;
  int style = 0;
  Gadget* parent = nullptr;
  std::vector<Gadget*> children;
  // A guarded pointer, so it turns null by itself if Qt destroys the widget first, for example
  // together with its parent widget. Menu gadgets leave it null and use action and submenu
  // instead.
  QPointer<QWidget> widget;
  // Windows: the client area holding the children, and the menu root.
  QWidget* client = nullptr;
  Gadget* menuRoot = nullptr;
  // Menus and toolbar items.
  QPointer<QAction> action;
  QPointer<QMenu> submenu;
  // The caller's number for a menu item, sent as the data of its MenuAction event.
  int tag = 0;
  // Toolbar items in the order they were added; the position here is the item index callers use
  // and the data of its action event.
  std::vector<QPointer<QAction>> items;
  // Square icons cut from the last strip by SetGadgetIconStrip; item functions choose from them by
  // index.
  std::vector<QIcon> icons;
  // The same object as widget, kept with its concrete type; null unless the gadget is a canvas.
  // The window field does the same for windows.
  CanvasWidget* canvas = nullptr;
  WindowWidget* window = nullptr;
  // Edge locks: the rectangle and parent size when the locks were set.
  int lock[4] = {-1, -1, -1, -1};
  // Both are captured by SetGadgetLayout and left alone by Relayout, so each resize is worked out
  // from the original geometry and rounding errors do not add up. A negative first lock means that
  // no locks were set.
  QRect lockRect;
  QSize lockParent;
  bool settingText = false;
};

namespace {

// Holds the address of each gadget from NewGadget until FreeGadget. As a function-local static it
// is built on first use, so it does not depend on the order in which static objects are
// initialised.
std::unordered_set<Gadget*>& Live() {
  static std::unordered_set<Gadget*> live;
  return live;
}

// Looks the address up without dereferencing it, so a null or already freed gadget can be asked
// about. Test this before reading a field of a gadget that came from outside.
bool Valid(Gadget* g) { return g != nullptr && Live().count(g) != 0; }

int ModifiersFromQt(Qt::KeyboardModifiers m) {
  int mods = 0;
  if (m & Qt::ShiftModifier) mods |= MODIFIER_SHIFT;
  if (m & Qt::ControlModifier) mods |= MODIFIER_CONTROL;
  if (m & Qt::AltModifier) mods |= MODIFIER_ALT;
  if (m & Qt::MetaModifier) mods |= MODIFIER_SYSTEM;
  return mods;
}

void Emit(int id, const Gadget* g, int data = 0, int x = 0, int y = 0, int mods = 0) {
  Event ev;
  ev.id = id;
  ev.source = g;
  ev.data = data;
  ev.x = x;
  ev.y = y;
  ev.mods = mods;
  EmitEvent(std::move(ev));
}

// The runtime counts the right button as 2 and the middle as 3. Other buttons give 0, which
// CanvasWidget::Mouse takes as a reason to send nothing.
int ButtonFromQt(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
  }
}

// A QImage built on outside memory only refers to it, so the copy is what lets the result outlive
// the pixmap. Rows are taken as tightly packed, four bytes to a pixel. An empty pixmap gives a
// null image, which callers test for.
QImage ToImage(const Pixmap& p) {
  if (p.Empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(p.Pixels()), p.Width(), p.Height(), p.Width() * 4,
                QImage::Format_ARGB32)
      .copy();
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }

// Children's coordinates are relative to the client area; a group box's begins below its title.
QPoint ClientOffset(Gadget* parent) {
  // The whole PANEL_GROUP mask has to be present, the same test by which CreatePanel chooses a
  // QGroupBox.
  if (parent != nullptr && parent->kind == Kind::Panel && (parent->style & PANEL_GROUP) == PANEL_GROUP) {
    // The style has to be applied before contentsRect means anything, and a new box may not have
    // been shown yet. If the contents begin at (3, 20), a child asked for at (10, 10) goes to (13,
    // 30) in the box, and GadgetX and GadgetY subtract the same offset to report (10, 10) again.
    parent->widget->ensurePolished();
    return parent->widget->contentsRect().topLeft();
  }
  return {0, 0};
}

// Windows keep their children in a separate central widget; other gadgets hold them directly.
// Gadgets without a widget, such as menus, give null, and Child then refuses to create anything in
// them.
QWidget* ClientOf(Gadget* parent) {
  if (parent == nullptr) return nullptr;
  if (parent->kind == Kind::Window) return parent->client;
  return parent->widget;
}

}  // namespace

// The top-level window: a close request becomes WindowClose and the window stays.
class WindowWidget : public QMainWindow {
 public:
  explicit WindowWidget(QWidget* parent) : QMainWindow(parent) {}
  Gadget* gadget = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    // Refusing the event keeps Qt from hiding the window; the program decides what to do when it
    // receives the event. The gadget pointer is null once FreeGadget has let go of the widget,
    // which Qt deletes a little later.
    e->ignore();
    if (gadget != nullptr) Emit(EVENT_WINDOWCLOSE, gadget);
  }
};

// Follows the edge locks of a widget's children when the widget is resized.
class LayoutFilter : public QObject {
 public:
  // The owner's widget is the Qt parent, so the filter is deleted with it. The gadget can be gone
  // before that, because FreeGadget postpones the widget's deletion, hence the Valid test in
  // eventFilter.
  explicit LayoutFilter(Gadget* owner) : QObject(owner->widget), owner_(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize && Valid(owner_)) {
      // Qt has already applied the new size when it sends the resize event, so size() is the new
      // client size.
      const QSize size = static_cast<QWidget*>(watched)->size();
      for (Gadget* child : owner_->children) Relayout(child, size);
    }
    // False passes the event on, so the widget still handles its own resize.
    return false;
  }

 private:
  // Places one axis from the saved position, length and parent size. Take position 10, length 80
  // and a parent growing from 200 to 300. With both edges aligned the result is 10 to 190, length
  // 180; with both relative the factor is 1.5 and it is 15 to 135, length 120. With only the high
  // edge aligned the length stays 80 and the position becomes 110; with neither edge held the
  // gadget shifts by half the growth, to 60.
  static void Axis(int lo, int hi, int pos0, int len0, int parent0, int parent, int& pos, int& len) {
    // A parent that had no size when the locks were set gives no ratio, so relative edges then
    // keep their saved place.
    const double scale = parent0 > 0 ? static_cast<double>(parent) / parent0 : 1.0;
    const bool hasLo = lo == EDGE_ALIGNED || lo == EDGE_RELATIVE;
    const bool hasHi = hi == EDGE_ALIGNED || hi == EDGE_RELATIVE;
    const int a = lo == EDGE_ALIGNED ? pos0 : static_cast<int>(std::lround(pos0 * scale));
    const int b = hi == EDGE_ALIGNED ? pos0 + len0 + (parent - parent0)
                                     : static_cast<int>(std::lround((pos0 + len0) * scale));
    if (hasLo && hasHi) {
      pos = a;
      // Two held edges can cross when the parent shrinks far enough; the length then stops at 0.
      len = std::max(0, b - a);
    } else if (hasLo) {
      pos = a;
      len = len0;
    } else if (hasHi) {
      pos = b - len0;
      len = len0;
    } else {
      pos = pos0 + (parent - parent0) / 2;
      len = len0;
    }
  }

  // Handles left and right, then top and bottom, with the same rule. Gadgets without locks keep
  // their geometry.
  static void Relayout(Gadget* g, QSize parent) {
    if (g->lock[0] < 0 || !g->widget) return;
    int x, w, y, h;
    Axis(g->lock[0], g->lock[1], g->lockRect.x(), g->lockRect.width(), g->lockParent.width(), parent.width(),
         x, w);
    Axis(g->lock[2], g->lock[3], g->lockRect.y(), g->lockRect.height(), g->lockParent.height(),
         parent.height(), y, h);
    g->widget->setGeometry(x, y, w, h);
  }

  Gadget* owner_;
};

// A GL canvas: a compatibility-profile QOpenGLWidget whose framebuffer keeps what was drawn
// into it between repaints. Drawing happens with its context current, in GadgetPaint hooks or
// after SetGraphics(CanvasGraphics(canvas)); Flip shows it.
class CanvasWidget : public QOpenGLWidget, public GraphicsTarget {
 public:
  explicit CanvasWidget(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    setFormat(format);
    // Partial update keeps the framebuffer between paints. paintGL depends on it: after a Flip it
    // returns without drawing, and the earlier picture has to be still there.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // Without tracking Qt reports movement only while a button is held. Strong focus lets the
    // canvas take the keyboard by click or by Tab, which the key events need.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }
  // FreeGadget releases the target too; this covers a canvas widget that is destroyed by another
  // route.
  ~CanvasWidget() override { ReleaseGraphics(this); }

  Gadget* gadget = nullptr;

  void MakeCurrent() override {
    if (isValid()) makeCurrent();
  }
  // Marks the coming repaint as one that shows finished drawing, then queues it. The screen
  // changes when Qt next processes events, and the sync argument is not used.
  void Present(int) override {
    presented_ = true;
    update();
  }
  // Size in device pixels, for OpenGL: a canvas 400 units wide on a display with ratio 1.5 reports
  // 600. Mouse events and MovePointer stay in Qt's logical units.
  int TargetWidth() const override { return static_cast<int>(width() * devicePixelRatioF()); }
  int TargetHeight() const override { return static_cast<int>(height() * devicePixelRatioF()); }
  void MovePointer(int x, int y) override { QCursor::setPos(mapToGlobal(QPoint(x, y))); }
  void SetPointerVisible(bool visible) override { setCursor(visible ? Qt::ArrowCursor : Qt::BlankCursor); }

 protected:
  void initializeGL() override {
    // Shared by the canvases, since GLEW's function pointers are global. It stays false after a
    // failure, so the next canvas to be initialised tries again.
    static bool glewReady = false;
    if (!glewReady) {
      glewExperimental = GL_TRUE;
      const GLenum rc = glewInit();
      // GLEW loads the OpenGL functions before it looks for a GLX display, so this error still
      // leaves them usable, as happens when Qt runs on Wayland.
      glewReady = rc == GLEW_OK || rc == GLEW_ERROR_NO_GLX_DISPLAY;
    }
  }
  void paintGL() override {
    // A repaint asked for by Flip shows what was drawn; any other repaint asks for a drawing.
    if (presented_) {
      presented_ = false;
      return;
    }
    if (gadget != nullptr) Emit(EVENT_GADGETPAINT, gadget);
  }
  void mousePressEvent(QMouseEvent* e) override { Mouse(EVENT_MOUSEDOWN, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(EVENT_MOUSEUP, e); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (gadget == nullptr) return;
    const QPoint p = e->position().toPoint();
    Emit(EVENT_MOUSEMOVE, gadget, 0, p.x(), p.y(), ModifiersFromQt(e->modifiers()));
  }
  void wheelEvent(QWheelEvent* e) override {
    if (gadget == nullptr) return;
    // Qt reports 120 for one notch of an ordinary wheel, while fine-grained devices send less at a
    // time, so the remainder is carried over. Three steps of 50 give 0, 0 and then 1 notch, with
    // 30 kept. Division truncates towards zero, so -150 gives -1 and keeps -30.
    wheel_ += e->angleDelta().y();
    const int notches = wheel_ / 120;
    wheel_ -= notches * 120;
    const QPoint p = e->position().toPoint();
    if (notches != 0) Emit(EVENT_MOUSEWHEEL, gadget, notches, p.x(), p.y(), ModifiersFromQt(e->modifiers()));
  }
  void keyPressEvent(QKeyEvent* e) override { Key(EVENT_KEYDOWN, e); }
  void keyReleaseEvent(QKeyEvent* e) override {
    // Holding a key makes Qt send repeated press and release pairs. The repeated releases are
    // dropped, so KeyUp means the key was let go, while repeated presses still arrive as KeyDown.
    if (!e->isAutoRepeat()) Key(EVENT_KEYUP, e);
  }

 private:
  void Mouse(int id, QMouseEvent* e) {
    const int button = ButtonFromQt(e->button());
    if (gadget == nullptr || button == 0) return;
    const QPoint p = e->position().toPoint();
    Emit(id, gadget, button, p.x(), p.y(), ModifiersFromQt(e->modifiers()));
  }
  void Key(int id, QKeyEvent* e) {
    const int key = KeyFromQtKey(e->key(), (e->modifiers() & Qt::KeypadModifier) != 0);
    // A key without a runtime code gives 0 and is not reported.
    if (gadget == nullptr || key == 0) return;
    Emit(id, gadget, key, 0, 0, ModifiersFromQt(e->modifiers()));
  }

  bool presented_ = false;
  int wheel_ = 0;
};

namespace {

bool g_pumping = false;
int g_pumpId = 0;

// Runs Qt's pending work once, first sleeping for an event if wait is set. The g_pumping flag
// turns a nested call into a no-op, for a Qt handler can lead back into the runtime's pump while
// events are being processed.
void QtPump(bool wait) {
  if (g_pumping || QCoreApplication::instance() == nullptr) return;
  g_pumping = true;
  if (wait) {
    // Block for the next Qt event, but not past the next runtime timer tick.
    const int64_t due = MillisecsUntilNextTick();
    QTimer wake;
    wake.setSingleShot(true);
    // The timer is itself the event that ends the wait. A tick due in 12 ms sleeps at most 12, one
    // due in 200 ms sleeps at most 50, one already due still gives 1, and a negative value,
    // meaning no tick to wait for, gives 50.
    wake.start(static_cast<int>(due < 0 ? 50 : std::clamp<int64_t>(due, 1, 50)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // processEvents does not carry out deleteLater requests, so they are sent explicitly; otherwise
  // the widgets of freed gadgets would stay in memory.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Qt's own painting may leave another context current: give the drawing target back.
  if (GraphicsTarget* target = CurrentGraphics()) target->MakeCurrent();
  g_pumping = false;
}

// Allocates the gadget, links it into its parent's children and registers it as live. FreeGadget
// undoes these steps. An invalid parent is stored as null, which makes a top-level gadget.
Gadget* NewGadget(Kind kind, Gadget* parent, int style) {
  auto* g = new Gadget();
  g->kind = kind;
  g->style = style;
  g->parent = Valid(parent) ? parent : nullptr;
  if (g->parent != nullptr) g->parent->children.push_back(g);
  Live().insert(g);
  return g;
}

// Creates a child widget gadget of parent at (x, y, w, h) of parent's client area.
template <typename W>
W* Child(Kind kind, Gadget* parent, int style, int x, int y, int w, int h, Gadget*& out) {
  StartGui();
  out = nullptr;
  QWidget* client = Valid(parent) ? ClientOf(parent) : nullptr;
  // Without a usable parent nothing is created: out stays null and the Create functions return
  // that null to their caller.
  if (client == nullptr) return nullptr;
  auto* widget = new W(client);
  out = NewGadget(kind, parent, style);
  out->widget = widget;
  const QPoint off = ClientOffset(parent);
  widget->setGeometry(x + off.x(), y + off.y(), std::max(0, w), std::max(0, h));
  // A child added to a parent that is already visible stays hidden in Qt until it is shown.
  widget->show();
  return widget;
}

// An index outside the strip, such as the -1 for no icon, gives an empty icon and not an error.
QIcon IconOf(Gadget* g, int icon) {
  if (icon < 0 || static_cast<size_t>(icon) >= g->icons.size()) return {};
  return g->icons[static_cast<size_t>(icon)];
}

}  // namespace

// Can be called repeatedly: creates the application if there is none and registers the pump if
// g_pumpId is 0. Child and CreateWindow call it first, because a QWidget cannot be made without an
// application.
void StartGui() {
  if (QCoreApplication::instance() == nullptr) {
    // QApplication keeps references to argc and argv for its whole life, so they have to be
    // static.
    static int argc = 1;
    static char name[] = "runtime";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    InstallInputHook();
  }
  if (g_pumpId == 0) g_pumpId = AddSystemPump(QtPump);
}

// Removes the pump but frees no gadgets. While some are live the application stays, because their
// widgets need it, and StartGui then merely registers the pump again.
void StopGui() {
  if (g_pumpId == 0) return;
  // Freed gadgets are deleted now, while their GL contexts can still be made current.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  RemoveSystemPump(g_pumpId);
  g_pumpId = 0;
  // With no gadget left Qt goes too: its connection to the window system would otherwise keep
  // queueing what the system sends it (every key press) with nobody to read it. A gadget made
  // later starts it again.
  if (Live().empty()) delete QCoreApplication::instance();
}

Gadget* CreateWindow(const std::string& title, int x, int y, int width, int height, Gadget* parent,
                     int style) {
  StartGui();
  QWidget* parentWidget = Valid(parent) ? parent->widget.data() : nullptr;
  auto* w = new WindowWidget(parentWidget);
  // The window flag keeps a window with a parent separate from it rather than embedded. Flags are
  // settled before show(), because changing them on a visible window hides it.
  if (parentWidget != nullptr) w->setWindowFlag(Qt::Window);
  if ((style & WINDOW_TITLEBAR) == 0) w->setWindowFlag(Qt::FramelessWindowHint);
  Gadget* g = NewGadget(Kind::Window, parent, style);
  g->widget = w;
  g->window = w;
  w->gadget = g;
  w->setWindowTitle(Q(title));
  // The central widget is the client area: Qt fits it between the menu bar, toolbars and status
  // bar, and child gadgets are placed in it.
  g->client = new QWidget(w);
  w->setCentralWidget(g->client);
  // The first call to statusBar() creates the bar. It and the menu bar come before the sizing
  // below, so that their height is counted.
  if (style & WINDOW_STATUS) w->statusBar();
  if (style & WINDOW_MENU) WindowMenu(g);
  if (style & WINDOW_CLIENTCOORDS) {
    // The client area gets the size; menus, toolbars and the status bar add to the window.
    if (style & WINDOW_RESIZABLE) {
      w->resize(width, height);
      w->layout()->activate();
      // The first resize shows how much the bars take, and the second adds that. Asking for 800 by
      // 600 with a 50 high menu leaves a client of 800 by 550, so the window is resized to 800 by
      // 2 * 600 - 550 = 650. The layout has to be activated after each step, or the client would
      // still have its old size.
      w->resize(2 * width - g->client->width(), 2 * height - g->client->height());
      w->layout()->activate();
    } else {
      // Here the client is fixed and the layout constraint makes the window follow it, so a
      // toolbar added later enlarges the window and leaves the client area alone.
      g->client->setFixedSize(width, height);
      w->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
  } else if (style & WINDOW_RESIZABLE) {
    w->resize(width, height);
  } else {
    w->setFixedSize(width, height);
  }
  w->move(x, y);
  w->show();
  return g;
}

Gadget* CreateCanvas(int x, int y, int width, int height, Gadget* parent, int style) {
  Gadget* g = nullptr;
  CanvasWidget* c = Child<CanvasWidget>(Kind::Canvas, parent, style, x, y, width, height, g);
  if (c != nullptr) {
    // The widget needs the gadget as the source of its events; until this is set its handlers emit
    // nothing.
    c->gadget = g;
    g->canvas = c;
  }
  return g;
}

Gadget* CreatePanel(int x, int y, int width, int height, Gadget* parent, int style,
                    const std::string& title) {
  Gadget* g = nullptr;
  if ((style & PANEL_GROUP) == PANEL_GROUP) {
    if (QGroupBox* box = Child<QGroupBox>(Kind::Panel, parent, style, x, y, width, height, g))
      box->setTitle(Q(title));
  } else {
    Child<QWidget>(Kind::Panel, parent, style, x, y, width, height, g);
  }
  return g;
}

Gadget* CreateLabel(const std::string& text, int x, int y, int width, int height, Gadget* parent, int style) {
  Gadget* g = nullptr;
  if (QLabel* l = Child<QLabel>(Kind::Label, parent, style, x, y, width, height, g)) l->setText(Q(text));
  return g;
}

Gadget* CreateTextField(int x, int y, int width, int height, Gadget* parent, int style) {
  Gadget* g = nullptr;
  if (QLineEdit* e = Child<QLineEdit>(Kind::TextField, parent, style, x, y, width, height, g)) {
    // textEdited reports the user's typing and not setText, so no guard like the text area's
    // settingText is needed.
    QObject::connect(e, &QLineEdit::textEdited, [g] { Emit(EVENT_GADGETACTION, g); });
  }
  return g;
}

Gadget* CreateTextArea(int x, int y, int width, int height, Gadget* parent, int style) {
  Gadget* g = nullptr;
  if (QPlainTextEdit* e = Child<QPlainTextEdit>(Kind::TextArea, parent, style, x, y, width, height, g)) {
    QObject::connect(e, &QPlainTextEdit::textChanged, [g] {
      // textChanged also fires when the program replaces the text, so SetGadgetText raises
      // settingText during its call to keep that from looking like a user action.
      if (!g->settingText) Emit(EVENT_GADGETACTION, g);
    });
  }
  return g;
}

Gadget* CreateComboBox(int x, int y, int width, int height, Gadget* parent, int style) {
  Gadget* g = nullptr;
  if (QComboBox* c = Child<QComboBox>(Kind::ComboBox, parent, style, x, y, width, height, g)) {
    // Only the user's choices are actions, not selections made by the program.
    QObject::connect(c, &QComboBox::activated, [g](int index) { Emit(EVENT_GADGETACTION, g, index); });
  }
  return g;
}

Gadget* CreateButton(const std::string& text, int x, int y, int width, int height, Gadget* parent,
                     int style) {
  Gadget* g = nullptr;
  QAbstractButton* b = nullptr;
  // Styles are compared as whole values, not as bit flags; one that is neither checkbox nor radio
  // becomes a push button.
  if (style == BUTTON_CHECKBOX) {
    b = Child<QCheckBox>(Kind::Button, parent, style, x, y, width, height, g);
  } else if (style == BUTTON_RADIO) {
    b = Child<QRadioButton>(Kind::Button, parent, style, x, y, width, height, g);
  } else {
    QPushButton* p = Child<QPushButton>(Kind::Button, parent, style, x, y, width, height, g);
    if (p != nullptr && style == BUTTON_OK) p->setDefault(true);
    b = p;
  }
  if (b == nullptr) return nullptr;
  b->setText(Q(text));
  const bool stateful = style == BUTTON_CHECKBOX || style == BUTTON_RADIO;
  // clicked is not sent by setChecked, so SetButtonState causes no event. A checkbox or radio
  // button sends its new state, 1 or 0, and a push button sends 0. Capturing g is sound because
  // FreeGadget disconnects the widget before deleting the gadget.
  QObject::connect(b, &QAbstractButton::clicked, [g, b, stateful] {
    Emit(EVENT_GADGETACTION, g, stateful ? (b->isChecked() ? 1 : 0) : 0);
  });
  return g;
}

Gadget* CreateProgressBar(int x, int y, int width, int height, Gadget* parent, int style) {
  Gadget* g = nullptr;
  if (QProgressBar* p = Child<QProgressBar>(Kind::ProgressBar, parent, style, x, y, width, height, g)) {
    // SetProgress multiplies by the same 1000; change the two together.
    p->setRange(0, 1000);
    p->setValue(0);
  }
  return g;
}

// The bar belongs to the main window and not to its client area, so it takes no coordinates. Icons
// are squares as high as the strip, and the bar's icon size is set to match when at least one was
// cut.
Gadget* CreateToolbar(const Pixmap& strip, Gadget* window) {
  if (!Valid(window) || window->kind != Kind::Window) return nullptr;
  auto* bar = new QToolBar(window->window);
  bar->setMovable(false);
  bar->setFloatable(false);
  window->window->addToolBar(Qt::TopToolBarArea, bar);
  Gadget* g = NewGadget(Kind::Toolbar, window, 0);
  g->widget = bar;
  SetGadgetIconStrip(g, strip);
  if (!g->icons.empty()) bar->setIconSize(QSize(strip.Height(), strip.Height()));
  return g;
}

// Creates the menu root on the first call and returns the same one afterwards. The root has no
// widget of its own; CreateMenu reaches the menu bar through the root's parent window.
Gadget* WindowMenu(Gadget* window) {
  if (!Valid(window) || window->kind != Kind::Window) return nullptr;
  if (window->menuRoot == nullptr) {
    window->window->menuBar();
    window->menuRoot = NewGadget(Kind::MenuRoot, window, 0);
  }
  return window->menuRoot;
}

// Under the menu root this makes a menu on the bar, whose action belongs to its QMenu and sends no
// MenuAction. Under another menu it makes an item, or a separator if the text is empty. FreeGadget
// relies on the same distinction when it decides what to delete.
Gadget* CreateMenu(const std::string& text, int tag, Gadget* parent) {
  if (!Valid(parent) || (parent->kind != Kind::MenuRoot && parent->kind != Kind::Menu)) return nullptr;
  Gadget* g = NewGadget(Kind::Menu, parent, 0);
  g->tag = tag;
  if (parent->kind == Kind::MenuRoot) {
    g->submenu = parent->parent->window->menuBar()->addMenu(Q(text));
    g->action = g->submenu->menuAction();
    return g;
  }
  if (!parent->submenu) {
    // An item that gets items of its own becomes a submenu.
    parent->submenu = new QMenu(parent->action->text());
    // setMenu does not take ownership and this QMenu has no Qt parent, so FreeGadget has to delete
    // it through submenu.
    parent->action->setMenu(parent->submenu);
  }
  if (text.empty()) {
    g->action = parent->submenu->addSeparator();
  } else {
    g->action = parent->submenu->addAction(Q(text));
    // The tag is read when the item is chosen, not when it is created.
    QObject::connect(g->action.data(), &QAction::triggered, [g] { Emit(EVENT_MENUACTION, g, g->tag); });
  }
  return g;
}

void CheckMenu(Gadget* menu, bool checked) {
  if (!Valid(menu) || menu->kind != Kind::Menu || !menu->action) return;
  menu->action->setCheckable(true);
  menu->action->setChecked(checked);
}

bool MenuChecked(Gadget* menu) {
  return Valid(menu) && menu->kind == Kind::Menu && menu->action && menu->action->isChecked();
}

// Frees the gadget and its whole subtree. The gadget is deleted at once, but its Qt objects go
// later, so links from them back to the gadget are cut first. Keep that order: a signal or event
// arriving in between would otherwise use a deleted gadget.
void FreeGadget(Gadget* g) {
  if (!Valid(g)) return;
  while (!g->children.empty()) FreeGadget(g->children.back());
  // Leaving the parent's list is also what ends the loop above, as each freed child removes
  // itself. Clearing menuRoot lets WindowMenu build a new root.
  if (g->parent != nullptr) {
    auto& siblings = g->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), g), siblings.end());
    if (g->parent->menuRoot == g) g->parent->menuRoot = nullptr;
  }
  Live().erase(g);
  // The handlers of toolbar items hold this gadget's pointer, and the actions can outlive it until
  // the bar is deleted.
  for (QPointer<QAction>& item : g->items) {
    if (item) item->disconnect();
  }
  if (g->kind == Kind::Menu && g->action) {
    g->action->disconnect();
    g->action->setVisible(false);
    if (g->parent != nullptr && g->parent->kind == Kind::MenuRoot) {
      // A top-level menu owns its action and leaves the menu bar when it goes.
      if (g->submenu) g->submenu->deleteLater();
    } else {
      if (g->parent != nullptr && g->parent->submenu) g->parent->submenu->removeAction(g->action);
      g->action->deleteLater();
      if (g->submenu) g->submenu->deleteLater();
    }
  }
  if (g->canvas != nullptr) {
    // The widget may still get paint or input events before its deferred deletion, and with a null
    // gadget it emits nothing. Releasing the target now means QtPump does not have to wait for the
    // destructor to drop it.
    g->canvas->gadget = nullptr;
    ReleaseGraphics(g->canvas);
  }
  if (g->window != nullptr) g->window->gadget = nullptr;
  if (g->widget) {
    // The widget may be inside its own signal: it goes when Qt next runs its event loop.
    g->widget->disconnect();
    g->widget->hide();
    g->widget->deleteLater();
  }
  delete g;
}

void ShowGadget(Gadget* g) {
  if (!Valid(g)) return;
  if (g->widget) g->widget->show();
  if (g->action) g->action->setVisible(true);
}

void HideGadget(Gadget* g) {
  if (!Valid(g)) return;
  if (g->widget) g->widget->hide();
  if (g->action) g->action->setVisible(false);
}

bool GadgetHidden(Gadget* g) {
  if (!Valid(g)) return false;
  // isHidden tells whether the gadget itself was hidden. One inside a hidden window is not
  // reported as hidden, though it cannot be seen. Menus have no widget and use their action's
  // visibility.
  if (QWidget* w = g->widget.data()) return w->isHidden();
  QAction* a = g->action.data();
  return a != nullptr && !a->isVisible();
}

void SetGadgetText(Gadget* g, const std::string& text) {
  if (!Valid(g)) return;
  g->settingText = true;
  QWidget* w = g->widget;
  // The static casts rest on kind matching the widget class chosen at creation. Kinds not listed
  // ignore the text; a combo box's text can be read with GadgetText but not set here.
  switch (g->kind) {
    case Kind::Window: w->setWindowTitle(Q(text)); break;
    case Kind::Panel:
      if (auto* box = qobject_cast<QGroupBox*>(w)) box->setTitle(Q(text));
      break;
    case Kind::Label: static_cast<QLabel*>(w)->setText(Q(text)); break;
    case Kind::TextField: static_cast<QLineEdit*>(w)->setText(Q(text)); break;
    case Kind::TextArea: static_cast<QPlainTextEdit*>(w)->setPlainText(Q(text)); break;
    case Kind::Button: static_cast<QAbstractButton*>(w)->setText(Q(text)); break;
    case Kind::Menu:
      if (g->action) g->action->setText(Q(text));
      break;
    default: break;
  }
  g->settingText = false;
}

std::string GadgetText(Gadget* g) {
  if (!Valid(g)) return "";
  QWidget* w = g->widget;
  switch (g->kind) {
    case Kind::Window: return S(w->windowTitle());
    case Kind::Panel:
      if (auto* box = qobject_cast<QGroupBox*>(w)) return S(box->title());
      return "";
    case Kind::Label: return S(static_cast<QLabel*>(w)->text());
    case Kind::TextField: return S(static_cast<QLineEdit*>(w)->text());
    case Kind::TextArea: return S(static_cast<QPlainTextEdit*>(w)->toPlainText());
    case Kind::Button: return S(static_cast<QAbstractButton*>(w)->text());
    case Kind::ComboBox: return S(static_cast<QComboBox*>(w)->currentText());
    case Kind::Menu: return g->action ? S(g->action->text()) : "";
    default: return "";
  }
}

void SetGadgetShape(Gadget* g, int x, int y, int width, int height) {
  if (!Valid(g) || !g->widget) return;
  if (g->kind == Kind::Window) {
    // Follows the sizing choices of CreateWindow. A window of fixed size needs setFixedSize again,
    // because resize() cannot go beyond the limits it set; with a fixed client area the layout
    // then fits the window around it.
    if (g->style & WINDOW_CLIENTCOORDS && !(g->style & WINDOW_RESIZABLE)) {
      g->client->setFixedSize(width, height);
    } else if (g->style & WINDOW_RESIZABLE) {
      g->widget->resize(width, height);
    } else {
      g->widget->setFixedSize(width, height);
    }
    g->widget->move(x, y);
    return;
  }
  const QPoint off = ClientOffset(g->parent);
  g->widget->setGeometry(x + off.x(), y + off.y(), std::max(0, width), std::max(0, height));
}

int GadgetX(Gadget* g) {
  QWidget* w = Valid(g) ? g->widget.data() : nullptr;
  return w != nullptr ? w->x() - ClientOffset(g->parent).x() : 0;
}
int GadgetY(Gadget* g) {
  QWidget* w = Valid(g) ? g->widget.data() : nullptr;
  return w != nullptr ? w->y() - ClientOffset(g->parent).y() : 0;
}
int GadgetWidth(Gadget* g) {
  // A window reports its client area, without menu, toolbars and status bar, so the result is the
  // space its children have. GadgetHeight does the same.
  QWidget* w = Valid(g) ? (g->kind == Kind::Window ? g->client : g->widget.data()) : nullptr;
  return w != nullptr ? w->width() : 0;
}
int GadgetHeight(Gadget* g) {
  QWidget* w = Valid(g) ? (g->kind == Kind::Window ? g->client : g->widget.data()) : nullptr;
  return w != nullptr ? w->height() : 0;
}

// Call this once the gadget has its intended shape, and again after SetGadgetShape: the current
// rectangle and client size become the base for later resizes, and a locked gadget is placed from
// that base and not from where it was last moved.
void SetGadgetLayout(Gadget* g, int left, int right, int top, int bottom) {
  if (!Valid(g) || !g->widget || g->parent == nullptr) return;
  QWidget* client = ClientOf(g->parent);
  if (client == nullptr) return;
  g->lock[0] = left;
  g->lock[1] = right;
  g->lock[2] = top;
  g->lock[3] = bottom;
  g->lockRect = g->widget->geometry();
  g->lockParent = client->size();
  const char* property = "vr_layout_filter";
  // One filter serves the parent's children together, so a property on the client widget records
  // that it is installed. A second filter would repeat the layout on each resize.
  if (!client->property(property).toBool()) {
    client->installEventFilter(new LayoutFilter(g->parent));
    client->setProperty(property, true);
  }
}

void SetGadgetToolTip(Gadget* g, const std::string& tip) {
  if (!Valid(g)) return;
  if (g->widget) g->widget->setToolTip(Q(tip));
  if (g->kind == Kind::Menu && g->action) g->action->setToolTip(Q(tip));
}

void SetGadgetEnabled(Gadget* g, bool enabled) {
  if (!Valid(g)) return;
  if (g->widget) g->widget->setEnabled(enabled);
  if (g->kind == Kind::Menu && g->action) g->action->setEnabled(enabled);
}

void ActivateGadget(Gadget* g) {
  if (!Valid(g) || !g->widget) return;
  if (g->kind == Kind::Window) {
    g->widget->activateWindow();
    g->widget->raise();
  } else {
    g->widget->setFocus(Qt::OtherFocusReason);
  }
}

void SetStatusText(Gadget* window, const std::string& text) {
  // The style is tested because statusBar() would otherwise create a bar in a window that was made
  // without one.
  if (!Valid(window) || window->kind != Kind::Window || !(window->style & WINDOW_STATUS)) return;
  window->window->statusBar()->showMessage(Q(text));
}

void SetButtonState(Gadget* g, bool checked) {
  if (!Valid(g) || g->kind != Kind::Button) return;
  auto* b = static_cast<QAbstractButton*>(g->widget.data());
  // Push buttons are not checkable by default, and setChecked has no effect on them until they
  // are.
  b->setCheckable(true);
  b->setChecked(checked);
}

bool ButtonState(Gadget* g) {
  return Valid(g) && g->kind == Kind::Button && static_cast<QAbstractButton*>(g->widget.data())->isChecked();
}

void SetProgress(Gadget* g, double value) {
  if (!Valid(g) || g->kind != Kind::ProgressBar) return;
  // Values are limited to 0 to 1 and sent as thousandths: 0.25 gives 250 and 1.7 gives 1000. NaN
  // and both infinities give 0, since clamp cannot put NaN in range.
  const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
  static_cast<QProgressBar*>(g->widget.data())->setValue(static_cast<int>(std::lround(v * 1000)));
}

void SetGadgetPixmap(Gadget* g, const Pixmap& pixmap) {
  if (!Valid(g) || g->kind != Kind::Button) return;
  auto* b = static_cast<QAbstractButton*>(g->widget.data());
  const QImage image = ToImage(pixmap);
  // An empty pixmap removes the button's icon.
  b->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
  if (!image.isNull()) b->setIconSize(image.size());
}

void SetGadgetIconStrip(Gadget* g, const Pixmap& strip) {
  if (!Valid(g)) return;
  g->icons.clear();
  const QImage image = ToImage(strip);
  const int size = strip.Height();
  if (image.isNull() || size <= 0) return;
  // Only whole squares are cut. A strip 70 wide and 16 high gives icons at 0, 16, 32 and 48, and
  // the last 6 columns are ignored. Items added earlier keep the icons they were given.
  for (int x = 0; x + size <= strip.Width(); x += size) {
    g->icons.emplace_back(QPixmap::fromImage(image.copy(x, 0, size, size)));
  }
}

// Returns the new item's index, or -1 for a gadget that holds no items. Icons come from the strip
// set beforehand, so set it before adding items.
int AddGadgetItem(Gadget* g, const std::string& text, int icon, const std::string& tip) {
  if (!Valid(g)) return -1;
  if (g->kind == Kind::ComboBox) {
    auto* c = static_cast<QComboBox*>(g->widget.data());
    const int before = c->currentIndex();
    c->addItem(IconOf(g, icon), Q(text));
    // Adding the first item selects it in Qt; here a list starts with no selection.
    if (before == -1) c->setCurrentIndex(-1);
    if (!tip.empty()) c->setItemData(c->count() - 1, Q(tip), Qt::ToolTipRole);
    if (icon >= 0 && !g->icons.empty())
      c->setIconSize(g->icons.front().availableSizes().value(0, QSize(16, 16)));
    return c->count() - 1;
  }
  if (g->kind == Kind::Toolbar) {
    auto* bar = static_cast<QToolBar*>(g->widget.data());
    QAction* a = bar->addAction(IconOf(g, icon), Q(text));
    a->setToolTip(Q(tip));
    const int index = static_cast<int>(g->items.size());
    g->items.emplace_back(a);
    // The index is fixed in the handler. It stays right because toolbar items are only appended or
    // cleared together, not removed singly.
    QObject::connect(a, &QAction::triggered, [g, index] { Emit(EVENT_GADGETACTION, g, index); });
    return index;
  }
  return -1;
}

void ModifyGadgetItem(Gadget* g, int index, const std::string& text, int icon, const std::string& tip) {
  if (!Valid(g) || index < 0) return;
  if (g->kind == Kind::ComboBox) {
    auto* c = static_cast<QComboBox*>(g->widget.data());
    if (index >= c->count()) return;
    c->setItemText(index, Q(text));
    // The icon and tip are replaced along with the text, so passing -1 or an empty tip removes
    // what the combo box item had.
    c->setItemIcon(index, IconOf(g, icon));
    c->setItemData(index, tip.empty() ? QVariant() : QVariant(Q(tip)), Qt::ToolTipRole);
  } else if (g->kind == Kind::Toolbar && static_cast<size_t>(index) < g->items.size()) {
    QAction* a = g->items[static_cast<size_t>(index)];
    if (a == nullptr) return;
    a->setText(Q(text));
    a->setIcon(IconOf(g, icon));
    a->setToolTip(Q(tip));
  }
}

// The icon strip is kept, so new items can use it without setting it again.
void ClearGadgetItems(Gadget* g) {
  if (!Valid(g)) return;
  if (g->kind == Kind::ComboBox) static_cast<QComboBox*>(g->widget.data())->clear();
  if (g->kind == Kind::Toolbar) {
    static_cast<QToolBar*>(g->widget.data())->clear();
    g->items.clear();
  }
}

int CountGadgetItems(Gadget* g) {
  if (!Valid(g)) return 0;
  if (g->kind == Kind::ComboBox) return static_cast<QComboBox*>(g->widget.data())->count();
  if (g->kind == Kind::Toolbar) return static_cast<int>(g->items.size());
  return 0;
}

std::string GadgetItemText(Gadget* g, int index) {
  if (!Valid(g) || index < 0 || index >= CountGadgetItems(g)) return "";
  if (g->kind == Kind::ComboBox) return S(static_cast<QComboBox*>(g->widget.data())->itemText(index));
  QAction* a = g->items[static_cast<size_t>(index)];
  return a != nullptr ? S(a->text()) : "";
}

// For a combo box an index out of range clears the selection. For a toolbar the item is made
// checkable and checked, leaving the other items as they are. Neither sends an action event, as
// the connected signals report the user's choices.
void SelectGadgetItem(Gadget* g, int index) {
  if (!Valid(g)) return;
  if (g->kind == Kind::ComboBox) {
    auto* c = static_cast<QComboBox*>(g->widget.data());
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
  } else if (g->kind == Kind::Toolbar && index >= 0 && static_cast<size_t>(index) < g->items.size()) {
    if (QAction* a = g->items[static_cast<size_t>(index)]) {
      a->setCheckable(true);
      a->setChecked(true);
    }
  }
}

void DeselectGadgetItem(Gadget* g, int index) {
  if (!Valid(g)) return;
  if (g->kind == Kind::ComboBox) {
    auto* c = static_cast<QComboBox*>(g->widget.data());
    // Clears the selection only if it is this item, so deselecting another one changes nothing.
    if (c->currentIndex() == index) c->setCurrentIndex(-1);
  } else if (g->kind == Kind::Toolbar && index >= 0 && static_cast<size_t>(index) < g->items.size()) {
    if (QAction* a = g->items[static_cast<size_t>(index)]) a->setChecked(false);
  }
}

// Toolbar items are checked independently, so there is no single answer for them and this gives
// -1; ask GadgetItemSelected about an index instead.
int SelectedGadgetItem(Gadget* g) {
  if (!Valid(g) || g->kind != Kind::ComboBox) return -1;
  return static_cast<QComboBox*>(g->widget.data())->currentIndex();
}

bool GadgetItemSelected(Gadget* g, int index) {
  if (!Valid(g) || index < 0) return false;
  if (g->kind == Kind::ComboBox) return SelectedGadgetItem(g) == index;
  if (g->kind == Kind::Toolbar && static_cast<size_t>(index) < g->items.size()) {
    QAction* a = g->items[static_cast<size_t>(index)];
    return a != nullptr && a->isChecked();
  }
  return false;
}

// The target is the canvas widget itself and stays owned by Qt, so the pointer must not be deleted
// or kept past FreeGadget.
GraphicsTarget* CanvasGraphics(Gadget* canvas) {
  return Valid(canvas) && canvas->kind == Kind::Canvas ? canvas->canvas : nullptr;
}

void RedrawGadget(Gadget* g) {
  // update() queues a repaint for the next run of Qt's events. On a canvas it leads to a
  // GadgetPaint event, unless a Flip is waiting to be shown, in which case that repaint just shows
  // the picture.
  if (Valid(g) && g->widget) g->widget->update();
}

QWidget* GadgetWidget(Gadget* g) { return Valid(g) ? g->widget.data() : nullptr; }

}  // namespace rt
