#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/present/particles/ParticleSettings.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace eng;

// Every setting away from its default, so a round trip that drops or bends one shows.
ParticleSettings EverySettingChanged() {
  ParticleSettings s;
  s.duration = 2.5f;
  s.loop = true;
  s.playOnAwake = true;
  s.maxParticles = 77;
  s.seed = 9;
  s.lifetime = {0.3f, 0.9f};
  s.speed = {-1, 4.5f};
  s.startSize = {0.05f, 0.2f};
  s.startSizeMultiplier = {3, 0.5f};
  s.startRotation = {0, 180};
  s.rotationSpeed = {-45, 45};
  s.flutter = {1, 2};
  s.startColor = {0.2f, 0.4f, 0.6f, 0.8f};
  s.palette = {Color::FromBytes(255, 90, 95), Color(0, 1, 0, 0.5f)};
  s.gravity = {0.5f, -9};
  s.drag = 1.5f;
  s.rate = 12;
  s.bursts = {{0, Range(10)}, {0.4f, Range(2, 6)}};
  s.shape = EmitterShape::Box;
  s.shapeSize = {2, 0.25f};
  s.radius = 1.5f;
  s.direction = 45;
  s.spread = 30;
  s.radial = true;
  s.colorOverLife = {{{0, Color::White()}, {1, Color(1, 1, 1, 0)}}};
  s.sizeOverLife = {{{0, 1}, {1, 0.25f}}};
  s.picture = ParticlePicture::Resource;
  s.pictureResource = "effects/star";
  s.space = SimulationSpace::Local;
  s.drawOrder = -7;
  return s;
}

TEST(ParticleSettingsJson, EverySettingSurvivesARoundTrip) {
  const ParticleSettings s = EverySettingChanged();
  LogCapture log;
  EXPECT_EQ(ParticleSettings::FromJson(s.ToJson(), "every setting"), s);
  EXPECT_EQ(ParticleSettings::Parse(s.ToJson().dump(), "every setting"), s);
  EXPECT_EQ(log.Records().size(), 0u);
  for (ParticlePicture picture : {ParticlePicture::Dot, ParticlePicture::Confetti, ParticlePicture::Square}) {
    ParticleSettings plain = s;
    plain.picture = picture;
    plain.pictureResource.clear();
    EXPECT_EQ(ParticleSettings::FromJson(plain.ToJson()), plain);
  }
}

TEST(ParticleSettingsJson, AuthoredFormsAreRead) {
  auto s = ParticleSettings::Parse(R"({
    "lifetime": [0.8, 0.4], "speed": 3, "startColor": "#FF800080", "palette": ["#000000", [0, 1, 0]],
    "bursts": [{"time": 0.2, "count": [5, 8]}, {}],
    "shape": {"type": "circle", "radius": 2, "spread": 90, "radial": true},
    "colorOverLife": [{"time": 1, "color": "#00000000"}, {"time": 0, "color": "#FFFFFF"}],
    "picture": {"resource": "effects/star"}, "space": "local", "drawOrder": -3
  })");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lifetime, Range(0.4f, 0.8f));  // given backwards, taken in order
  EXPECT_EQ(s->speed, Range(3));
  EXPECT_EQ(s->startColor, Color::FromBytes(255, 128, 0, 128));
  ASSERT_EQ(s->palette.size(), 2u);
  EXPECT_EQ(s->palette[1], Color(0, 1, 0, 1));
  ASSERT_EQ(s->bursts.size(), 2u);
  EXPECT_EQ(s->bursts[0].count, Range(5, 8));
  EXPECT_EQ(s->bursts[1].time, 0.0f);
  EXPECT_EQ(s->shape, EmitterShape::Circle);
  EXPECT_EQ(s->radius, 2.0f);
  EXPECT_TRUE(s->radial);
  EXPECT_EQ(s->colorOverLife.keys.front().time, 0.0f);  // keys sorted by time
  EXPECT_EQ(s->picture, ParticlePicture::Resource);
  EXPECT_EQ(s->pictureResource, "effects/star");
  EXPECT_EQ(s->space, SimulationSpace::Local);
  EXPECT_EQ(s->drawOrder, -3);
}

TEST(ParticleSettingsJson, BadValuesAreLoggedAndKeepTheirDefaults) {
  struct Case {
    const char* json;
    const char* logged;  // after "test effect: "
  };
  const Case cases[] = {
      {R"({"lifetime": 0})", "lifetime: expected a number from 0.001 to 3600, got 0"},
      {R"({"lifetime": [1, "x"]})", "lifetime[1]: expected a number, got string"},
      {R"({"speed": null})", "speed: expected a number or [min, max], got null"},
      {R"({"maxParticles": 2.5})", "maxParticles: expected an integer, got number"},
      {R"({"maxParticles": -1})", "maxParticles: expected an integer from 0 to 100000, got -1"},
      {R"({"maxParticles": 1e30})", "maxParticles: number out of range"},
      {R"({"loop": "yes"})", "loop: expected a boolean, got string"},
      {R"({"startColor": "#GG0000"})", "startColor: expected a colour"},
      {R"({"startColor": [1, 2, 0]})", "startColor[1]: expected a number from 0 to 1, got 2"},
      {R"({"gravity": [0]})", "gravity: expected [x, y], got array"},
      {R"({"gravity": [0, -1e300]})", "gravity[1]: number out of range"},
      {R"({"palette": ["#FF0000", 3]})", "palette[1]: expected a colour"},
      {R"({"bursts": [{"count": -2}]})", "bursts[0].count: expected a number from 0 to 100000, got -2"},
      {R"({"bursts": {"count": 2}})", "bursts: expected an array, got object"},
      {R"({"shape": {"type": "star"}})", "shape.type: expected \"point\", \"box\", \"line\" or \"circle\""},
      {R"({"shape": {"spread": 400}})", "shape.spread: expected a number from 0 to 360, got 400"},
      {R"({"shape": 3})", "shape: expected an object, got integer"},
      {R"({"colorOverLife": [{"time": 2, "color": "#FFFFFF"}]})", "colorOverLife[0].time: expected a number from 0 to 1, got 2"},
      {R"({"sizeOverLife": [{"time": 0}]})", "sizeOverLife[0].value: missing"},
      {R"({"picture": "star"})", "picture: expected \"dot\", \"confetti\" or \"square\""},
      {R"({"space": 1})", "space: expected \"world\" or \"local\""},
      {R"({"duration": 1e40})", "duration: number out of range"},
  };
  const ParticleSettings defaults;
  for (const Case& c : cases) {
    LogCapture log;
    auto s = ParticleSettings::Parse(c.json, "test effect");
    ASSERT_TRUE(s) << c.json;
    EXPECT_EQ(*s, defaults) << c.json;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u) << c.json;
    EXPECT_TRUE(log.ContainsFragment(std::string("test effect: ") + c.logged)) << c.json;
    EXPECT_TRUE(log.ContainsFragment("; the default is kept")) << c.json;
  }
}

TEST(ParticleSettingsJson, MalformedTextAndUnknownKeysAreReported) {
  LogCapture log;
  EXPECT_FALSE(ParticleSettings::Parse("{\"speed\": ", "broken"));
  EXPECT_TRUE(log.ContainsFragment("broken: speed: malformed JSON at line 1"));
  EXPECT_FALSE(ParticleSettings::Parse(R"({"rate": 1e400})", "huge"));
  EXPECT_TRUE(log.ContainsFragment("huge: rate: number out of range"));
  log.Clear();
  auto s = ParticleSettings::Parse(R"({"sped": 3})");
  ASSERT_TRUE(s);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.ContainsFragment("unknown particle setting \"sped\""));
  log.Clear();
  EXPECT_EQ(ParticleSettings::Parse("[1, 2]"), ParticleSettings());
  EXPECT_TRUE(log.ContainsFragment("must be a JSON object"));
}

class ParticleSettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Folder("Effects");
    Paths::SetAssetDir(dir_.Path());
  }
  void TearDown() override {
    ParticleSettings::ForgetAll();
    Paths::SetAssetDir({});
  }
  test::TempFolder dir_{"tubesort-particles"};
};

TEST_F(ParticleSettingsFiles, EffectsLoadFromRegisteredThenAssets) {
  std::ofstream(dir_ / "Effects/sparkle.json") << R"({"rate": 12, "picture": "square"})";
  std::ofstream(dir_ / "Effects/list.json") << "[]";
  std::ofstream(dir_ / "Effects/made.json") << R"({"rate": 99})";  // one made by code comes first
  ParticleSettings::Register("Effects/made", EverySettingChanged());

  auto sparkle = ParticleSettings::Load("Effects/sparkle");
  ASSERT_TRUE(sparkle);
  EXPECT_EQ(sparkle->rate, 12.0f);
  EXPECT_EQ(sparkle->picture, ParticlePicture::Square);
  EXPECT_EQ(ParticleSettings::Load("Effects/made"), EverySettingChanged());

  // An asset is read once; another asset folder has files of its own.
  std::ofstream(dir_ / "Effects/sparkle.json") << R"({"rate": 13})";
  EXPECT_EQ(ParticleSettings::Load("Effects/sparkle")->rate, 12.0f);
  const std::filesystem::path other = dir_.Folder("other/Effects").parent_path();
  std::ofstream(other / "Effects/sparkle.json") << R"({"rate": 14})";
  Paths::SetAssetDir(other);
  EXPECT_EQ(ParticleSettings::Load("Effects/sparkle")->rate, 14.0f);
  Paths::SetAssetDir(dir_.Path());
  ParticleSettings::ForgetAll();
  EXPECT_EQ(ParticleSettings::Load("Effects/sparkle")->rate, 13.0f);
  EXPECT_EQ(ParticleSettings::Load("Effects/made")->rate, 99.0f);

  LogCapture log;
  EXPECT_FALSE(ParticleSettings::Load("Effects/none"));
  EXPECT_TRUE(log.ContainsFragment("Missing resource"));
  EXPECT_FALSE(ParticleSettings::Load("Effects/list"));
  EXPECT_TRUE(log.ContainsFragment("must be a JSON object"));
}

}  // namespace
