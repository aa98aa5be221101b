#pragma once
// Every clip the game can play, by exact name. A clip is synthesised the first time it is
// asked for and then shared read-only, so start-up stays fast and nothing is made twice.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

struct ClipInfo {
    double length = 0.0;  // seconds
    bool loops = false;
};

class ClipBank {
public:
    static constexpr int kSampleRate = 44100;

    ClipBank();
    ~ClipBank();
    ClipBank(const ClipBank&) = delete;
    ClipBank& operator=(const ClipBank&) = delete;

    // The bank of the process; clips made through it are made once per run.
    static const ClipBank& shared();

    // Every known clip: the effects, then the music.
    static const std::vector<std::string>& names();
    static const std::vector<std::string>& effectNames();
    static const std::vector<std::string>& musicNames();

    bool has(std::string_view name) const;
    // Length and loop flag without synthesising anything.
    std::optional<ClipInfo> info(std::string_view name) const;
    // The clip, synthesised on first use (safe from any thread); null for an unknown name.
    std::shared_ptr<const AudioClip> clip(std::string_view name) const;

private:
    struct Slot;
    std::unique_ptr<Slot[]> slots_;
};

}  // namespace engine
