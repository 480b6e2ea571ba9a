// Input through the runtime's event path: a test system pump delivers clicks and keys in the polls
// that the game makes (its flips, its loading frames), with the fake clock, the null engine
// renderer and the recording 2D backend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/frameloop.h"
#include "game/app/tests/app_fixture.h"
#include "runtime/core/keys.h"

namespace game::apptest {
namespace {

// The middle of menu button id at 1280 x 800 (buttons 40 pixels high from 264, 60 apart).
constexpr int kButtonX = 640;
int ButtonY(int id) { return 264 + 60 * id + 20; }

class GameInput : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    MakeDataTree();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      now += 16;
      RunFrame();
    }
  }

  // Counts the flips made while a level loads and runs `act` in the poll of the k-th of them
  // (k from 1), before that poll delivers what is pending. Every poll takes 4 ms. The state is
  // shared with the calls before the flips, which may outlive the test.
  struct LoadingFlips {
    int k = 0;
    int count = 0;
    std::function<void()> act;
    std::shared_ptr<int> last = std::make_shared<int>(0);  // the last flip: 0 none, 1 in play, 2 in a load
  };
  std::shared_ptr<LoadingFlips> WatchLoadingFlips(int k = 0, std::function<void()> act = {}) {
    auto watch = std::make_shared<LoadingFlips>();
    watch->k = k;
    watch->act = std::move(act);
    const auto arm = [last = watch->last] { rt::CallBeforeFlip([last] { *last = MapLoadRunning ? 2 : 1; }); };
    arm();
    system.OnPoll = [this, watch, arm] {
      now += 4;
      const int last = std::exchange(*watch->last, 0);
      if (last == 0) return;
      if (last == 2 && ++watch->count == watch->k && watch->act) watch->act();
      arm();
    };
    return watch;
  }
  void PostEscape() {
    system.Post(rt::EVENT_KEYDOWN, rt::KEY_ESCAPE);
    system.Post(rt::EVENT_KEYUP, rt::KEY_ESCAPE);
  }
  TestSystem system;
};

TEST_F(GameInput, ARightClickInTheFlipSwitchesTheLightOnceOverTwoFrames) {
  Start({"two"});
  Frames(1);
  ASSERT_EQ(GameFlags.Get("LIGHTSWITCH"), 1);
  system.ClickAtFlip(2, 600, 400);
  Frames(1);  // its flip delivers the click
  Frames(1);  // the light switch reads it
  EXPECT_EQ(GameFlags.Get("LIGHTSWITCH"), 0);
  Frames(3);
  EXPECT_EQ(GameFlags.Get("LIGHTSWITCH"), 0) << "the click was used once";
  EXPECT_EQ(CountLog("Flag LIGHTSWITCH switched to 0"), 1);

  system.ClickAtFlip(2, 600, 400);
  Frames(2);
  EXPECT_EQ(GameFlags.Get("LIGHTSWITCH"), 1);
}

TEST_F(GameInput, ALeftClickInTheFlipPressesTheMenuButtonUnderIt) {
  for (const int id : {0, 4, 5}) {
    SCOPED_TRACE(id);
    if (id == 0)
      Start({"Main Menu"});
    else
      Restart({"Main Menu"});
    Frames(1);  // the menu frame lays out the buttons
    const int loads = Loads();
    system.ClickAtFlip(1, kButtonX, ButtonY(id));
    Frames(1);
    bool ended = false;
    try {
      Frames(1);
    } catch (const ExitCalled& exit) {
      ended = true;
      EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(ended, id == 5);
    if (id != 5) {
      // A new level, once: the click is used up by the button.
      EXPECT_EQ(Loads(), loads + 1);
      EXPECT_EQ(GameFlags.Get("MAINMENU"), 0);
      Frames(3);
      EXPECT_EQ(Loads(), loads + 1);
    }
  }
}

TEST_F(GameInput, AClickTheGameHasNoUseForPressesNoButtonWhenTheMenuOpens) {
  Start({"two"});
  Frames(1);
  const int loads = Loads();
  // A left click in the game, over where the first button will be, then Escape opens the menu.
  system.ClickAtFlip(1, kButtonX, ButtonY(0));
  Frames(2);
  system.PostAtFlip(rt::EVENT_KEYDOWN, rt::KEY_ESCAPE);
  system.PostAtFlip(rt::EVENT_KEYUP, rt::KEY_ESCAPE);
  Frames(4);
  EXPECT_EQ(GameFlags.Get("MAINMENU"), 1);
  EXPECT_EQ(Loads(), loads);
  // And a right click in the menu does not switch the light once the game goes on.
  system.ClickAtFlip(2, kButtonX, 100);
  Frames(2);
  system.PostAtFlip(rt::EVENT_KEYDOWN, rt::KEY_ESCAPE);
  system.PostAtFlip(rt::EVENT_KEYUP, rt::KEY_ESCAPE);
  Frames(4);
  EXPECT_EQ(GameFlags.Get("MAINMENU"), 0);
  EXPECT_EQ(GameFlags.Get("LIGHTSWITCH"), 1);
}

TEST_F(GameInput, AClickAndEscapeInOnePollPressNoButton) {
  Start({"two"});
  Frames(1);
  const int loads = Loads();
  // The click over the first button and the Escape that opens the menu reach the game together.
  system.ClickAtFlip(1, kButtonX, ButtonY(0));
  system.PostAtFlip(rt::EVENT_KEYDOWN, rt::KEY_ESCAPE);
  system.PostAtFlip(rt::EVENT_KEYUP, rt::KEY_ESCAPE);
  Frames(4);
  EXPECT_EQ(GameFlags.Get("MAINMENU"), 1);
  EXPECT_EQ(Loads(), loads);
}

TEST_F(GameInput, EscapeInEveryLoadingFrameEndsWithZeroAndAClickThereActsOnNothing) {
  Start({"two"});
  Frames(1);
  ASSERT_EQ(GameFlags.Get("LIGHTSWITCH"), 1);
  // A load that key X starts, with a right click on its second loading frame.
  const int loads = Loads();
  const auto probe = WatchLoadingFlips(2, [this] {
    system.Post(rt::EVENT_MOUSEDOWN, 2, 600, 400);
    system.Post(rt::EVENT_MOUSEUP, 2, 600, 400);
  });
  system.PostAtFlip(rt::EVENT_KEYDOWN, rt::KEY_X);
  Frames(2);
  ASSERT_EQ(Loads(), loads + 1);
  const int flips = probe->count;
  ASSERT_GE(flips, 3) << "the load drew its loading frames";
  Frames(3);
  EXPECT_EQ(GameFlags.Get("LIGHTSWITCH"), 1) << "the click on the loading screen switched the light";

  for (int k = 1; k <= flips; ++k) {
    SCOPED_TRACE("Escape in loading frame " + std::to_string(k) + " of " + std::to_string(flips));
    Restart({"two"});
    Frames(1);
    WatchLoadingFlips(k, [this] { PostEscape(); });
    system.PostAtFlip(rt::EVENT_KEYDOWN, rt::KEY_X);
    try {
      Frames(3);
      ADD_FAILURE() << "the program did not end";
    } catch (const ExitCalled& exit) {
      EXPECT_EQ(exit.code, 0);
    }
  }
}

// Escape on the start-up's loading screen once the media are loaded, before the game's event
// hook is in place and before the first map's load: its loading frames end the program.
TEST_F(GameInput, EscapeOnTheStartUpsLoadingScreenEndsWithZero) {
  auto posted = std::make_shared<bool>(false);
  system.OnPoll = [this, posted] {
    if (*posted || !TMedia::Find("RASTER")) return;  // the last of the start-up's media
    *posted = true;
    PostEscape();
  };
  try {
    Start({"two"});
    Frames(3);
    ADD_FAILURE() << "the program did not end";
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(Loads(), 1) << "the first map's load did not start";
}

TEST_F(GameInput, XThenEscapeInALoadingFrameEndsWithZeroWhileTheBeatsRun) {
  Start({"two"});
  Frames(1);
  const int loads = Loads();
  // Every poll takes 4 ms; the polls that follow a flip (the loading frames' flips among them)
  // note the fade and the spin, and the fifth of them after X delivers Escape. The state is
  // shared with the calls, which may outlive the test.
  struct Watch {
    bool loading = false;
    int flips = 0;
    std::vector<std::pair<float, float>> frames;
    std::shared_ptr<bool> flipped = std::make_shared<bool>(false);
  };
  const auto watch = std::make_shared<Watch>();
  system.OnPoll = [this, watch] {
    now += 4;
    if (!watch->loading || !*watch->flipped) return;
    *watch->flipped = false;
    watch->frames.emplace_back(FadeValue, SpinAngle);
    if (++watch->flips == 5) {
      system.Post(rt::EVENT_KEYDOWN, rt::KEY_ESCAPE);
      system.Post(rt::EVENT_KEYUP, rt::KEY_ESCAPE);
    }
    rt::CallBeforeFlip([flipped = watch->flipped] { *flipped = true; });
  };
  system.PostAtFlip(rt::EVENT_KEYDOWN, rt::KEY_X);
  rt::CallBeforeFlip([watch] {
    watch->loading = true;  // the next flip's poll delivers X, whose hook starts the load
    rt::CallBeforeFlip([flipped = watch->flipped] { *flipped = true; });
  });
  try {
    Frames(2);
    FAIL() << "Escape in the load did not end the program";
  } catch (const ExitCalled& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_TRUE(LogHas("\n### NEW MAP ###"));
  EXPECT_EQ(Loads(), loads + 1);
  int ended = 0;
  for (const std::string& l : LogLines()) ended += l.rfind("\nMemory after:  ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(ended, loads) << "the load ran to its end";
  // The load's frames came one after the other, each with the beats moved on: the fade (1 ms)
  // and the spin (60 Hz) ticked between them.
  const auto& frames = watch->frames;
  ASSERT_GE(frames.size(), 4u);
  for (size_t i = 2; i < frames.size(); ++i) {
    EXPECT_LT(frames[i].first, frames[i - 1].first) << "fade in loading frame " << i;
  }
  EXPECT_LT(frames.back().second, frames[1].second) << "spin";
}

}  // namespace
}  // namespace game::apptest
