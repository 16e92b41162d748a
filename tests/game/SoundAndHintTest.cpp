/*
 * Sets the player's stored switches and level counter, runs the real game and reads the outcome
 * from the mixer group, the music source, a fake haptics service and the hint controller. Settings
 * that must hold at start-up are stored before StartGame. The fade checks step a set number of
 * seconds and then compare volumes.
 */
#include "GameFixture.h"
#include "engine/present/audio/AudioMixerGroup.h"
#include "engine/present/audio/AudioSource.h"
#include "gameplay/hint/HintController.h"
#include "doubles/FakeServices.h"
#include "levels/flow/GameController.h"
#include "platform/Services.h"
#include "playerdata/PersistentData.h"
#include "ui/panels/UiController.h"
#include "ui/sound/SoundController.h"

using namespace testing_game;
using nController::PersistentData;
using nController::SoundController;

namespace {

float MixerDb() {
  float db = 0;
  SoundController::GameMixer()->GetFloat("Volume", db);
  return db;
}

TEST_F(GameTest, TheMixerFollowsTheSoundSwitch) {
  PersistentData::Init();
  PersistentData::Sound().Value(false);
  StartGame();
  eng::FrameRunner::Run(2);
  EXPECT_EQ(MixerDb(), -80.0f) << "sound off at start-up";
  PersistentData::Sound().Value(true);
  EXPECT_EQ(MixerDb(), 0.0f) << "at once, also while music plays";
  // The board's own sounds go through the same group, so the switch mutes them too.
  int boardSources = 0;
  for (const auto* source : scene_.board->GetComponentsInChildren<eng::AudioSource>(true)) {
    EXPECT_EQ(source->OutputGroup(), SoundController::GameMixer()) << source->GetObject().Name();
    ++boardSources;
  }
  // Without this count the loop above would also pass on a board with no audio sources.
  EXPECT_GT(boardSources, 0);
}

TEST_F(GameTest, TheMusicStartsOnceAndFadesOutOnTheMenu) {
  StartGame();
  ASSERT_TRUE(WaitUntilPlaying());
  auto* sound = SoundController::gInstance;
  ASSERT_TRUE(sound->musicLoop->IsPlaying());
  eng::FrameRunner::RunSeconds(1.2f);
  EXPECT_NEAR(sound->musicLoop->Volume(), 0.1f, 1e-3);
  sound->PlayMusicLoop();  // the in-game panel shown again: nothing restarts
  EXPECT_NEAR(sound->musicLoop->Volume(), 0.1f, 1e-3);
  nUI::UiController::gInstance->ShowMenu();
  // Half a second into the fade the volume lies strictly between 0 and 0.1; after 0.7 s more, 1.2
  // s in all, the music has stopped.
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_GT(sound->musicLoop->Volume(), 0.0f);
  EXPECT_LT(sound->musicLoop->Volume(), 0.1f);
  eng::FrameRunner::RunSeconds(0.7f);
  EXPECT_FALSE(sound->musicLoop->IsPlaying());
}

TEST_F(GameTest, TheWinVibratesOnlyWithTheSwitchOn) {
  for (bool vibration : {true, false}) {
    RestartProcess();
    // Each pass gets its own fake, so pulses from the first pass cannot count in the second.
    auto haptics = std::make_shared<doubles::FakeHaptics>();
    platform::Services::Install({.haptics = haptics});
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(0);  // a new player again: the game opens level 1
    PersistentData::Vibration().Value(vibration);
    StartGame();
    ASSERT_TRUE(WaitUntilPlaying());
    gameplay().CheatWin();
    eng::FrameRunner::RunSeconds(1.2f);
    // The empty check comes first because back() needs an element. Only the last pulse is
    // compared, so earlier ones do not affect the result.
    const bool longPulse = !haptics->pulses.empty() && haptics->pulses.back() == 100;
    EXPECT_EQ(longPulse, vibration) << "vibration " << vibration;
  }
}

TEST_F(GameTest, FromShownLevelElevenTheHintIsTheAddTubePointer) {
  PersistentData::Init();
  // These values sit on both sides of the change: 9 is shown as level 10 and expects type 0, 10 is
  // shown as level 11 and expects type 1.
  for (int level : {9, 10}) {
    PersistentData::PlayingLevel().Value(level);
    StartGame(/*startFlow=*/false);
    eng::FrameRunner::Run(2);
    nController::GameController::PlayNormalLevel();
    ASSERT_TRUE(WaitUntilPlaying());
    EXPECT_EQ(nController::HintController::gInstance->hintType, level > 9 ? 1 : 0) << "shown level " << level + 1;
  }
}

}  // namespace
