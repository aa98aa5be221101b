#pragma once
// Whole files in one read and one write, for data read at every start, where a stream's
// buffering costs more than the bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file's bytes; nothing when it cannot be read, is not a regular file or is bigger than
// maxBytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes = UINTMAX_MAX);

// Writes the bytes to path + ".new" (owner-only) and renames that over path, so the file is
// either whole or as it was. False, with "<path>: <reason>" in error, when it cannot.
bool ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The GNU build id of the running program: it changes with every build of the code. Empty when
// the program carries none.
std::string ProgramBuildId();

}  // namespace engine
