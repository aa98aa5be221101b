#pragma once
// The window layer (SDL, OpenGL, ImGui, the renderer and the inspector) is a module beside the
// binary, loaded only for a windowed run: a headless run maps none of those libraries.
#include <memory>
#include <string>

#include "app/window_entry.h"

namespace app {

class WindowModule {
public:
    // Loads the module from the binary's folder; null, with the reason in error, when it is
    // missing, does not load or is from another build.
    static std::unique_ptr<WindowModule> Load(std::string& error);

    explicit WindowModule(const WindowEntry& entry) : entry_(&entry) {}
    const WindowEntry& entry() const { return *entry_; }

private:
    // The module stays mapped to the end of the process: SDL and the GL driver it pulls in
    // keep exit handlers and threads of their own.
    const WindowEntry* entry_;
};

}  // namespace app
