// Extension functions and the logger.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "ToolkitFixture.h"
#include "engine/present/SpriteRenderer.h"
#include "ui/toolkit/Extensions.h"
#include "ui/toolkit/Logger.h"

namespace toolkit_test {
namespace {

using namespace lib::tarn;

// Zeros go between the sign and the digits, so -7 gives -007, and longer numbers are never cut.
// The smallest int is included because its positive counterpart does not fit in an int.
TEST(To000NumberTest, PadsToAtLeastThreeDigits) {
  struct Case {
    int n;
    const char* text;
  };
  for (const Case& c : {Case{7, "007"}, Case{42, "042"}, Case{123, "123"}, Case{0, "000"}, Case{1000, "1000"},
                        Case{-7, "-007"}, Case{std::numeric_limits<int>::min(), "-2147483648"}})
    EXPECT_EQ(To000Number(c.n), c.text) << c.n;
}

TEST(GetColorFromHexTest, ReadsHtmlColoursAndAnswersTransparentBlackOtherwise) {
  struct Case {
    const char* text;
    eng::Color color;
  };
  // Short forms double each digit, so the final 8 of #0F08 becomes 0x88, an alpha of 136. The
  // eight-digit form carries alpha last, where 80 is 128. The hash may be missing before hex
  // digits, and names ignore case.
  const Case good[] = {
      {"#FF0000", {1, 0, 0, 1}},
      {"#00ff0080", eng::Color::FromBytes(0, 255, 0, 128)},
      {"#0F0", {0, 1, 0, 1}},
      {"#0F08", eng::Color::FromBytes(0, 255, 0, 136)},
      {"3366CC", eng::Color::FromBytes(0x33, 0x66, 0xCC)},
      {"red", {1, 0, 0, 1}},
      {"Orange", eng::Color::FromBytes(255, 165, 0)},
  };
  for (const Case& c : good) {
    // Names the input in any failure below, since the four channel checks do not mention it.
    SCOPED_TRACE(c.text);
    const eng::Color parsed = GetColorFromHex(c.text);
    EXPECT_NEAR(parsed.r, c.color.r, 1e-6f);
    EXPECT_NEAR(parsed.g, c.color.g, 1e-6f);
    EXPECT_NEAR(parsed.b, c.color.b, 1e-6f);
    EXPECT_NEAR(parsed.a, c.color.a, 1e-6f);
  }
  // Covers wrong digit counts (5 and 7), letters outside hex, a doubled hash and a leading space,
  // which is not trimmed.
  for (const char* bad : {"", "#", "#12345", "#GG0000", "#FF00000", "not a colour", "##FF0000", " #FF0000"})
    EXPECT_EQ(GetColorFromHex(bad), eng::Color::Clear()) << '"' << bad << '"';
}

TEST(GetRandomElementsTest, TakesDistinctElementsOfTheList) {
  const std::vector<int> list{1, 2, 3, 4, 5};
  const auto three = GetRandomElements(list, 3);
  ASSERT_EQ(three.size(), 3u);
  // The list has no repeats, so a set of three values means three different elements were taken.
  EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
  for (int v : three) EXPECT_NE(std::find(list.begin(), list.end(), v), list.end());

  // Asking for more than the list holds gives the whole list. Its order is random, hence the sort
  // before comparing.
  auto all = GetRandomElements(list, 10);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, list);
  EXPECT_TRUE(GetRandomElements(list, 0).empty());
  EXPECT_TRUE(GetRandomElements(list, -2).empty());
  EXPECT_TRUE(GetRandomElements(std::vector<int>{}, 2).empty());

  // Every order turns up: 200 draws of a 3-element list miss one of the 6 orders with
  // a chance far below one in a billion.
  std::set<std::vector<int>> orders;
  // Checks that the result is shuffled, not merely chosen and left in list order. With fair draws
  // one given order is missed with a chance of (5/6)^200, about 1.5e-16.
  for (int i = 0; i < 200; ++i) orders.insert(GetRandomElements(std::vector<int>{1, 2, 3}, 3));
  EXPECT_EQ(orders.size(), 6u);
}

TEST(LoggerTest, WrapsMessagesInGreenWhileEnabled) {
  eng::LogCapture log;
  nLogger::L::Log("Coins: 10");
  EXPECT_TRUE(log.Contains("<color=green>Coins: 10</color>"));
  // EnableLog is shared by the whole process, so it must be switched back on or later tests would
  // lose their messages.
  nLogger::L::EnableLog = false;
  nLogger::L::Log("hidden");
  nLogger::L::EnableLog = true;
  // One record in all shows that the second message was dropped entirely, not just left without
  // its colour.
  EXPECT_EQ(log.Records().size(), 1u);
}

using ExtensionsTest = ToolkitFixture;

TEST_F(ExtensionsTest, CameraSpanAndVisibility) {
  // Half-height 10 on a 540 x 960 screen.
  EXPECT_FLOAT_EQ(VisibleHeight(*camera), 20.0f);
  // The height of 20 times 540 / 960 is 11.25. The range value scales half of that, so 1 is the
  // right edge at 5.625 and -0.5 lies halfway to the left edge.
  EXPECT_FLOAT_EQ(VisibleWidth(*camera), 11.25f);
  EXPECT_FLOAT_EQ(GetWidthPositionConvertedFromRange(*camera, 1.0f), 5.625f);
  EXPECT_FLOAT_EQ(GetWidthPositionConvertedFromRange(*camera, -0.5f), -2.8125f);

  std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  auto picture = eng::Picture::FromTexture(eng::Texture::FromPixels(4, 4, std::move(pixels)), 4, {0.5f, 0.5f}, {});
  eng::Object& object = eng::GetWorld().CreateObject("Ball");
  auto& sprite = object.AddComponent<eng::SpriteRenderer>(picture);  // one unit square
  for (float x : {0.0f, 6.0f, -6.0f}) {  // the right edge is at 5.625; a half-unit sprite reaches in
    object.GetTransform().SetPosition({x, 0, 0});
    EXPECT_TRUE(IsObjectVisible(*camera, sprite)) << x;
  }
  // Both positions are out by more than the sprite's half unit: 7 - 0.5 = 6.5 is past 5.625, and
  // 11 - 0.5 = 10.5 is past 10. At 6 above, the near edge at 5.5 was still inside.
  for (eng::Vec3 far : {eng::Vec3{7, 0, 0}, eng::Vec3{0, 11, 0}}) {
    object.GetTransform().SetPosition(far);
    EXPECT_FALSE(IsObjectVisible(*camera, sprite)) << far.x << "," << far.y;
  }
}

TEST_F(ExtensionsTest, GetChildWithNameByNameOrPath) {
  eng::Object& root = eng::GetWorld().CreateObject("Root");
  eng::Object& frame = eng::GetWorld().CreateObject("Frame", &root);
  eng::Object& title = eng::GetWorld().CreateObject("Title", &frame);
  EXPECT_EQ(GetChildWithName(root, "Frame"), &frame);
  EXPECT_EQ(GetChildWithName(root, "Frame/Title"), &title);
  EXPECT_EQ(GetChildWithName(root, "Title"), nullptr);  // not a direct child
  // An empty name finds nothing; it does not stand for the root itself.
  EXPECT_EQ(GetChildWithName(root, ""), nullptr);
  EXPECT_EQ(ToVector2({1, 2, 3}), (eng::Vec2{1, 2}));
}

TEST_F(ExtensionsTest, DOFillAmountClampsItsEnd) {
  eng::Object& object = AddElement("Bar", {0, 0});
  auto* image = object.GetComponent<eng::UIImage>();
  image->SetType(eng::ImageType::Filled);
  struct Case {
    float end;
    float reached;
  };
  // Ends outside 0 to 1 stop at the nearer bound. NaN needs a case of its own because it compares
  // false with both bounds, and it must end at 0.
  for (const Case& c : {Case{1.7f, 1.0f}, Case{-3.0f, 0.0f}, Case{0.4f, 0.4f}, Case{std::nanf(""), 0.0f}}) {
    // Starting from 0.5, which is none of the expected ends, makes every case really move the bar.
    image->SetFillAmount(0.5f);
    auto tween = lib::tarn::DOFillAmount(*image, c.end, 0.1f);
    eng::FrameRunner::RunSeconds(0.2f);
    EXPECT_NEAR(image->FillAmount(), c.reached, 1e-6f) << c.end;
    EXPECT_FALSE(tween.IsActive());
  }
}

}  // namespace
}  // namespace toolkit_test
