#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/present/particles/ParticlePresets.h"
#include "engine/present/particles/ParticleSettings.h"
#include "tests/support/TempFolder.h"

namespace {
using namespace eng;

TEST(ParticleSettingsJson, EveryPresetSurvivesARoundTrip) {
  ASSERT_EQ(ParticlePresets::Names().size(), 8u);
  for (const auto& name : ParticlePresets::Names()) {
    LogCapture log;
    auto preset = ParticlePresets::Find(name);
    ASSERT_TRUE(preset) << name;
    EXPECT_EQ(ParticleSettings::FromJson(preset->ToJson(), name), *preset) << name;
    EXPECT_EQ(log.Records().size(), 0u) << name;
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
    const char* key;
  };
  const Case cases[] = {
      {R"({"lifetime": 0})", "lifetime"},
      {R"({"lifetime": [1, "x"]})", "lifetime"},
      {R"({"speed": null})", "speed"},
      {R"({"maxParticles": 2.5})", "maxParticles"},
      {R"({"maxParticles": -1})", "maxParticles"},
      {R"({"loop": "yes"})", "loop"},
      {R"({"startColor": "#GG0000"})", "startColor"},
      {R"({"startColor": [1, 2, 0]})", "startColor"},
      {R"({"gravity": [0]})", "gravity"},
      {R"({"palette": ["#FF0000", 3]})", "palette"},
      {R"({"bursts": [{"count": -2}]})", "bursts"},
      {R"({"bursts": {"count": 2}})", "bursts"},
      {R"({"shape": {"type": "star"}})", "type"},
      {R"({"shape": {"spread": 400}})", "spread"},
      {R"({"shape": 3})", "shape"},
      {R"({"colorOverLife": [{"time": 2, "color": "#FFFFFF"}]})", "colorOverLife"},
      {R"({"sizeOverLife": [{"time": 0}]})", "sizeOverLife"},
      {R"({"picture": "star"})", "picture"},
      {R"({"space": 1})", "space"},
      {R"({"duration": 1e40})", "duration"},
  };
  const ParticleSettings defaults;
  for (const Case& c : cases) {
    LogCapture log;
    auto s = ParticleSettings::Parse(c.json, "test effect");
    ASSERT_TRUE(s) << c.json;
    EXPECT_EQ(*s, defaults) << c.json;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u) << c.json;
    EXPECT_TRUE(log.ContainsFragment(std::string("\"") + c.key + "\"")) << c.json;
  }
}

TEST(ParticleSettingsJson, MalformedTextAndUnknownKeysAreReported) {
  LogCapture log;
  EXPECT_FALSE(ParticleSettings::Parse("{\"speed\": ", "broken"));
  EXPECT_TRUE(log.ContainsFragment("broken: malformed JSON"));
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
    Paths::SetAssetDir({});
  }
  test::TempFolder dir_{"tubesort-particles"};
};

TEST_F(ParticleSettingsFiles, EffectsLoadFromPresetsThenAssets) {
  std::ofstream(dir_ / "Effects/sparkle.json") << R"({"rate": 12, "picture": "square"})";
  std::ofstream(dir_ / "Effects/list.json") << "[]";
  std::ofstream(dir_ / "Effects/peng.json") << R"({"rate": 99})";  // a preset takes precedence

  auto sparkle = ParticleSettings::Load("Effects/sparkle");
  ASSERT_TRUE(sparkle);
  EXPECT_EQ(sparkle->rate, 12.0f);
  EXPECT_EQ(sparkle->picture, ParticlePicture::Square);
  EXPECT_EQ(ParticleSettings::Load(effects::kPeng), ParticlePresets::Find(effects::kPeng));

  LogCapture log;
  EXPECT_FALSE(ParticleSettings::Load("Effects/none"));
  EXPECT_TRUE(log.ContainsFragment("Missing resource"));
  EXPECT_FALSE(ParticleSettings::Load("Effects/list"));
  EXPECT_TRUE(log.ContainsFragment("must be a JSON object"));
}

}  // namespace
