// tintoss: the windowed game, the headless runner and the automation driver in one binary.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/window_module.h"
#include "bot/autoplay.h"
#include "engine/automation/driver.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/window_app.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "game/scenes/game_setup.h"


namespace {

constexpr int kUsageExit = 2;

int fail(const std::string& message) {
    std::cerr << "tintoss: " << message << '\n';
    return kUsageExit;
}

// Creates the missing folders of the data folder's path owner-only; a folder that is already
// there keeps its mode (it may be shared).
std::string prepareDataDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = fs::absolute(dir, ec);
    std::vector<fs::path> missing;
    for (fs::path p = path; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot create the data folder " + dir + ": " + std::strerror(errno);
    }
    if (!fs::is_directory(path, ec)) return "the data folder " + dir + " is not a folder";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return "the data folder " + dir + " is not writable";
    return {};
}

// Headless: the bot when asked for, otherwise the short demo run.
int runHeadless(engine::Engine& engine, const engine::CommandLine& cmd) {
    if (cmd.autoplay >= 0) return bot::RunAutoplay(engine, cmd.autoplay, cmd.autoplayEnv, std::cout);
    return RunHeadless(engine, cmd);
}

// Two games on one data folder would overwrite each other's progress: one holds it.
class DataDirLock {
public:
    bool acquire(const std::string& dir, std::string& error) {
        const std::string path = dir + "/.lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error = "cannot create the lock file " + path + ": " + std::strerror(errno);
            return false;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            error = errno == EWOULDBLOCK ? "the data folder " + dir + " is in use by another tintoss"
                                         : "cannot lock the data folder " + dir + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    ~DataDirLock() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_ = -1;
};

// The log may carry paths and stored values: owner-only, like the store.
bool openLogFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return engine::Log::openFile(path);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::CommandLine cmd;
    if (auto error = engine::CommandLine::Parse(args, cmd)) {
        std::cerr << "tintoss: " << *error << "\n" << engine::CommandLine::Usage();
        return kUsageExit;
    }
    if (cmd.help) {
        std::cout << engine::CommandLine::Usage();
        return 0;
    }
    if (!cmd.logFile.empty() && !openLogFile(cmd.logFile)) return fail("cannot write the log file " + cmd.logFile);

    const std::string dataDir = cmd.dataDir.empty() ? engine::defaultDataDir() : cmd.dataDir;
    if (auto error = prepareDataDir(dataDir); !error.empty()) return fail(error);
    DataDirLock lock;
    if (std::string error; !lock.acquire(dataDir, error)) return fail(error);
    // The store is opened while the content is checked and the window and the engine start:
    // none of them needs it.
    auto store = std::async(std::launch::async | std::launch::deferred, [path = dataDir + "/prefs.sqlite"] {
        auto prefs = std::make_unique<engine::Prefs>();
        engine::Prefs::OpenResult opened = prefs->Open(path);
        return std::make_pair(std::move(prefs), std::move(opened));
    });
    // The content files are checked while the window, the engine and the store start.
    ContentChecks checks = ContentChecks::Start(dataDir);

    engine::DeviceProfile device;
    if (!cmd.deviceFile.empty()) {
        try {
            device = engine::DeviceProfile::LoadFile(cmd.deviceFile);
        } catch (const std::exception& e) {
            return fail(std::string("bad device profile: ") + e.what());
        }
    }

    // The window layer is loaded only for a windowed run; without it the game runs headless.
    std::unique_ptr<app::WindowModule> window;
    std::shared_ptr<engine::WindowStart> windowStart;
    if (!cmd.headless) {
        std::string error;
        window = app::WindowModule::Load(error);
        if (!window) std::cerr << "tintoss: " << error << "; running headless\n";
        // The window's slow opening runs while the game below gets ready.
        if (window && !cmd.automation) windowStart = window->entry().beginWindow();
    }

    engine::EngineOptions options;
    options.headless = cmd.headless || !window;
    if (window) options.audioDevice = window->entry().openAudioDevice;
    options.seed = cmd.seed;
    options.dataDir = dataDir;
    options.headlessFps = cmd.fps;
    engine::Engine engine(options);
    engine.platform().device = device;

    auto [prefs, opened] = store.get();
    if (!opened.ok) return fail(opened.error);
    engine.adoptPrefs(std::move(prefs));

    try {
        RegisterGame(engine, cmd, std::move(checks));
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    if (cmd.automation) {
        StartGame(engine);
        engine.module<engine::AutomationDriver>()->Serve(std::cin, std::cout);
        return 0;
    }
    if (!window) return runHeadless(engine, cmd);
    const int windowed = window->entry().runWindowApp(engine, cmd, [&engine] { StartGame(engine); }, windowStart);
    if (windowed != engine::kWindowUnavailable) return windowed;
    std::cerr << "tintoss: no window could be opened; running headless\n";
    return runHeadless(engine, cmd);
}
