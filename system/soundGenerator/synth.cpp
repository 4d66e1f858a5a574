/*
 * Renders a named sound into mono float samples by adding tones and filtered noise bursts to a
 * zeroed buffer. A table maps each kind to its natural length and a maker that layers these
 * generators; they only add, and they stop at the buffer's end, so layers may overlap freely. The
 * entry point looks up the kind, sizes the buffer, runs the maker, cuts and fades the result, and
 * finally lowers it if its peak is too high. The theme takes its own path because it has to loop.
 * All randomness comes from explicit seeds, so equal specs give equal samples.
 */
#include "system/soundGenerator/synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

namespace soundgen {

namespace {

constexpr double TAU = 2 * std::numbers::pi;

// A small deterministic noise source.
class Noise {
  public:
    // The arithmetic wraps modulo 2^32, and the multiplier is odd, so different seeds start from
    // different states. Seed 0 works too: it gives state 1.
    explicit Noise(unsigned seed) : mState(seed * 2654435761u + 1) {}
    double next() {
        mState = mState * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random ones of such a generator, leaves 0 to 2^24 -
        // 1; dividing by 2^23 and subtracting 1 maps that to -1 up to just below 1.
        return (mState >> 8) / double(1 << 23) - 1.0;
    }

  private:
    unsigned mState;
};

using Buffer = std::vector<float>;

Buffer silence(double seconds) {
    return Buffer(size_t(seconds * SAMPLE_RATE), 0.0f);
}

double envelope(double t, double attack, double decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// A tone whose frequency glides from f0 to f1, with overtones of a given
// weight (0: pure sine, larger: brighter), under an attack/decay envelope.
void tone(Buffer& out, double at, double seconds, double f0, double f1, double amp, double attack,
          double decay, double bright = 0) {
    double phase = 0;
    size_t start = size_t(at * SAMPLE_RATE), count = size_t(seconds * SAMPLE_RATE);
    for (size_t i = 0; i < count && start + i < out.size(); ++i) {
        double t = double(i) / SAMPLE_RATE;
        double f = f0 + (f1 - f0) * t / seconds;
        // The phase is summed sample by sample because the frequency changes; sin(TAU * f * t)
        // with a gliding f would sweep twice as far as f1.
        phase += TAU * f / SAMPLE_RATE;
        // The overtones are not normalized: at `bright` 3 the second harmonic has weight 1.5 and
        // the third 1, so v can go well beyond 1. The peak limit in synthesize() brings the sum
        // back.
        double v = std::sin(phase) + bright * (std::sin(2 * phase) / 2 + std::sin(3 * phase) / 3);
        out[start + i] += float(amp * envelope(t, attack, decay) * v);
    }
}

// Noise through a one-pole low-pass (smaller `smooth`: darker).
void noise(Buffer& out, double at, double seconds, double amp, double attack, double decay,
           double smooth, unsigned seed) {
    Noise source(seed);
    double state = 0;
    size_t start = size_t(at * SAMPLE_RATE), count = size_t(seconds * SAMPLE_RATE);
    for (size_t i = 0; i < count && start + i < out.size(); ++i) {
        double t = double(i) / SAMPLE_RATE;
        // Moves a `smooth` share of the way to each new noise value: 1 passes the noise unchanged,
        // while 0.12 follows slowly, which also makes it quieter.
        state += smooth * (source.next() - state);
        out[start + i] += float(amp * envelope(t, attack, decay) * state);
    }
}

// Twelve semitones double the frequency: 12 gives 880 Hz, 3 about 523 Hz and -9 about 262 Hz.
double noteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Notes start one `step` apart but last 1.5 steps, so each rings into the next. A value of -100 or
// less is a rest that still uses up its step.
void melody(Buffer& out, const std::vector<int>& notes, double step, double p, double amp) {
    for (size_t i = 0; i < notes.size(); ++i)
        if (notes[i] > -100)
            tone(out, i * step, step * 1.5, noteHz(notes[i]) * p, noteHz(notes[i]) * p, amp, 0.01,
                 step * 0.6, 0.6);
}

// The theme: 8 bars of 4 beats at 112 beats per minute, bass, melody and a
// soft beat, every tail wrapped round to the start.
Buffer theme(double p) {
    const double beat = 60.0 / 112.0;
    // The 2 extra seconds leave room for notes that ring past beat 32; without them tone() would
    // cut these off.
    Buffer out = silence(32 * beat + 2.0);
    const std::vector<int> chords = {-9, -4, -7, -2, -9, -4, -2, -2}; // C F D G C F G G
    // One entry per beat, 32 in all to match the 8 bars; the last is a rest.
    const std::vector<int> tune = {3, 7, 10, 7,  8,  12, 10, 8, 5,  8,  12, 10, 7, 10, 14, 10,
                                   3, 7, 10, 15, 12, 8,  5,  8, 10, 14, 12, 10, 7, 5,  3,  -200};
    for (int bar = 0; bar < 8; ++bar)
        for (int b = 0; b < 4; ++b) {
            double at = (bar * 4 + b) * beat;
            tone(out, at, beat, noteHz(chords[bar] - 12) * p, noteHz(chords[bar] - 12) * p, 0.22,
                 0.01, beat * 0.5, 0.8);
            // Odd beats get a louder, brighter noise tick, even beats a dull one with a low thump.
            // The seeds 0 to 31 are fixed and the thump ignores `p`, so pitch changes only bass
            // and melody, not the tempo.
            noise(out, at, 0.08, b % 2 ? 0.12 : 0.06, 0.002, 0.02, b % 2 ? 0.6 : 0.2, bar * 4 + b);
            tone(out, at, 0.12, 120, 50, b % 2 ? 0.0 : 0.3, 0.002, 0.05);
        }
    melody(out, tune, beat, p, 0.16);
    size_t loop = size_t(32 * beat * SAMPLE_RATE);
    // Must run before the resize, which discards the tail. A melody note on beat 31, for instance,
    // would ring until beat 32.5, and its last half beat would land on the start. The 2-second
    // tail is far shorter than the loop, so the target index stays in range.
    for (size_t i = loop; i < out.size(); ++i)
        out[i - loop] += out[i];
    out.resize(loop);
    return out;
}

using Maker = std::function<void(Buffer&, double p, unsigned seed)>;

// `length` is the time in seconds that `make` needs for its whole sound. `make` is empty for the
// theme, so it must not be called there.
struct Kind {
    double length;
    Maker make;
};

const std::map<std::string, Kind>& table() {
    static const std::map<std::string, Kind> kinds = {
        {"click",
         {0.08,
          [](Buffer& b, double p, unsigned s) {
              noise(b, 0, 0.01, 0.5, 0.0005, 0.003, 0.9, s);
              tone(b, 0, 0.06, 2200 * p, 1800 * p, 0.4, 0.001, 0.012);
          }}},
        {"tap",
         {0.15,
          [](Buffer& b, double p, unsigned s) {
              tone(b, 0, 0.12, 620 * p, 560 * p, 0.5, 0.001, 0.025, 0.3);
              tone(b, 0, 0.08, 1400 * p, 1300 * p, 0.25, 0.001, 0.012);
              noise(b, 0, 0.02, 0.2, 0.0005, 0.004, 0.5, s);
          }}},
        {"pop",
         {0.2,
          [](Buffer& b, double p, unsigned s) {
              noise(b, 0, 0.12, 0.8, 0.001, 0.02, 0.35, s);
              tone(b, 0, 0.1, 260 * p, 90 * p, 0.6, 0.001, 0.03);
          }}},
        {"buzz",
         {0.7,
          [](Buffer& b, double p, unsigned) {
              tone(b, 0, 0.65, 98 * p, 92 * p, 0.35, 0.01, 0.4, 3.0);
              tone(b, 0, 0.65, 147 * p, 139 * p, 0.25, 0.01, 0.4, 3.0);
          }}},
        {"chime",
         {1.2,
          [](Buffer& b, double p, unsigned) {
              // Semitones 3, 7 and 11, raised an octave by the factor 2, enter 0.09 s apart; the
              // last ends at 1.18 s, just inside the 1.2 s.
              for (int i = 0; i < 3; ++i)
                  tone(b, i * 0.09, 1.0, noteHz(3 + 4 * i) * 2 * p, noteHz(3 + 4 * i) * 2 * p, 0.25,
                       0.002, 0.35);
          }}},
        {"ding",
         {0.8,
          [](Buffer& b, double p, unsigned) {
              tone(b, 0, 0.8, 1568 * p, 1568 * p, 0.45, 0.002, 0.25);
              tone(b, 0, 0.8, 3136 * p, 3136 * p, 0.12, 0.002, 0.12);
          }}},
        {"whoosh",
         {0.7, [](Buffer& b, double, unsigned s) { noise(b, 0, 0.7, 0.6, 0.3, 0.15, 0.12, s); }}},
        {"hum",
         {1.5,
          [](Buffer& b, double p, unsigned) {
              // A decay of 10 s hardly falls within 1.5 s, so the hum is still loud at its end and
              // relies on the closing fade.
              tone(b, 0, 1.5, 110 * p, 110 * p, 0.3, 0.1, 10.0, 1.5);
              // Gliding from 221 to 219 Hz around the 220 Hz overtone of the tone above makes the
              // two beat slowly.
              tone(b, 0, 1.5, 221 * p, 219 * p, 0.1, 0.1, 10.0);
          }}},
        {"voice",
         {0.45,
          [](Buffer& b, double p, unsigned) {
              tone(b, 0, 0.4, 420 * p, 640 * p, 0.35, 0.02, 0.2, 1.5);
              tone(b, 0.05, 0.35, 840 * p, 1100 * p, 0.12, 0.02, 0.15);
          }}},
        {"moan",
         {0.8, [](Buffer& b, double p,
                  unsigned) { tone(b, 0, 0.75, 330 * p, 200 * p, 0.35, 0.05, 0.4, 1.2); }}},
        {"rattle",
         {1.0,
          [](Buffer& b, double p, unsigned s) {
              for (int i = 0; i < 12; ++i) {
                  // A seed of its own for each hit keeps the twelve bursts from sounding
                  // identical.
                  noise(b, i * 0.08, 0.02, 0.4, 0.0005, 0.004, 0.8, s + i);
                  tone(b, i * 0.08, 0.03, 900 * p, 800 * p, 0.2, 0.0005, 0.008);
              }
          }}},
        {"thud",
         {0.3,
          [](Buffer& b, double p, unsigned s) {
              tone(b, 0, 0.28, 150 * p, 45 * p, 0.7, 0.002, 0.08);
              noise(b, 0, 0.05, 0.3, 0.001, 0.01, 0.2, s);
          }}},
        {"crash",
         {0.6,
          [](Buffer& b, double p, unsigned s) {
              noise(b, 0, 0.6, 0.7, 0.001, 0.15, 0.7, s);
              tone(b, 0, 0.3, 2600 * p, 2400 * p, 0.15, 0.001, 0.06);
          }}},
        {"zap",
         {0.3, [](Buffer& b, double p,
                  unsigned) { tone(b, 0, 0.28, 1800 * p, 200 * p, 0.4, 0.002, 0.12, 1.0); }}},
        {"rise",
         {0.8, [](Buffer& b, double p,
                  unsigned) { tone(b, 0, 0.75, 220 * p, 880 * p, 0.35, 0.05, 0.6, 0.8); }}},
        {"fall",
         {0.8, [](Buffer& b, double p,
                  unsigned) { tone(b, 0, 0.75, 880 * p, 180 * p, 0.35, 0.02, 0.6, 0.8); }}},
        {"jingle",
         {1.6,
          [](Buffer& b, double p, unsigned) {
              melody(b, {3, 7, 10, 15, 10, 15}, 0.18, p, 0.3);
          }}},
        {"countdown",
         {3.2,
          [](Buffer& b, double p, unsigned) {
              for (int i = 0; i < 3; ++i)
                  tone(b, i, 0.3, 880 * p, 880 * p, 0.4, 0.002, 0.1);
              // The final beep is an octave higher and ends exactly at the kind's 3.2 s; moving it
              // later would need a greater length.
              tone(b, 3, 0.2, 1760 * p, 1760 * p, 0.4, 0.002, 0.08);
          }}},
        {"theme", {0, nullptr}},
    };
    return kinds;
}

} // namespace

const std::vector<std::string>& kinds() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        // The map is ordered by key, so the names come out sorted.
        for (const auto& [name, kind] : table())
            all.push_back(name);
        return all;
    }();
    return names;
}

std::vector<float> synthesize(const SoundSpec& spec) {
    auto found = table().find(spec.kind);
    if (found == table().end()) throw std::invalid_argument("unknown sound kind " + spec.kind);
    Buffer out;
    // The theme ignores the requested length and the seed, and it skips the closing fade, which
    // would leave a dip at the loop point.
    if (spec.kind == "theme") {
        out = theme(spec.pitch);
    } else {
        double length = spec.length > 0 ? spec.length : found->second.length;
        // The maker gets at least its natural length, and the cut comes afterwards. A countdown
        // with length 1 is rendered over 3.2 s and cut to its first second; a longer request ends
        // in silence.
        out = silence(std::max(length, found->second.length));
        found->second.make(out, spec.pitch, spec.seed);
        out.resize(size_t(length * SAMPLE_RATE));
        // A short fade at the end so a cut never clicks.
        size_t fade = std::min(out.size(), size_t(0.005 * SAMPLE_RATE));
        for (size_t i = 0; i < fade; ++i)
            out[out.size() - 1 - i] *= float(i) / fade;
    }
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    // Only lowers: a peak of 1.2 scales everything by 0.75, while quieter sounds keep their level.
    if (peak > 0.9f)
        for (float& v : out)
            v *= 0.9f / peak;
    return out;
}

} // namespace soundgen
