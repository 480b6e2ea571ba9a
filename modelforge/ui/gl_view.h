// The OpenGL view: draws the current frame of every object lit by two coloured lights, the
// tags as axes over everything, and an overlay with the rotation ring and the frame strip.
// Its mouse events go to the ViewMouse state machine; it reads the store and changes nothing
// but the frame selection and the current frame (through that machine).
#pragma once

#include <QOpenGLWidget>
#include <QTimer>

#include "modelforge/ui/app.h"
#include "modelforge/ui/camera.h"
#include "modelforge/ui/ports.h"
#include "modelforge/ui/view_mouse.h"

namespace modelforge::ui {

// The profile value "Formats/Force" (-1 when absent).
int ForcedPixelFormat();

// The surface format the view asks for: compatibility profile, RGBA, double buffered, 24
// colour bits and a depth buffer.
QSurfaceFormat ViewSurfaceFormat();

// The frame strip's position line for a view W pixels wide: start and end x of the visible
// range and the marker's x.
struct StripRange {
  int xs = 0, xe = 0;
  double xc = 0;
};
StripRange FrameStripRange(int width, int currentFrame, int frameCount);

class GlView : public QOpenGLWidget, public ViewPort, public ViewMousePort {
  Q_OBJECT
 public:
  explicit GlView(ModelCompilerApp& app, QWidget* parent = nullptr);
  ~GlView() override;

  void Redraw() override;
  // Stops the hover timer (before the model is freed).
  void StopTimers();

  ViewCamera& Camera() { return camera_; }
  ViewMouse& Mouse() { return mouse_; }

  // ViewMousePort. Qt keeps the mouse with the widget while a button is held, which is the
  // capture the state machine asks for; losing the window's activation ends it.
  void Repaint() override { Redraw(); }
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  void WarpCursor(int x, int y) override;
  void StartHoverTimer() override { hoverTimer_.start(); }
  void KillHoverTimer() override { hoverTimer_.stop(); }
  bool MainWindowInForeground() const override;
  bool CursorInClient() const override;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // With a forced format: scans the display's formats and takes the best; without one that
  // qualifies the view draws nothing.
  void SetupPixelFormat();
  void RenderScene();
  void DrawOverlay();

  ModelCompilerApp& app_;
  ViewCamera camera_;
  ViewMouse mouse_;
  QTimer hoverTimer_;
  bool noContext_ = false;
  bool contextFailureShown_ = false;
};

}  // namespace modelforge::ui
