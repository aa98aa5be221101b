#pragma once
// The folder of the shipped data files. The build bakes its path into one source file only,
// so the rest of the tree compiles the same wherever it is checked out.
#include <filesystem>
#include <string>

namespace engine {

const std::filesystem::path& AssetsDir();
// AssetsDir() / relative, as text.
std::string AssetPath(const std::string& relative);

}  // namespace engine
