// Cost of the UI's frame work for a screen of 500 widgets: building the draw list, the layout
// pass and hit testing. The draw list is compared with a plain copy of 500 ready-made commands
// measured in the same run, and its allocations are counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_module.h"

using namespace engine;
using namespace engine::ui;

namespace {
// Counts every allocation of the program, so the benchmark can show the draw list makes none.
std::atomic<long long> g_allocations{0};
}

// Kept out of line: inlined, malloc and free look mismatched with new and delete to the compiler.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Built by appending: "literal" + string trips a false -Wrestrict in GCC 12's headers.
std::string numbered(const char* prefix, int n) {
    std::string out = prefix;
    out += std::to_string(n);
    return out;
}

constexpr int kPanels = 10;
constexpr int kButtonsPerPanel = 25;  // a face and a label each: 500 drawn widgets

struct Screen {
    Engine engine;
    UiModule* ui = nullptr;
    Screen() {
        ui = engine.module<UiModule>();
        Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
        for (int p = 0; p < kPanels; ++p) {
            GameObject& panel = CreatePanel(*canvas.gameObject(), numbered("Panel", p), palette::kClear,
                                            Placement::Fill({10.0f * p, 10.0f * p}, {10.0f * p, 10.0f * p}));
            for (int b = 0; b < kButtonsPerPanel; ++b) {
                const glm::vec2 at{(b % 5) * 200.0f - 400.0f, (b / 5) * 300.0f - 600.0f + p * 7.0f};
                CreateButton(panel, numbered("B", b), numbered("LEVEL ", b), Placement::Centre(at, {180, 120}));
            }
        }
        engine.StepFrames(1);
    }
};

void BM_BuildDrawList500(benchmark::State& state) {
    Screen screen;
    std::vector<UiDrawCommand> list;
    screen.ui->BuildDrawList(list);
    const std::vector<UiDrawCommand> ready = list;
    const long long before = g_allocations.load();
    long long builds = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        screen.ui->BuildDrawList(list);
        benchmark::DoNotOptimize(list.data());
        ++builds;
    }
    const double built = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["allocs_per_build"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(builds);
    state.counters["commands"] = static_cast<double>(list.size());

    // The floor: copying the same commands into the same vector.
    const auto copyStart = std::chrono::steady_clock::now();
    for (long long i = 0; i < builds; ++i) {
        list.assign(ready.begin(), ready.end());
        benchmark::DoNotOptimize(list.data());
    }
    const double copied = std::chrono::duration<double>(std::chrono::steady_clock::now() - copyStart).count();
    state.counters["vs_plain_copy"] = copied > 0.0 ? built / copied : 0.0;
}
BENCHMARK(BM_BuildDrawList500)->Unit(benchmark::kMicrosecond);

void BM_LayoutPass500(benchmark::State& state) {
    Screen screen;
    const long long before = g_allocations.load();
    long long passes = 0;
    for (auto _ : state) {
        screen.ui->UpdateLayout();
        ++passes;
    }
    state.counters["allocs_per_pass"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(passes);
}
BENCHMARK(BM_LayoutPass500)->Unit(benchmark::kMicrosecond);

// The layout pass after a change: 0 one button resized (its subtree only), 1 one panel resized
// (its 25 buttons), 2 a panel hidden and shown again (everything).
void BM_LayoutPassAfterChange500(benchmark::State& state) {
    Screen screen;
    GameObject* canvas = screen.engine.world().Find("Canvas");
    GameObject* panel = canvas->child(3);
    RectTransform* panelRect = panel->GetComponent<RectTransform>();
    RectTransform* buttonRect = panel->child(7)->GetComponent<RectTransform>();
    const int change = static_cast<int>(state.range(0));
    float grow = 0.0f;
    for (auto _ : state) {
        grow = grow > 10.0f ? 0.0f : grow + 1.0f;
        if (change == 0) buttonRect->setSizeDelta({180.0f + grow, 120.0f});
        else if (change == 1) panelRect->setSizeDelta({-grow, -grow});
        else {
            panel->SetActive(false);
            panel->SetActive(true);
        }
        screen.ui->UpdateLayout();
    }
}
BENCHMARK(BM_LayoutPassAfterChange500)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_HitTest500(benchmark::State& state) {
    Screen screen;
    int i = 0;
    for (auto _ : state) {
        const glm::vec2 p{static_cast<float>((i * 37) % 1080), static_cast<float>((i * 91) % 1920)};
        benchmark::DoNotOptimize(screen.ui->HitTest(p));
        ++i;
    }
}
BENCHMARK(BM_HitTest500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
