/*
 * Stores and reloads the outcome of a content check as one record: a fixed header, then the
 * encoded screens. RememberVerdict writes it, RecallVerdictOf accepts it only if it is whole and
 * from the given program, and RecallVerdict also demands the same content.
 */
#include "game/content/content_verdict.h"

#include <cstring>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/platform/file_bytes.h"
#include "game/content/content_files.h"

namespace game::content {
namespace {

constexpr char kVerdictMagic[8] = {'T', 'T', 'V', 'E', 'R', 'D', '0', '1'};
// Far above what the screens take (about 0.35 MB); a bigger file is not ours.
constexpr std::uint64_t kMaxVerdictBytes = 8ull << 20;

// Copied to and from the file as raw memory, 40 bytes without gaps, so changing a field changes
// the record's layout and calls for a new magic.
struct VerdictHeader {
    char magic[8];
    std::uint64_t program;
    std::uint64_t content;
    std::uint64_t payloadHash;
    std::uint64_t payloadSize;
};

}  // namespace

std::filesystem::path VerdictPath(const std::filesystem::path& dataDir) { return dataDir / "content-check.bin"; }

std::optional<CheckedScreens> RecallVerdict(const std::filesystem::path& file, const VerdictKey& key) {
    if (!key.usable()) return std::nullopt;
    std::optional<RecalledVerdict> recalled = RecallVerdictOf(file, key.program);
    // The record is already decoded here; a good one about other content is dropped.
    if (!recalled || recalled->content != key.content) return std::nullopt;
    return std::move(recalled->screens);
}

std::optional<RecalledVerdict> RecallVerdictOf(const std::filesystem::path& file, std::uint64_t program) {
    if (program == 0) return std::nullopt;
    const std::optional<std::string> bytes = engine::ReadFileBytes(file, kMaxVerdictBytes);
    // Also keeps the copy below from reading past the end of a short file.
    if (!bytes || bytes->size() < sizeof(VerdictHeader)) return std::nullopt;
    VerdictHeader header;
    std::memcpy(&header, bytes->data(), sizeof header);
    const std::string_view payload = std::string_view(*bytes).substr(sizeof header);
    // The size must match exactly, so a cut or lengthened file fails. The payload's hash is seeded
    // with the content value, so altering that value in the header breaks the match as well.
    if (std::memcmp(header.magic, kVerdictMagic, sizeof kVerdictMagic) != 0 || header.program != program ||
        header.content == 0 || header.payloadSize != payload.size() ||
        header.payloadHash != ContentHash(payload, header.content))
        return std::nullopt;
    std::optional<CheckedScreens> screens = DecodeScreens(payload);
    // Bytes that pass the hash may still fail to decode, which counts as no record.
    if (!screens) return std::nullopt;
    return RecalledVerdict{header.content, std::move(*screens)};
}

bool RememberVerdict(const std::filesystem::path& file, const VerdictKey& key, const CheckedScreens& screens) {
    if (!key.usable()) return false;
    const std::string payload = EncodeScreens(screens);
    VerdictHeader header{};
    std::memcpy(header.magic, kVerdictMagic, sizeof kVerdictMagic);
    header.program = key.program;
    header.content = key.content;
    // The seed must be the one RecallVerdictOf uses, the content fingerprint, or no record would
    // be accepted.
    header.payloadHash = ContentHash(payload, key.content);
    header.payloadSize = payload.size();
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += payload;
    if (std::string error; !engine::ReplaceFileBytes(file, bytes, error)) {
        engine::Log::warning("content: cannot keep the check's verdict in " + error);
        return false;
    }
    return true;
}

}  // namespace game::content
