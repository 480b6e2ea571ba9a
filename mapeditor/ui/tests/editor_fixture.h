// A started editor on a fixture working folder (database, prefab and texture folders), with
// the frame drawn into a recording backend (or, on a display, into the canvas) and every
// question answered from a script. Input takes the program's own road: a test system pump
// emits the queued events during a poll, as the toolkit's pump does for the user's clicks,
// and the main loop's passes run between polls.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include <deque>
#include <filesystem>
#include <memory>

#include "mapeditor/core/tests/fixture.h"
#include "mapeditor/ui/assets.h"
#include "mapeditor/ui/editor.h"
#include "runtime/draw2d/recording.h"
#include "runtime/gui/requester.h"

namespace editor {

inline EditorAssets FixtureAssets() {
  EditorAssets a;
  a.ToolbarIcons = GeneratedToolbarIcons();
  a.LegendIconSheet = fixture::IconSheet();
  a.EditorFont = rt::MakeFixedMetricFont(8, 16);
  return a;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::StartGui();
    work_ = std::filesystem::current_path().string() + "/work";
    fixture::MakeWorkFolder(work_);
    rt::SetRequester(&answers_);
    screen_ = std::make_shared<rt::RecordingBackend>(864, 864);
    pump_ = rt::AddSystemPump([this](bool) {
      while (!pending_.empty()) {
        rt::Event e = pending_.front();
        pending_.pop_front();
        rt::EmitEvent(e);
      }
    });
    Start();
  }
  void TearDown() override {
    ed_.reset();
    rt::RemoveSystemPump(pump_);
    rt::SetRequester(nullptr);
    rt::PollSystem();
    rt::FlushEvents();
  }
  void Start() {
    ed_.reset();
    ed_ = std::make_unique<Editor>(work_, FixtureAssets(), onScreen_ ? nullptr : screen_);
    std::string error;
    ASSERT_TRUE(ed_->StartEditor(&error)) << error;
    ed_->AddHook();
    // The offscreen platform cannot paint a window that holds a GL canvas, so the window is put
    // away before the toolkit's events run; what the screen shows is tested under a display.
    if (!onScreen_) rt::GadgetWidget(ed_->MainWindow)->hide();
  }
  // One main-loop pass and the poll of its flip.
  void Loop() {
    ed_->Pass();
    rt::Flip(-1);
  }
  static rt::Event Event(int id, const void* source, int data = 0, int x = 0, int y = 0) {
    rt::Event e;
    e.id = id;
    e.source = source;
    e.data = data;
    e.x = x;
    e.y = y;
    return e;
  }
  // Events queued for the pump; Deliver() lets them arrive in one poll.
  void Queue(int id, const void* source, int data = 0, int x = 0, int y = 0) {
    pending_.push_back(Event(id, source, data, x, y));
  }
  void Deliver() { rt::PollSystem(); }
  void Emit(int id, const void* source, int data = 0, int x = 0, int y = 0) {
    Queue(id, source, data, x, y);
    Deliver();
  }
  void Menu(int tag) { Emit(rt::EVENT_MENUACTION, nullptr, tag); }
  void Tool(int item) { Emit(rt::EVENT_GADGETACTION, ed_->EditorToolbar, item); }
  void Gadget(rt::Gadget* g, int data = 0) { Emit(rt::EVENT_GADGETACTION, g, data); }
  static int Px(int cell) { return cell * 24 + 12; }
  // A press and release of a button on cell (x, y), with one main-loop pass between.
  void Click(int x, int y, int button = 1) {
    Emit(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(x), Px(y));
    Emit(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, button, Px(x), Px(y));
    Loop();
    Emit(rt::EVENT_MOUSEUP, ed_->MapCanvas, button, Px(x), Px(y));
  }
  // A quick click: move, press and release all arrive in one poll, before the next pass.
  void QuickClick(int x, int y, int button = 1) {
    Queue(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, Px(x), Px(y));
    Queue(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, button, Px(x), Px(y));
    Queue(rt::EVENT_MOUSEUP, ed_->MapCanvas, button, Px(x), Px(y));
    Deliver();
    Loop();
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> out;
    for (const auto& a : answers_.AskedSoFar())
      if (a.kind == rt::ScriptedRequester::Asked::NOTIFY) out.push_back(a.text);
    return out;
  }
  int Questions() const {
    int n = 0;
    for (const auto& a : answers_.AskedSoFar()) n += a.kind == rt::ScriptedRequester::Asked::CONFIRM;
    return n;
  }

  // On a display: the frame is drawn into the canvas's GL context and the window shows.
  bool onScreen_ = false;
  std::string work_;
  int pump_ = 0;
  std::deque<rt::Event> pending_;
  rt::ScriptedRequester answers_;
  std::shared_ptr<rt::RecordingBackend> screen_;
  std::unique_ptr<Editor> ed_;
};

}  // namespace editor
