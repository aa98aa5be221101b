/*
 * Finds the module's path from the running executable, maps it, fetches the entry table through
 * one C symbol and checks that table before handing it out.
 */
#include "app/window_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {
namespace {

std::filesystem::path moduleBesideBinary() {
    std::error_code ec;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A name without a slash makes dlopen go through the loader's search path instead of looking
    // in one folder.
    if (ec) return kWindowModuleFile;
    return binary.parent_path() / kWindowModuleFile;
}

}  // namespace

std::unique_ptr<WindowModule> WindowModule::Load(std::string& error) {
    const std::filesystem::path path = moduleBesideBinary();
    // Everything resolved now: a module that does not fit this binary fails here, not in a frame.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = "the window module " + path.string() + " cannot be loaded: " + (why ? why : "unknown error");
        return nullptr;
    }
    const auto entryOf = reinterpret_cast<WindowEntryFunction>(::dlsym(handle, kWindowEntryName));
    const WindowEntry* entry = entryOf ? entryOf() : nullptr;
    // Version and size are compared before the function pointers are read: a shorter table from
    // another build may not hold them, and || stops at the first mismatch.
    if (!entry || entry->version != kWindowEntryVersion || entry->size != sizeof(WindowEntry) || !entry->beginWindow || !entry->runWindowApp ||
        !entry->openAudioDevice) {
        error = "the window module " + path.string() + " is from another build of tintoss";
        ::dlclose(handle);
        return nullptr;
    }
    return std::make_unique<WindowModule>(*entry);
}

}  // namespace app
