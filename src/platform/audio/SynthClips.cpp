// Recipes of the built-in effects: short tones, noise bursts and envelopes, all deterministic.
#include "platform/audio/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {
namespace {

// Builds each effect as mono float samples from formulas and seeded noise. A recipe hands Render a
// per-sample function, and the filters, oscillators and noise it captures carry their state from
// one sample to the next. Normalise then sets the peak; except in the two loops, Fade runs before
// it, so the peak is measured on the ramped samples. Make finds the recipe by name in kRecipes and
// runs it anew on each call, with all state local to that run.
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kRate = static_cast<float>(SynthClips::kFrequency);

// A fixed-seed generator: the same effect must sound (and test) the same on every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {  // -1..1
    // Unsigned arithmetic wraps at 32 bits, which is what keeps the sequence defined and the same
    // on every platform.
    state_ = state_ * 1664525u + 1013904223u;
    // The shift keeps the upper 24 bits, which a float holds exactly: 0 gives -1, 8388608 gives 0
    // and the largest value falls just short of 1.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
 public:
  float Run(float in, float cutoff) {
    // The share of the gap to the input closed per sample, about 0.575 at 6000 Hz. It is worked
    // out on every call so that a caller can sweep the cutoff.
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    value_ += a * (in - value_);
    return value_;
  }

 private:
  float value_ = 0;
};

// Band-pass biquad (constant peak gain), for noise shaped like a voice or a hiss.
class BandPass {
 public:
  BandPass(float centre, float q) {
    const float w = kTwoPi * centre / kRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    // Everything is divided by a0 here so Run needs no division. The middle input coefficient of
    // this filter is zero, which is why there is no b1_ and Run skips x1_.
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w) / a0;
    a2_ = (1.0f - alpha) / a0;
  }
  float Run(float in) {
    const float out = b0_ * in + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot must be filled before the newer one is overwritten, or both would hold the
    // same sample.
    x2_ = x1_;
    x1_ = in;
    y2_ = y1_;
    y1_ = out;
    return out;
  }

 private:
  float b0_, b2_, a1_, a2_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

std::vector<float> Render(float seconds, const std::function<float(float t, int i)>& sample) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(static_cast<size_t>(n));
  // Calls run strictly in sample order, once each; captured filters and noise depend on that.
  for (int i = 0; i < n; ++i) out[i] = sample(static_cast<float>(i) / kRate, i);
  return out;
}

// Short linear ramps at both ends so no effect starts or stops with a click of its own.
void Fade(std::vector<float>& s, float inSeconds, float outSeconds) {
  // Capping the ramp at the buffer's length keeps the index in range for short effects. A ramp of
  // zero samples skips its loop, so there is no division by zero.
  const int in = std::min<int>(static_cast<int>(inSeconds * kRate), static_cast<int>(s.size()));
  const int out = std::min<int>(static_cast<int>(outSeconds * kRate), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

void Normalise(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // Silence has no peak to scale by, so it stays as it is. Otherwise a loudest sample of 0.5 with
  // a peak of 0.8 scales everything by 1.6.
  if (m <= 0) return;
  for (float& v : s) v *= peak / m;
}

// Phase-accumulating oscillator, for tones whose pitch glides.
class Sine {
 public:
  float Run(float hz) {
    // Adding a step per sample lets the pitch change without a jump in the wave, since only the
    // step size changes. Wrapping at a full turn keeps the phase small, where floats are precise.
    phase_ += kTwoPi * hz / kRate;
    if (phase_ > kTwoPi) phase_ -= kTwoPi;
    return std::sin(phase_);
  }

 private:
  float phase_ = 0;
};

std::vector<float> Click() {
  Noise noise(7);
  LowPass lp;
  auto s = Render(0.03f, [&](float t, int) {
    const float env = std::exp(-t * 260.0f);
    return env * (0.6f * std::sin(kTwoPi * 2200.0f * t) + 0.4f * lp.Run(noise.Next(), 6000.0f));
  });
  Fade(s, 0.0005f, 0.004f);
  Normalise(s, 0.8f);
  return s;
}

std::vector<float> Pop() {
  Sine osc;
  auto s = Render(0.09f, [&](float t, int) {
    // Runs from 260 to 1160 Hz over the effect.
    const float hz = 260.0f + 900.0f * (t / 0.09f);  // a rising bubble
    return std::exp(-t * 45.0f) * osc.Run(hz);
  });
  Fade(s, 0.002f, 0.01f);
  Normalise(s, 0.85f);
  return s;
}

// Grill fat: a hiss with random crackles. The ends are crossfaded so the loop has no seam.
std::vector<float> Sizzle() {
  const float seconds = 2.0f;
  Noise noise(11), crackle(23);
  LowPass hissLp, bodyLp;
  float pop = 0;
  auto s = Render(seconds, [&](float, int) {
    const float white = noise.Next();
    const float hiss = white - hissLp.Run(white, 2500.0f);  // high-passed
    // The top 0.0015 of a range 2 wide is hit about once in 1333 samples, or some 33 crackles a
    // second. Each then halves in about 46 samples, roughly a millisecond.
    if (crackle.Next() > 0.9985f) pop = 1.0f;
    pop *= 0.985f;
    const float body = bodyLp.Run(noise.Next(), 900.0f);
    return 0.35f * hiss + pop * body * 3.0f;
  });
  const int blend = static_cast<int>(0.05f * kRate);
  // The last 2205 of 88200 samples are cut off and mixed into the head, leaving a loop of 85995.
  std::vector<float> looped(s.begin(), s.end() - blend);
  for (int i = 0; i < blend; ++i) {
    const float w = static_cast<float>(i) / blend;
    // At i = 0 this is purely the first cut sample, the one that followed the loop's last sample,
    // so the wrap continues the original noise. The weight then moves over to the head's own
    // samples.
    looped[i] = looped[i] * w + s[s.size() - blend + i] * (1.0f - w);
  }
  // No Fade here: ramps to zero would leave a dip at every repeat.
  Normalise(looped, 0.6f);
  return looped;
}

std::vector<float> Coin() {
  auto s = Render(0.42f, [&](float t, int) {
    const bool second = t >= 0.07f;
    const float hz = second ? 1318.5f : 987.8f;
    // Restarts the clock for the second note, so its decay begins at full level at 0.07 s.
    const float local = second ? t - 0.07f : t;
    const float env = second ? std::exp(-local * 9.0f) : 1.0f;
    const float tone = std::sin(kTwoPi * hz * t);
    return env * (0.7f * tone + 0.3f * (tone > 0 ? 1.0f : -1.0f) * 0.5f);
  });
  Fade(s, 0.001f, 0.03f);
  Normalise(s, 0.7f);
  return s;
}

std::vector<float> Whoosh() {
  const float seconds = 0.55f;
  Noise noise(31);
  LowPass lp1, lp2;
  auto s = Render(seconds, [&](float t, int) {
    const float x = t / seconds;
    const float env = std::sin(x * 3.14159265f);
    // The cutoff follows the loudness, from 300 Hz up to 2800 Hz midway and back. Two low-passes
    // in a row cut the highs more steeply than one.
    const float cutoff = 300.0f + 2500.0f * env;
    return env * env * lp2.Run(lp1.Run(noise.Next(), cutoff), cutoff);
  });
  Fade(s, 0.005f, 0.02f);
  Normalise(s, 0.75f);
  return s;
}

// A small crowd: voice-band noise that swells and flutters, with a few rising "hey" glides on top.
std::vector<float> Cheer() {
  const float seconds = 1.6f;
  Noise noise(47), flutter(53);
  BandPass low(500.0f, 1.2f), high(1400.0f, 1.5f);
  LowPass flutterLp;
  Sine voices[4], vibrato[4];
  const float base[4] = {310.0f, 415.0f, 520.0f, 365.0f};
  const float onset[4] = {0.0f, 0.08f, 0.15f, 0.22f};
  auto s = Render(seconds, [&](float t, int) {
    // Rises over 0.12 s, holds until 0.45 s, then decays to about 6% by the end.
    const float swell = std::min(1.0f, t / 0.12f) * std::exp(-std::max(0.0f, t - 0.45f) * 2.4f);
    const float white = noise.Next();
    const float crowd = low.Run(white) + 0.6f * high.Run(white);
    // A 9 Hz low-pass leaves very little of the noise, hence the large gain. The absolute value
    // keeps the wobble at 0.6 or above, so the crowd never drops out.
    const float wobble = 0.6f + 0.8f * std::fabs(flutterLp.Run(flutter.Next(), 9.0f)) * 4.0f;
    float v = 0;
    for (int k = 0; k < 4; ++k) {
      const float local = t - onset[k];
      // Skipping the oscillators too leaves their phase at zero until the voice enters.
      if (local < 0) continue;
      // The pitch climbs 35% in 0.3 s, so 310 Hz ends near 418 Hz, with a 2% vibrato at 6 Hz
      // around it.
      const float glide =
          base[k] * (1.0f + 0.35f * std::min(1.0f, local / 0.3f)) * (1.0f + 0.02f * vibrato[k].Run(6.0f));
      const float voice = voices[k].Run(glide);
      // Multiplying by its own size keeps the sign but sharpens the sine, adding harmonics for a
      // rougher voice.
      v += std::min(1.0f, local / 0.03f) * std::exp(-local * 2.5f) * voice * std::fabs(voice);
    }
    return swell * (crowd * wobble + 0.12f * v);
  });
  Fade(s, 0.005f, 0.1f);
  Normalise(s, 0.7f);
  return s;
}

std::vector<float> Chime() {
  const float seconds = 1.3f;
  const float f = 1046.5f;  // C6
  // The upper partials are not whole multiples of the first and die away sooner, which makes the
  // tone ring like struck metal.
  const float partials[3] = {1.0f, 2.756f, 5.404f};
  const float decay[3] = {3.0f, 5.5f, 9.0f};
  const float level[3] = {1.0f, 0.45f, 0.2f};
  auto s = Render(seconds, [&](float t, int) {
    float v = 0;
    for (int k = 0; k < 3; ++k)
      v += level[k] * std::exp(-t * decay[k]) * std::sin(kTwoPi * f * partials[k] * t);
    return v;
  });
  Fade(s, 0.001f, 0.05f);
  Normalise(s, 0.7f);
  return s;
}

std::vector<float> Step() {
  Noise noise(59);
  LowPass lp;
  auto s = Render(0.12f, [&](float t, int) {
    const float thud = std::exp(-t * 40.0f) * std::sin(kTwoPi * 85.0f * t);
    const float scuff = std::exp(-t * 70.0f) * lp.Run(noise.Next(), 1400.0f);
    return 0.7f * thud + 0.6f * scuff;
  });
  Fade(s, 0.001f, 0.015f);
  Normalise(s, 0.8f);
  return s;
}

std::vector<float> Beep() {
  auto s = Render(0.15f, [](float t, int) { return std::sin(kTwoPi * 880.0f * t); });
  Fade(s, 0.005f, 0.01f);
  Normalise(s, 0.5f);
  return s;
}

// A light, looping shop tune: a plucked melody over a walking bass, 16 beats at 112 bpm. The
// loop length is a whole number of beats so it repeats without a seam.
std::vector<float> Music() {
  constexpr float kBeat = 60.0f / 112.0f;
  // Semitones from A4 per half beat (-99: rest); bass per beat.
  const int melody[32] = {3, -99, 7, 10, 12, -99, 10, 7, 5, -99, 8, 12, 15, -99, 12, 8,
                          3, -99, 7, 10, 14, 12, 10, 7, 5, 7, 8, 7, 3, -99, -99, -99};
  const int bass[16] = {-21, -14, -21, -14, -16, -9, -16, -9, -21, -14, -21, -14, -19, -12, -16, -14};
  const float seconds = 16 * kBeat;
  // Twelve semitones double the pitch: 3 gives about 523 Hz and -21 about 131 Hz.
  auto hz = [](int semis) { return 440.0f * std::pow(2.0f, static_cast<float>(semis) / 12.0f); };
  auto s = Render(seconds, [&](float t, int) {
    // At t = 1 s, 1 / 0.268 = 3.7 picks entry 3. The modulo keeps the index inside the table
    // should rounding push the last samples past the end.
    const int half = static_cast<int>(t / (kBeat * 0.5f)) % 32;
    const float tHalf = std::fmod(t, kBeat * 0.5f);
    float v = 0;
    if (melody[half] > -99) {
      const float f = hz(melody[half]);
      // The 4 ms attack starts each note from silence; the sine runs on the tune's overall time
      // and may be anywhere in its cycle when a note begins.
      const float env = std::exp(-tHalf * 7.0f) * std::min(1.0f, tHalf / 0.004f);
      v += 0.45f * env * (std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t));
    }
    const int beat = static_cast<int>(t / kBeat) % 16;
    const float tBeat = std::fmod(t, kBeat);
    const float fb = hz(bass[beat]);
    const float phase = std::fmod(fb * t, 1.0f);
    // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    const float triangle = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    v += 0.35f * std::exp(-tBeat * 3.0f) * std::min(1.0f, tBeat / 0.01f) * triangle;
    return v;
  });
  Normalise(s, 0.6f);
  return s;
}

// Both Make and Names read this table, so a recipe added here is loadable and listed at once, in
// this order.
const std::pair<const char*, std::vector<float> (*)()> kRecipes[] = {
    {"click", Click}, {"pop", Pop},     {"sizzle", Sizzle}, {"coin", Coin}, {"whoosh", Whoosh},
    {"cheer", Cheer}, {"chime", Chime}, {"step", Step},     {"beep", Beep}, {"music", Music}};

}  // namespace

std::shared_ptr<AudioClip> SynthClips::Make(const std::string& name) {
  for (const auto& [recipeName, recipe] : kRecipes) {
    if (name == recipeName) return AudioClip::Create(name, recipe(), 1, kFrequency);
  }
  return nullptr;
}

const std::vector<std::string>& SynthClips::Names() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& recipe : kRecipes) out.emplace_back(recipe.first);
    return out;
  }();
  return names;
}

}  // namespace engine
