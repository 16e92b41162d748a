/*
 * Checks pictures going out to PNG files and coming back: the screen, a camera's own view, and
 * textures loaded by resource path. Sprites are drawn through the fixture's 10 pixels per unit, so
 * the expected pixels follow from world positions. Bad input must give an empty result and a
 * logged error.
 */
#include <filesystem>
#include <fstream>

#include "PresentFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "tests/support/TempFolder.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

class Captures : public PresentFixture {
 protected:
  ::test::TempFolder folder{"tubesort-capture"};
  // Initialised from folder, so it must stay declared after it.
  const fs::path dir = folder.Path();
};

TEST_F(Captures, ScreenCaptureIsWrittenAndReadBackWithTheDrawnPixels) {
  AddSprite("red", Solid({1, 0, 0}), {-2, 5});  // pixels 25..35, 45..55
  AddSprite("blue", Solid({0, 0, 1}), {3, -7});  // pixels 75..85, 165..175
  FrameRunner::Run(1);
  const fs::path file = dir / "nested" / "shot.png";
  ASSERT_TRUE(Capture::SaveScreen(file));  // creates the missing folders

  const auto back = Image::LoadPng(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 100);
  EXPECT_EQ(back->height, 200);
  EXPECT_EQ(back->At(30, 50), kRed);
  EXPECT_EQ(back->At(80, 170), kBlue);
  EXPECT_EQ(back->At(50, 100), kBlack);
  EXPECT_EQ(back->At(-1, 0), Pixel{});  // outside: transparent
  // PNG is lossless, so every byte must match the screen, not just the sampled pixels.
  EXPECT_EQ(back->rgba, Capture::ReadScreen().rgba);
}

TEST_F(Captures, CameraViewRendersOffScreenAtItsOwnSizeWithTransparentBackground) {
  SpriteRenderer& sprite = AddSprite("half red", Solid({1, 0, 0}), {0, 0});
  sprite.SetAlpha(0.5f);
  // 40 x 40 pixels of a view 20 units high: 2 pixels per unit, the 1-unit sprite is 2 pixels.
  camera->SetOrthographicSize(10);
  const Image view = Capture::RenderCamera(*camera, 40, 40, Color::Clear());
  ASSERT_EQ(view.width, 40);
  EXPECT_EQ(view.At(0, 0).a, 0);
  const Pixel centre = view.At(20, 20);
  // Half of 255 is 127.5; the tolerance covers rounding while blending.
  EXPECT_NEAR(centre.a, 128, 2);
  EXPECT_GT(centre.r, 245);  // straight alpha: the colour is not darkened
  // The display's own size is back for normal drawing.
  EXPECT_EQ(camera->TargetSize(), Vec2(100, 200));
  EXPECT_EQ(Capture::RenderScreen().width, 100);
}

TEST_F(Captures, BadFilesAreLoggedAndGiveNothing) {
  LogCapture log;
  // An ofstream does not create folders, so the folder must exist before the damaged file is
  // written.
  fs::create_directories(dir);
  {
    // The inner scope closes the stream, so the bytes are on disk before the file is loaded.
    std::ofstream damaged(dir / "damaged.png", std::ios::binary);
    damaged << "\x89PNG\r\n\x1a\n not really";
  }
  EXPECT_FALSE(Image::LoadPng(dir / "damaged.png").has_value());
  EXPECT_FALSE(Image::LoadPng(dir / "missing.png").has_value());
  EXPECT_FALSE(Image{}.SavePng(dir / "empty.png"));
  EXPECT_EQ(Texture::LoadFile((dir / "damaged.png").string()), nullptr);
  EXPECT_EQ(Texture::Load("../outside"), nullptr);
  EXPECT_EQ(Picture::Load("no/such/picture"), nullptr);
  // One error for each of the six calls above: a failure is neither silent nor reported twice.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 6u);
}

TEST_F(Captures, PngPicturesLoadByResourcePathOnceAndDraw) {
  // A 10 x 10 green square saved under a temporary asset folder.
  Image square{10, 10, std::vector<uint8_t>(400, 255)};
  // Clears red and blue in each four-byte pixel, leaving green and alpha at 255.
  for (size_t i = 0; i < square.rgba.size(); i += 4) square.rgba[i] = square.rgba[i + 2] = 0;
  ASSERT_TRUE(square.SavePng(dir / "skins" / "green.png"));
  Paths::SetAssetDir(dir);
  // Drops textures loaded earlier, so the lookup really reads from the new asset folder.
  Texture::ClearCache();
  // Ten pixels at 10 pixels per unit make the 1 x 1 world size checked below.
  auto picture = Picture::Load("skins/green", 10);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Texture::Load("skins/green"), picture->texture);  // cached
  EXPECT_EQ(picture->WorldSize(), Vec2(1, 1));
  AddSprite("green", picture, {0, 0});
  EXPECT_EQ(Frame().At(50, 100), kGreen);
  Texture::ClearCache();
  Paths::SetAssetDir({});
}

}  // namespace
}  // namespace eng::test
