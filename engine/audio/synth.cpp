/*
 * Turns note names into pitches and supplies the buffer, filters, oscillators and envelopes from
 * which sounds are built sample by sample. Sources and filters keep their own running state and
 * move on one sample per call, so each voice needs its own instances and the order of calls shapes
 * the result. Samples are summed into a Track, and finish comes last because it empties the track
 * while levelling the sum.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine::synth {

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The table counts semitones from C, so the octave changes at C and not at A. "A4" gives (4 + 1) *
// 12 + 9 = 69, which midiToHz maps to 440 Hz. Accidentals may cross the octave: "Cb4" gives 59. A
// minus sign is not a digit, so negative octaves throw.
int noteNumber(std::string_view name) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note name '" + std::string(name) + "'");
    int semitone = kSteps[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') { ++semitone; ++i; }
    else if (name[i] == 'b') { --semitone; ++i; }
    if (i >= name.size()) throw std::invalid_argument("note '" + std::string(name) + "' has no octave");
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            throw std::invalid_argument("bad octave in note '" + std::string(name) + "'");
        octave = octave * 10 + (name[i] - '0');
    }
    return (octave + 1) * 12 + semitone;
}

Track::Track(double seconds, bool wraps) : samples_(toSamples(seconds), 0.0f), wraps_(wraps) {}

// A wrapping track ignores the start, since add folds late indexes back, but the length is capped
// at one full turn. Otherwise a start at or past the end leaves no room.
std::size_t Track::room(double start, double wanted) const {
    const std::size_t want = toSamples(wanted);
    if (wraps_) return std::min(want, samples_.size());
    const std::size_t first = toSamples(start);
    return first >= samples_.size() ? 0 : std::min(want, samples_.size() - first);
}

namespace {

// A one-shot sound may start and end anywhere in its wave; a few milliseconds of fade keep
// the speaker from clicking.
void fadeEdges(std::vector<float>& s) {
    // A quarter of the length caps each fade, so the two never overlap in a very short sound.
    const std::size_t in = std::min(s.size() / 4, toSamples(0.002));
    const std::size_t out = std::min(s.size() / 4, toSamples(0.012));
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

// Subtracts the previous input and feeds back most of the previous output, so a constant level
// dies away: an input of 1, 1, 1 gives 1, 0.9995, 0.9990.
void removeOffset(std::vector<float>& s) {
    float previousIn = 0.0f, previousOut = 0.0f;
    for (float& x : s) {
        const float y = x - previousIn + 0.9995f * previousOut;
        previousIn = x;
        previousOut = y;
        x = y;
    }
}

}  // namespace

// The offset goes first because removing it changes the peak, and the fades come after scaling. A
// wrapping track skips both, as either would break the join between its end and start. A silent
// buffer is left alone, which avoids dividing by zero.
std::vector<float> Track::finish(float peak) && {
    std::vector<float> s = std::move(samples_);
    if (!wraps_) removeOffset(s);
    float loudest = 0.0f;
    for (float x : s) loudest = std::max(loudest, std::fabs(x));
    if (loudest > 0.0f) {
        const float gain = peak / loudest;
        for (float& x : s) x *= gain;
    }
    if (!wraps_) fadeEdges(s);
    return s;
}

std::uint32_t seedFor(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void OnePole::setCutoff(double hz) {
    const double clamped = std::clamp(hz, 1.0, kSampleRate * 0.45);
    a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * clamped / kSampleRate));
}

// Only the coefficients change here; the stored past samples stay, so a sweep continues from the
// current signal. The limits on hz and q keep alpha above zero.
void Biquad::tune(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (shape_) {
        case Shape::Lowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
        case Shape::Highpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
        case Shape::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(-2 * c / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

namespace {

// Smooths the jump of a saw or square over the sample where it happens.
double polyBlep(double t, double dt) {
    // At the jump itself the saw reads -1 - (-1) = 0, halfway between its two ends. With dt at
    // zero neither branch is taken, so nothing is divided by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::next(double hz) {
    const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
    double v = 0.0;
    switch (wave_) {
        case Wave::Sine: v = std::sin(kTwoPi * phase_); break;
        case Wave::Triangle: v = 1.0 - 4.0 * std::fabs(phase_ - 0.5); break;
        case Wave::Saw: v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt); break;
        case Wave::Square: {
            v = phase_ < width_ ? 1.0 : -1.0;
            v += polyBlep(phase_, dt);
            // Shifts the phase so that the falling edge lands on zero: with width 0.25, phase 0.25
            // becomes fmod(1.0, 1.0) = 0.
            v -= polyBlep(std::fmod(phase_ + 1.0 - width_, 1.0), dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

Decay::Decay(double tau, double start)
    : value_(start), factor_(std::exp(-1.0 / (std::max(tau, 1e-6) * kSampleRate))) {}

SlowSine::SlowSine(double hz, double phase)
    : c_(std::cos(kTwoPi * phase)), s_(std::sin(kTwoPi * phase)),
      stepC_(std::cos(kTwoPi * hz / kSampleRate)), stepS_(std::sin(kTwoPi * hz / kSampleRate)) {}

double SlowSine::next() {
    const double v = s_;
    const double c = c_ * stepC_ - s_ * stepS_;
    s_ = s_ * stepC_ + c_ * stepS_;
    c_ = c;
    // Renormalise so rounding never lets the amplitude drift.
    const double r = 1.5 - 0.5 * (c_ * c_ + s_ * s_);
    c_ *= r;
    s_ *= r;
    return v;
}

float attackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float adsr(double t, double length, double attack, double decay, double sustain, double release) {
    if (t < 0.0) return 0.0f;
    auto held = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < length) return static_cast<float>(held(t));
    // Release starts from the level reached at the note's end, even in mid-attack. With attack
    // 0.1, length 0.05 and release 0.2, it starts at 0.5 and reads 0.25 at t = 0.15.
    const double after = t - length;
    if (after >= release) return 0.0f;
    return static_cast<float>(held(length) * (1.0 - after / release));
}

}  // namespace engine::synth
