/*
 * Declares the store of pending work and the two ways into it: calls with a name and sequences
 * with an id. An entry refers to its component through a shared life token, which outlives the
 * component and shows when it is gone. setClock supplies the time for new work and should be the
 * clock passed to tick, because due times taken from one are compared with the other.
 */
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/time/clock.h"
#include "engine/time/coroutine.h"

namespace engine {

class Component;

// Named delayed and repeating calls and timed sequences; each belongs to a component.
class Scheduler {
public:
    void invoke(Component* owner, const std::string& name, float delay, std::function<void()> fn);
    // A period of zero or less makes the call fire once.
    void invokeRepeating(Component* owner, const std::string& name, float delay, float period,
                         std::function<void()> fn);
    void cancel(const Component* owner, const std::string& name);
    void cancelAll(const Component* owner);
    bool isPending(const Component* owner, const std::string& name) const;
    bool isPendingAny(const Component* owner) const;

    // Returns an id for stopCoroutine, or 0 for a null owner or an empty sequence.
    int startCoroutine(Component* owner, Coroutine sequence);
    void stopCoroutine(const Component* owner, int id);
    void stopAllCoroutines(const Component* owner);
    bool isCoroutineRunning(int id) const;

    // Fires what is due this frame and resumes sequences whose wait is over.
    void tick(const Clock& clock);
    // Drops everything owned by components that no longer exist.
    void sweepDead();
    void forget(const Component* owner);

    std::size_t pendingCalls() const;
    std::size_t runningCoroutines() const { return sequences_.size(); }
    void setClock(const Clock* clock) { clock_ = clock; }

private:
    struct Call {
        std::shared_ptr<LifeToken> owner;
        // Compared, never dereferenced: it may outlive the component.
        const Component* ownerPtr = nullptr;
        std::string name;
        double fireAt = 0.0;
        float period = -1.0f;
        long long madeInFrame = 0;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Sequence {
        std::shared_ptr<LifeToken> owner;
        const Component* ownerPtr = nullptr;
        int id = 0;
        Coroutine body;
        bool stopped = false;
    };

    bool advance(Sequence& s, const Clock& clock);
    void arm(WaitSpec& wait, const Clock& clock) const;
    static bool ownerRunnable(const std::shared_ptr<LifeToken>& owner);

    std::vector<Call> calls_;
    std::vector<Call> incoming_;
    // Held by pointer so a Sequence keeps its address when the vector grows or is swept.
    std::vector<std::unique_ptr<Sequence>> sequences_;
    std::vector<std::unique_ptr<Sequence>> incomingSequences_;
    const Clock* clock_ = nullptr;
    int nextSequenceId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
