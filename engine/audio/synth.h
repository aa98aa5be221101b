#pragma once
// Small signal-processing toolbox the clip recipes are written with. Everything here is
// deterministic: the same recipe gives the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::synth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline std::size_t toSamples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}
double midiToHz(double note);
// Note names such as "C4", "F#5", "Bb3" (C4 = 60); throws std::invalid_argument on a bad name.
int noteNumber(std::string_view name);

// A mono buffer that instruments add into. A wrapping track carries tails past its end back
// to its start, so a loop rendered into it repeats without a seam.
class Track {
public:
    Track(double seconds, bool wraps);

    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    bool wraps() const { return wraps_; }

    void add(std::size_t index, float value) {
        if (index < samples_.size()) {
            samples_[index] += value;
        } else if (wraps_ && !samples_.empty()) {
            samples_[index % samples_.size()] += value;
        }
    }
    // Samples an instrument starting at `start` seconds may write: to the end, or all of them
    // again when the track wraps.
    std::size_t room(double start, double wanted) const;

    // Scales to the given peak; an effect also gets short fades so it never clicks.
    std::vector<float> finish(float peak) &&;

private:
    std::vector<float> samples_;
    bool wraps_;
};

// Xorshift noise with a fixed seed per clip.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {  // uniform in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }
    float uniform(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

private:
    std::uint32_t state_;
};
std::uint32_t seedFor(std::string_view name);

// sin(2 pi turns), good to about 1e-5 and several times faster than std::sin; the bells and
// clanks call it for every partial of every sample.
inline double sineTurns(double turns) {
    const double x = turns - static_cast<double>(static_cast<long long>(turns + (turns >= 0 ? 0.5 : -0.5)));
    const double x2 = x * x;
    return x * (6.283185307 + x2 * (-41.34170224 + x2 * (81.60524928 + x2 * (-76.70585975 +
           x2 * (42.05869395 + x2 * (-15.09464258 + x2 * 3.81995074))))));
}

// One-pole smoothing filter; highpass is the input minus the lowpass.
class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000.0) { setCutoff(cutoffHz); }
    void setCutoff(double hz);
    float lowpass(float x) { z_ += a_ * (x - z_); return z_; }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 0.0f;
    float z_ = 0.0f;
};

// Second-order filter (the usual cookbook shapes); cheap enough to retune every sample.
class Biquad {
public:
    enum class Shape { Lowpass, Highpass, Bandpass };
    Biquad(Shape shape, double hz, double q) : shape_(shape) { tune(hz, q); }
    void tune(double hz, double q);
    float process(float x);

private:
    Shape shape_;
    float b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Band-limited oscillators (polyBLEP), so bright waves do not alias into hiss.
class Oscillator {
public:
    enum class Wave { Sine, Triangle, Saw, Square };
    explicit Oscillator(Wave wave, double phase = 0.0) : wave_(wave), phase_(phase) {}
    float next(double hz);
    void setPulseWidth(double width) { width_ = width; }

private:
    Wave wave_;
    double phase_;
    double width_ = 0.5;
};

// exp(-t / tau), one sample at a time, without calling exp for each.
class Decay {
public:
    explicit Decay(double tau, double start = 1.0);
    double next() {
        const double v = value_;
        value_ *= factor_;
        return v;
    }

private:
    double value_;
    double factor_;
};

// A sine one sample at a time by rotation: for slow wobbles where exactness does not matter.
class SlowSine {
public:
    SlowSine(double hz, double phase = 0.0);
    double next();

private:
    double c_, s_, stepC_, stepS_;
};

// Envelope shapes, t in seconds from the note's start.
float attackDecay(double t, double attack, double decay);
float adsr(double t, double length, double attack, double decay, double sustain, double release);

}  // namespace engine::synth
