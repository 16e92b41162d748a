/*
 * Drives AudioSource components on the engine clock and checks their logical state, such as
 * playing, time and voices, next to the volume on the mixer channel. Tests build a source, change
 * it, let FrameRunner pass time and then compare; many of the times lie a little before or after
 * the moment a sound should end. The parameterised suites run with a device and without one, and
 * the mixer suite adds groups whose decibel levels scale the sources routed to them.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/present/audio/AudioMixerGroup.h"
#include "engine/present/audio/AudioSource.h"

namespace {
using namespace eng;
using audiotest::Sine;

class AudioSourceTest : public audiotest::AudioDeviceTest {
 protected:
  // The world holds the object, so the reference must not be used after the object is destroyed or
  // the engine reset. A null clip is allowed, as the one-shot test has no main clip.
  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
    auto& source = GetWorld().CreateObject(name).AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    return source;
  }
  // The mixer channel volume expected for a heard volume, or -1 without a device.
  int ExpectedDeviceVolume(float heard) const {
    return WithDevice() ? AudioSystem::GainToDeviceVolume(heard) : -1;
  }
};

TEST_P(AudioSourceTest, PlayingLastsTheClipLengthOnTheEngineClock) {
  auto& source = MakeSource(Sine(0.5f));
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(AudioSystem::Get().HasDevice(), WithDevice());
  FrameRunner::RunSeconds(0.4f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.4f, 0.02f);
  FrameRunner::RunSeconds(0.15f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.VoiceCount(), 0u);
  EXPECT_EQ(source.DeviceVolume(), -1);
}

TEST_P(AudioSourceTest, SoundKeepsGoingWhileGameTimeIsStopped) {
  auto& source = MakeSource(Sine(0.5f));
  Time::SetTimeScale(0);
  source.Play();
  FrameRunner::RunSeconds(0.6f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, StopEndsAtOnceAndReleasesTheChannel) {
  auto& source = MakeSource(Sine(1.0f));
  source.Play();
  EXPECT_EQ(source.DeviceVolume(), ExpectedDeviceVolume(1.0f));
  FrameRunner::RunSeconds(0.1f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.DeviceVolume(), -1);
  EXPECT_EQ(source.PlaybackTime(), 0.0f);
}

TEST_P(AudioSourceTest, LoopingPlaysOnPastTheClipAndWrapsItsTime) {
  auto& source = MakeSource(Sine(0.5f));
  source.SetLoop(true);
  source.Play();
  // 1.3 s is two passes of 0.5 s with 0.3 s left over, which is the time expected below.
  FrameRunner::RunSeconds(1.3f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.3f, 0.02f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  auto& source = MakeSource(Sine(0.5f));
  source.Play();
  FrameRunner::RunSeconds(0.3f);
  // Replaces the running voice instead of adding one. 0.6 s pass in total, more than the 0.5 s
  // clip, so the source still plays at the end only because its time began again here.
  source.Play();
  EXPECT_EQ(source.VoiceCount(), 1u);
  FrameRunner::RunSeconds(0.3f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.3f, 0.02f);
}

TEST_P(AudioSourceTest, OneShotsSoundOnTopAndStopEndsThem) {
  auto& source = MakeSource(nullptr);
  source.PlayOneShot(Sine(0.2f), 0.5f);
  source.PlayOneShot(Sine(0.4f), 0.5f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.VoiceCount(), 2u);
  FrameRunner::RunSeconds(0.25f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.VoiceCount(), 1u);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // A one-shot does not count as the main clip.
  EXPECT_EQ(source.PlaybackTime(), 0.0f);
}

TEST_P(AudioSourceTest, DisablingOrDeactivatingStopsTheSource) {
  auto& source = MakeSource(Sine(1.0f));
  source.Play();
  source.SetEnabled(false);
  EXPECT_FALSE(source.IsPlaying());
  source.SetEnabled(true);
  source.Play();
  source.GetObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
  auto& object = GetWorld().CreateObject("music");
  // Inactive during set-up, so the clip and the flag are in place before SetActive(true) enables
  // the source.
  object.SetActive(false);
  auto& source = object.AddComponent<AudioSource>();
  source.SetClip(Sine(1.0f));
  source.SetPlayOnAwake(true);
  EXPECT_FALSE(source.IsPlaying());
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayingWhatCannotPlayIsLoggedAndIgnored) {
  LogCapture log;
  auto& silent = MakeSource(nullptr, "empty");
  silent.Play();
  EXPECT_FALSE(silent.IsPlaying());
  EXPECT_TRUE(log.ContainsFragment("has no clip"));
  silent.PlayOneShot(nullptr);
  EXPECT_TRUE(log.ContainsFragment("no clip for a one-shot"));

  auto& hidden = MakeSource(Sine(0.5f), "hidden");
  hidden.GetObject().SetActive(false);
  hidden.Play();
  EXPECT_FALSE(hidden.IsPlaying());
  EXPECT_TRUE(log.ContainsFragment("not active and enabled"));
}

TEST_P(AudioSourceTest, DestroyingAPlayingSourceIsSafe) {
  auto& source = MakeSource(Sine(1.0f));
  source.SetLoop(true);
  source.Play();
  // The fade would last 1 s, so it is still active when its target is destroyed. Three frames
  // later no tween may be left; `source` must not be touched after Destroy.
  source.DOFade(0, 1);
  GetWorld().Destroy(source.GetObject());
  FrameRunner::Run(3);
  EXPECT_EQ(TweenSystem::Instance().ActiveCount(), 0u);
}

TEST_P(AudioSourceTest, PitchShortensOrLengthensWhatIsHeard) {
  auto& source = MakeSource(Sine(0.5f));
  // 0.5 s at pitch 2 lasts 0.25 s: playing at 0.2, over at 0.3. At pitch 0.5 it lasts 1 s: playing
  // at 0.9, over at 1.05.
  source.SetPitch(2);
  source.Play();
  FrameRunner::RunSeconds(0.2f);
  EXPECT_TRUE(source.IsPlaying());
  FrameRunner::RunSeconds(0.1f);
  EXPECT_FALSE(source.IsPlaying());

  source.SetPitch(0.5f);
  source.Play();
  FrameRunner::RunSeconds(0.9f);
  EXPECT_TRUE(source.IsPlaying());
  FrameRunner::RunSeconds(0.15f);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, RandomInsertPitchesShareAFewResampledClips) {
  auto clip = Sine(0.2f);
  auto& source = MakeSource(clip);
  for (int i = 0; i < 200; ++i) {
    // Spreads pitches over 0.9 to 1.0 the same way on every run: i = 1 gives 7919 % 1000 = 919 and
    // a pitch of about 0.992, which shares the 0.99 step with others.
    source.SetPitch(0.9f + 0.1f * float((i * 7919) % 1000) / 999.0f);
    source.Play();
  }
  EXPECT_LE(clip->CachedPitchCount(), 11u);  // 0.90 .. 1.00 in steps of 0.01, 1.00 being the clip
}

TEST_P(AudioSourceTest, FadeMovesTheVolumeAndCanBeCancelled) {
  auto& source = MakeSource(Sine(3.0f));
  source.SetVolume(0);
  source.Play();
  source.DOFade(0.1f, 1.0f).SetEase(Ease::Linear);
  FrameRunner::RunSeconds(0.5f);
  EXPECT_NEAR(source.Volume(), 0.05f, 0.005f);
  FrameRunner::RunSeconds(0.55f);
  EXPECT_FLOAT_EQ(source.Volume(), 0.1f);
  EXPECT_EQ(source.DeviceVolume(), ExpectedDeviceVolume(0.1f));

  source.DOFade(0, 1.0f);
  FrameRunner::RunSeconds(0.3f);
  // The source itself is the tween's target. Killing the fade must leave the volume where it
  // stands, neither jumping to 0 nor moving on.
  TweenSystem::Instance().KillTarget(&source);
  const float held = source.Volume();
  EXPECT_GT(held, 0.0f);
  FrameRunner::RunSeconds(1.0f);
  EXPECT_EQ(source.Volume(), held);
}

// Inherits the source helpers and the device parameter, but as a suite of its own needs its own
// instantiation at the end.
class AudioMixerTest : public AudioSourceTest {};

TEST_P(AudioMixerTest, MuteAndRestoreReachEveryRoutedSourceWhilePlaying) {
  auto master = AudioMixerGroup::Create("Master");
  auto& music = MakeSource(Sine(2.0f), "music");
  auto& effect = MakeSource(Sine(2.0f), "effect");
  auto& outside = MakeSource(Sine(2.0f), "outside");
  music.SetVolume(0.5f);
  music.SetLoop(true);
  music.SetOutputGroup(master);
  effect.SetOutputGroup(master);
  for (AudioSource* source : {&music, &effect, &outside}) source->Play();

  // No frame runs between this and the checks, so a group change has to reach playing voices at
  // once. -80 dB counts as full silence, a gain of exactly 0, while `outside` has no group and
  // must not change.
  ASSERT_TRUE(master->SetFloat("Volume", -80));
  for (AudioSource* routed : {&music, &effect}) {
    EXPECT_EQ(routed->EffectiveVolume(), 0.0f);
    EXPECT_EQ(routed->DeviceVolume(), ExpectedDeviceVolume(0));
    EXPECT_TRUE(routed->IsPlaying());  // muted, not stopped
  }
  EXPECT_EQ(outside.EffectiveVolume(), 1.0f);
  EXPECT_EQ(outside.DeviceVolume(), ExpectedDeviceVolume(1));

  FrameRunner::RunSeconds(0.5f);
  ASSERT_TRUE(master->SetFloat("Volume", 0));
  EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.5f);
  EXPECT_EQ(music.DeviceVolume(), ExpectedDeviceVolume(0.5f));
  EXPECT_FLOAT_EQ(effect.EffectiveVolume(), 1.0f);
  EXPECT_EQ(effect.DeviceVolume(), ExpectedDeviceVolume(1));
  EXPECT_NEAR(music.PlaybackTime(), 0.5f, 0.02f);  // the mute did not restart anything
}

TEST_P(AudioMixerTest, SoundStartedWhileMutedStartsSilent) {
  auto master = AudioMixerGroup::Create("Master");
  master->SetFloat("Volume", -80);
  auto& effect = MakeSource(Sine(0.5f));
  effect.SetOutputGroup(master);
  effect.Play();
  effect.PlayOneShot(Sine(0.3f));
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_EQ(effect.DeviceVolume(), ExpectedDeviceVolume(0));
}

TEST_P(AudioMixerTest, NestedGroupsMultiplyTheirGains) {
  auto master = AudioMixerGroup::Create("Master");
  auto effects = AudioMixerGroup::Create("Effects", master);
  auto& source = MakeSource(Sine(1.0f));
  source.SetOutputGroup(effects);
  source.Play();
  // 10^(-6.0206 / 20) is 0.5. The master at 0 dB multiplies by 1, at -80 by 0, and the child's own
  // level survives the master's mute.
  effects->SetFloat("Volume", -6.0206f);
  EXPECT_NEAR(source.EffectiveVolume(), 0.5f, 1e-3f);
  master->SetFloat("Volume", -80);
  EXPECT_EQ(source.EffectiveVolume(), 0.0f);
  EXPECT_EQ(source.DeviceVolume(), ExpectedDeviceVolume(0));
  master->SetFloat("Volume", 0);
  EXPECT_EQ(source.DeviceVolume(), ExpectedDeviceVolume(0.5f));
}

TEST_P(AudioMixerTest, ParametersAreCheckedAndClamped) {
  LogCapture log;
  auto master = AudioMixerGroup::Create("Master");
  float value = 1;
  EXPECT_TRUE(master->GetFloat("Volume", value));
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(master->SetFloat("Pitch", 1));
  EXPECT_FALSE(master->GetFloat("Pitch", value));
  // Counted before the NaN call, so only the two unknown names are in it.
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2u);
  EXPECT_FALSE(master->SetFloat("Volume", std::nanf("")));
  EXPECT_EQ(master->VolumeDb(), 0.0f);
  // An out-of-range level is accepted and clamped, unlike NaN, which is refused and leaves 0 dB in
  // place.
  EXPECT_TRUE(master->SetFloat("Volume", -200));
  EXPECT_TRUE(master->GetFloat("Volume", value));
  EXPECT_EQ(value, AudioMixerGroup::kSilentDb);
  EXPECT_EQ(master->Gain(), 0.0f);
}

TEST(AudioWithoutDevice, MissingDeviceIsReportedOnce) {
  // A plain TEST gets no fixture, so it resets the engine and forbids the device itself, and
  // undoes both at the end. Only EXPECT checks are used, so a failed one cannot skip that.
  Engine::Reset();
  AudioSystem::Get().SetDeviceAllowed(false);
  LogCapture log;
  auto& source = GetWorld().CreateObject("speaker").AddComponent<AudioSource>();
  source.SetClip(Sine(0.2f));
  for (int i = 0; i < 3; ++i) source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.ContainsFragment("No audio device could be opened"));
  Engine::Reset();
  AudioSystem::Get().SetDeviceAllowed(true);
}

// Bool() yields false and true, which DeviceName turns into NoDevice and Device in the test names.
INSTANTIATE_TEST_SUITE_P(Audio, AudioSourceTest, ::testing::Bool(), audiotest::DeviceName);
INSTANTIATE_TEST_SUITE_P(Audio, AudioMixerTest, ::testing::Bool(), audiotest::DeviceName);

}  // namespace
