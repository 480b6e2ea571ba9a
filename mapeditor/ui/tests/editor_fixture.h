// A started editor on a fixture working folder (database, prefab and texture folders), with
// the frame drawn into a recording backend and every question answered from a script.
#pragma once

#include <gtest/gtest.h>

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
    Start();
  }
  void TearDown() override {
    ed_.reset();
    rt::SetRequester(nullptr);
    rt::PollSystem();
    rt::FlushEvents();
  }
  void Start() {
    ed_.reset();
    ed_ = std::make_unique<Editor>(work_, FixtureAssets(), screen_);
    std::string error;
    ASSERT_TRUE(ed_->StartEditor(&error)) << error;
    ed_->AddHook();
  }
  void Emit(int id, const void* source, int data = 0, int x = 0, int y = 0) {
    rt::Event e;
    e.id = id;
    e.source = source;
    e.data = data;
    e.x = x;
    e.y = y;
    rt::EmitEvent(e);
  }
  void Menu(int tag) { Emit(rt::EVENT_MENUACTION, nullptr, tag); }
  void Tool(int item) { Emit(rt::EVENT_GADGETACTION, ed_->EditorToolbar, item); }
  void Gadget(rt::Gadget* g, int data = 0) { Emit(rt::EVENT_GADGETACTION, g, data); }
  // A press and release of a button on cell (x, y), with one main-loop pass between.
  void Click(int x, int y, int button = 1) {
    const int px = x * 24 + 12, py = y * 24 + 12;
    Emit(rt::EVENT_MOUSEMOVE, ed_->MapCanvas, 0, px, py);
    Emit(rt::EVENT_MOUSEDOWN, ed_->MapCanvas, button, px, py);
    ed_->Pass();
    Emit(rt::EVENT_MOUSEUP, ed_->MapCanvas, button, px, py);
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

  std::string work_;
  rt::ScriptedRequester answers_;
  std::shared_ptr<rt::RecordingBackend> screen_;
  std::unique_ptr<Editor> ed_;
};

}  // namespace editor
