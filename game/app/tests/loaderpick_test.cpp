// The first loading picture of a run is entry 0 (the title picture when one was found); later
// picks are entries of the list. The no-repeat history is process-wide, so this test has an
// executable of its own.
#include <gtest/gtest.h>

#include "game/app/mapswitch.h"

namespace game {
namespace {

TEST(GameLoaderPick, FirstPickIsEntryZeroThenEntriesOfTheList) {
  LoaderBackgroundList.clear();
  EXPECT_EQ(PickLoaderBackground(), -1);
  LoaderBackgroundList = {"title.tga", "a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
  EXPECT_EQ(PickLoaderBackground(), 0);
  bool other = false;
  for (int i = 0; i < 50; ++i) {
    const int k = PickLoaderBackground();
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 6);
    other = other || k != 0;
  }
  EXPECT_TRUE(other);
}

}  // namespace
}  // namespace game
