// The sound effects, one recipe per name the game plays.
#include <cmath>
#include <utility>

#include "engine/audio/clip_recipes.h"
#include "engine/audio/instruments.h"

namespace engine::synth {

namespace {

using Wave = Oscillator::Wave;

double note(const char* name) { return midiToHz(noteNumber(name)); }

// The horn shared by the two end-of-level tunes. It is returned by value, so levelFailed can
// darken its own copy without touching levelComplete.
LeadShape brass() {
    LeadShape s;
    s.wave = Wave::Saw;
    s.cutoff = 2200.0;
    s.attack = 0.03;
    s.decay = 0.15;
    s.sustain = 0.8;
    s.release = 0.12;
    s.vibratoHz = 5.5;
    s.vibratoSemitones = 0.15;
    s.tremolo = 0.08;
    return s;
}

// --- cans and targets -------------------------------------------------------------------

void softTin(Track& t, Noise& n) {
    clank(t, n, 0.0, 720.0, 0.12, 0.45f, 1.0f);
    thud(t, n, 0.0, 210.0, 0.03, 0.3f);
}

// The second strike follows the first by 4 ms, about 176 samples, so the two merge into one hard
// hit instead of sounding like separate knocks.
void hardTin(Track& t, Noise& n) {
    clank(t, n, 0.0, 980.0, 0.18, 0.7f, 1.0f);
    clank(t, n, 0.004, 1230.0, 0.1, 0.5f, 0.5f);
    thud(t, n, 0.0, 260.0, 0.02, 0.25f);
}

void heavyTin(Track& t, Noise& n) {
    clank(t, n, 0.0, 430.0, 0.3, 0.55f, 1.0f);
    thud(t, n, 0.0, 95.0, 0.12, 0.8f);
    // The can settles with a few small knocks.
    clank(t, n, 0.08, 640.0, 0.05, 0.4f, 0.25f);
    clank(t, n, 0.15, 880.0, 0.04, 0.4f, 0.18f);
    clank(t, n, 0.23, 760.0, 0.04, 0.4f, 0.12f);
}

void cardBoard(Track& t, Noise& n) {
    thud(t, n, 0.0, 140.0, 0.08, 1.0f);
    whoosh(t, n, 0.005, 0.08, 1800.0, 1200.0, 1.0, 0.35f, 0.1);
}

void target(Track& t, Noise& n) {
    thud(t, n, 0.0, 170.0, 0.05, 1.0f);
    whoosh(t, n, 0.0, 0.04, 2500.0, 2000.0, 0.8, 0.5f, 0.05);
    bell(t, 0.03, note("G6"), 0.2, 0.5f, 2.76, 1.2);
}

void parachute(Track& t, Noise& n) {
    glide(t, Wave::Sine, 0.0, 0.08, 320.0, 120.0, 1.0f);
    hat(t, n, 0.0, 0.4f, 0.006);
    // Cloth flapping as it falls away.
    Biquad band(Biquad::Shape::Bandpass, 700.0, 1.0);
    const std::size_t count = t.room(0.03, 0.7);
    const std::size_t first = toSamples(0.03);
    // Here i counts from the start of the flapping, not of the clip: s is 0 at 0.03 s, and adding
    // first puts the sample in its place in the track.
    for (std::size_t i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        // Swings between 0 and 1, 22 times a second, so the noise is fully shut off between flaps.
        const double flap = 0.5 + 0.5 * std::sin(kTwoPi * 22.0 * s);
        // A 0.05 s fade-in against a decay with a time constant of 0.2 s: about 0.78 when the
        // fade-in ends, and 0.03 by 0.7 s, where the loop stops.
        const double env = std::min(1.0, s / 0.05) * std::exp(-s / 0.2);
        t.add(first + i, band.process(n.next()) * static_cast<float>(flap * env * 1.6));
    }
}

void bombBlast(Track& t, Noise& n) {
    glide(t, Wave::Sine, 0.0, 0.9, 75.0, 30.0, 1.0f, 0.002);
    // The roar darkens as it spreads.
    Biquad roar(Biquad::Shape::Lowpass, 5000.0, 0.8);
    const std::size_t count = t.room(0.0, 1.4);
    for (std::size_t i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        // Retuning every 16th sample saves work and is still far too quick to hear as steps. The
        // cutoff starts at 4680 Hz, is near 1835 Hz after 0.25 s and never drops below 180 Hz.
        if ((i & 15u) == 0) roar.tune(4500.0 * std::exp(-s / 0.25) + 180.0, 0.8);
        t.add(i, roar.process(n.next()) * attackDecay(s, 0.002, 0.32) * 1.2f);
    }
    // Debris crackling down.
    for (int k = 0; k < 40; ++k) {
        // The power above 1 crowds the crackles at the start and spreads them out later: the first
        // gap is about 3 ms, the last about 38 ms. The last one falls at 0.97 s, so the factor 1 -
        // at below stays positive.
        const double at = 0.06 + std::pow(k / 40.0, 1.6) * 0.95;
        hat(t, n, at, n.uniform(0.05f, 0.3f) * static_cast<float>(1.0 - at), 0.004);
    }
}

void wallBreak(Track& t, Noise& n) {
    thud(t, n, 0.0, 90.0, 0.15, 1.0f);
    whoosh(t, n, 0.0, 0.5, 2500.0, 700.0, 0.6, 0.8f, 0.02);
    for (int k = 0; k < 14; ++k) {
        // Multiplying two random numbers favours small results, so most of the rubble lands early:
        // the average is 0.22 s and the limit 0.82 s. Later pieces are quieter, from about 0.49
        // down to 0.09.
        const double at = 0.02 + n.uniform(0.0f, 1.0f) * n.uniform(0.0f, 1.0f) * 0.8;
        const float loud = static_cast<float>(0.5 * (1.0 - at));
        whoosh(t, n, at, 0.03, n.uniform(900, 2500), n.uniform(700, 1500), 6.0, loud, 0.1);
        clank(t, n, at, n.uniform(380, 800), 0.04, 0.2f, loud * 0.6f);
    }
}

void crush(Track& t, Noise& n) {
    thud(t, n, 0.0, 120.0, 0.06, 0.8f);
    whoosh(t, n, 0.0, 0.35, 3500.0, 1200.0, 0.9, 0.6f, 0.03);
    for (int k = 0; k < 9; ++k) {
        // The jitter of up to 20 ms is shorter than the 45 ms step, so the crunches keep their
        // order while losing their regular beat. The last comes no later than 0.39 s.
        const double at = 0.01 + k * 0.045 + n.uniform(0.0f, 0.02f);
        clank(t, n, at, n.uniform(1500, 3200), 0.035, 0.5f, 0.35f * static_cast<float>(1.0 - k / 10.0));
    }
}

void boardHit(Track& t, Noise& n) {
    thud(t, n, 0.0, 120.0, 0.07, 1.0f);
    clank(t, n, 0.0, 310.0, 0.08, 0.3f, 0.35f);
    // Four rattles, 50 ms apart, climb from 560 to 680 Hz while the last argument shrinks from
    // 0.15 to 0.0375.
    for (int k = 1; k <= 4; ++k) clank(t, n, 0.05 * k, 520.0 + 40.0 * k, 0.03, 0.3f, 0.15f / k);
}

void fuse(Track& t, Noise& n) {
    Biquad hiss(Biquad::Shape::Highpass, 3000.0, 0.7);
    const std::size_t count = t.room(0.0, 0.6);
    for (std::size_t i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        // The falling part reaches zero at 0.6 s, just where the loop ends, so the hiss stops
        // without a click.
        const double env = std::min(1.0, s / 0.03) * (1.0 - s / 0.6);
        t.add(i, hiss.process(n.next()) * static_cast<float>(env * 0.5));
    }
    // Sparks are spaced 31 ms apart with up to 12 ms of jitter; the last starts by 0.56 s, before
    // the hiss has died.
    for (int k = 0; k < 18; ++k) hat(t, n, 0.02 + k * 0.031 + n.uniform(0.0f, 0.012f), 0.6f, 0.003);
}

// --- throws -----------------------------------------------------------------------------

void fingerSwipe(Track& t, Noise& n) { whoosh(t, n, 0.0, 0.36, 500.0, 3000.0, 1.5, 1.0f, 0.35); }

void throughBall(Track& t, Noise& n) {
    whoosh(t, n, 0.0, 0.3, 700.0, 2600.0, 2.0, 1.0f, 0.3);
    glide(t, Wave::Sine, 0.0, 0.12, 300.0, 700.0, 0.3f);
}

void launch(Track& t, Noise& n) {
    pluck(t, n, 0.0, 110.0, 0.3, 0.5f, 0.7f);
    glide(t, Wave::Triangle, 0.0, 0.28, 180.0, 900.0, 0.6f);
    whoosh(t, n, 0.03, 0.45, 800.0, 4000.0, 1.4, 0.7f, 0.3);
}

void shoot(Track& t, Noise& n) {
    thud(t, n, 0.0, 80.0, 0.08, 0.8f);
    whoosh(t, n, 0.0, 0.5, 250.0, 1200.0, 1.2, 1.0f, 0.4);
}

void bowling(Track& t, Noise& n) {
    // The ball rolls down the lane, then the pins go.
    OnePole rumble(260.0);
    const std::size_t count = t.room(0.0, 1.05);
    for (std::size_t i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        // Because the rate itself grows with s inside the sine, the real speed is 7 + 8s turns a
        // second: 7 at the start and about 15 at 1.05 s. The factor stays between 0.4 and 1.
        const double roll = 0.7 + 0.3 * std::sin(kTwoPi * (7.0 + 4.0 * s) * s);
        // After the fade-in the roll keeps swelling and has no fade-out. It runs to 1.05 s, past
        // the first pin's earliest moment at 1.0 s, so the crash covers its end.
        const double env = std::min(1.0, s / 0.15) * (0.6 + 0.4 * s);
        t.add(i, rumble.lowpass(n.next()) * static_cast<float>(roll * env * 4.0));
    }
    for (int k = 0; k < 7; ++k) {
        // Jitter of up to 30 ms stays under the 35 ms step, so the pins fall in order, the last by
        // 1.24 s, while loud drops from 0.8 to 0.32.
        const double at = 1.0 + k * 0.035 + n.uniform(0.0f, 0.03f);
        const float loud = 0.8f - 0.08f * k;
        thud(t, n, at, n.uniform(420, 620), 0.03, loud * 0.5f);
        clank(t, n, at, n.uniform(700, 1100), 0.07, 0.25f, loud);
    }
}

// --- interface --------------------------------------------------------------------------

void buttonSound(Track& t, Noise& n) {
    glide(t, Wave::Sine, 0.0, 0.06, 1900.0, 1500.0, 1.0f, 0.001);
    hat(t, n, 0.0, 0.3f, 0.002);
}

void setting(Track& t, Noise& n) {
    glide(t, Wave::Sine, 0.0, 0.05, 1250.0, 1150.0, 1.0f, 0.001);
    glide(t, Wave::Sine, 0.05, 0.07, 1650.0, 1600.0, 0.9f, 0.001);
    hat(t, n, 0.0, 0.2f, 0.002);
    hat(t, n, 0.05, 0.2f, 0.002);
}

// Shared by both chain sounds, which differ only in direction and clip length. The last 0.12 s of
// the track is kept free of new links, so the track must be longer than that; at 0.9 s the links
// run for 0.78 s.
void chain(Track& t, Noise& n, double fromHz, double toHz, double whirrFrom, double whirrTo) {
    const double length = t.seconds() - 0.12;
    for (double at = 0.0; at < length;) {
        const double share = at / length;
        // Moves by equal ratios, not equal steps, so the slide sounds even: halfway from 4200 to
        // 2400 Hz it is at about 3175 Hz, before each link is shifted by up to 15 percent.
        const double hz = fromHz * std::pow(toHz / fromHz, share) * n.uniform(0.85f, 1.15f);
        clank(t, n, at, hz, n.uniform(0.025f, 0.05f), 0.6f, n.uniform(0.3f, 0.7f));
        // The step is at least 0.02 s, which guarantees the loop ends; 0.78 s holds between 19 and
        // 39 links.
        at += n.uniform(0.02f, 0.042f);
    }
    // The winch motor under the rattle, its pitch following the direction.
    Oscillator motor(Wave::Saw);
    Biquad muffle(Biquad::Shape::Lowpass, 450.0, 0.8);
    const std::size_t count = t.room(0.0, length + 0.1);
    for (std::size_t i = 0; i < count; ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        const double hz = whirrFrom + (whirrTo - whirrFrom) * std::min(1.0, s / length);
        // Fades in over 0.05 s and out over the last 0.1 s, reaching zero 0.02 s before the track
        // ends. The outer max keeps a rounding error at the end from turning the level negative.
        const double env = std::min(1.0, s / 0.05) * std::max(0.0, std::min(1.0, (length + 0.1 - s) / 0.1));
        const double chug = 0.6 + 0.4 * std::sin(kTwoPi * 9.0 * s);
        t.add(i, muffle.process(motor.next(hz)) * static_cast<float>(env * chug * 0.35));
    }
}

void chainDown(Track& t, Noise& n) { chain(t, n, 4200.0, 2400.0, 120.0, 70.0); }
void chainUp(Track& t, Noise& n) { chain(t, n, 2400.0, 4200.0, 70.0, 120.0); }

void spinner(Track& t, Noise& n) {
    // The wheel eases out over four seconds; a tick for every peg that passes the pin.
    constexpr double kSpin = 4.0;
    constexpr int kPegs = 45;
    int passed = 0;
    // Looks at the wheel every 32 samples, about 0.7 ms. At its fastest it passes some 34 pegs a
    // second, so no check can find two new pegs at once.
    for (std::size_t i = 0; i < toSamples(kSpin); i += 32) {
        const double s = static_cast<double>(i) / kSampleRate;
        // A cubic ease-out: 26 pegs have gone by after one second, 39 after two and 44 after
        // three. The full turn is only reached at four seconds, which the loop stops short of, so
        // 44 ticks sound.
        const double turned = 1.0 - std::pow(1.0 - s / kSpin, 3.0);
        const int pegs = static_cast<int>(turned * kPegs);
        if (pegs > passed) {
            passed = pegs;
            clank(t, n, s, 2200.0, 0.012, 0.3f, 0.5f);
            hat(t, n, s, 0.35f, 0.002);
        }
    }
}

void changeTurn(Track& t, Noise& n) {
    whoosh(t, n, 0.0, 0.25, 600.0, 2000.0, 1.2, 0.35f, 0.5);
    bell(t, 0.0, note("E5"), 0.25, 0.8f, 3.5, 1.5);
    // B5 is a fifth above E5, and it enters while the first bell may still be ringing.
    bell(t, 0.14, note("B5"), 0.25, 0.8f, 3.5, 1.5);
}

void whistle(Track& t, Noise& n) {
    // A referee's pea whistle: a short blast, then a long one, warbling as the pea spins.
    Biquad breath(Biquad::Shape::Bandpass, 2900.0, 3.0);
    double phase = 0.0;
    for (auto [from, to] : {std::pair{0.0, 0.25}, std::pair{0.35, 1.2}}) {
        const std::size_t first = toSamples(from);
        const std::size_t count = t.room(from, to - from);
        for (std::size_t i = 0; i < count; ++i) {
            const double s = static_cast<double>(i) / kSampleRate;
            const double length = to - from;
            const double env = std::min(1.0, s / 0.02) * std::min(1.0, (length - s) / 0.04);
            const double trill = std::sin(kTwoPi * 28.0 * s);
            // The pitch wavers between 2780 and 3020 Hz, so the phase is summed sample by sample;
            // computing it as frequency times time would make it jump. It is counted in cycles and
            // runs on from the short blast into the long one.
            phase += (2900.0 + 120.0 * trill) / kSampleRate;
            const double tone = std::sin(kTwoPi * phase) + 0.12 * std::sin(3.0 * kTwoPi * phase);
            const double v = tone * (0.8 + 0.2 * trill) + breath.process(n.next()) * 0.6;
            t.add(first + i, static_cast<float>(v * std::max(0.0, env)));
        }
    }
}

// --- rewards ----------------------------------------------------------------------------

void addS(Track& t, Noise&) {
    glide(t, Wave::Sine, 0.0, 0.14, 420.0, 840.0, 1.0f);
    bell(t, 0.08, 1320.0, 0.16, 0.6f, 2.0, 1.0);
    bell(t, 0.16, 1760.0, 0.18, 0.6f, 2.0, 1.0);
}

void canSpawn(Track& t, Noise& n) {
    glide(t, Wave::Sine, 0.0, 0.09, 260.0, 900.0, 1.0f);
    glide(t, Wave::Sine, 0.09, 0.09, 400.0, 1200.0, 0.5f);
    clank(t, n, 0.02, 1400.0, 0.05, 0.3f, 0.3f);
}

void coinSpawn(Track& t, Noise&) {
    LeadShape coin;
    coin.wave = Wave::Square;
    coin.cutoff = 5000.0;
    coin.attack = 0.002;
    coin.decay = 0.08;
    coin.sustain = 0.5;
    coin.release = 0.06;
    lead(t, coin, 0.0, 0.055, note("B5"), 0.6f);
    lead(t, coin, 0.055, 0.08, note("E6"), 0.6f);
    bell(t, 0.055, note("E6"), 0.06, 0.4f, 2.0, 0.8);
}

void starCollect(Track& t, Noise& n) {
    glide(t, Wave::Sine, 0.0, 0.12, 800.0, 2400.0, 0.3f);
    bell(t, 0.0, note("E6"), 0.2, 0.8f, 3.5, 1.2);
    bell(t, 0.05, note("B6"), 0.2, 0.7f, 3.5, 1.2);
    bell(t, 0.1, note("E7"), 0.2, 0.6f, 3.5, 1.2);
    // The shimmer thins out from 0.15 to 0.015 over ten hits, the last at 0.44 s.
    for (int k = 0; k < 10; ++k) hat(t, n, 0.08 + k * 0.04, 0.15f * (1.0f - k / 10.0f), 0.01);
}

void claim(Track& t, Noise& n) {
    const char* notes[] = {"C6", "E6", "G6", "C7"};
    for (int k = 0; k < 4; ++k) bell(t, k * 0.07, note(notes[k]), 0.25, 0.7f, 3.5, 1.4);
    for (int k = 0; k < 12; ++k) hat(t, n, 0.2 + k * 0.035, 0.12f * (1.0f - k / 12.0f), 0.012);
}

void levelSound(Track& t, Noise&) {
    glide(t, Wave::Square, 0.0, 0.25, 400.0, 1600.0, 0.15f);
    bell(t, 0.0, note("G5"), 0.25, 0.8f, 2.0, 1.0);
    bell(t, 0.1, note("D6"), 0.25, 0.8f, 2.0, 1.0);
    // A G major chord enters together with the second bell, whose D it contains.
    for (const char* c : {"G4", "B4", "D5"}) pad(t, 0.1, 0.25, note(c), 0.25f, 3000.0);
}

void cheer(Track& t, Noise& n) {
    // A crowd is many voices of breathy noise, each on its own vowel, swelling together.
    const double length = t.seconds();
    // Rises for 0.4 s, holds until 1.6 s, then falls to zero 0.1 s before the end. In the 2.8 s
    // clip it is about 0.35 at 2.15 s. The max matters, since a negative base raised to 1.5 gives
    // NaN; the track must be longer than 1.7 s.
    auto swell = [length](double s) {
        if (s < 0.4) return s / 0.4;
        if (s < 1.6) return 1.0;
        return std::pow(std::max(0.0, 1.0 - (s - 1.6) / (length - 1.7)), 1.5);
    };
    // The voices are laid over one another in turn, all drawing from the same noise. Adding a
    // voice or a draw therefore changes the random numbers that everything after it receives,
    // claps included.
    for (int v = 0; v < 16; ++v) {
        Biquad vowel(Biquad::Shape::Bandpass, n.uniform(400.0f, 1800.0f), 4.0);
        SlowSine chatter(n.uniform(3.0f, 7.0f), n.uniform(0.0f, 1.0f));
        const float loud = n.uniform(0.5f, 1.0f);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double s = static_cast<double>(i) / kSampleRate;
            const double talk = 0.55 + 0.45 * chatter.next();
            t.add(i, vowel.process(n.next()) * static_cast<float>(talk * swell(s)) * loud);
        }
    }
    Biquad wash(Biquad::Shape::Bandpass, 1000.0, 0.7);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        t.add(i, wash.process(n.next()) * static_cast<float>(swell(s) * 1.5));
    }
    for (int k = 0; k < 60; ++k) clap(t, n, n.uniform(0.3f, 2.1f), n.uniform(0.3f, 0.8f));
}

void ohNo(Track& t, Noise& n) {
    // "Oh" then "no": a voice-like buzz through the formants of an O, the second note sagging.
    Biquad first(Biquad::Shape::Bandpass, 500.0, 5.0);
    Biquad second(Biquad::Shape::Bandpass, 880.0, 6.0);
    Oscillator voice(Wave::Saw);
    double vibrato = 0.0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const double s = static_cast<double>(i) / kSampleRate;
        double hz = 0.0, env = 0.0;
        if (s < 0.45) {
            // "Oh" bends up by 2 percent, from 392 to about 400 Hz at its middle, and comes back.
            hz = 392.0 * (1.0 + 0.02 * std::sin(kPi * s / 0.45));
            env = std::min(1.0, s / 0.04) * std::min(1.0, (0.45 - s) / 0.05);
        } else if (s >= 0.5 && s < 1.2) {
            const double u = (s - 0.5) / 0.7;
            // Squaring u holds the pitch at first and lets it drop late: halfway through it is
            // still about 298 Hz on its way from 311 to 262.
            hz = 311.0 * std::pow(262.0 / 311.0, u * u);
            env = std::min(1.0, (s - 0.5) / 0.05) * std::min(1.0, (1.2 - s) / 0.2);
            // The "n" is a closed, muffled start.
            if (s < 0.56) env *= 0.4 + 0.6 * (s - 0.5) / 0.06;
        }
        vibrato += 5.5 / kSampleRate;
        // The voice and both filters run through the gap between the words as well, where the
        // envelope is 0, so they carry their state into the second word.
        const float buzz = voice.next(hz * (1.0 + 0.012 * std::sin(kTwoPi * vibrato)));
        const float v = first.process(buzz) + 0.6f * second.process(buzz) + 0.02f * n.next();
        t.add(i, v * static_cast<float>(env));
    }
}

void levelComplete(Track& t, Noise& n) {
    const LeadShape horn = brass();
    const char* pickup[] = {"G4", "C5", "E5"};
    for (int k = 0; k < 3; ++k) lead(t, horn, k * 0.12, 0.1, note(pickup[k]), 0.7f);
    lead(t, horn, 0.36, 0.45, note("G5"), 0.8f);
    // The closing C major chord lands with the second kick; its four notes are each played softer
    // than the lone G5 because they add up.
    for (const char* c : {"C5", "E5", "G5", "C6"}) lead(t, horn, 0.95, 0.85, note(c), 0.45f);
    kick(t, 0.36, 0.5f);
    kick(t, 0.95, 0.7f);
    for (int k = 0; k < 5; ++k) bell(t, 0.95 + k * 0.06, note("C7") * (1.0 + 0.12 * k), 0.25, 0.15f);
    for (int k = 0; k < 8; ++k) hat(t, n, 1.0 + k * 0.06, 0.15f, 0.02);
}

void levelFailed(Track& t, Noise&) {
    LeadShape horn = brass();
    horn.cutoff = 1300.0;
    horn.tremolo = 0.25;
    const char* falling[] = {"G4", "F#4", "F4"};
    // Each note is a semitone below the last. Three steps of 0.45 s end at 1.35 s, exactly where
    // the long E4 begins.
    for (int k = 0; k < 3; ++k) lead(t, horn, k * 0.45, 0.38, note(falling[k]), 0.8f);
    // Changed only after the first three notes are written, so the wide wobble belongs to the
    // final note and its lower octave alone.
    horn.vibratoHz = 6.0;
    horn.vibratoSemitones = 0.6;
    lead(t, horn, 1.35, 0.7, note("E4"), 0.9f);
    lead(t, horn, 1.35, 0.7, note("E3"), 0.3f);
}

}  // namespace

// The clip bank keeps pointers to these entries and uses their order for its slots, so the vector
// is built once and never changed. Names are matched letter for letter, capitals included. A
// length is not just a cut-off: chain and cheer shape themselves from it, so changing one changes
// how the clip sounds.
const std::vector<ClipRecipe>& effectRecipes() {
    static const std::vector<ClipRecipe> recipes{
        {"add_s", 0.8, false, 0.8f, addS},
        {"bomb_blast", 1.6, false, 0.95f, bombBlast},
        {"bowling", 1.6, false, 0.9f, bowling},
        {"button_sound", 0.09, false, 0.6f, buttonSound},
        {"can_spawn", 0.3, false, 0.7f, canSpawn},
        {"card_board", 0.45, false, 0.85f, cardBoard},
        {"chain_down", 0.9, false, 0.7f, chainDown},
        {"chain_up", 0.8, false, 0.7f, chainUp},
        {"change_turn", 1.0, false, 0.75f, changeTurn},
        {"cheer", 2.8, false, 0.85f, cheer},
        {"claim", 1.1, false, 0.8f, claim},
        {"coin_spawn", 0.3, false, 0.55f, coinSpawn},
        {"finger_swipe", 0.4, false, 0.75f, fingerSwipe},
        {"soft_tin", 0.5, false, 0.7f, softTin},
        {"hard_tin", 0.6, false, 0.85f, hardTin},
        {"heavy_tin", 0.9, false, 0.95f, heavyTin},
        {"launch", 0.55, false, 0.8f, launch},
        {"level_complete", 2.2, false, 0.85f, levelComplete},
        {"level_failed", 2.3, false, 0.8f, levelFailed},
        {"level_sound", 1.0, false, 0.75f, levelSound},
        {"oh_no", 1.3, false, 0.8f, ohNo},
        {"parachute", 0.8, false, 0.75f, parachute},
        {"target", 0.75, false, 0.85f, target},
        {"setting", 0.15, false, 0.6f, setting},
        {"shoot", 0.6, false, 0.85f, shoot},
        {"spinner", 4.2, false, 0.7f, spinner},
        {"star_collect", 0.85, false, 0.75f, starCollect},
        {"through_ball", 0.35, false, 0.7f, throughBall},
        {"wall_break", 1.2, false, 0.95f, wallBreak},
        {"Wistle", 1.3, false, 0.7f, whistle},
        // For clips a scene sets on a component rather than playing by name.
        {"crush", 0.7, false, 0.85f, crush},
        {"board_hit", 0.45, false, 0.85f, boardHit},
        {"fuse", 0.65, false, 0.6f, fuse},
    };
    return recipes;
}

}  // namespace engine::synth
