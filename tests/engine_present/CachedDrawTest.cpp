// Frames drawn from the renderer's cache of unchanged drawables look exactly like frames where
// every drawable draws: each scene is stepped frame by frame, and every frame the cached
// picture is compared with the same frame drawn without the cache.
#include <functional>
#include <string>

#include "PresentFixture.h"
#include "engine/core/Tween.h"
#include "engine/present/Renderer.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"

namespace eng::test {
namespace {

constexpr int kTolerance = 2;  // per channel

class CachedDraw : public PresentFixture {
 protected:
  // Runs `frames` frames, calling `step` before each; every frame the cached picture must match
  // the uncached one. Returns how many frames showed part of the scene through the cached layer.
  int ExpectFramesMatch(int frames, const std::function<void(int)>& step) {
    int cachedFrames = 0;
    for (int frame = 0; frame < frames; ++frame) {
      step(frame);
      FrameRunner::Run(1);
      cachedFrames += Renderer::LastStats().cachedDrawables > 0;
      const Image cached = Capture::ReadScreen();
      const Image uncached = Capture::RenderScreenUncached();
      EXPECT_EQ(cached.PixelsDifferentFrom(uncached, kTolerance), 0u) << "frame " << frame;
    }
    return cachedFrames;
  }

  // Red, white and blue strips under a moving green square: the white strip is drawn above the
  // square, so the layer must not hold it while the square moves.
  SpriteRenderer& StripsAndMovingSquare() {
    AddSprite("red", Solid({1, 0, 0, 1}), {0, -5}, 0).SetSize({10, 4});
    AddSprite("blue", Solid({0, 0, 1, 1}), {0, 5}, 0).SetSize({10, 4});
    AddSprite("white", Solid({1, 1, 1, 0.5f}), {0, 0}, 2).SetSize({10, 2});
    return AddSprite("square", Solid({0, 1, 0, 1}), {-4, -8}, 1);
  }
};

TEST_F(CachedDraw, AMovingSpriteBetweenSteadyOnesMatchesEveryFrame) {
  SpriteRenderer& square = StripsAndMovingSquare();
  const int rest = Renderer::kSteadyFrames + 5;  // long enough for the layer to take the square
  const int cachedFrames = ExpectFramesMatch(30 + rest, [&](int frame) {
    // Moves for 15 frames, rests, then moves again.
    const int moved = frame < 15 ? frame : frame >= 15 + rest ? frame - rest : -1;
    if (moved >= 0) square.GetTransform().SetPosition({-4 + 0.3f * float(moved), -8 + 0.6f * float(moved), 0});
  });
  EXPECT_GT(cachedFrames, 20);
}

TEST_F(CachedDraw, ATweenOnASteadySpriteRedrawsTheLayer) {
  StripsAndMovingSquare();
  SpriteRenderer& red = AddSprite("red on top", Solid({1, 0, 0, 1}), {3, 3}, 0);
  const int settled = Renderer::kSteadyFrames + 2;  // the layer holds every sprite by then
  ExpectFramesMatch(settled + 40, [&](int frame) {
    if (frame == settled) DOColor(red, {0, 1, 1, 0.4f}, 0.3f);
    if (frame == settled + 30) red.SetDrawOrder(3);  // an order change alone moves it in front
  });
}

TEST_F(CachedDraw, AResizeAndACameraMoveRedrawEverything) {
  StripsAndMovingSquare();
  // Each change comes once the layer holds every sprite again.
  const int settled = Renderer::kSteadyFrames + 2;
  ExpectFramesMatch(5 * settled, [&](int frame) {
    if (frame == settled) {
      ASSERT_TRUE(Display::Resize(140, 120));
    }
    if (frame == 2 * settled) camera->GetTransform().SetPosition({1.5f, -2, camera->GetTransform().Position().z});
    if (frame == 3 * settled) camera->SetOrthographicSize(7);
    if (frame == 4 * settled) camera->SetBackgroundColor({0.2f, 0.1f, 0.3f, 1});
  });
}

TEST_F(CachedDraw, AUIScreenWithAMaskAFadeAndChangingImagesMatches) {
  AddSprite("board", Solid({0.3f, 0.6f, 0.3f, 1}), {0, 0}, 0).SetSize({8, 16});
  Object& canvasObject = GetWorld().CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>().SetReferenceResolution({100, 200});
  auto addImage = [&](const char* name, Object& parent, Vec2 position, Vec2 size, Color color) -> UIImage& {
    Object& o = GetWorld().CreateObject(name, &parent);
    o.AddComponent<UIRect>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    UIImage& image = o.AddComponent<UIImage>();
    image.SetColor(color);
    return image;
  };
  UIImage& panel = addImage("panel", canvasObject, {0, 0}, {80, 120}, {0, 0, 0, 0.6f});
  panel.GetObject().AddComponent<UIRectMask>();
  UIImage& sliding = addImage("sliding", panel.GetObject(), {-60, 0}, {60, 20}, {1, 1, 0, 1});
  addImage("steady", panel.GetObject(), {0, 40}, {40, 20}, {0, 1, 1, 1});
  UIImage& bar = addImage("bar", canvasObject, {0, -80}, {90, 10}, {1, 0.5f, 0, 1});
  bar.SetPicture(Solid({1, 1, 1, 1}));
  bar.SetType(ImageType::Filled);
  auto& group = panel.GetObject().AddComponent<CanvasGroup>();
  ExpectFramesMatch(40, [&](int frame) {
    if (frame < 20) sliding.GetObject().GetComponent<UIRect>()->SetAnchoredPosition({-60 + 6.0f * float(frame), 0});
    if (frame == 12) DOFade(group, 0.3f, 0.2f);
    if (frame >= 25 && frame < 32) bar.SetFillAmount(0.2f + 0.1f * float(frame - 25));
  });
  // Once the fade ends, the part-filled bar (drawn as triangles) rests like the rest.
  FrameRunner::Run(Renderer::kSteadyFrames + 2);
  EXPECT_FALSE(Renderer::LastStats().drawn);
}

TEST_F(CachedDraw, NothingIsDrawnWhileNothingChanges) {
  SpriteRenderer& square = StripsAndMovingSquare();
  FrameRunner::Run(Renderer::kSteadyFrames + 2);
  const Image rested = Capture::ReadScreen();
  FrameRunner::Run(1);
  EXPECT_FALSE(Renderer::LastStats().drawn);
  EXPECT_EQ(Renderer::LastStats().drawCalls, 0);
  EXPECT_EQ(Capture::ReadScreen().PixelsDifferentFrom(rested), 0u);

  square.GetTransform().SetPosition({2, 2, 0});
  FrameRunner::Run(1);
  EXPECT_TRUE(Renderer::LastStats().drawn);
  EXPECT_EQ(Capture::ReadScreen().PixelsDifferentFrom(Capture::RenderScreenUncached(), kTolerance), 0u);

  // Pixels changed inside a texture show without any other change.
  auto picture = square.GetPicture();
  FrameRunner::Run(Renderer::kSteadyFrames + 2);
  auto& pixels = picture->texture->MutablePixels();
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 255;
  picture->texture->MarkDirty();
  FrameRunner::Run(1);
  EXPECT_TRUE(Renderer::LastStats().drawn);
  EXPECT_EQ(Capture::ReadScreen().At(70, 80), (Pixel{255, 255, 0, 255}));
}

TEST_F(CachedDraw, ASteadySceneIsShownThroughTheLayerWithTheMovingSpriteOnTop) {
  SpriteRenderer& square = StripsAndMovingSquare();
  for (int frame = 0; frame < Renderer::kSteadyFrames + 4; ++frame) {
    square.GetTransform().SetPosition({-4 + 0.3f * float(frame), -8, 0});
    FrameRunner::Run(1);
  }
  const RenderStats stats = Renderer::LastStats();
  EXPECT_EQ(stats.cachedDrawables, 2);  // the red and blue strips: the white one is above the square
  EXPECT_FALSE(stats.layerComposed);
  EXPECT_EQ(stats.drawCalls, 2);  // the square and the white strip
}

}  // namespace
}  // namespace eng::test
