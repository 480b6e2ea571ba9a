/*
 * Draws the model store with fixed-function OpenGL inside a Qt widget and passes mouse input on to
 * mouse_. Each paint goes through RenderScene: clear, lights, camera, mesh surfaces, tag markers,
 * then a flat overlay with the rotation ring and the frame strip. GL state left by one pass
 * lingers into the next and into the next paint, so the passes set depth, blend and lighting state
 * again. resizeGL records the view size in camera_, which the drawing shares with mouse_. Once
 * noContext_ is set, the GL callbacks issue no GL calls.
 */
#include "modelforge/ui/gl_view.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSettings>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "modelforge/ui/pixel_formats.h"

namespace modelforge::ui {
namespace {

// Set while a frame is drawn; a paint arriving meanwhile is dropped.
bool g_drawing = false;

constexpr double kPi = 3.141592;

std::optional<MouseButton> ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

HeldButtons HeldOf(Qt::MouseButtons b) {
  return {b.testFlag(Qt::LeftButton), b.testFlag(Qt::RightButton), b.testFlag(Qt::MiddleButton)};
}

QPoint Pos(const QMouseEvent* e) { return e->position().toPoint(); }

// The overlay's eye stands at z 10 looking towards 0, so z 5 lies 5 units away, between the near
// plane at 1 and the far plane at 5000.
void Vertex(double x, double y) { glVertex3d(x, y, 5); }

}  // namespace

// -1 stands for no forced format: it is returned both when the setting is absent and when its
// value is not a number.
int ForcedPixelFormat() {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Qelvrin", kProgramTitle);
  bool ok = false;
  const int v = settings.value("Formats/Force", -1).toInt(&ok);
  return ok ? v : -1;
}

QSurfaceFormat ViewSurfaceFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  // The drawing relies on glBegin, the matrix stack and the built-in lights, which a core profile
  // does not offer.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(24);
  return format;
}

// Places the frames around the current one on a strip w pixels wide; n is how many 12-pixel frame
// cells fit across it. For w = 120, current frame 10 and 21 frames: n = 10, s = 5, e = 15, so xs =
// 30, xe = 90 and xc = 60. Near the first or last frame an end can fall outside 0 to w.
StripRange FrameStripRange(int w, int currentFrame, int frameCount) {
  const int n = w / 12;
  const int s = currentFrame - n / 2;
  const int e = s + n;
  StripRange r;
  if (frameCount == 1 || frameCount <= 0) {
    r.xs = 0;
    r.xe = w;
    r.xc = w * 0.5;
  } else {
    r.xs = (w * s) / (frameCount - 1);
    r.xe = (w * e) / (frameCount - 1);
    r.xc = double(s + e) * w / (2.0 * (frameCount - 1));
  }
  return r;
}

GlView::GlView(ModelCompilerApp& app, QWidget* parent)
    : QOpenGLWidget(parent), app_(app), mouse_(app, camera_, *this) {
  // Surface settings have to be in place before the context is created, so both steps belong in
  // the constructor; SetupPixelFormat builds on the format set here.
  setFormat(ViewSurfaceFormat());
  SetupPixelFormat();
  setMouseTracking(true);
  hoverTimer_.setInterval(10);
  connect(&hoverTimer_, &QTimer::timeout, this, [this] { mouse_.Timer(); });
  resize(600, 512);
}

GlView::~GlView() { StopTimers(); }

void GlView::StopTimers() { hoverTimer_.stop(); }

void GlView::Redraw() { update(); }

void GlView::WarpCursor(int x, int y) { QCursor::setPos(mapToGlobal(QPoint(x, y))); }

bool GlView::MainWindowInForeground() const { return window()->isActiveWindow(); }

bool GlView::CursorInClient() const { return rect().contains(mapFromGlobal(QCursor::pos())); }

void GlView::SetupPixelFormat() {
  if (ForcedPixelFormat() == -1) return;
  const PixelFormatScan scan = ScanPixelFormats(ListDisplayPixelFormats());
  // The list is rewritten on every start; a folder that cannot take it only loses the list.
  const std::string path = PixelFormatDumpPath();
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(scan.dump.data(), 1, scan.dump.size(), file);
    std::fclose(file);
  }
  if (scan.best < 0) {
    QMessageBox::information(this, kProgramTitle, "No Valid Accelerated Formats Were Located!");
    noContext_ = true;
    return;
  }
  QSurfaceFormat f = format();
  // Three equal shares, rounded down: 24 colour bits give 8 per channel, 16 give 5.
  const int perChannel = scan.bestInfo.colorBits / 3;
  f.setRedBufferSize(perChannel);
  f.setGreenBufferSize(perChannel);
  f.setBlueBufferSize(perChannel);
  f.setDepthBufferSize(scan.bestInfo.depthBits);
  setFormat(f);
}

void GlView::initializeGL() {
  if (noContext_) return;
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(30, height() > 0 ? double(width()) / height() : 1.0, 1, 4);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  gluLookAt(0, 0, 3, 0, 0, 0, 0, 1, 0);
  // glColor then sets the material colour; the surfaces are drawn without any glMaterial call.
  glEnable(GL_COLOR_MATERIAL);
  glPushMatrix();
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  const GLfloat ambient[4] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLineWidth(2);
  window()->update();
}

void GlView::resizeGL(int w, int h) {
  // Clamped before narrowing: a width of 40000 would otherwise wrap to a negative 16-bit value.
  camera_.width = static_cast<std::int16_t>(std::clamp(w, 0, 32767));
  camera_.height = static_cast<std::int16_t>(std::clamp(h, 0, 32767));
  if (h > 0 && !noContext_) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30, double(w) / h, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
  }
}

void GlView::paintEvent(QPaintEvent* event) {
  QOpenGLWidget::paintEvent(event);
  // The first paint creates the context; without one the view stays blank and says so once.
  if (!isValid() && !noContext_ && !contextFailureShown_) {
    contextFailureShown_ = true;
    noContext_ = true;
    // The zero timer shows the message after this paint event has returned, because a modal box
    // runs its own event loop and could bring in further paints.
    QTimer::singleShot(0, this,
                       [this] { QMessageBox::information(this, kProgramTitle, "SetPixelFormat() failed"); });
  }
}

void GlView::paintGL() {
  if (!noContext_) RenderScene();
}

void GlView::RenderScene() {
  if (g_drawing) return;
  g_drawing = true;
  const ModelStore& s = app_.store;
  glClearColor(s.m_backgroundColor[0], s.m_backgroundColor[1], s.m_backgroundColor[2], 1);
  // glClear honours the depth mask, and DrawOverlay leaves it off; without this line the old depth
  // values would survive into the new frame.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Lights fixed to the viewer.
  glMatrixMode(GL_MODELVIEW);
  // glLight transforms positions by the modelview matrix in force, so the lights are set under the
  // identity, before gluLookAt; set after it, they would stay fixed in the model's space instead.
  glLoadIdentity();
  struct Light {
    GLenum id;
    GLfloat position[4], ambient[4], diffuse[4], specular[4], direction[3];
  };
  const Light lights[2] = {
      {GL_LIGHT0, {150, 150, 150, 0}, {0.5f, 0.25f, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}, {-1, -1, -1}},
      {GL_LIGHT1, {-150, -150, -150, 0}, {0, 0.25f, 0.5f, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 1}},
  };
  for (const Light& l : lights) {
    glLightfv(l.id, GL_POSITION, l.position);
    glLightfv(l.id, GL_AMBIENT, l.ambient);
    glLightfv(l.id, GL_DIFFUSE, l.diffuse);
    glLightfv(l.id, GL_SPECULAR, l.specular);
    glLightfv(l.id, GL_SPOT_DIRECTION, l.direction);
    glLightf(l.id, GL_CONSTANT_ATTENUATION, 1);
    glLightf(l.id, GL_LINEAR_ATTENUATION, 0);
    glLightf(l.id, GL_QUADRATIC_ATTENUATION, 0);
    glLightf(l.id, GL_SPOT_CUTOFF, 180);
    glLightf(l.id, GL_SPOT_EXPONENT, 1);
    glEnable(l.id);
  }

  // Camera.
  const auto eye = camera_.Eye();
  const auto up = camera_.Column(1);
  const auto& t = camera_.target;
  gluLookAt(eye[0], eye[1], eye[2], t[0], t[1], t[2], up[0], up[1], up[2]);
  const int w = camera_.width, h = camera_.height;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(camera_.fieldOfView, h > 0 ? double(w) / h : 1.0, 1, 5000);
  glMatrixMode(GL_MODELVIEW);

  const int frame = s.m_currentFrame;
  // Gives null for an object that lacks the current frame or whose frame holds fewer positions or
  // normals than vertices, so later index checks against m_vertexCount are enough.
  auto frameOf = [frame](const ModelObject& o) -> const ModelFrame* {
    if (frame < 0 || frame >= static_cast<int>(o.m_frames.size())) return nullptr;
    const ModelFrame& f = o.m_frames[frame];
    if (static_cast<int>(f.m_positions.size()) < o.m_vertexCount ||
        static_cast<int>(f.m_normals.size()) < o.m_vertexCount)
      return nullptr;
    return &f;
  };

  // Surfaces, their back faces culled.
  for (const auto& object : s.m_objects) {
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_DITHER);
    glEnable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColor4f(1, 1, 1, 1);
    const ModelFrame* f = frameOf(*object);
    if (!f) continue;
    glBegin(GL_TRIANGLES);
    for (const Triangle& tri : object->m_triangles)
      for (int i : tri) {
        if (i < 0 || i >= object->m_vertexCount) continue;
        const Vec3& n = f->m_normals[i];
        const Vec3& p = f->m_positions[i];
        glNormal3f(static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z));
        glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
      }
    glEnd();
  }

  // Tags, over everything.
  for (const auto& object : s.m_objects) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DITHER);
    glEnable(GL_BLEND);
    glShadeModel(GL_FLAT);
    // Passing every depth test without writing depth lets the markers show through the meshes.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    if (object->m_type == kMeshObject) continue;
    const ModelFrame* f = frameOf(*object);
    if (!f || object->m_triangles.size() != 1) continue;
    // The marker is the tag's one triangle (for a tag read from a file, vertices 0, 1 and 2).
    const Triangle& corners = object->m_triangles.front();
    if (std::any_of(corners.begin(), corners.end(),
                    [&](int i) { return i < 0 || i >= object->m_vertexCount; }))
      continue;
    glBegin(GL_LINES);
    glColor4f(1, 1, 1, 0.5f);
    for (int e = 0; e < 3; ++e)
      for (int i : {corners[e], corners[(e + 1) % 3]})
        glVertex3d(f->m_positions[i].x, f->m_positions[i].y, f->m_positions[i].z);
    const TagPlacement& tag = f->m_tag;
    const std::array<float, 3>* axes[3] = {&tag.axisX, &tag.axisY, &tag.axisZ};
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
      glColor4f(colours[a][0], colours[a][1], colours[a][2], 0.5f);
      glVertex3f(tag.origin[0], tag.origin[1], tag.origin[2]);
      glVertex3f(tag.origin[0] + 4 * (*axes[a])[0], tag.origin[1] + 4 * (*axes[a])[1],
                 tag.origin[2] + 4 * (*axes[a])[2]);
    }
    glEnd();
  }

  DrawOverlay();
  glFlush();
  // A return added between setting the flag and this line would leave it set, and every later
  // paint would be dropped.
  g_drawing = false;
}

void GlView::DrawOverlay() {
  const ModelStore& s = app_.store;
  const int w = camera_.width, h = camera_.height;
  glShadeModel(GL_FLAT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Top and bottom are swapped, so y runs down and one unit is one widget pixel, as in mouse
  // coordinates.
  glOrtho(0, w, h, 0, 1, 5000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_ALWAYS);
  glDisable(GL_LIGHTING);
  glDisable(GL_DITHER);
  glEnable(GL_BLEND);
  // The y-down projection turns every filled shape's winding round: nothing here is culled.
  glDisable(GL_CULL_FACE);

  // Rotation ring with its four handles.
  glColor4f(1, 1, 1, 0.5f);
  // The ring is centred in the area above the 24-pixel strip. In a 600 by 512 view, cx = 300, cy =
  // 244 and r = 219, cut from 488 * 0.45 = 219.6.
  const int cx = static_cast<int>(w * 0.5);
  const int cy = static_cast<int>((h - 24) * 0.5);
  const int r = static_cast<int>(std::min(w, h - 24) * 0.45);
  glBegin(GL_LINES);
  // Sixteen steps of 5.625 degrees draw a quarter circle, mirrored into the other three. The shift
  // by 4 pulls the quarters apart, leaving an 8-pixel gap on each axis where the 8-pixel handle
  // squares sit.
  for (int i = 1; i <= 16; ++i) {
    const double a = (i - 1) * 90.0 / 16 * kPi / 180, b = i * 90.0 / 16 * kPi / 180;
    const double sa = r * std::sin(a), ca = r * std::cos(a), sb = r * std::sin(b), cb = r * std::cos(b);
    Vertex(cx + 4 + sa, cy + 4 + ca), Vertex(cx + 4 + sb, cy + 4 + cb);
    Vertex(cx - 4 - sa, cy - 4 - ca), Vertex(cx - 4 - sb, cy - 4 - cb);
    Vertex(cx + 4 + sa, cy - 4 - ca), Vertex(cx + 4 + sb, cy - 4 - cb);
    Vertex(cx - 4 - sa, cy + 4 + ca), Vertex(cx - 4 - sb, cy + 4 + cb);
  }
  glEnd();
  const int handles[4][2] = {{cx + r, cy}, {cx - r, cy}, {cx, cy + r}, {cx, cy - r}};
  for (const auto& c : handles) {
    glBegin(GL_LINE_LOOP);
    Vertex(c[0] - 4, c[1] - 4), Vertex(c[0] + 4, c[1] - 4), Vertex(c[0] + 4, c[1] + 4),
        Vertex(c[0] - 4, c[1] + 4);
    glEnd();
  }
  // The strip reads the first object, so an empty store gets the ring alone.
  if (s.m_objects.empty()) return;

  // Frame strip.
  glShadeModel(GL_SMOOTH);
  glBlendFunc(GL_ONE, GL_ZERO);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_LINES);
  Vertex(0, h - 24), Vertex(w, h - 24);
  Vertex(0, h - 14), Vertex(w, h - 14);
  glEnd();
  const int frames = static_cast<int>(s.m_objects.front()->m_frames.size());
  const StripRange range = FrameStripRange(w, s.m_currentFrame, frames);
  glBegin(GL_LINES);
  for (int y : {h - 23, h - 21, h - 19, h - 17, h - 15}) {
    glColor4f(0, 0, 2, 1);
    Vertex(range.xs, y);
    glColor4f(2, 0, 0, 1);
    Vertex(range.xe, y);
  }
  glEnd();
  glLineWidth(3);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_LINES);
  Vertex(range.xc + 1, h - 24), Vertex(range.xc + 1, h - 14);
  glEnd();
  // Back to the width set in initializeGL, which the tag lines and the ring of the next paint rely
  // on.
  glLineWidth(2);
  glBegin(GL_LINES);
  Vertex(cx - 5, h - 12), Vertex(cx + 5, h - 12);
  Vertex(cx + 5, h - 12), Vertex(cx + 5, h - 1);
  Vertex(cx + 5, h - 1), Vertex(cx - 5, h - 1);
  Vertex(cx - 5, h - 1), Vertex(cx - 5, h - 12);
  glEnd();
  const auto& first = *s.m_objects.front();
  glBegin(GL_TRIANGLES);
  // Blocks are 10 wide and 12 apart, with the current frame in the middle: in a 600-wide view the
  // next frame covers x 307 to 317. An index past the first object's frames is drawn as unselected
  // instead of being looked up.
  for (int i = 0; i < s.m_frameCount; ++i) {
    const bool selected = i < static_cast<int>(first.m_frames.size()) && first.m_frames[i].m_selected;
    const float g = selected ? 0.75f : 0.45f;
    glColor4f(g, g, g, 1);
    const double x0 = 12.0 * (i - s.m_currentFrame) + cx - 5, x1 = x0 + 10;
    Vertex(x0, h - 12), Vertex(x1, h - 12), Vertex(x1, h - 1);
    Vertex(x0, h - 12), Vertex(x1, h - 1), Vertex(x0, h - 1);
  }
  glEnd();
}

void GlView::mousePressEvent(QMouseEvent* event) {
  if (const auto b = ButtonOf(event->button())) {
    const QPoint p = Pos(event);
    mouse_.ButtonDown(*b, p.x(), p.y(), event->modifiers().testFlag(Qt::ShiftModifier));
  }
}

void GlView::mouseReleaseEvent(QMouseEvent* event) {
  if (const auto b = ButtonOf(event->button())) {
    const QPoint p = Pos(event);
    // Qt's buttons() no longer includes the button just released, so this tells which ones are
    // still down.
    mouse_.ButtonUp(*b, p.x(), p.y(), HeldOf(event->buttons()));
  }
}

void GlView::mouseDoubleClickEvent(QMouseEvent* event) {
  // Takes the place of the second press, as the state machine expects.
  if (const auto b = ButtonOf(event->button())) {
    const QPoint p = Pos(event);
    mouse_.DoubleClick(*b, p.x(), p.y());
  }
}

void GlView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = Pos(event);
  mouse_.Move(p.x(), p.y(), HeldOf(event->buttons()));
}

void GlView::changeEvent(QEvent* event) {
  // Losing the window's activation ends a drag as losing the capture would.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && mouse_.Captured())
    mouse_.CaptureChanged();
  QOpenGLWidget::changeEvent(event);
}

}  // namespace modelforge::ui
