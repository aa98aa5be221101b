/*
 * Holds the data folder's path in one static, built on first use, and joins names onto it.
 */
#include "engine/platform/assets_dir.h"

#ifndef TINTOSS_ASSETS_DIR
// Relative, so it depends on the working directory.
#define TINTOSS_ASSETS_DIR "assets"
#endif

namespace engine {

const std::filesystem::path& AssetsDir() {
    static const std::filesystem::path dir(TINTOSS_ASSETS_DIR);
    return dir;
}

std::string AssetPath(const std::string& relative) { return (AssetsDir() / relative).string(); }

}  // namespace engine
