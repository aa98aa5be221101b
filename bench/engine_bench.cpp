// Frame, scheduler, preference and driver costs of the engine floor.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/automation/driver.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

class Idle : public Component {
    TT_COMPONENT(Idle)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

class Host : public Component {
    TT_COMPONENT(Host)
};

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine.world().CreateObject("o")->AddComponent<Idle>();
    // One untimed frame first, so that work the new components cause only once stays out of the
    // figure.
    engine.Frame(1.0 / 60);
    for (auto _ : state) engine.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

// 10,000 pending calls: schedule them, cancel half by name, let the rest fire.
void BM_TenThousandScheduledCalls(benchmark::State& state) {
    Engine engine;
    Host* host = engine.world().CreateObject("host")->AddComponent<Host>();
    int fired = 0;
    for (auto _ : state) {
        // Delays run from 0 to 0.09 s. The even calls that survive the cancel wait at most 0.08 s,
        // so eight frames at 60 a second (0.133 s) outlast them and no calls pile up between
        // iterations.
        for (int i = 0; i < 10000; ++i)
            host->Invoke(i % 2 ? "odd" : "even", 0.01f * (i % 10), [&fired] { ++fired; });
        host->CancelInvoke("odd");
        engine.StepFrames(8);
    }
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TenThousandScheduledCalls)->Unit(benchmark::kMillisecond);

void BM_FrameWritingThousandPrefs(benchmark::State& state) {
    const std::string dir = "/tmp/tintoss-bench-prefs-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    Prefs prefs;
    prefs.Open(dir + "/prefs.sqlite");
    int frame = 0;
    for (auto _ : state) {
        // A new value each round, so no SetInt repeats what the key already holds.
        ++frame;
        for (int i = 0; i < 1000; ++i) prefs.SetInt("key" + std::to_string(i), frame);
        prefs.CommitFrame();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWritingThousandPrefs)->Unit(benchmark::kMillisecond);

void BM_AutomationRoundTrip(benchmark::State& state) {
    Engine engine;
    // Gives the query below a component to find.
    engine.world().CreateObject("Level")->AddComponent<Idle>();
    auto* driver = engine.module<AutomationDriver>();
    const std::string line = R"({"cmd":"get","component":"Idle","field":"enabled"})";
    for (auto _ : state) benchmark::DoNotOptimize(driver->HandleLine(line));
}
BENCHMARK(BM_AutomationRoundTrip);

// Round trip through the real binary's pipes: request out, answer back.
void BM_AutomationRoundTripBinary(benchmark::State& state) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
        state.SkipWithError("pipe");
        return;
    }
    // The game creates this folder and locks it; the pid in the name keeps two bench runs from
    // refusing each other.
    const std::string dir = "/tmp/tintoss-bench-driver-" + std::to_string(::getpid());
    const pid_t pid = ::fork();
    // The child takes the pipe ends as stdin and stdout, then becomes the game. If exec fails,
    // _exit leaves without flushing stdio buffers copied from the parent.
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        std::freopen("/dev/null", "w", stderr);
        ::execl(TINTOSS_BINARY, TINTOSS_BINARY, "--headless", "--automation", "--data-dir", dir.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    FILE* out = ::fdopen(toChild[1], "w");
    FILE* in = ::fdopen(fromChild[0], "r");
    char buf[1 << 16];
    // One line out, one line back. A pipe stream is fully buffered: without the flush the request
    // would stay here while fgets waits for its answer.
    auto ask = [&](const char* line) {
        std::fputs(line, out);
        std::fflush(out);
        return std::fgets(buf, sizeof buf, in) != nullptr;
    };
    // Untimed: the answer arrives once the game is up, which keeps its start out of the round
    // trips.
    ask("{\"cmd\":\"scene\"}\n");
    for (auto _ : state)
        if (!ask("{\"cmd\":\"time\"}\n")) break;
    // Resident memory of the idle headless game, measured from outside.
    char statm[256] = {0};
    if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r")) {
        long pages = 0, resident = 0;
        // The second statm field counts resident pages: 2560 pages of 4096 bytes are 10240 KiB,
        // reported as 10.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
            state.counters["idle_rss_MB"] = resident * (::sysconf(_SC_PAGESIZE) / 1024.0) / 1024.0;
        std::fclose(f);
    }
    (void)statm;
    // Comes after the memory reading, which needs a live process, and before waitpid, which blocks
    // until the child has ended; only then is its data folder removed.
    ask("{\"cmd\":\"quit\"}\n");
    std::fclose(out);
    std::fclose(in);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutomationRoundTripBinary)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
