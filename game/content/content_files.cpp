/*
 * Reads the data files, folds them into one fingerprint and holds their texts in memory. Once a
 * set is handed to KeepContentForLaterReads, ReadKeptOrFile answers from memory before it turns to
 * the disk. The kept texts are shared behind one lock and keyed by the path's string, so a loader
 * must spell a path the same way to get the kept bytes.
 */
#include "game/content/content_files.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

#include "engine/platform/file_bytes.h"

namespace game::content {
namespace {

// Must stay odd: only an odd factor can be undone modulo 2^64, and mixWord's one-to-one promise
// rests on that.
constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t mixWord(std::uint64_t h, std::uint64_t word) {
    // Bijective in h and injective in word: one changed word always changes the result.
    h ^= word;
    // Multiplying spreads a change only toward higher bits, so the rotation brings the high ones
    // down again.
    h = (h << 29) | (h >> 35);
    return h * kHashMultiplier;
}

// The bytes of the checked files, for the loaders that run later.
struct KeptContent {
    std::mutex lock;
    std::map<std::string, std::string, std::less<>> texts;
};

KeptContent& keptContent() {
    static KeptContent kept;
    return kept;
}

std::vector<std::filesystem::path> jsonFilesIn(const std::filesystem::path& folder, bool& complete) {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") paths.push_back(entry.path());
    // The flag is only ever lowered, so one flag can serve both folders.
    if (ec) complete = false;
    // Directory order is unspecified, and the fingerprint depends on order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

std::uint64_t ContentHash(std::string_view bytes, std::uint64_t seed) {
    // The length goes in first because the tail is padded with zeros: without it, "a" and "a"
    // followed by a zero byte would hash alike.
    std::uint64_t h = mixWord(seed ^ 0x243F6A8885A308D3ull, bytes.size());
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = mixWord(h, word);
    }
    std::uint64_t tail = 0;
    // For 11 bytes the loop takes 8 and the last 3 land here.
    if (i < bytes.size()) std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
    h = mixWord(h, tail);
    return h ^ (h >> 31);
}

ContentSet ReadContentSet(const std::filesystem::path& assetsDir) {
    bool complete = true;
    std::vector<std::filesystem::path> paths = jsonFilesIn(assetsDir / "ui", complete);
    for (auto& p : jsonFilesIn(assetsDir / "levels", complete)) paths.push_back(std::move(p));
    for (const char* fixed : {"settings/scenes.json", "match/match.json", "match/opponents.json",
                              "scenery/sceneries.json", "balls/ball_skins.json"})
        paths.push_back(assetsDir / fixed);
    ContentSet set;
    std::uint64_t h = mixWord(0, paths.size());
    for (auto& path : paths) {
        std::optional<std::string> text = engine::ReadFileBytes(path);
        if (!text) {
            // The remaining files are still collected, but the fingerprint will be 0.
            complete = false;
            continue;
        }
        // The path counts too, so a renamed file changes the fingerprint.
        h = mixWord(h, ContentHash(path.string(), 1));
        h = mixWord(h, ContentHash(*text, 2));
        set.files.push_back({std::move(path), std::move(*text)});
    }
    // 0 is reserved for an incomplete set, so a true hash of 0 becomes 1.
    set.fingerprint = complete ? (h ? h : 1) : 0;
    return set;
}

void KeepContentForLaterReads(ContentSet set) {
    KeptContent& kept = keptContent();
    std::lock_guard guard(kept.lock);
    for (ContentFile& file : set.files) kept.texts[file.path.string()] = std::move(file.text);
}

std::optional<std::string> ReadKeptOrFile(const std::filesystem::path& path) {
    {
        KeptContent& kept = keptContent();
        std::lock_guard guard(kept.lock);
        // The text is copied while the lock is held; the lock is released before any disk read.
        if (const auto it = kept.texts.find(path.string()); it != kept.texts.end()) return it->second;
    }
    return engine::ReadFileBytes(path);
}

void ForgetKeptContent() {
    KeptContent& kept = keptContent();
    std::lock_guard guard(kept.lock);
    kept.texts.clear();
}

std::uint64_t ProgramFingerprint() {
    static const std::uint64_t fingerprint = [] {
        const std::string id = engine::ProgramBuildId();
        // The lowest bit is forced on, so a program with a build id cannot get the 0 that means
        // none.
        return id.empty() ? std::uint64_t{0} : ContentHash(id, 3) | 1;
    }();
    return fingerprint;
}

}  // namespace game::content
