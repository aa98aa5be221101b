#pragma once
// A CPU particle effect: emits from a sphere or cone at the object's position, moves particles
// under gravity and ages them; the renderer draws the live list as camera-facing quads.
// Particles live in world space, so moving the object does not drag the ones already out.
// A particle's flight follows from how it started, so a frame only emits and retires particles;
// where they are is worked out when someone asks (the renderer), not every frame headless.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/component.h"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 colour{1.0f};
    float size = 0.1f;
    float age = 0.0f;
    float lifetime = 1.0f;
    float rotation = 0.0f;  // radians around the view axis
};

class ParticleSystem : public Component {
    TT_COMPONENT(ParticleSystem)
public:
    enum class Shape {
        Sphere,  // from inside a sphere of `radius`, moving outward
        Cone,    // from a disc of `radius`, moving along the object's up axis spread by `angle`
    };
    enum class Look { Soft, Disc, Square };

    // Main settings.
    float duration = 1.0f;  // one emission cycle, seconds
    bool looping = false;
    bool playOnAwake = false;  // starts playing when first enabled
    bool unscaledTime = false;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // colour at the end of a particle's life
    float gravityModifier = 0.0f;  // times 9.81 m/s² downward
    int maxParticles = 1000;
    Look look = Look::Soft;
    // Spread of the random start values, as a fraction (0.2 = ±20%).
    float lifetimeJitter = 0.0f;
    float speedJitter = 0.0f;
    float sizeJitter = 0.0f;

    // Emission: rateOverTime particles a second while emitting, plus burstCount at the start
    // of each cycle.
    float rateOverTime = 10.0f;
    int burstCount = 0;

    // Shape.
    Shape shape = Shape::Sphere;
    float radius = 0.5f;
    float angle = 25.0f;  // cone half-angle, degrees

    void Play();
    // Stops emitting; live particles fade out on their own. clear also removes them.
    void Stop(bool clear = false);
    void Clear();
    void Pause() { paused_ = true; }
    void Emit(int count);
    // Advances the simulation by dt seconds (the module calls it every frame with the game's time).
    void Simulate(float dt);

    // Playing: the emission cycle runs. Alive: playing, or particles still out.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    bool isAlive() const { return playing_ || live_ > 0; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return static_cast<int>(live_); }
    float time() const { return cycleTime_; }
    // The live particles as they are now, soonest to go first.
    const std::vector<Particle>& particles() const;

    // Seeds this effect's own randomness (the game's random stream is never touched).
    void setSeed(std::uint64_t seed) { rng_ = seed ? seed : 1; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void reflect(Reflector<ParticleSystem>& r);

private:
    // How a particle set out: enough to place it at any later age.
    struct Launch {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float size = 0.1f;
        float lifetime = 1.0f;
        float rotation = 0.0f;
        double born = 0.0;
        double dies = 0.0;
    };

    void emitOne();
    float random01();
    float jitter(float value, float fraction);
    void retireExpired();
    void insertByEnd(const Launch& l);
    Launch& at(std::size_t i) { return ring_[(head_ + i) & (ring_.size() - 1)]; }
    const Launch& at(std::size_t i) const { return ring_[(head_ + i) & (ring_.size() - 1)]; }

    // Live particles in a ring ordered by when they go: the oldest leave from the front. Its
    // size is a power of two and only grows, so a steady effect allocates nothing.
    std::vector<Launch> ring_;
    std::size_t head_ = 0;
    std::size_t live_ = 0;
    double age_ = 0.0;  // the effect's own clock: every second it has simulated
    // The particles as last worked out, and whether they still hold.
    mutable std::vector<Particle> view_;
    mutable bool viewCurrent_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool burstDone_ = false;
    bool autoPlayed_ = false;
    std::uint64_t rng_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
