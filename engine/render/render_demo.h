#pragma once
// A table with a pyramid of cans, a ball on its way and some UI, to look at the renderer.
#include <string>

namespace engine {

// Runs for `seconds` (0: one frame) or until the window is closed, then writes a screenshot
// when a path is given. Falls back to an offscreen window when there is no display.
// False when nothing could be drawn or the screenshot could not be written.
bool runRenderDemo(double seconds, const std::string& screenshotPath);

}  // namespace engine
