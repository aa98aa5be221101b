#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/anim/animation_module.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

std::uint64_t mixSeed(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return (x ^ (x >> 31)) | 1u;
}
}  // namespace

float ParticleSystem::random01() {
    // xorshift64*: cheap, and independent of the game's random stream.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

float ParticleSystem::jitter(float value, float fraction) {
    if (fraction <= 0.0f) return value;
    return value * (1.0f + fraction * (random01() * 2.0f - 1.0f));
}

void ParticleSystem::Awake() { rng_ = mixSeed(instanceId()); }

void ParticleSystem::OnEnable() {
    if (auto* m = engine().module<AnimationModule>()) m->add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* m = engine().module<AnimationModule>()) m->remove(this);
}

void ParticleSystem::Play() {
    paused_ = false;
    if (playing_) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    burstDone_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    if (count <= 0) return;
    // Grown by doubling: a system that emits every frame would otherwise reallocate on each emit.
    const std::size_t needed = particles_.size() + static_cast<std::size_t>(count);
    if (needed > particles_.capacity()) particles_.reserve(std::max(needed, 2 * particles_.capacity()));
    for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    const Transform& tr = transform();
    glm::vec3 offset(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    if (shape == Shape::Sphere) {
        // A uniform direction, and a uniform point in the ball along it.
        const float z = random01() * 2.0f - 1.0f;
        const float phi = random01() * glm::two_pi<float>();
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = glm::vec3(s * std::cos(phi), z, s * std::sin(phi));
        offset = direction * (radius * std::cbrt(random01()));
    } else {
        const float r = std::sqrt(random01());
        const float phi = random01() * glm::two_pi<float>();
        const float tilt = glm::radians(angle) * r;
        const glm::vec3 local(std::cos(phi), 0.0f, std::sin(phi));
        offset = tr.TransformDirection(local * (radius * r));
        direction = tr.TransformDirection(glm::vec3(local.x * std::sin(tilt), std::cos(tilt), local.z * std::sin(tilt)));
    }
    Particle p;
    p.position = tr.position() + offset;
    p.velocity = direction * jitter(startSpeed, speedJitter);
    p.colour = startColor;
    p.size = jitter(startSize, sizeJitter);
    p.lifetime = std::max(1e-3f, jitter(startLifetime, lifetimeJitter));
    p.rotation = random01() * glm::two_pi<float>();
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.colour = glm::mix(startColor, endColor, p.age / p.lifetime);
        ++i;
    }
    if (!playing_) return;
    float left = dt;
    for (int cycles = 0; left > 0.0f && playing_ && cycles < 16; ++cycles) {
        if (!burstDone_) {
            Emit(burstCount);
            burstDone_ = true;
        }
        const float cycleLeft = std::max(0.0f, duration - cycleTime_);
        const float span = std::min(left, cycleLeft);
        emitDebt_ += rateOverTime * span;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ += span;
        left -= span;
        if (cycleTime_ >= duration) {
            if (looping) {
                cycleTime_ = 0.0f;
                burstDone_ = false;
            } else {
                playing_ = false;
            }
        }
        if (duration <= 0.0f) break;
    }
}

void ParticleSystem::reflect(Reflector<ParticleSystem>& r) {
    r.field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("radius", &ParticleSystem::radius)
        .field("angle", &ParticleSystem::angle)
        .property<bool>("isPlaying", [](const ParticleSystem& p) { return p.isPlaying(); })
        .property<int>("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
        .method("Play", &ParticleSystem::Play)
        .method("Stop", &ParticleSystem::Stop)
        .method("Clear", &ParticleSystem::Clear)
        .method("Emit", &ParticleSystem::Emit);
}

}  // namespace engine
