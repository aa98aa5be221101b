#pragma once
// Plays named clips on an object: Play(name), anim["name"].speed / .time / .normalizedTime.
// A negative speed plays backwards; played from a stopped state it starts at the clip's end.
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_sampler.h"
#include "engine/object/component.h"

namespace engine {

class AnimationState {
public:
    AnimationState() = default;
    explicit AnimationState(SharedClip clip);

    const std::string& name() const;
    const AnimationClip& clip() const { return *clip_; }
    float length() const;

    float speed = 1.0f;
    float time = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    bool enabled = false;  // playing

    float normalizedTime() const;
    void setNormalizedTime(float t);

private:
    friend class Animation;
    SharedClip clip_;
    ClipSampler sampler_;
};

class Animation : public Component {
    TT_COMPONENT(Animation)
public:
    // The clip Play() without a name plays, and the one played on enable when playAutomatically.
    std::string clip;
    bool playAutomatically = false;
    bool unscaledTime = false;  // sample with unscaled frame time (keeps running at time scale 0)

    void AddClip(AnimationClip clip);
    void AddClip(SharedClip clip);
    bool HasClip(const std::string& name) const { return find(name) != nullptr; }
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    // Plays the clip, stopping the others; unknown names log a warning and play nothing.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    void Rewind(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // nullptr for an unknown name.
    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;
    // Like state(), but an unknown name gives a detached dummy state (and a warning).
    AnimationState& operator[](const std::string& name);

    // Applies the playing states at their current times without advancing them.
    void Sample();
    // Advances the playing states by dt seconds (called by the animation module).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static void reflect(Reflector<Animation>& r);

private:
    AnimationState* find(const std::string& name);
    const AnimationState* find(const std::string& name) const;
    // One warning per unknown clip name, however often it is asked for.
    void warnUnknown(const std::string& name);
    std::vector<AnimationState> states_;
    AnimationState dummy_;
    std::vector<std::string> warned_;
};

}  // namespace engine
