// The Qt requester and the scripted one.
#include "runtime/gui/requester.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "runtime/gui/gui.h"

namespace rt {
namespace {

// Routes messages, yes/no questions and file requests to one Requester: the free functions call
// CurrentRequester(), which returns the installed object or a built-in Qt one. The Qt requester
// calls StartGui before it builds a dialog, since Qt widgets need a QApplication, and blocks until
// the user answers. The scripted requester records a question first, then takes its answer from
// the front of a queue.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

class QtRequester : public Requester {
 public:
  void Notify(const std::string& text, bool serious) override {
    StartGui();
    QMessageBox box(serious ? QMessageBox::Warning : QMessageBox::Information, Q(AppTitle()), Q(text),
                    QMessageBox::Ok);
    box.exec();
  }
  int Confirm(const std::string& text, bool serious) override {
    StartGui();
    QMessageBox box(serious ? QMessageBox::Warning : QMessageBox::Question, Q(AppTitle()), Q(text),
                    QMessageBox::Yes | QMessageBox::No);
    // Dismissing the box counts as no, because any result other than Yes maps to 0.
    return box.exec() == QMessageBox::Yes ? 1 : 0;
  }
  std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& path) override {
    StartGui();
    const QString qtFilter = Q(QtFileFilter(filter));
    const QString answer = save ? QFileDialog::getSaveFileName(nullptr, Q(title), Q(path), qtFilter)
                                : QFileDialog::getOpenFileName(nullptr, Q(title), Q(path), qtFilter);
    // A cancelled dialog returns a null QString, which converts to the empty path that callers
    // test for.
    return answer.toUtf8().toStdString();
  }
};

// Not owned and never deleted here, so the installer must keep the object alive until it installs
// another or nullptr.
Requester* g_requester = nullptr;

// Built on first use, so the title can be set even during static initialisation of another source
// file.
std::string& Title() {
  static std::string title;
  return title;
}

}  // namespace

void SetAppTitle(const std::string& title) { Title() = title; }
const std::string& AppTitle() { return Title(); }

void SetRequester(Requester* requester) { g_requester = requester; }

Requester& CurrentRequester() {
  static QtRequester qt;
  return g_requester != nullptr ? *g_requester : qt;
}

void Notify(const std::string& text, bool serious) { CurrentRequester().Notify(text, serious); }
int Confirm(const std::string& text, bool serious) { return CurrentRequester().Confirm(text, serious); }
std::string RequestFile(const std::string& title, const std::string& filter, bool save,
                        const std::string& path) {
  return CurrentRequester().RequestFile(title, filter, save, path);
}

// For example "Textures:tga,.jpg,*.png;png" becomes "Textures (*.tga *.jpg *.png);;*.png", and an
// empty filter stays empty.
std::string QtFileFilter(const std::string& filter) {
  QStringList groups;
  for (const QString& group : Q(filter).split(';', Qt::SkipEmptyParts)) {
    const qsizetype colon = group.indexOf(':');
    const QString description = colon >= 0 ? group.left(colon).trimmed() : QString();
    const QString exts = colon >= 0 ? group.mid(colon + 1) : group;
    QStringList patterns;
    for (const QString& ext : exts.split(',', Qt::SkipEmptyParts)) {
      QString e = ext.trimmed();
      // The "*." prefix goes before the lone dot, so "*.tga", ".tga" and "tga" all end as "tga",
      // and "*.*" ends as "*".
      if (e.startsWith("*.")) e = e.mid(2);
      if (e.startsWith('.')) e = e.mid(1);
      if (e.isEmpty()) continue;
      patterns << (e == "*" ? QStringLiteral("*") : QStringLiteral("*.") + e);
    }
    // A group such as "Textures:" has no extensions and is dropped.
    if (patterns.isEmpty()) continue;
    const QString joined = patterns.join(' ');
    groups << (description.isEmpty() ? joined : description + " (" + joined + ")");
  }
  return groups.join(";;").toUtf8().toStdString();
}

void ScriptedRequester::Notify(const std::string& text, bool serious) {
  asked_.push_back(Asked{Asked::NOTIFY, text, serious});
}

int ScriptedRequester::Confirm(const std::string& text, bool serious) {
  asked_.push_back(Asked{Asked::CONFIRM, text, serious});
  if (confirms_.empty()) {
    ++unscripted_;
    return 0;
  }
  const int answer = confirms_.front();
  confirms_.pop_front();
  // Any nonzero scripted answer becomes 1, as from the Qt requester.
  return answer != 0 ? 1 : 0;
}

std::string ScriptedRequester::RequestFile(const std::string& title, const std::string& filter, bool save,
                                           const std::string& path) {
  asked_.push_back(Asked{Asked::FILE, title, false, filter, save, path});
  if (files_.empty()) {
    ++unscripted_;
    return "";
  }
  std::string answer = files_.front();
  files_.pop_front();
  return answer;
}

}  // namespace rt
