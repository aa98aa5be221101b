#include "engine/render/window_driver.h"

#include <algorithm>

#include "engine/automation/driver.h"
#include "engine/log/log.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

constexpr int kFramesMax = 10'000'000;
constexpr double kSecondsMax = 100000.0;
constexpr int kShutdownFlushMs = 500;

std::string failure(const std::string& message) { return Json{{"ok", false}, {"error", message}}.dump(); }

}  // namespace

std::unique_ptr<WindowDriver> WindowDriver::start(Engine& engine, const std::string& path) {
    std::string error;
    auto socket = DriverSocket::open(path, error);
    if (!socket) {
        Log::error("driver: no socket for the automation driver: " + error);
        return nullptr;
    }
    Log::info("driver: listening on " + path);
    return std::make_unique<WindowDriver>(engine, std::move(socket));
}

WindowDriver::WindowDriver(Engine& engine, std::unique_ptr<DriverSocket> socket)
    : engine_(engine), socket_(std::move(socket)) {
    if (auto* driver = engine_.module<AutomationDriver>()) {
        driver->addCommand("screenshot", "{file}: writes a PNG of the next drawn frame, answers once written",
                           [](const Json&) -> Json {
                               throw AutomationError("screenshot is answered by the window's driver socket only");
                           });
    }
}

WindowDriver::~WindowDriver() = default;

void WindowDriver::poll() {
    socket_->poll([this](DriverSocket::ClientId client, const std::string& line) { return handle(client, line); });
}

std::optional<std::string> WindowDriver::handle(DriverSocket::ClientId client, const std::string& line) {
    auto* driver = engine_.module<AutomationDriver>();
    if (!driver) return failure("no automation driver in this engine");
    const Json request = Json::parse(line, nullptr, false);
    if (request.is_object() && request.contains("cmd") && request["cmd"].is_string()) {
        const std::string cmd = request["cmd"].get<std::string>();
        if (cmd == "step") return beginStep(client, request);
        if (cmd == "screenshot") return beginScreenshot(client, request);
    }
    return driver->HandleLine(line);
}

std::optional<std::string> WindowDriver::beginStep(DriverSocket::ClientId client, const Json& request) {
    const Clock& clock = engine_.clock();
    PendingStep step{client, clock.frameCount() + 1, 0.0};
    if (request.contains("frames")) {
        const Json& frames = request["frames"];
        if (!frames.is_number_integer() || frames.get<long long>() < 0 || frames.get<long long>() > kFramesMax)
            return failure("\"frames\" must be a whole number 0 .. " + std::to_string(kFramesMax));
        step.untilFrame = clock.frameCount() + frames.get<long long>();
    } else if (request.contains("seconds")) {
        const Json& seconds = request["seconds"];
        if (!seconds.is_number() || !(seconds.get<double>() >= 0.0) || seconds.get<double>() > kSecondsMax)
            return failure("\"seconds\" must be 0 .. 100000");
        step.untilFrame = 0;
        step.untilRealtime = clock.realtimeSinceStartup() + seconds.get<double>();
    }
    if (step.untilFrame <= clock.frameCount() && step.untilRealtime <= clock.realtimeSinceStartup())
        return stepAnswer();
    steps_.push_back(step);
    return std::nullopt;
}

std::optional<std::string> WindowDriver::beginScreenshot(DriverSocket::ClientId client, const Json& request) {
    if (!request.contains("file") || !request["file"].is_string() || request["file"].get<std::string>().empty())
        return failure("screenshot needs \"file\": the PNG to write");
    shots_.push_back({client, request["file"].get<std::string>()});
    return std::nullopt;
}

std::string WindowDriver::stepAnswer() const {
    const Clock& clock = engine_.clock();
    return Json{{"ok", true},
                {"time", clock.time()},
                {"realtime", clock.realtimeSinceStartup()},
                {"frame", clock.frameCount()}}
        .dump();
}

void WindowDriver::frameDone() {
    const Clock& clock = engine_.clock();
    const auto over = [&clock](const PendingStep& s) {
        return s.untilFrame <= clock.frameCount() && s.untilRealtime <= clock.realtimeSinceStartup();
    };
    for (const auto& s : steps_)
        if (over(s)) socket_->reply(s.client, stepAnswer());
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), over), steps_.end());
}

void WindowDriver::frameDrawn(const ScreenshotWriter& write) {
    for (const auto& shot : shots_) {
        int width = 0;
        int height = 0;
        const std::string error = write(shot.file, width, height);
        if (error.empty()) {
            socket_->reply(shot.client,
                           Json{{"ok", true}, {"file", shot.file}, {"width", width}, {"height", height}}.dump());
        } else {
            socket_->reply(shot.client, failure(error));
        }
    }
    shots_.clear();
}

void WindowDriver::shutDown() {
    for (const auto& s : steps_) socket_->reply(s.client, failure("the game is closing"));
    for (const auto& s : shots_) socket_->reply(s.client, failure("the game is closing"));
    steps_.clear();
    shots_.clear();
    socket_->flush(kShutdownFlushMs);
}

}  // namespace engine
