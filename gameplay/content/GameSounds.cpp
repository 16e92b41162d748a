/*
 * Synthesises the game's sounds. Each recipe mixes tones and noise bursts into a buffer, finishes
 * the mix and turns it into a clip under its sound name. Recipes() maps those names to the
 * functions, and listing, making, registering and writing all go through that table, so a sound
 * added there reaches all four. ShipsCompressed keeps its own list, which has to be extended by
 * hand for another long sound. The random parts start from fixed seeds, so making a sound again
 * does not reshuffle it.
 */
#include "gameplay/content/GameSounds.h"

#include <array>
#include <functional>
#include <map>

#include "engine/present/audio/AudioClip.h"
#include "engine/present/audio/Synth.h"

namespace nContent {
namespace {
using eng::AudioClip;
using namespace eng::synth;

// A ball lifting: a short sine that springs up in pitch, with a faint airy click.
std::shared_ptr<AudioClip> MakePop() {
  Buffer buffer(0.2f, 1);
  Tone body;
  body.frequency = 820;
  // The pitch climbs from 360 to 820 in 18 ms, a little over an octave.
  body.sweepFrom = 360;
  body.sweepTime = 0.018f;
  body.envelope = {0.002f, 0.04f, 0.0f, 0.12f, 0.04f};
  body.gain = 0.6f;
  AddTone(buffer, 0, body);
  Tone overtone = body;
  // The start of the sweep is doubled along with the frequency, so the overtone stays exactly one
  // octave above the body while both glide (720 to 1640).
  overtone.frequency *= 2;
  overtone.sweepFrom *= 2;
  overtone.envelope.decay = 0.018f;
  overtone.gain = 0.12f;
  AddTone(buffer, 0, overtone);
  NoiseBurst air;
  air.envelope = {0.001f, 0.006f, 0.0f, 0.02f, 0.01f};
  air.frequency = 2600;
  air.q = 0.9f;
  air.gain = 0.12f;
  air.seed = 11;
  AddNoise(buffer, 0, air);
  // Filtering comes after the last layer is added, so it softens the air noise as well as the
  // tones.
  FilterAll(buffer, Filter::LowPass, 6000);
  Finish(buffer, 0.5f);
  return ToClip(std::move(buffer), sounds::kPop);
}

// A ball landing: a woody FM knock over a low body, opened by a tiny noise transient.
std::shared_ptr<AudioClip> MakeTock() {
  Buffer buffer(0.22f, 1);
  Tone knock;
  knock.frequency = 560;
  // A ratio that is not a whole number gives inharmonic partials, heard as a knock; Bell uses 2.0
  // to stay in tune.
  knock.fmRatio = 1.48f;
  knock.fmIndex = 2.4f;
  knock.fmDecay = 0.012f;
  knock.envelope = {0.001f, 0.032f, 0.0f, 0.13f, 0.04f};
  knock.gain = 0.5f;
  AddTone(buffer, 0, knock);
  Tone body;
  body.frequency = 230;
  body.sweepFrom = 300;
  body.sweepTime = 0.02f;
  body.envelope = {0.002f, 0.05f, 0.0f, 0.15f, 0.04f};
  body.gain = 0.35f;
  AddTone(buffer, 0, body);
  NoiseBurst tick;
  tick.envelope = {0.0005f, 0.004f, 0.0f, 0.012f, 0.006f};
  tick.frequency = 1900;
  tick.q = 1.2f;
  tick.gain = 0.3f;
  tick.seed = 23;
  AddNoise(buffer, 0, tick);
  FilterAll(buffer, Filter::LowPass, 5000);
  Finish(buffer, 0.55f);
  return ToClip(std::move(buffer), sounds::kTock);
}

// A soft FM bell: harmonic modulator, brightness fading faster than the tone.
Tone Bell(float frequency, float gain, float length, float pan = 0) {
  Tone bell;
  bell.frequency = frequency;
  bell.fmRatio = 2.0f;
  bell.fmIndex = 1.3f;
  // Apart from the fixed 3 ms attack, the times scale with length, so short and long bells keep
  // one shape. A length of 0.8 gives a modulation decay of 0.2 s against an amplitude decay of
  // 0.32 s.
  bell.fmDecay = length * 0.25f;
  bell.envelope = {0.003f, length * 0.4f, 0.0f, length, length * 0.3f};
  bell.gain = gain;
  bell.pan = pan;
  return bell;
}

// A tube done: four bell notes rising through the major chord, with a short echo.
std::shared_ptr<AudioClip> MakeComplete() {
  Buffer buffer(1.7f, 1);
  const std::array<int, 4> notes = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (size_t i = 0; i < notes.size(); ++i) {
    const float start = 0.07f * float(i);
    AddTone(buffer, start, Bell(NoteFrequency(notes[i]), 0.32f, 0.8f));
    // Twelve semitones down is one octave; the lower modulation index below keeps this layer
    // rounder than the bell it supports.
    Tone body = Bell(NoteFrequency(notes[i] - 12), 0.12f, 0.5f);
    body.fmIndex = 0.4f;
    AddTone(buffer, start, body);
  }
  // The echo goes in before the high-pass, so the repeats lose their low end too.
  AddEcho(buffer, 0.11f, 0.35f, 0.3f, 4);
  FilterAll(buffer, Filter::HighPass, 120);
  Finish(buffer, 0.6f);
  return ToClip(std::move(buffer), sounds::kComplete);
}

// Confetti: a rising whoosh, a quick arpeggio up two octaves, a held chord and sparkles.
std::shared_ptr<AudioClip> MakeConfetti() {
  Buffer buffer(2.9f, 2);
  NoiseBurst whoosh;
  whoosh.envelope = {0.3f, 0.25f, 0.0f, 0.45f, 0.35f};
  whoosh.frequency = 500;
  // The moving filter frequency is what makes the noise seem to rise.
  whoosh.endFrequency = 4500;
  whoosh.q = 1.4f;
  whoosh.gain = 0.35f;
  whoosh.stereoWidth = 0.7f;
  whoosh.seed = 5;
  AddNoise(buffer, 0, whoosh);

  const std::array<int, 7> run = {72, 76, 79, 84, 88, 91, 96};  // C5 .. C7
  for (size_t i = 0; i < run.size(); ++i)
    AddTone(buffer, 0.05f + 0.055f * float(i), Bell(NoteFrequency(run[i]), 0.2f, 0.35f, i % 2 ? 0.4f : -0.4f));
  // The last note of the run starts at 0.05 + 6 x 0.055 = 0.38 s, so the chord enters just after
  // it.
  for (int note : {84, 88, 91}) AddTone(buffer, 0.45f, Bell(NoteFrequency(note), 0.16f, 1.2f, 0.0f));

  Noise random(77);
  const std::array<int, 5> pentatonic = {96, 98, 100, 103, 105};  // C7 D7 E7 G7 A7
  for (int i = 0; i < 14; ++i) {
    // The cast drops the fraction, so 3.7 picks index 3. The limit stays below 5 because index 5
    // would be past the end of the array.
    const int note = pentatonic[size_t(random.Range(0, 4.99f))];
    AddTone(buffer, random.Range(0.45f, 1.7f), Bell(NoteFrequency(note), random.Range(0.04f, 0.08f), 0.25f, random.Range(-0.8f, 0.8f)));
  }
  AddEcho(buffer, 0.13f, 0.35f, 0.25f, 5);
  FilterAll(buffer, Filter::HighPass, 150);
  Finish(buffer, 0.65f);
  return ToClip(std::move(buffer), sounds::kConfetti);
}

// The music: 8 bars at 80 beats a minute (24 s), two bars per chord, made in a circular buffer
// so notes ringing past the end continue at the start and the loop has no seam.
std::shared_ptr<AudioClip> MakeMusicLoop() {
  // 60 / 80 gives 0.75 s a beat, hence 3 s a bar, 6 s a chord and 24 s for the four chords. Note
  // starts and the echo time derive from this value.
  constexpr float kBeat = 0.75f;
  constexpr float kBar = 4 * kBeat;
  constexpr float kChordLength = 2 * kBar;
  struct Chord {
    int root;
    std::array<int, 4> pad;
    std::array<int, 4> arp;
  };
  const std::array<Chord, 4> chords = {{
      {36, {60, 64, 67, 74}, {72, 76, 79, 84}},  // C add9
      {45, {57, 60, 64, 67}, {69, 72, 76, 79}},  // A minor 7
      {41, {53, 57, 60, 64}, {65, 69, 72, 76}},  // F major 7
      {43, {55, 59, 62, 64}, {67, 71, 74, 79}},  // G6
  }};
  // One pattern for each bar of a chord; the entries index Chord::arp and must stay within 0 to 3.
  // Over A minor 7 the second pattern begins 69, 76, 72, 79.
  const std::array<std::array<int, 8>, 2> patterns = {{{0, 1, 2, 3, 2, 1, 2, 1}, {0, 2, 1, 3, 2, 3, 1, 2}}};

  Buffer buffer(float(chords.size()) * kChordLength, 2, /*circular=*/true);
  Noise humanize(2024);
  for (size_t c = 0; c < chords.size(); ++c) {
    const Chord& chord = chords[c];
    const float chordStart = float(c) * kChordLength;
    for (size_t n = 0; n < chord.pad.size(); ++n)
      for (float detune : {-5.0f, 5.0f}) {
        Tone pad;
        pad.frequency = NoteFrequency(chord.pad[n]);
        pad.wave = Wave::Triangle;
        // Two copies 10 cents apart beat slowly against each other, about 1.5 times a second at
        // middle C, which keeps the held chord moving.
        pad.detuneCents = detune;
        // The release runs past the chord's 6 s and overlaps the next chord; for the last chord it
        // wraps round to the first.
        pad.envelope = {0.7f, 2.5f, 0.7f, kChordLength, 1.4f};
        pad.gain = 0.045f;
        // The four notes sit at -0.375, -0.125, 0.125 and 0.375, and the other detuned copy is
        // mirrored, so each note sounds on both sides.
        pad.pan = (float(n) - 1.5f) * 0.25f * (detune > 0 ? 1.0f : -1.0f);
        AddTone(buffer, chordStart, pad);
      }
    for (int half = 0; half < 4; ++half) {
      const float start = chordStart + float(half) * 2 * kBeat;
      Tone bass;
      bass.frequency = NoteFrequency(chord.root + 12);
      // 1.3 s plus the 0.2 s release fills the two beats exactly, so one bass note ends as the
      // next begins.
      bass.envelope = {0.012f, 0.7f, 0.45f, 2 * kBeat - 0.2f, 0.2f};
      bass.gain = 0.16f;
      AddTone(buffer, start, bass);
      Tone sub = bass;
      sub.frequency = NoteFrequency(chord.root);
      sub.gain = 0.1f;
      AddTone(buffer, start, sub);
    }
    for (int bar = 0; bar < 2; ++bar)
      for (int step = 0; step < 8; ++step) {
        // Steps are half a beat, 0.375 s: bar 1, step 3 starts 3 + 1.125 = 4.125 s into the chord.
        const float start = chordStart + float(bar) * kBar + float(step) * kBeat / 2;
        const int note = chord.arp[size_t(patterns[size_t(bar)][size_t(step)])];
        // The small random change in loudness keeps the repeated pattern from sounding mechanical.
        Tone arp = Bell(NoteFrequency(note), 0.075f * humanize.Range(0.8f, 1.0f), 0.3f, step % 2 ? 0.3f : -0.3f);
        arp.fmIndex = 0.9f;
        arp.fmDecay = 0.06f;
        AddTone(buffer, start, arp);
      }
    for (int beat = 0; beat < 8; ++beat) {
      NoiseBurst shaker;
      shaker.envelope = {0.004f, 0.025f, 0.0f, 0.05f, 0.03f};
      shaker.filter = Filter::HighPass;
      shaker.frequency = 7000;
      shaker.gain = 0.035f * humanize.Range(0.7f, 1.0f);
      shaker.pan = 0.2f;
      // Each hit gets its own seed, 100 to 131 over the loop, so the same burst of noise is not
      // repeated.
      shaker.seed = uint32_t(100 + c * 8 + size_t(beat));
      // The extra half beat puts the shaker on the offbeats.
      AddNoise(buffer, chordStart + float(beat) * kBeat + kBeat / 2, shaker);
    }
  }
  // Three quarters of a beat, 0.5625 s, so the first repeat falls between two arpeggio steps.
  AddEcho(buffer, 1.5f * kBeat / 2, 0.35f, 0.22f, 5);
  FilterAll(buffer, Filter::LowPass, 5500);
  FilterAll(buffer, Filter::HighPass, 40);
  Finish(buffer, 0.5f);
  return ToClip(std::move(buffer), sounds::kMusicLoop);
}

// A button: a light, quick tick.
std::shared_ptr<AudioClip> MakeTap() {
  Buffer buffer(0.09f, 1);
  Tone tick;
  tick.frequency = 1150;
  // The pitch falls here, where the pop's rises, which helps tell the two short sounds apart.
  tick.sweepFrom = 1500;
  tick.sweepTime = 0.01f;
  tick.envelope = {0.001f, 0.016f, 0.0f, 0.05f, 0.02f};
  tick.gain = 0.5f;
  AddTone(buffer, 0, tick);
  Tone low;
  low.frequency = 620;
  low.wave = Wave::Triangle;
  low.envelope = {0.001f, 0.02f, 0.0f, 0.05f, 0.02f};
  low.gain = 0.25f;
  AddTone(buffer, 0, low);
  NoiseBurst click;
  click.envelope = {0.0005f, 0.003f, 0.0f, 0.008f, 0.004f};
  click.filter = Filter::HighPass;
  click.frequency = 3000;
  click.gain = 0.12f;
  click.seed = 3;
  AddNoise(buffer, 0, click);
  Finish(buffer, 0.45f);
  return ToClip(std::move(buffer), sounds::kTap);
}

// Built on first use, so it does not depend on the order in which static objects are initialised.
// The map sorts by name: iteration runs from "Sounds/complete" to "Sounds/tock", whatever the
// order written here.
const std::map<std::string, std::function<std::shared_ptr<AudioClip>()>>& Recipes() {
  static const std::map<std::string, std::function<std::shared_ptr<AudioClip>()>> recipes = {
      {sounds::kPop, MakePop},           {sounds::kTock, MakeTock},
      {sounds::kComplete, MakeComplete}, {sounds::kConfetti, MakeConfetti},
      {sounds::kMusicLoop, MakeMusicLoop}, {sounds::kTap, MakeTap},
  };
  return recipes;
}

}  // namespace

// The keys are copied once; later calls return the same vector, in the map's order.
const std::vector<std::string>& GameSounds::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : Recipes()) out.push_back(name);
    return out;
  }();
  return names;
}

// Runs the whole synthesis on the calling thread at each call, which costs most for the 24 s
// music.
std::shared_ptr<AudioClip> GameSounds::Make(const std::string& name) {
  auto it = Recipes().find(name);
  return it == Recipes().end() ? nullptr : it->second();
}

// Passes on the recipe functions themselves, without running them here.
void GameSounds::RegisterAll(bool replace) {
  for (const auto& [name, recipe] : Recipes())
    if (replace || !AudioClip::IsGenerated(name)) AudioClip::RegisterGenerated(name, recipe);
}

bool GameSounds::ShipsCompressed(const std::string& name) {
  // The sounds over a second: as samples they would hold megabytes between them. The short
  // ones stay WAV (the landing tock is also played at other pitches, which needs its samples).
  return name == sounds::kMusicLoop || name == sounds::kConfetti || name == sounds::kComplete;
}

bool GameSounds::WriteAll(const std::filesystem::path& dir) {
  bool ok = true;
  for (const auto& name : Names()) {
    auto clip = Make(name);
    // `ok` stands last so that an earlier failure does not short-circuit the remaining saves. The
    // names contain a slash, so the files belong in a "Sounds" folder below dir.
    ok = clip && clip->SaveWav(dir / (name + ".wav")) && ok;
  }
  return ok;
}

}  // namespace nContent
