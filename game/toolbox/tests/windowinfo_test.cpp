// Window and task-bar records: layouts, the task bar from the display areas, window records.
#include "game/toolbox/windowinfo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>

#include "runtime/core/pixmap.h"

namespace game {
namespace {

// The offsets follow from the field sizes: three 32-bit fields precede uEdge, so it sits at 3 * 4
// = 12. The two 16-bit fields of TWindowInfo share the last four bytes, at 56 and 58; swapping two
// fields of one size would keep the total size but can show up here.
TEST(WindowRecordsTest, LayoutsMatchTheSystemRecords) {
  EXPECT_EQ(offsetof(APPBARDATA, uEdge), 12u);
  EXPECT_EQ(offsetof(APPBARDATA, _top), 20u);
  EXPECT_EQ(offsetof(APPBARDATA, _bottom), 28u);
  EXPECT_EQ(offsetof(APPBARDATA, lParam), 32u);
  EXPECT_EQ(offsetof(TWindowInfo, cl), 20u);
  EXPECT_EQ(offsetof(TWindowInfo, dwStyle), 36u);
  EXPECT_EQ(offsetof(TWindowInfo, cyWindowBorders), 52u);
  EXPECT_EQ(offsetof(TWindowInfo, atomWindowType), 56u);
  EXPECT_EQ(offsetof(TWindowInfo, wCreatorVersion), 58u);
  const APPBARDATA bar;
  const TWindowInfo info;
  // An OR of the fields is 0 exactly when each of them is 0, so one check covers the whole group.
  EXPECT_EQ(bar.cbSize | bar._left | bar._bottom | bar.lParam, 0);
  EXPECT_EQ(info.cbSize | info.wb | info.dwStyle | info.atomWindowType | info.wCreatorVersion, 0);
}

TEST(WindowRecordsTest, TaskbarFromTheUsableArea) {
  struct Case {
    const char* name;
    rt::Rect full, usable;
    int32_t edge;
    int height;
  } cases[] = {
      {"bottom", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, ABE_BOTTOM, 40},
      {"top", {0, 0, 1920, 1080}, {0, 28, 1920, 1052}, ABE_TOP, 28},
      {"left", {0, 0, 1920, 1080}, {48, 0, 1872, 1080}, ABE_LEFT, 1080},
      {"right", {0, 0, 1920, 1080}, {0, 0, 1870, 1080}, ABE_RIGHT, 1080},
      {"second display", {1920, 0, 1280, 1024}, {1920, 0, 1280, 994}, ABE_BOTTOM, 30},
      {"top and bottom: the larger", {0, 0, 1920, 1080}, {0, 20, 1920, 1020}, ABE_BOTTOM, 40},
  };
  // A panel at the left or right spans the display's whole height, so those cases expect 1080 and
  // not the panel's width. In the last case the gaps are 1080 - 1040 = 40 below and 20 above, and
  // the bottom wins.
  for (const Case& c : cases) {
    const APPBARDATA bar = TaskbarRecord(c.full, c.usable);
    EXPECT_EQ(bar.cbSize, 36) << c.name;
    EXPECT_EQ(bar.uEdge, c.edge) << c.name;
    EXPECT_EQ(bar._bottom - bar._top, c.height) << c.name;
  }
  const APPBARDATA none = TaskbarRecord({0, 0, 1920, 1080}, {0, 0, 1920, 1080});
  EXPECT_EQ(none.cbSize, 36);
  EXPECT_EQ(none._bottom - none._top, 0);
}

TEST(WindowRecordsTest, NoWindowGivesTheEmptyRecord) {
  const TWindowInfo info = GetWindowInfoRec(nullptr);
  EXPECT_EQ(info.cbSize, 60);
  EXPECT_EQ(info.wl | info.wr | info.cr | info.dwStyle, 0);
  EXPECT_FALSE(SetWindowIconFromExe("icon.png", nullptr));
}

TEST(WindowRecordsTest, WindowRecordAndIconOfARealWindow) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
  rt::GraphicsSettings s;
  s.width = 320;
  s.height = 240;
  s.x = 100;
  s.y = 50;
  auto window = rt::GraphicsWindow::Open(s);
  ASSERT_NE(window, nullptr) << rt::LastGraphicsError();
  const TWindowInfo info = GetWindowInfoRec(window.get());
  EXPECT_EQ(info.cbSize, 60);
  EXPECT_EQ(info.cr - info.cl, 320);
  EXPECT_EQ(info.cb - info.ct, 240);
  EXPECT_EQ(info.dwStyle & WS_POPUP, WS_POPUP) << "borderless";
  // Less or equal, because a window without a frame has both left edges at the same place.
  EXPECT_LE(info.wl, info.cl);

  ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(32, 32, 0xFF00FF00u), "icon.png"));
  EXPECT_TRUE(SetWindowIconFromExe("icon.png", window.get()));
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // next line tries to load it as an image.
  std::ofstream("program.exe") << "MZ not an image";
  EXPECT_FALSE(SetWindowIconFromExe("program.exe", window.get()));
  EXPECT_FALSE(SetWindowIconFromExe("missing.png", window.get()));
}

}  // namespace
}  // namespace game
