/*
 * Mixes the playing voices into one mono buffer. The control calls change the voice list and its
 * targets; render does the sounding work: it clears the buffer, adds each voice, drops those that
 * finished, then applies mute and the limiter. Gains move by at most ramp_ per sample, so a
 * stopped voice stays in voices_ until a later render has faded it out.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Transparent below the knee, then bends smoothly towards (never past) full scale, so many
// loud voices at once squash a little instead of cracking.
float limit(float x) {
    constexpr float kKnee = 0.8f;
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // tanh has slope 1 at zero, so the curve leaves the knee without a corner; an input of 1.0
    // comes out near 0.95.
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
    return x < 0.0f ? -bent : bent;
}

float approach(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    if (value > target) return std::max(target, value - step);
    return value;
}

}  // namespace

// A rate of zero or below becomes 44100. ramp_ is computed from sampleRate_, which must therefore
// stay declared before it.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100), ramp_(1.0f / (0.004f * sampleRate_)) {
    voices_.reserve(kMaxVoices + 1);
}

Mixer::Voice* Mixer::voiceOf(Key player) {
    for (Voice& v : voices_) {
        // A fading voice no longer counts as the player's, so its replacement can start while it
        // dies away.
        if (!v.oneShot && !v.stopping && v.player == player) return &v;
    }
    return nullptr;
}

bool Mixer::isSounding(Key player) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return !v.oneShot && !v.stopping && v.player == player;
    });
}

void Mixer::makeRoom() {
    if (voices_.size() < kMaxVoices) return;
    auto pick = [&](auto test) { return std::find_if(voices_.begin(), voices_.end(), test); };
    // New voices go to the back, so the first match is the oldest. The victim is cut at once,
    // without a fade.
    auto victim = pick([](const Voice& v) { return v.stopping; });
    if (victim == voices_.end()) victim = pick([](const Voice& v) { return v.oneShot; });
    if (victim == voices_.end()) victim = voices_.begin();
    voices_.erase(victim);
}

void Mixer::play(Key player, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // Runs before the clip check, so playing a null or empty clip acts as a stop.
    if (Voice* old = voiceOf(player)) fadeOut(*old);
    if (!clip || clip->samples.empty()) return;
    makeRoom();
    Voice v;
    // Read before the move empties clip. A 22050 Hz clip in a 44100 Hz mixer steps 0.5 samples at
    // a time.
    v.step = static_cast<double>(clip->sampleRate) / sampleRate_;
    v.clip = std::move(clip);
    v.player = player;
    v.loop = loop;
    v.volume = v.gain = volume;
    voices_.push_back(std::move(v));
}

void Mixer::stop(Key player) {
    if (Voice* v = voiceOf(player)) fadeOut(*v);
}

void Mixer::setVolume(Key player, float volume) {
    if (Voice* v = voiceOf(player)) v->volume = volume;
}

void Mixer::setLoop(Key player, bool loop) {
    if (Voice* v = voiceOf(player)) v->loop = loop;
}

void Mixer::playOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->samples.empty()) return;
    makeRoom();
    Voice v;
    v.step = static_cast<double>(clip->sampleRate) / sampleRate_;
    v.clip = std::move(clip);
    v.oneShot = true;
    v.volume = v.gain = volume;
    voices_.push_back(std::move(v));
}

void Mixer::setMuted(bool muted) { muted_ = muted; }

void Mixer::stopAll() {
    for (Voice& v : voices_) fadeOut(v);
}

bool Mixer::mixVoice(Voice& v, float* out, std::size_t frames) {
    const std::vector<float>& s = v.clip->samples;
    const std::size_t size = s.size();
    const float target = v.stopping ? 0.0f : v.volume;
    for (std::size_t n = 0; n < frames; ++n) {
        v.gain = approach(v.gain, target, ramp_);
        if (v.stopping && v.gain <= 0.0f) return false;
        const auto i = static_cast<std::size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(i));
        // Past the last sample a loop blends into its first one, and a single play into silence.
        const float next = i + 1 < size ? s[i + 1] : (v.loop ? s[0] : 0.0f);
        out[n] += (s[i] + (next - s[i]) * frac) * v.gain;
        v.position += v.step;
        if (v.position >= static_cast<double>(size)) {
            if (!v.loop) return false;
            v.position -= static_cast<double>(size);
        }
    }
    return true;
}

void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + frames, 0.0f);
    for (std::size_t i = 0; i < voices_.size();) {
        if (mixVoice(voices_[i], out, frames)) {
            ++i;
        } else {
            // The next voice slides into slot i, so i stays put.
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Muted voices keep advancing, so a theme comes back where it would have been.
    const float target = muted_ ? 0.0f : 1.0f;
    for (std::size_t n = 0; n < frames; ++n) {
        master_ = approach(master_, target, ramp_);
        out[n] = limit(out[n] * master_);
    }
}

}  // namespace engine
