#pragma once
// The automation driver of the windowed game, served on a local socket. The real clock runs
// here, so two commands answer late instead of at once:
//   step        {frames:N} waits until the loop has run N more frames, {seconds:S} until S more
//               seconds of real time have passed (no value: one frame); nothing is simulated.
//   screenshot  {file:"out.png"} writes a PNG of the next drawn frame, then answers.
//   pointer     {action, x, y[, step:false]} queues the event and answers after the next frame.
//   swipe       {from, to, seconds} presses, moves once a frame for S seconds of real time and
//               lifts, so the flick is seen and timed as a player's would be.
// A client's later lines wait until its late answer is sent. Everything else goes straight to
// the AutomationDriver.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/driver_socket.h"

namespace engine {

class Engine;

class WindowDriver {
public:
    // Writes the PNG; the error text is empty on success.
    using ScreenshotWriter = std::function<std::string(const std::string& path, int& width, int& height)>;

    // Listens on `path`; empty (the reason logged) when the socket cannot be made. Registers
    // the window's "screenshot" command with the driver.
    static std::unique_ptr<WindowDriver> start(Engine& engine, const std::string& path);
    WindowDriver(Engine& engine, std::unique_ptr<DriverSocket> socket);
    ~WindowDriver();

    const std::string& path() const { return socket_->path(); }

    // Once a frame, before the engine's frame: reads requests and answers what it can.
    void poll();
    // After the engine's frame: answers the steps whose wait is over.
    void frameDone();
    bool screenshotWanted() const { return !shots_.empty(); }
    // After drawing, before the frame is shown: writes every screenshot asked for.
    void frameDrawn(const ScreenshotWriter& write);
    // Sends what is still waiting to be sent, and tells late askers the game is ending.
    void shutDown();

private:
    struct PendingStep {
        DriverSocket::ClientId client;
        long long untilFrame;
        double untilRealtime;
    };
    struct PendingShot {
        DriverSocket::ClientId client;
        std::string file;
    };
    struct PendingPointer {
        DriverSocket::ClientId client;
        long long untilFrame;
    };
    struct PendingSwipe {
        DriverSocket::ClientId client;
        glm::vec2 from, to;
        double seconds;
        double startRealtime = 0.0;
        long long startFrame = 0;
        bool pressed = false;
        bool lifted = false;
    };

    std::optional<std::string> handle(DriverSocket::ClientId client, const std::string& line);
    std::optional<std::string> handleRequest(DriverSocket::ClientId client, const std::string& line);
    std::optional<std::string> beginStep(DriverSocket::ClientId client, const nlohmann::json& request);
    std::optional<std::string> beginScreenshot(DriverSocket::ClientId client, const nlohmann::json& request);
    std::optional<std::string> beginPointer(DriverSocket::ClientId client, const nlohmann::json& request);
    std::optional<std::string> beginSwipe(DriverSocket::ClientId client, const nlohmann::json& request);
    void advanceSwipe();
    std::string stepAnswer() const;
    std::string pointerAnswer() const;

    Engine& engine_;
    std::unique_ptr<DriverSocket> socket_;
    std::vector<PendingStep> steps_;
    std::vector<PendingShot> shots_;
    std::vector<PendingPointer> pointers_;
    std::optional<PendingSwipe> swipe_;
};

}  // namespace engine
