/*
 * Synthesises single notes and hits and adds them to a Track. Each instrument builds its filters,
 * phases and decays as locals, then hands render a lambda that captures them by reference. render
 * turns the start time into a sample position, asks the track how many samples fit, and calls the
 * lambda once per sample with the seconds since the note began. The lambdas move their state on at
 * each call, so samples must be produced in order and without gaps.
 */
#include "engine/audio/instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine::synth {

namespace {

double secondsOf(std::size_t n) { return static_cast<double>(n) / kSampleRate; }

// Calls write(n, t) for each sample an instrument of the given length may add.
template <class Write>
void render(Track& track, double start, double length, Write write) {
    const std::size_t first = toSamples(start);
    const std::size_t count = track.room(start, length);
    for (std::size_t n = 0; n < count; ++n) track.add(first + n, write(secondsOf(n)));
}

}  // namespace

void bell(Track& track, double start, double hz, double decay, float gain, double ratio,
          double index) {
    double carrier = 0.0, modulator = 0.0;
    const double dc = hz / kSampleRate, dm = hz * ratio / kSampleRate;
    Decay fade(decay), brightness(decay * 0.4, index);
    const double length = decay * 4.0;
    render(track, start, length, [&](double t) {
        // Faded over the last stretch so cutting the tail never clicks.
        const double tail = std::min(1.0, (length - t) / (0.25 * length));
        // index counts radians of phase swing, and dividing by kTwoPi turns it into the turns that
        // sineTurns takes. With a decay of 0.5 the note lasts 2 s, and tail falls from 1 at 1.5 s
        // to 0 at the end.
        const double v = tail * sineTurns(carrier + brightness.next() * sineTurns(modulator) / kTwoPi);
        carrier += dc;
        modulator += dm;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        return static_cast<float>(v * fade.next() * std::min(1.0, t / 0.0015)) * gain;
    });
}

void pluck(Track& track, Noise& noise, double start, double hz, double length, float gain,
           float brightness) {
    const double period = kSampleRate / std::max(hz, 20.0);
    // The averaging filter delays half a sample; an all-pass makes up the fraction left.
    const auto whole = static_cast<std::size_t>(std::max(2.0, std::floor(period - 0.5 - 0.1)));
    // Usually 0.1 to 1.1, because whole is taken 0.1 low; that keeps the all-pass coefficient away
    // from 1, where its own ringing would last long. A period of 100.3 gives whole 99, fraction
    // 0.8 and a coefficient of 0.2 / 1.8, about 0.11.
    const double fraction = period - 0.5 - static_cast<double>(whole);
    const auto allpass = static_cast<float>((1.0 - fraction) / (1.0 + fraction));
    std::vector<float> line(whole);
    OnePole soften(400.0 + 9000.0 * brightness);
    // One period of filtered noise is the pluck itself: brightness 0 puts the cutoff at 400 Hz, 1
    // at 9400 Hz.
    for (float& s : line) s = soften.lowpass(noise.next());
    // Loses 60 dB over the note: each sample passes the loop once per period.
    const auto loss = static_cast<float>(std::pow(0.001, 1.0 / (hz * std::max(length, 0.05))));
    std::size_t at = 0;
    float previous = 0.0f, apIn = 0.0f, apOut = 0.0f;
    const double release = std::min(0.04, length * 0.3);
    render(track, start, length, [&](double t) {
        const float oldest = line[at];
        // Averaging neighbours wears down the high partials faster than the low ones, as on a real
        // string. At 110 Hz over 1 s, loss is 0.001^(1/110), about 0.939 per trip round the line.
        const float averaged = 0.5f * (oldest + previous) * loss;
        previous = oldest;
        apOut = allpass * averaged + apIn - allpass * apOut;
        apIn = averaged;
        line[at] = apOut;
        at = (at + 1) % line.size();
        const double tail = t > length - release ? (length - t) / release : std::min(1.0, t / 0.0015);
        return averaged * gain * static_cast<float>(tail);
    });
}

void pad(Track& track, double start, double length, double hz, float gain, double cutoff) {
    std::array<Oscillator, 3> saws{Oscillator(Oscillator::Wave::Saw, 0.0),
                                   Oscillator(Oscillator::Wave::Saw, 0.33),
                                   Oscillator(Oscillator::Wave::Saw, 0.71)};
    // Up 7 and down 8 cents: at 440 Hz the copies sit near 441.8 and 438.0 Hz, and the unequal
    // offsets beat at different speeds against the middle one.
    const std::array<double, 3> detune{1.0, std::pow(2.0, 7.0 / 1200.0), std::pow(2.0, -8.0 / 1200.0)};
    Biquad filter(Biquad::Shape::Lowpass, cutoff, 0.7);
    const double release = 0.35;
    // length is the held part; the release rings on after it, so a pad sounds 0.35 s longer than
    // asked.
    render(track, start, length + release, [&](double t) {
        float v = 0.0f;
        for (std::size_t i = 0; i < saws.size(); ++i) v += saws[i].next(hz * detune[i]);
        const float env = adsr(t, length, 0.12, 0.3, 0.75, release);
        return filter.process(v * (1.0f / 3.0f)) * env * gain;
    });
}

void lead(Track& track, const LeadShape& shape, double start, double length, double hz, float gain) {
    Oscillator osc(shape.wave);
    Biquad filter(Biquad::Shape::Lowpass, shape.cutoff, 0.9);
    SlowSine vibrato(shape.vibratoHz), tremolo(6.0);
    constexpr double kSemitone = 0.057762265;  // ln 2 / 12: small bends are near-linear
    render(track, start, length + shape.release, [&](double t) {
        // Vibrato comes in after the attack, the way a player leans into a held note.
        const double depth = shape.vibratoSemitones * std::min(1.0, t / 0.25);
        const double bend = 1.0 + kSemitone * depth * vibrato.next();
        const double wobble = 1.0 - shape.tremolo * (0.5 + 0.5 * tremolo.next());
        const float env = adsr(t, length, shape.attack, shape.decay, shape.sustain, shape.release);
        return filter.process(osc.next(hz * bend)) * env * static_cast<float>(wobble) * gain;
    });
}

void kick(Track& track, double start, float gain) {
    double phase = 0.0;
    Decay drop(0.03), body(0.2), click(0.002, 0.25);
    render(track, start, 0.45, [&](double t) {
        // The frequency changes with each sample, so it is summed into a phase; multiplying a
        // moving frequency by t would bend the pitch wrongly. It sinks towards 45 Hz as drop dies
        // away.
        phase += (45.0 + 115.0 * drop.next()) / kSampleRate;
        if (phase >= 1.0) phase -= 1.0;
        const double v = std::sin(kTwoPi * phase) * body.next() + std::sin(kTwoPi * 1800.0 * t) * click.next();
        return static_cast<float>(v * gain);
    });
}

void snare(Track& track, Noise& noise, double start, float gain, double tone) {
    Biquad crisp(Biquad::Shape::Highpass, 1400.0, 0.7);
    Decay rattle(0.07), body(0.035, 0.6);
    render(track, start, 0.3, [&](double t) {
        const double v = crisp.process(noise.next()) * rattle.next() + std::sin(kTwoPi * tone * t) * body.next();
        return static_cast<float>(v * gain);
    });
}

void hat(Track& track, Noise& noise, double start, float gain, double decay) {
    Biquad hiss(Biquad::Shape::Highpass, 7500.0, 0.7);
    Decay fade(decay);
    // No closing ramp here: the seven decay times, 0.21 s at a decay of 0.03, must be enough for
    // the fade to become inaudible before the cut.
    render(track, start, decay * 7.0, [&](double) {
        return hiss.process(noise.next()) * static_cast<float>(fade.next()) * gain;
    });
}

void clap(Track& track, Noise& noise, double start, float gain) {
    Biquad band(Biquad::Shape::Bandpass, 1200.0, 1.1);
    render(track, start, 0.3, [&](double t) {
        // A few hands a hair apart, then the room.
        double env = 0.0;
        for (double at : {0.0, 0.009, 0.019}) {
            // The loudest burst wins instead of being summed, so env stays at or below 1. The
            // first has fallen to exp(-2.25), about 0.11, when the second strikes at 9 ms.
            if (t >= at) env = std::max(env, std::exp(-(t - at) / 0.004));
        }
        if (t >= 0.028) env = std::max(env, 0.6 * std::exp(-(t - 0.028) / 0.06));
        return band.process(noise.next()) * static_cast<float>(env * 3.0) * gain;
    });
}

void shaker(Track& track, Noise& noise, double start, double length, double hz, float gain) {
    Biquad band(Biquad::Shape::Bandpass, hz, 1.8);
    render(track, start, length, [&](double t) {
        const double rise = std::min(1.0, t / (length * 0.25));
        const double fall = t > length * 0.25 ? std::exp(-(t - length * 0.25) / (length * 0.22)) : 1.0;
        return band.process(noise.next()) * static_cast<float>(rise * fall * 2.0) * gain;
    });
}

void clank(Track& track, Noise& noise, double start, double hz, double decay, float brightness,
           float gain) {
    // Ratios of a thin cylinder's modes: far from harmonic, which is what makes it sound tinny.
    static constexpr std::array<double, 7> kRatios{1.0, 1.47, 2.09, 2.56, 3.37, 4.12, 5.40};
    struct Mode {
        double step, phase;
        Decay level;
    };
    std::vector<Mode> modes;
    for (std::size_t k = 0; k < kRatios.size(); ++k) {
        const double f = hz * kRatios[k];
        // kRatios rises, so the later modes would be too high as well. Stopping at 0.45 of the
        // sample rate keeps even the 1.004 copy below half of it, above which tones alias.
        if (f > kSampleRate * 0.45) break;
        // The first mode has level 1 whatever the brightness. At 0.55 the third gets 0.3025 / 1.4,
        // about 0.22, and tau below makes it die in about half the time.
        const double amp = std::pow(brightness, static_cast<double>(k)) / (1.0 + 0.2 * k);
        const double tau = decay / (1.0 + 0.45 * k);
        // Each mode split in two a few hertz apart: dents make the can shimmer.
        modes.push_back({f / kSampleRate, 0.0, Decay(tau, amp)});
        modes.push_back({f * 1.004 / kSampleRate, 0.25, Decay(tau * 0.8, amp * 0.6)});
    }
    Biquad strike(Biquad::Shape::Bandpass, std::min(hz * 4.0, 9000.0), 0.8);
    Decay hit(0.004, 0.4 + brightness);
    render(track, start, decay * 5.0, [&](double t) {
        double v = 0.0;
        for (Mode& m : modes) {
            v += sineTurns(m.phase) * m.level.next();
            m.phase += m.step;
            if (m.phase >= 1.0) m.phase -= 1.0;
        }
        v += strike.process(noise.next()) * hit.next();
        // The second copies start a quarter turn in, at the sine's peak, so without this 0.5 ms
        // ramp the hit would open with a jump.
        return static_cast<float>(v * gain * std::min(1.0, t / 0.0005));
    });
}

void thud(Track& track, Noise& noise, double start, double hz, double decay, float gain) {
    double phase = 0.0;
    OnePole muffle(700.0);
    Decay drop(0.015, 0.8), ring(decay), knockFade(decay * 0.4, 1.5);
    render(track, start, decay * 6.0, [&](double t) {
        phase += hz * (1.0 + drop.next()) / kSampleRate;
        if (phase >= 1.0) phase -= 1.0;
        const double body = std::sin(kTwoPi * phase) * ring.next();
        const double knock = muffle.lowpass(noise.next()) * knockFade.next();
        return static_cast<float>((body + knock) * gain * std::min(1.0, t / 0.0008));
    });
}

void whoosh(Track& track, Noise& noise, double start, double length, double fromHz, double toHz,
            double q, float gain, double attackShare) {
    Biquad band(Biquad::Shape::Bandpass, fromHz, q);
    const double peakAt = length * attackShare;
    render(track, start, length, [&](double t) {
        // The mask is zero for multiples of 16, so the filter is retuned for about one sample in
        // 16. The sweep is even in octaves: from 400 to 1600 Hz it passes 800 halfway, and both
        // ends must be above zero.
        if ((static_cast<std::size_t>(t * kSampleRate) & 15u) == 0)
            band.tune(fromHz * std::pow(toHz / fromHz, t / length), q);
        // With an attackShare of 0 the rise is never taken, so nothing is divided by a zero
        // peakAt. The fall is squared: halfway down it stands at 0.25.
        const double env = t < peakAt ? t / peakAt : std::pow(1.0 - (t - peakAt) / (length - peakAt), 2.0);
        return band.process(noise.next()) * static_cast<float>(env * 2.5) * gain;
    });
}

void glide(Track& track, Oscillator::Wave wave, double start, double length, double fromHz,
           double toHz, float gain, double attack) {
    Oscillator osc(wave);
    render(track, start, length, [&](double t) {
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        // t must stay within length: a negative base under the power 1.5 gives NaN.
        const double env = std::min(1.0, t / attack) * std::pow(1.0 - t / length, 1.5);
        return osc.next(hz) * static_cast<float>(env) * gain;
    });
}

}  // namespace engine::synth
