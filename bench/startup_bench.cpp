// Start-up: the real binary from exec to its first menu frame headless, and the content checks
// it runs on the way (screens, level lists, match files), each on its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/content/level_library.h"
#include "game/match/match_content.h"
#include "game/scenes/scene_settings.h"
#include "engine/platform/assets_dir.h"

namespace {

using StartClock = std::chrono::steady_clock;

// The game under its driver, on pipes; kills nothing: it ends on "quit" or when its input closes.
class DrivenGame {
public:
    explicit DrivenGame(const std::string& dataDir) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0) return;
        if (::pipe(fromChild) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], 0);
            ::dup2(fromChild[1], 1);
            ::close(toChild[1]);
            ::close(fromChild[0]);
            std::freopen("/dev/null", "w", stderr);
            ::execl(TINTOSS_BINARY, TINTOSS_BINARY, "--headless", "--automation", "--data-dir", dataDir.c_str(),
                    nullptr);
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        out_ = ::fdopen(toChild[1], "w");
        in_ = ::fdopen(fromChild[0], "r");
    }
    ~DrivenGame() { finish(); }

    // Closes its input and waits for it; the processor time the whole run took, in ms.
    double finish() {
        if (out_) std::fclose(out_);
        if (in_) std::fclose(in_);
        out_ = in_ = nullptr;
        if (pid_ <= 0) return 0.0;
        int status = 0;
        rusage usage{};
        ::wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    DrivenGame(const DrivenGame&) = delete;
    DrivenGame& operator=(const DrivenGame&) = delete;

    bool running() const { return pid_ > 0 && out_ && in_; }
    // The answer to one line, empty when the game has gone.
    std::string ask(const char* line) {
        std::fputs(line, out_);
        std::fputc('\n', out_);
        std::fflush(out_);
        if (!std::fgets(buf_, sizeof buf_, in_)) return {};
        return buf_;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    FILE* in_ = nullptr;
    char buf_[1 << 16];
};

// A returning player (the first run's questions answered), so the menu comes up bare.
std::string preparedDataDir() {
    const std::string dir = "/tmp/tintoss-bench-startup-" + std::to_string(::getpid());
    DrivenGame game(dir);
    if (!game.running()) return {};
    game.ask(R"({"cmd":"prefs_set","key":"ISPrivacyPolicyManged","value":1})");
    game.ask(R"({"cmd":"prefs_set","key":"GoogleAppTracking","value":1})");
    game.ask(R"({"cmd":"quit"})");
    return dir;
}

// From exec to the answer after the menu's first frame. The splash's own waiting time (game
// seconds, its design) is skipped by loading the menu straight away. A start finds the verdict
// of the content check that the one before it left in the data folder, unless it is taken away
// (as on a first start, or after any content file changed).
void startupToMenu(benchmark::State& state, bool contentCheckedBefore) {
    const std::string dir = preparedDataDir();
    if (dir.empty()) {
        state.SkipWithError("cannot start the game");
        return;
    }
    double totalMs = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        if (!contentCheckedBefore) std::filesystem::remove(dir + "/content-check.bin");
        const auto start = StartClock::now();
        DrivenGame game(dir);
        game.ask(R"({"cmd":"load_scene","name":"2-Main"})");
        game.ask(R"({"cmd":"step","frames":1})");
        const std::string scene = game.ask(R"({"cmd":"scene"})");
        const double ms = std::chrono::duration<double, std::milli>(StartClock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
        if (scene.find("\"2-Main\"") == std::string::npos) {
            state.SkipWithError(("not in the menu: " + scene).c_str());
            break;
        }
        game.ask(R"({"cmd":"quit"})");
        cpuMs += game.finish();
    }
    const double runs = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["to_menu_ms"] = totalMs / runs;
    // Processor time of the whole run (start, menu, quit) on every thread: less shaken by a busy
    // machine than the wall time above.
    state.counters["cpu_ms"] = cpuMs / runs;
    std::filesystem::remove_all(dir);
}

void BM_StartupHeadlessToMenu(benchmark::State& state) { startupToMenu(state, true); }
BENCHMARK(BM_StartupHeadlessToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The same start with every content file checked in full.
void BM_FirstStartToMenu(benchmark::State& state) { startupToMenu(state, false); }
BENCHMARK(BM_FirstStartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The content checks of a start, one by one.
void BM_LoadScreensAndSceneSettings(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SceneSettings::LoadDefault());
}
BENCHMARK(BM_LoadScreensAndSceneSettings)->Unit(benchmark::kMillisecond);

void BM_LoadLevelLibrary(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game::content::LevelLibrary::loadDefault());
}
BENCHMARK(BM_LoadLevelLibrary)->Unit(benchmark::kMillisecond);

void BM_LoadMatchContent(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game::match::MatchContent::LoadFiles(engine::AssetsDir() / "match"));
}
BENCHMARK(BM_LoadMatchContent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
