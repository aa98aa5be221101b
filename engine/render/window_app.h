#pragma once
// The windowed game: opens the window, starts the game and runs frames on the real clock until
// the window closes or the game quits, drawing the world and the UI each frame. F1 shows the
// inspector. The automation driver listens on a local socket (the path is logged).
#include <functional>
#include <memory>

#include "engine/runtime/command_line.h"

namespace engine {

class Engine;
class WindowStart;

// Returned, before anything was started, when no window or GL context can be made: the
// caller runs the game headless instead.
inline constexpr int kWindowUnavailable = 3;
// Returned after a clean run when a screenshot asked for on the command line was not written.
inline constexpr int kScreenshotMissing = 1;

// `start`: the window's opening begun earlier (WindowStart::begin), or null to open it here.
int RunWindowApp(Engine& engine, const CommandLine& options, const std::function<void()>& startGame,
                 const std::shared_ptr<WindowStart>& start = nullptr);

}  // namespace engine
