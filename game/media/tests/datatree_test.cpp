// The media that the game registers at start-up, each loaded through the registry from the
// built data tree: every file must be there and readable by its category's loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "game/core/log.h"
#include "game/media/media.h"
#include "runtime/core/paths.h"

namespace game {
namespace {

struct StartMedia {
  const char* cat;
  const char* key;
  const char* file;
  int option;
};

// The start-up's registrations, in their order.
constexpr StartMedia kStartMedia[] = {
    {"FNT", "LARGE", "Cinzel/CinzelMedium.otf", 100},
    {"MOD", "COMPASS", "nav/compass.b3d", 0},
    {"TEX", "COMPASSINLAY", "fx/compass.tga", 9},
    {"IMG", "CURSORIMAGE", "sword.png", 0},
    {"IMG", "LOGO", "logo.tga", 0},
    {"IMG", "BACKGROUND", "back.tga", 0},
    {"PIX", "BUTTON_ON", "button_on.png", 0},
    {"PIX", "BUTTON_OFF", "button_off.png", 0},
    {"FNT", "STANDARD", "Quintessential/Quintessential.otf", 42},
    {"FNT", "DEBUG", "Acorn/Acorn.otf", 16},
    {"FNT", "FPS", "Frapsy/Frapsy.otf", 24},
    {"MOD", "HAND", "nav/hand.b3d", 0},
    {"TEX", "NOTEX", "notex.png", 9},
    {"TEX", "SPHERE", "fx/sphere2.tga", 9},
    {"TEX", "SPHEREGLOW", "fx/glow.tga", 9},
    {"TEX", "SCROLL", "fx/scroll.tga", 11},
    {"TEX", "LIGHT", "fx/light.tga", 11},
    {"TEX", "LIGHTGLOW", "fx/lightglow.tga", 11},
    {"TEX", "RASTER", "fx/raster.tga", 11},
};

TEST(DataTree, EveryStartMediumLoadsFromTheBuiltTree) {
  LogEcho = 0;
  engine::StartNull(64, 64);
  TMedia::ResetRegistry();
  rt::ClearPathCache();
  // The media path is the folder above the data tree.
  MediaRegistry.path = std::string(VR_SHIPPED_DATA_DIR) + "/../";
  for (const StartMedia& m : kStartMedia) {
    const MediaRecord record = MediaRegistry.Load(m.cat, m.key, m.file, m.option, 0, 0, 0, 1, 1);
    EXPECT_EQ(record->err, 0) << record->path;
    EXPECT_GT(record->kb, 0) << record->path;
    EXPECT_TRUE(record->owned) << record->path;
  }
  // Fonts, pictures and models are the right kind of thing, not just files.
  EXPECT_TRUE(MediaRegistry.GetFont("LARGE"));
  EXPECT_EQ(MediaRegistry.GetPixmap("BUTTON_ON")->Width(), 1024);
  EXPECT_EQ(MediaRegistry.GetPixmap("BUTTON_OFF")->Height(), 128);
  EXPECT_GT(engine::CountSurfaces(MediaRegistry.GetMesh("HAND")) +
                engine::CountChildren(MediaRegistry.GetMesh("HAND")),
            0);
  TMedia::ResetRegistry();
  engine::EndGraphics();
}

}  // namespace
}  // namespace game
