/*
 * Answers automation requests that come in over a socket and holds back the reply where frames
 * have to pass first. poll runs before the engine's frame and hands each line to handle, which
 * returns an answer, or nullopt after storing a pending step, pointer event, swipe or screenshot
 * with its client. frameDone, after the engine's frame, answers those steps, pointer events and
 * swipes that are over; frameDrawn writes and answers the screenshots once there is a picture.
 * Other commands go on to AutomationDriver::HandleLine. shutDown answers whatever still waits.
 */
#include "engine/render/window_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/driver.h"
#include "engine/input/input_module.h"
#include "engine/json/outside_json.h"
#include "engine/object/game_object.h"
#include "engine/log/log.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

// Taken from AutomationDriver, so that a step has the same limits here as there.
constexpr long long kFramesMax = AutomationDriver::kStepFramesMax;
constexpr double kSecondsMax = AutomationDriver::kStepSecondsMax;
constexpr int kShutdownFlushMs = 500;

// The refusal in beginSwipe spells this limit out in its text, so change both together.
constexpr double kSwipeSecondsMax = 60.0;

std::string failure(const std::string& message) { return Json{{"ok", false}, {"error", message}}.dump(); }

// A finite number argument, or the reason it is not one.
std::optional<float> number(const Json& request, const char* name, std::string& error) {
    // The test for the field comes first, because reading an absent key of a const Json object is
    // not allowed. NaN and infinity are refused as well.
    if (!request.contains(name) || !request[name].is_number() || !std::isfinite(request[name].get<double>())) {
        error = std::string("\"") + name + "\" must be a number";
        return std::nullopt;
    }
    return request[name].get<float>();
}

// Wants exactly two numbers: [10, 20] gives (10, 20), while [10] or [10, 20, 30] is refused. A
// field that is absent gives the same error as a malformed one.
std::optional<glm::vec2> point(const Json& request, const char* name, std::string& error) {
    const Json* p = request.contains(name) ? &request[name] : nullptr;
    if (!p || !p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
        error = std::string("\"") + name + "\" must be [x, y] in screen pixels";
        return std::nullopt;
    }
    return glm::vec2((*p)[0].get<float>(), (*p)[1].get<float>());
}

// An absent action, or one that is not a string, becomes the empty string, which matches no case
// and ends as nullopt.
std::optional<PointerKind> pointerAction(const Json& request) {
    const Json* field = request.contains("action") ? &request["action"] : nullptr;
    const std::string action = field && field->is_string() ? field->get<std::string>() : std::string();
    if (action == "down") return PointerKind::Down;
    if (action == "move") return PointerKind::Move;
    if (action == "up") return PointerKind::Up;
    return std::nullopt;
}

}  // namespace

// Null when the socket cannot be opened, with the reason logged; the caller has to run without a
// driver then.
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
    // handleRequest catches screenshot lines from the socket before they get to this handler. It
    // is there for requests that reach the AutomationDriver another way and have no drawn frame to
    // wait for.
    if (auto* driver = engine_.module<AutomationDriver>()) {
        driver->addCommand("screenshot", "{file}: writes a PNG of the next drawn frame, answers once written",
                           [](const Json&) -> Json {
                               throw AutomationError("screenshot is answered by the window's driver socket only");
                           });
    }
}

WindowDriver::~WindowDriver() = default;

void WindowDriver::poll() {
    // Before new lines are read: beginSwipe already makes the first advance of a new swipe, and in
    // the other order that swipe would get its press and its first move in the same frame.
    advanceSwipe();
    socket_->poll([this](DriverSocket::ClientId client, const std::string& line) { return handle(client, line); });
}

// A wrong-typed field throws from deep inside a handler; the game must outlive any line.
std::optional<std::string> WindowDriver::handle(DriverSocket::ClientId client, const std::string& line) {
    try {
        return handleRequest(client, line);
    } catch (const std::exception& e) {
        return AutomationDriver::answerText(AutomationDriver::failure(std::string("bad argument: ") + e.what()));
    } catch (...) {
        return failure("the command failed");
    }
}

std::optional<std::string> WindowDriver::handleRequest(DriverSocket::ClientId client, const std::string& line) {
    auto* driver = engine_.module<AutomationDriver>();
    if (!driver) return failure("no automation driver in this engine");
    // Lines over the limit are passed on without being parsed here.
    if (line.size() > AutomationDriver::kLineBytesMax) return driver->HandleLine(line);
    const OutsideJson parsed = ParseOutsideJson(line);
    const Json& request = parsed.value;
    // Malformed lines and those without a text \"cmd\" fall through to HandleLine too, so the
    // AutomationDriver is the one to answer them.
    if (parsed.ok() && request.is_object() && request.contains("cmd") && request["cmd"].is_string()) {
        const std::string cmd = request["cmd"].get<std::string>();
        // These four need the window's own frames or the input queue, so they are taken out before
        // the AutomationDriver sees the line.
        if (cmd == "step") return beginStep(client, request);
        if (cmd == "screenshot") return beginScreenshot(client, request);
        if (cmd == "pointer") return beginPointer(client, request);
        if (cmd == "swipe") return beginSwipe(client, request);
    }
    return driver->HandleLine(line);
}

std::optional<std::string> WindowDriver::beginStep(DriverSocket::ClientId client, const Json& request) {
    const Clock& clock = engine_.clock();
    // A step is over once both its frame and its real time are reached; the limit not in use stays
    // 0 and is met from the start. Without any field this waits for one frame. At frame 100, 5
    // frames means until frame 105.
    PendingStep step{client, clock.frameCount() + 1, 0.0};
    if (request.contains("frames")) {
        const Json& frames = request["frames"];
        if (!frames.is_number_integer() || frames.get<long long>() < 0 || frames.get<long long>() > kFramesMax)
            return failure("\"frames\" must be a whole number 0 .. " + std::to_string(kFramesMax));
        step.untilFrame = clock.frameCount() + frames.get<long long>();
    } else if (request.contains("seconds")) {
        const Json& seconds = request["seconds"];
        // Written as a negated comparison so that NaN, for which each comparison is false, is
        // refused too.
        if (!seconds.is_number() || !(seconds.get<double>() >= 0.0) || seconds.get<double>() > kSecondsMax)
            return failure("\"seconds\" must be a number 0 .. " + std::to_string(int(kSecondsMax)));
        // Clears the default of one frame, so that time alone decides: 0.5 seconds asked for at
        // 12.0 lasts until 12.5.
        step.untilFrame = 0;
        step.untilRealtime = clock.realtimeSinceStartup() + seconds.get<double>();
    }
    // Zero frames or zero seconds are already over, so the answer goes out at once and no frame is
    // waited for.
    if (step.untilFrame <= clock.frameCount() && step.untilRealtime <= clock.realtimeSinceStartup())
        return stepAnswer();
    steps_.push_back(step);
    return std::nullopt;
}

std::optional<std::string> WindowDriver::beginScreenshot(DriverSocket::ClientId client, const Json& request) {
    if (!request.contains("file") || !request["file"].is_string() || request["file"].get<std::string>().empty())
        return failure("screenshot needs \"file\": the PNG to write");
    // Requests are read before the frame is drawn, so frameDrawn can serve this one within the
    // same pass of the loop.
    shots_.push_back({client, request["file"].get<std::string>()});
    return std::nullopt;
}

std::optional<std::string> WindowDriver::beginPointer(DriverSocket::ClientId client, const Json& request) {
    InputModule* input = InputModule::of(engine_);
    if (!input) return failure("no input module in this engine");
    const auto kind = pointerAction(request);
    if (!kind) return failure("\"action\" must be down, move or up");
    std::string error;
    const auto x = number(request, "x", error);
    const auto y = number(request, "y", error);
    if (!x || !y) return failure(error);
    input->QueuePointer(*kind, *x, *y);
    if (request.contains("step") && !request["step"].is_boolean()) return failure("\"step\" must be true or false");
    // With step false the answer goes out now, before the engine's frame, and shows the state as
    // it is at this point.
    if (!request.value("step", true)) return pointerAnswer();
    // Otherwise the answer waits for the coming frame: asked at frame 100, it is sent when the
    // count reaches 101.
    pointers_.push_back({client, engine_.clock().frameCount() + 1});
    return std::nullopt;
}

std::optional<std::string> WindowDriver::beginSwipe(DriverSocket::ClientId client, const Json& request) {
    if (!InputModule::of(engine_)) return failure("no input module in this engine");
    // There is room for one pending swipe, and it stays taken until frameDone has sent the answer.
    if (swipe_) return failure("a swipe is already under way; one finger at a time");
    std::string error;
    // All three are read before the check, and each failure overwrites the text, so with several
    // wrong fields the last one is reported.
    const auto from = point(request, "from", error);
    const auto to = point(request, "to", error);
    const auto seconds = number(request, "seconds", error);
    if (!from || !to || !seconds) return failure(error);
    if (*seconds < 0.0f || *seconds > kSwipeSecondsMax) return failure("\"seconds\" must be 0 .. 60");
    swipe_ = PendingSwipe{client, *from, *to, *seconds};
    advanceSwipe();  // the press goes into this very frame
    return std::nullopt;
}

// Once a frame before the engine's frame: the press, then a move to where the finger is by now,
// then the lift once the time is up.
void WindowDriver::advanceSwipe() {
    // A lifted swipe has nothing more to queue; it only waits for frameDone to answer it. The
    // input module is used below without a check because beginSwipe refuses to start without one.
    if (!swipe_ || swipe_->lifted) return;
    InputModule* input = InputModule::of(engine_);
    PendingSwipe& s = *swipe_;
    // The first advance queues the press alone, and the moves begin with the next one. Time and
    // frame count are noted here, as the motion and the answer are both measured from the press.
    if (!s.pressed) {
        s.pressed = true;
        s.startRealtime = engine_.clock().realtimeSinceStartup();
        s.startFrame = engine_.clock().frameCount();
        input->QueuePointer(PointerKind::Down, s.from.x, s.from.y);
        return;
    }
    const double elapsed = engine_.clock().realtimeSinceStartup() - s.startRealtime;
    // A swipe of 0.5 s from x 100 to x 300 is at t = 0.25 after 0.125 s, so at x 150. t stops at
    // 1, so a late frame does not overshoot. A swipe of 0 seconds has t = 1 at once, without
    // dividing by zero, and moves and lifts in the advance after the press.
    const float t = s.seconds > 0.0 ? static_cast<float>(std::min(1.0, elapsed / s.seconds)) : 1.0f;
    const glm::vec2 p = s.from + (s.to - s.from) * t;
    input->QueuePointer(PointerKind::Move, p.x, p.y);
    if (t >= 1.0f) {
        // Lifts at the target itself, not at the computed point, which may differ by float
        // rounding.
        input->QueuePointer(PointerKind::Up, s.to.x, s.to.y);
        s.lifted = true;
    }
}

// Needs the input module and does not check for it; beginPointer, which leads to each use of this
// answer, refuses the request without one. The object is null when nothing is pressed.
std::string WindowDriver::pointerAnswer() const {
    const InputModule* input = InputModule::of(engine_);
    const auto* driver = engine_.module<AutomationDriver>();
    const GameObject* pressed = input->pressedObject();
    const glm::vec2 p = input->position();
    return Json{{"ok", true},
                {"held", input->GetMouseButton(0)},
                {"position", {p.x, p.y}},
                {"ui", input->pressTakenByUi()},
                {"object", pressed && driver ? driver->DescribeObject(*pressed) : Json(nullptr)}}
        .dump();
}

// Reports the clock at the time of answering, which can lie past what was asked: a step in seconds
// ends with the first frame that reaches its time.
std::string WindowDriver::stepAnswer() const {
    const Clock& clock = engine_.clock();
    return Json{{"ok", true},
                {"time", clock.time()},
                {"realtime", clock.realtimeSinceStartup()},
                {"frame", clock.frameCount()}}
        .dump();
}

// Must come after the engine's frame, because the pending entries are compared with the clock that
// frame has moved on.
void WindowDriver::frameDone() {
    const Clock& clock = engine_.clock();
    const auto over = [&clock](const PendingStep& s) {
        return s.untilFrame <= clock.frameCount() && s.untilRealtime <= clock.realtimeSinceStartup();
    };
    for (const auto& s : steps_)
        if (over(s)) socket_->reply(s.client, stepAnswer());
    steps_.erase(std::remove_if(steps_.begin(), steps_.end(), over), steps_.end());

    const auto played = [&clock](const PendingPointer& p) { return p.untilFrame <= clock.frameCount(); };
    for (const auto& p : pointers_)
        if (played(p)) socket_->reply(p.client, pointerAnswer());
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), played), pointers_.end());

    // Answered only after the frame that played the lift, so the client can look at the result
    // right away. Frames and seconds count from the press up to now, so the seconds can exceed
    // those asked for. The reset makes room for the next swipe.
    if (swipe_ && swipe_->lifted) {
        socket_->reply(swipe_->client, Json{{"ok", true},
                                            {"frames", clock.frameCount() - swipe_->startFrame},
                                            {"seconds", clock.realtimeSinceStartup() - swipe_->startRealtime}}
                                           .dump());
        swipe_.reset();
    }
}

// Call it while the drawn frame can still be read. An empty text from write means success. Shots
// asked for together show the same frame, and each gets its own answer.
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
    // Failed shots go too: their clients have the error, and nothing is tried again.
    shots_.clear();
}

// Each waiting client gets an error instead of silence. The lists are emptied so that a second
// call would answer nobody twice.
void WindowDriver::shutDown() {
    for (const auto& s : steps_) socket_->reply(s.client, failure("the game is closing"));
    for (const auto& s : shots_) socket_->reply(s.client, failure("the game is closing"));
    for (const auto& p : pointers_) socket_->reply(p.client, failure("the game is closing"));
    if (swipe_) socket_->reply(swipe_->client, failure("the game is closing"));
    steps_.clear();
    shots_.clear();
    pointers_.clear();
    swipe_.reset();
    // Last, so that the replies above are included, with a time limit so that a client that does
    // not read cannot hold up the closing.
    socket_->flush(kShutdownFlushMs);
}

}  // namespace engine
