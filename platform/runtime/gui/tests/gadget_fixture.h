// Records the events that reach the runtime's event chain while gadget tests drive Qt.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/events.h"
#include "runtime/gui/gui.h"

namespace rt {

// Copies the events passed to EmitEventHook into events_ and frees the gadgets given to Own.
// TearDown removes the hook before freeing them, so their end is not recorded, then polls and
// flushes to leave nothing for the next test.
class GadgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGui();
    AddHook(EmitEventHook, Record, this);
  }
  void TearDown() override {
    RemoveHook(EmitEventHook, Record, this);
    for (Gadget* g : owned_) FreeGadget(g);
    PollSystem();
    FlushEvents();
  }
  Gadget* Own(Gadget* g) {
    owned_.push_back(g);
    return g;
  }
  std::vector<Event> Events(int id) const {
    std::vector<Event> out;
    for (const Event& e : events_)
      if (e.id == id) out.push_back(e);
    return out;
  }
  std::vector<Event> events_;

 private:
  static Event* Record(int, Event* ev, void* ctx) {
    // Stored by value, so the record outlives the event object.
    if (ev != nullptr) static_cast<GadgetTest*>(ctx)->events_.push_back(*ev);
    return ev;
  }
  std::vector<Gadget*> owned_;
};

}  // namespace rt
