#pragma once
// The verdict of the last full check of the content, kept in the data folder: which program
// checked which exact bytes, and the screens that check built. A start whose program and bytes
// are the same takes the screens from here and skips the checks; anything else (another build,
// one changed byte, a damaged or missing record) checks everything again, with the same faults.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "game/content/screen_cache.h"

namespace game::content {

struct VerdictKey {
    std::uint64_t program = 0;  // 0: no verdict is kept or recalled
    std::uint64_t content = 0;  // 0: likewise
    bool usable() const { return program != 0 && content != 0; }
};

// The file in a data folder.
std::filesystem::path VerdictPath(const std::filesystem::path& dataDir);
// The screens of a good check with this key; nothing when the record is absent, damaged or other.
std::optional<CheckedScreens> RecallVerdict(const std::filesystem::path& file, const VerdictKey& key);
// The record this program wrote, whatever content it was about (a start reads it while it
// fingerprints the content, then compares): nothing when absent, damaged or another program's.
struct RecalledVerdict {
    std::uint64_t content = 0;
    CheckedScreens screens;
};
std::optional<RecalledVerdict> RecallVerdictOf(const std::filesystem::path& file, std::uint64_t program);
// Written whole or not at all (a new file renamed over the old); a failure is logged and survived.
bool RememberVerdict(const std::filesystem::path& file, const VerdictKey& key, const CheckedScreens& screens);

}  // namespace game::content
