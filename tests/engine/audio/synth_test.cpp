/*
 * Checks the synthesiser from note names up to finished tracks. Names become MIDI numbers and then
 * frequencies, instruments draw notes into a Track, and finish() hands back the samples, which are
 * measured for pitch, for where a tail lands and for peak. A track is moved from when it is
 * finished, so nothing may be drawn into it afterwards.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/instruments.h"

namespace engine::synth {
namespace {

TEST(NoteNames, MapToMidiNumbers) {
    const struct {
        const char* name;
        // Octave n starts at 12 * (n + 1), and an accidental moves one step: Bb3 is 48 + 11 - 1 =
        // 58, and C#6 is 84 + 1 = 85.
        int number;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"C#6", 85}, {"E2", 40}, {"B0", 23}};
    for (const auto& c : cases) EXPECT_EQ(noteNumber(c.name), c.number) << c.name;
    EXPECT_NEAR(midiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(midiToHz(57), 220.0, 1e-9);
}

TEST(NoteNames, RejectsBadNames) {
    for (const char* bad : {"", "H4", "C", "C#", "c4", "Cx4", "A4b"}) {
        EXPECT_THROW(noteNumber(bad), std::invalid_argument) << '"' << bad << '"';
    }
}

// The strongest period by autocorrelation, searched around the expected one.
double measuredHz(const std::vector<float>& s, std::size_t from, double expectedHz) {
    const double expected = kSampleRate / expectedHz;
    // The search runs from 0.8 to 1.25 of the expected period. Half and double the period lie
    // outside, so an octave error cannot pass for the right pitch.
    const auto lo = static_cast<std::size_t>(expected * 0.8);
    const auto hi = static_cast<std::size_t>(expected * 1.25);
    const std::size_t window = 4096;
    double best = -1e30;
    std::size_t bestLag = lo;
    // Indexed by lag. The extra entry at hi + 1 is scored only as the right-hand neighbour of a
    // peak at hi and can never be the peak itself.
    std::vector<double> score(hi + 2, 0.0);
    for (std::size_t lag = lo; lag <= hi + 1; ++lag) {
        double sum = 0.0;
        // Reads as far as from + window + hi, so the signal must go on at least one sample beyond
        // that.
        for (std::size_t i = from; i < from + window; ++i) sum += static_cast<double>(s[i]) * s[i + lag];
        score[lag] = sum;
        if (lag <= hi && sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    // A parabola through the peak and its neighbours finds the fraction of a sample.
    const double a = score[bestLag - 1], b = score[bestLag], c = score[bestLag + 1];
    const double denominator = a - 2.0 * b + c;
    // Gives the top of the parabola: scores 8, 10 and 9 put it 0.5 * (8 - 9) / -3, about 0.17
    // samples, after the middle one. Three scores in a straight line have no top, and the whole
    // lag is kept.
    const double lag = bestLag + (denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0);
    return kSampleRate / lag;
}

TEST(Instruments, PlayInTune) {
    using Play = std::function<void(Track&, double)>;
    // The fixed seed makes the plucks the same on each run. The lambda holds this by reference, so
    // it must outlive the table.
    Noise noise(7);
    const struct {
        const char* what;
        Play play;
    } instruments[] = {
        {"pluck", [&](Track& t, double hz) { pluck(t, noise, 0.0, hz, 1.0, 1.0f); }},
        {"bell", [](Track& t, double hz) { bell(t, 0.0, hz, 0.8, 1.0f, 2.0, 0.5); }},
        {"saw lead", [](Track& t, double hz) { lead(t, LeadShape{}, 0.0, 0.9, hz, 1.0f); }},
        {"square lead", [](Track& t, double hz) {
             LeadShape s;
             s.wave = Oscillator::Wave::Square;
             lead(t, s, 0.0, 0.9, hz, 1.0f);
         }},
        {"pad", [](Track& t, double hz) { pad(t, 0.0, 0.9, hz, 1.0f); }},
    };
    for (const auto& instrument : instruments) {
        for (const char* name : {"A2", "E3", "A4", "E5"}) {
            const double hz = midiToHz(noteNumber(name));
            Track track(1.0, false);
            instrument.play(track, hz);
            const auto s = std::move(track).finish(0.9f);
            // Measures from 0.2 s on, clear of the attack. The result is compared in cents, so the
            // limit is equally strict for low and high notes: at 440 Hz, five cents are about 1.3
            // Hz.
            const double got = measuredHz(s, toSamples(0.2), hz);
            // Five cents: well inside what an ear hears as in tune, and far tighter than a string
            // whose delay was rounded to whole samples.
            EXPECT_NEAR(1200.0 * std::log2(got / hz), 0.0, 5.0) << instrument.what << " " << name;
        }
    }
}

TEST(Track, WrapsTailsToTheStartOnlyWhenLooping) {
    for (bool wraps : {false, true}) {
        Track track(0.5, wraps);
        // Struck 50 ms before the end of a half-second track, so the 0.2 s bell runs past the end.
        // The overhang either lands on the first samples or is cut off, which must leave them
        // exactly zero.
        bell(track, 0.45, 880.0, 0.2, 1.0f);
        const auto s = std::move(track).finish(1.0f);
        double start = 0.0;
        for (std::size_t i = 0; i < toSamples(0.1); ++i) start += std::fabs(s[i]);
        if (wraps) {
            EXPECT_GT(start, 1.0) << "the bell's tail should ring on at the start";
        } else {
            EXPECT_EQ(start, 0.0);
        }
    }
}

TEST(Track, FinishScalesToThePeakAsked) {
    Track track(0.3, true);
    glide(track, Oscillator::Wave::Sine, 0.0, 0.3, 300.0, 300.0, 0.01f, 0.01);
    const auto s = std::move(track).finish(0.7f);
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    // The argument of finish() is the peak itself and not a gain, so the result does not depend on
    // how loud the track was drawn.
    EXPECT_NEAR(peak, 0.7f, 1e-5f);
}

}  // namespace
}  // namespace engine::synth
