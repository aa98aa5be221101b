/*
 * Emits particles on a timed cycle and works out where they are only on request. Simulate advances
 * the clock, retires the expired and feeds burst and rate into Emit, which caps the count; emitOne
 * then draws the start values and insertByEnd files them by end time. Retiring looks only at the
 * front of the ring, so that order must hold. Code that changes the live set or the clock must
 * clear viewCurrent_, or particles() returns stale positions.
 */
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
    // The final OR rules out zero, a state xorshift can never leave.
    return (x ^ (x >> 31)) | 1u;
}
}  // namespace

float ParticleSystem::random01() {
    // xorshift64*: cheap, and independent of the game's random stream.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

// A value of 2 with fraction 0.2 lands between 1.6 and 2.4. Without a fraction no random number is
// drawn, so turning jitter on shifts the draws that follow.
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

// On an effect already playing this only lifts a pause; the cycle starts over only from a stopped
// state.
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

void ParticleSystem::Clear() {
    head_ = 0;
    live_ = 0;
    viewCurrent_ = false;
}

void ParticleSystem::Emit(int count) {
    // With maxParticles 1000 and 990 live, a request for 25 emits 10. The clamp covers a
    // maxParticles lowered below the live count.
    const int room = std::max(0, maxParticles - static_cast<int>(live_));
    count = std::min(count, room);
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) emitOne();
    viewCurrent_ = false;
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
        // The square root spreads points evenly over the disc instead of crowding the centre. Tilt
        // grows with r: at angle 25, a particle halfway out leans 12.5 degrees.
        const float r = std::sqrt(random01());
        const float phi = random01() * glm::two_pi<float>();
        const float tilt = glm::radians(angle) * r;
        const glm::vec3 local(std::cos(phi), 0.0f, std::sin(phi));
        offset = tr.TransformDirection(local * (radius * r));
        direction = tr.TransformDirection(glm::vec3(local.x * std::sin(tilt), std::cos(tilt), local.z * std::sin(tilt)));
    }
    Launch l;
    l.position = tr.position() + offset;
    l.velocity = direction * jitter(startSpeed, speedJitter);
    l.size = jitter(startSize, sizeJitter);
    // The floor keeps lifetime above zero, since particles() divides by it.
    l.lifetime = std::max(1e-3f, jitter(startLifetime, lifetimeJitter));
    l.rotation = random01() * glm::two_pi<float>();
    l.born = age_;
    l.dies = age_ + l.lifetime;
    insertByEnd(l);
}

void ParticleSystem::insertByEnd(const Launch& l) {
    if (live_ == ring_.size()) {
        // Grown by doubling, unrolled so the oldest sits at the front again.
        std::vector<Launch> grown(std::max<std::size_t>(16, 2 * ring_.size()));
        // Must run before the swap, while head_ still fits the old ring. Sizes go 16, 32, 64
        // because at() wraps with a mask.
        for (std::size_t i = 0; i < live_; ++i) grown[i] = at(i);
        ring_.swap(grown);
        head_ = 0;
    }
    // Particles of one lifetime arrive in order; a shorter-lived one moves up past the few
    // that outlast it.
    std::size_t i = live_++;
    // With ends 5, 6, 9 and a new 7, the 9 moves up one and 7 takes its place. Equal ends keep
    // arrival order.
    while (i > 0 && at(i - 1).dies > l.dies) {
        at(i) = at(i - 1);
        --i;
    }
    at(i) = l;
}

void ParticleSystem::retireExpired() {
    while (live_ > 0 && at(0).dies <= age_) {
        head_ = (head_ + 1) & (ring_.size() - 1);
        --live_;
        viewCurrent_ = false;
    }
}

const std::vector<Particle>& ParticleSystem::particles() const {
    if (viewCurrent_) return view_;
    view_.resize(live_);
    const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    for (std::size_t i = 0; i < live_; ++i) {
        const Launch& l = at(i);
        const float age = static_cast<float>(age_ - l.born);
        Particle& p = view_[i];
        // Computed straight from the launch, so frame rate adds no drift: 2 m/s upward with
        // gravityModifier 1 at age 0.1 has risen 0.2 - 0.049 = 0.151.
        p.position = l.position + l.velocity * age + gravity * (0.5f * age * age);
        p.velocity = l.velocity + gravity * age;
        p.colour = glm::mix(startColor, endColor, age / l.lifetime);
        p.size = l.size;
        p.age = age;
        p.lifetime = l.lifetime;
        p.rotation = l.rotation;
    }
    viewCurrent_ = true;
    return view_;
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    age_ += dt;
    // Everything out has moved on.
    if (live_ > 0) viewCurrent_ = false;
    // Comes before the playing check so particles still expire after Stop, and before emitting so
    // their places count as room.
    retireExpired();
    if (!playing_) return;
    float left = dt;
    // A long step may span several cycles; time beyond the sixteenth is dropped.
    for (int cycles = 0; left > 0.0f && playing_ && cycles < 16; ++cycles) {
        if (!burstDone_) {
            Emit(burstCount);
            burstDone_ = true;
        }
        const float cycleLeft = std::max(0.0f, duration - cycleTime_);
        const float span = std::min(left, cycleLeft);
        // The fraction carries over: rate 10 for 0.25 s gives 2.5, so 2 go out and 0.5 waits.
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
        // With no duration, span is zero and left never shrinks, so one pass is enough.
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
