#pragma once
// The data files a start checks, read once: their bytes, a fingerprint of them all, and the
// same bytes handed to every loader that asks for one of them later in the run, so what is
// decoded is always what was fingerprinted and checked, even if a file changes meanwhile.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::content {

struct ContentFile {
    std::filesystem::path path;
    std::string text;
};

struct ContentSet {
    std::vector<ContentFile> files;
    // Over every file's name and bytes; 0 when a file could not be read (the checks say why).
    std::uint64_t fingerprint = 0;
};

// Every screen file (assets/ui/*.json), every level list file (assets/levels/*.json), the
// scene settings, the match files, the scenery and the ball skins, in a fixed order.
ContentSet ReadContentSet(const std::filesystem::path& assetsDir);

// 64 bits over the bytes; any single changed byte changes it.
std::uint64_t ContentHash(std::string_view bytes, std::uint64_t seed = 0);

// From now on, reads of these paths through ReadKeptOrFile give these bytes.
void KeepContentForLaterReads(ContentSet set);
// The bytes kept for the path, else the file's bytes from the disk; nothing when it cannot be read.
std::optional<std::string> ReadKeptOrFile(const std::filesystem::path& path);
// Forgets every kept file (tests that change files on the disk).
void ForgetKeptContent();

// A fingerprint of the program's own code (its build id): a check's verdict holds only for the
// code that gave it. 0 when the program carries none.
std::uint64_t ProgramFingerprint();

}  // namespace game::content
