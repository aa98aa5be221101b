// What sound costs: making the clips, and mixing a full house of voices on the callback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/audio/clip_bank.h"
#include "engine/audio/mixer.h"

using namespace engine;

namespace {

constexpr std::size_t kCallbackFrames = 1024;

// Every clip from a fresh bank: what a windowed run prepares in the background at start.
void BM_SynthesiseEveryClip(benchmark::State& state) {
    for (auto _ : state) {
        ClipBank bank;
        for (const auto& name : ClipBank::names()) benchmark::DoNotOptimize(bank.clip(name).get());
    }
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: reading each voice's share of samples once, as a plain copy.
double copySecondsPerCallback(const AudioClip& clip) {
    std::vector<float> out(kCallbackFrames);
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (std::size_t v = 0; v < Mixer::kMaxVoices; ++v) {
            std::memcpy(out.data(), clip.samples.data() + v * kCallbackFrames, kCallbackFrames * sizeof(float));
            benchmark::ClobberMemory();
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

// One callback with every voice in use. x_realtime: how many times faster than the device
// consumes it (must stay far above 1); x_copy: its cost against only copying the samples.
void BM_MixFullVoices(benchmark::State& state) {
    const ClipBank& bank = ClipBank::shared();
    Mixer mixer(ClipBank::kSampleRate);
    mixer.play(1, bank.clip("main_menu"), 0.6f, true);
    for (std::size_t v = 1; v < Mixer::kMaxVoices; ++v) {
        const auto& names = ClipBank::effectNames();
        auto clip = bank.clip(names[v % names.size()]);
        mixer.play(static_cast<Mixer::Key>(v + 1), clip, 0.5f, true);
    }
    std::vector<float> out(kCallbackFrames);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mixer.render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    const double mixSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    state.counters["x_copy"] = mixSeconds / copySecondsPerCallback(*bank.clip("main_menu"));
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(kCallbackFrames) / ClipBank::kSampleRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixFullVoices);

}  // namespace

BENCHMARK_MAIN();
