/*
 * Drives a Mixer by hand, without a device or a thread, so time moves only when a test renders.
 * Tests start voices, render some frames and compare the output with what the clips should add up
 * to. Ramps show which position of a clip is being played, and constants show by their sum which
 * voices are sounding. At the rate used here one frame lasts one millisecond.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 1000;  // a slow mixer keeps the numbers readable

// The rate defaults to the mixer's own, so clip samples and output frames match one to one unless
// a test asks for another rate.
std::shared_ptr<const AudioClip> clipOf(std::vector<float> samples, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "test";
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

// 0.00, 0.01, 0.02 ... : any sample out of place shows.
std::shared_ptr<const AudioClip> ramp(std::size_t n) {
    std::vector<float> s(n);
    // The ramp starts again every 60 samples, which keeps it between 0 and 0.59 and so below full
    // scale at any length.
    for (std::size_t i = 0; i < n; ++i) s[i] = 0.01f * static_cast<float>(i % 60);
    return clipOf(std::move(s));
}

std::shared_ptr<const AudioClip> constant(std::size_t n, float value) {
    return clipOf(std::vector<float>(n, value));
}

std::vector<float> render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames, 123.0f);  // rendering must overwrite, not add
    mixer.render(out.data(), out.size());
    return out;
}

float loudest(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0.0f;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(Mixer, PlaysAClipAtItsVolumeThenFallsSilent) {
    Mixer mixer(kRate);
    const auto clip = ramp(50);
    mixer.play(1, clip, 0.5f, false);
    const auto out = render(mixer, 80);
    // The match is exact from the first frame to the last, so a clip played normally gets no fade
    // at either end: sample 10 must come out as 0.10 * 0.5 = 0.05.
    for (std::size_t i = 0; i < 50; ++i) ASSERT_FLOAT_EQ(out[i], clip->samples[i] * 0.5f) << i;
    for (std::size_t i = 50; i < 80; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    // The finished voice is dropped during the render that reaches its end, without a further
    // call.
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_FALSE(mixer.isSounding(1));
}

TEST(Mixer, LoopWrapsAroundUntilStopped) {
    Mixer mixer(kRate);
    const auto clip = ramp(40);
    mixer.play(1, clip, 1.0f, true);
    const auto out = render(mixer, 130);
    for (std::size_t i = 0; i < 130; ++i) ASSERT_FLOAT_EQ(out[i], clip->samples[i % 40]) << i;
    EXPECT_TRUE(mixer.isSounding(1));
    // Turning the loop off lets the pass in progress finish.
    mixer.setLoop(1, false);
    const auto rest = render(mixer, 40);
    // The 130 frames were three passes of 40 and 10 samples of a fourth, so 30 samples remain:
    // rest[0] is sample 10 and rest[29] is sample 39.
    for (std::size_t i = 0; i < 30; ++i) ASSERT_FLOAT_EQ(rest[i], clip->samples[(130 + i) % 40]) << i;
    EXPECT_EQ(loudest(rest, 30), 0.0f);
}

TEST(Mixer, StopAndChangesGlideInsteadOfClicking) {
    struct Case {
        const char* what;
        void (*change)(Mixer&);
        float settlesAt;
    };
    const Case cases[] = {
        {"stop", [](Mixer& m) { m.stop(1); }, 0.0f},
        {"volume", [](Mixer& m) { m.setVolume(1, 0.2f); }, 0.2f},
        {"mute", [](Mixer& m) { m.setMuted(true); }, 0.0f},
        {"stop all", [](Mixer& m) { m.stopAll(); }, 0.0f},
    };
    for (const Case& c : cases) {
        Mixer mixer(kRate);
        mixer.play(1, constant(500, 0.6f), 1.0f, true);
        // Gets the voice sounding at 0.6 first, the level from which the checks below measure the
        // glide.
        render(mixer, 10);
        c.change(mixer);
        const auto out = render(mixer, 50);
        // No step may reach 0.3, half the level, neither into the first frame nor between
        // neighbours. After 50 frames the glide must be over: the volume case ends at 0.6 * 0.2 =
        // 0.12.
        EXPECT_LT(std::fabs(out[0] - 0.6f), 0.6f * 0.5f) << c.what << ": jumped at once";
        for (std::size_t i = 1; i < out.size(); ++i) ASSERT_LT(std::fabs(out[i] - out[i - 1]), 0.6f * 0.5f) << c.what;
        EXPECT_NEAR(out.back(), 0.6f * c.settlesAt, 1e-6f) << c.what;
    }
}

TEST(Mixer, MuteKeepsVoicesRunningSoUnmuteResumesWhereTheyAre) {
    Mixer mixer(kRate);
    const auto clip = ramp(60);
    mixer.play(1, clip, 1.0f, false);
    mixer.setMuted(true);
    // These muted frames use up samples 0 to 29, so the next render ends on sample 59, at 0.59.
    // Had muting paused the voice, it would end on 0.29. Only the last frame is checked, as the
    // gain is still gliding back before it.
    render(mixer, 30);
    mixer.setMuted(false);
    const auto out = render(mixer, 30);
    EXPECT_NEAR(out.back(), clip->samples[59], 1e-6f);
}

TEST(Mixer, PlayingAgainCutsThePlayersOwnVoiceOnly) {
    Mixer mixer(kRate);
    mixer.play(1, constant(1000, 0.3f), 1.0f, false);
    mixer.play(2, constant(1000, 0.1f), 1.0f, false);
    mixer.playOneShot(constant(1000, 0.05f), 1.0f);
    mixer.play(1, constant(1000, 0.2f), 1.0f, false);
    const auto out = render(mixer, 100);
    // The old voice of player 1 fades out; the others carry on beside the new one.
    EXPECT_NEAR(out.back(), 0.2f + 0.1f + 0.05f, 1e-6f);
    // Two players and the one-shot; the replaced voice has faded out within the 100 frames and no
    // longer counts.
    EXPECT_EQ(mixer.voiceCount(), 3u);
    EXPECT_TRUE(mixer.isSounding(1));
    EXPECT_TRUE(mixer.isSounding(2));
}

TEST(Mixer, ManyLoudVoicesStayWithinFullScale) {
    Mixer mixer(kRate);
    for (int i = 0; i < 100; ++i) mixer.playOneShot(constant(200, i % 2 ? 0.9f : -0.9f), 1.0f);
    // The first hundred alternate in sign and cancel in pairs; these all push the same way, so the
    // sum goes far beyond full scale unless it is limited.
    for (int i = 0; i < 40; ++i) mixer.playOneShot(constant(200, 0.9f), 1.0f);
    EXPECT_LE(mixer.voiceCount(), Mixer::kMaxVoices);
    const auto out = render(mixer, 100);
    for (float x : out) ASSERT_TRUE(x <= 1.0f && x >= -1.0f) << x;
    // Staying in range by turning the mix down too far would not do either.
    EXPECT_GT(loudest(out), 0.9f);
}

TEST(Mixer, QuietMixesPassUntouched) {
    Mixer mixer(kRate);
    mixer.playOneShot(constant(10, 0.3f), 1.0f);
    mixer.playOneShot(constant(10, 0.4f), 1.0f);
    // Whatever limits loud mixes must leave a sum of 0.7 exactly as it is.
    EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.7f);
}

TEST(Mixer, ClipsAtAnotherRateKeepTheirLength) {
    Mixer mixer(kRate);
    // 50 samples at 500 per second last 0.1 s, or 100 frames. Frame 98 falls on sample 49, the
    // last one; frames 99 and 100 are left open, since they lie past it.
    mixer.playOneShot(clipOf(std::vector<float>(50, 0.5f), kRate / 2), 1.0f);
    const auto out = render(mixer, 120);
    EXPECT_FLOAT_EQ(out[98], 0.5f);
    EXPECT_EQ(loudest(out, 101), 0.0f);
}

TEST(Mixer, IgnoresMissingAndEmptyClips) {
    Mixer mixer(kRate);
    mixer.play(1, nullptr, 1.0f, false);
    // Looping is on because an empty clip has no length to wrap around.
    mixer.play(2, clipOf({}), 1.0f, true);
    mixer.playOneShot(nullptr, 1.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(loudest(render(mixer, 10)), 0.0f);
}

}  // namespace
}  // namespace engine
