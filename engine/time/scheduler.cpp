/*
 * Keeps delayed calls and coroutines for components and runs them from tick: due calls first, then
 * sequences whose wait is over. Cancelling, stopping and finishing only set flags; sweepDead,
 * which tick runs last, erases the flagged entries and those whose component is gone. Work added
 * during a tick waits in the incoming lists and joins the main ones in that sweep, so it is first
 * considered in the next tick.
 */
#include "engine/time/scheduler.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/object/component.h"

namespace engine {

// A disabled or inactive owner only holds its work back: the entries stay stored. Deadlines are
// not moved, so work that fell due during the pause runs in the first tick after it.
bool Scheduler::ownerRunnable(const std::shared_ptr<LifeToken>& owner) {
    auto* c = owner && owner->object ? static_cast<Component*>(owner->object) : nullptr;
    return c && c->isActiveAndEnabled();
}

void Scheduler::invoke(Component* owner, const std::string& name, float delay, std::function<void()> fn) {
    invokeRepeating(owner, name, delay, -1.0f, std::move(fn));
}

void Scheduler::invokeRepeating(Component* owner, const std::string& name, float delay, float period,
                                std::function<void()> fn) {
    if (!owner || !fn) return;
    Call c;
    c.owner = owner->lifeToken();
    c.ownerPtr = owner;
    c.name = name;
    const double now = clock_ ? clock_->time() : 0.0;
    // A negative delay counts as zero. Even then the call waits for a later frame than
    // madeInFrame.
    c.fireAt = now + std::max(0.0f, delay);
    c.period = period;
    c.madeInFrame = clock_ ? clock_->frameCount() : 0;
    c.fn = std::move(fn);
    (ticking_ ? incoming_ : calls_).push_back(std::move(c));
}

void Scheduler::cancel(const Component* owner, const std::string& name) {
    // Marks every match, as several calls may share a name. Erasing here would shift entries under
    // a running tick.
    for (auto* list : {&calls_, &incoming_})
        for (auto& c : *list)
            if (c.ownerPtr == owner && c.name == name) c.cancelled = true;
}

void Scheduler::cancelAll(const Component* owner) {
    for (auto* list : {&calls_, &incoming_})
        for (auto& c : *list)
            if (c.ownerPtr == owner) c.cancelled = true;
}

bool Scheduler::isPending(const Component* owner, const std::string& name) const {
    for (const auto* list : {&calls_, &incoming_})
        for (const auto& c : *list)
            if (!c.cancelled && c.ownerPtr == owner && c.name == name && c.owner->object) return true;
    return false;
}

bool Scheduler::isPendingAny(const Component* owner) const {
    for (const auto* list : {&calls_, &incoming_})
        for (const auto& c : *list)
            if (!c.cancelled && c.ownerPtr == owner && c.owner->object) return true;
    return false;
}

std::size_t Scheduler::pendingCalls() const {
    std::size_t n = 0;
    for (const auto* list : {&calls_, &incoming_})
        for (const auto& c : *list)
            if (!c.cancelled && c.owner->object) ++n;
    return n;
}

void Scheduler::arm(WaitSpec& wait, const Clock& clock) const {
    if (wait.armed) return;
    wait.armed = true;
    wait.frame = clock.frameCount();
    if (wait.kind == WaitSpec::Kind::GameSeconds) wait.deadline = clock.time() + wait.seconds;
    if (wait.kind == WaitSpec::Kind::RealSeconds) wait.deadline = clock.realtimeSinceStartup() + wait.seconds;
}

int Scheduler::startCoroutine(Component* owner, Coroutine sequence) {
    if (!owner || !sequence.valid()) return 0;
    auto s = std::make_unique<Sequence>();
    s->owner = owner->lifeToken();
    s->ownerPtr = owner;
    s->id = nextSequenceId_++;
    s->body = std::move(sequence);
    const int id = s->id;
    // Runs at once up to its first wait, like any sequence start.
    Clock fallback;
    // A sequence that ends or throws before its first wait is not stored; its id is still
    // returned, and isCoroutineRunning says false for it.
    if (!advance(*s, clock_ ? *clock_ : fallback)) return id;
    (ticking_ ? incomingSequences_ : sequences_).push_back(std::move(s));
    return id;
}

void Scheduler::stopCoroutine(const Component* owner, int id) {
    // Only flagged, because a sequence may stop itself while its body runs, and a coroutine frame
    // may be destroyed only while suspended.
    for (auto* list : {&sequences_, &incomingSequences_})
        for (auto& s : *list)
            if (s->ownerPtr == owner && s->id == id) s->stopped = true;
}

void Scheduler::stopAllCoroutines(const Component* owner) {
    for (auto* list : {&sequences_, &incomingSequences_})
        for (auto& s : *list)
            if (s->ownerPtr == owner) s->stopped = true;
}

bool Scheduler::isCoroutineRunning(int id) const {
    for (const auto* list : {&sequences_, &incomingSequences_})
        for (const auto& s : *list)
            if (s->id == id && !s->stopped && s->owner->object) return true;
    return false;
}

// Resumes the sequence once; false when it has finished.
bool Scheduler::advance(Sequence& s, const Clock& clock) {
    // Clears the finished wait with its armed flag, so arm sets a fresh frame and deadline for the
    // next one.
    s.body.promise().wait = {};
    s.body.resume();
    // An exception from the body is logged and ends only this sequence; the caller gets the same
    // false as for a normal end.
    if (auto err = s.body.promise().error) {
        s.body.promise().error = nullptr;
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            Log::error(std::string("timed sequence failed: ") + e.what());
        } catch (...) {
            Log::error("timed sequence failed");
        }
        return false;
    }
    if (s.body.done()) return false;
    arm(s.body.promise().wait, clock);
    return true;
}

void Scheduler::tick(const Clock& clock) {
    // From here new work goes to the incoming lists, so the references into calls_ held below stay
    // valid.
    ticking_ = true;
    const double now = clock.time();
    const long long frame = clock.frameCount();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        // Copy what we need: a fired call may schedule more (into incoming_).
        Call& c = calls_[i];
        if (c.cancelled || !c.owner->object) continue;
        if (c.madeInFrame >= frame || c.fireAt > now + 1e-9) continue;
        if (!ownerRunnable(c.owner)) continue;
        int burst = 0;
        // A repeating call catches up in one tick: due at 1.0 with period 0.25 and now at 1.6, it
        // runs for 1.0, 1.25 and 1.5 and is next due at 1.75. After 100 runs the rest is left to
        // the next tick.
        do {
            auto fn = c.fn;
            // Settled before fn runs, so a one-shot call no longer counts as pending while it runs
            // and can schedule its own name again.
            if (c.period > 0.0f) {
                c.fireAt += c.period;
            } else {
                c.cancelled = true;
            }
            fn();
            Call& again = calls_[i];
            if (again.cancelled || again.period <= 0.0f || !again.owner->object) break;
        } while (calls_[i].fireAt <= now + 1e-9 && ++burst < 100);
    }
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        Sequence& s = *sequences_[i];
        if (s.stopped || !s.owner->object) continue;
        if (!ownerRunnable(s.owner)) continue;
        WaitSpec& w = s.body.promise().wait;
        // Comparing frames keeps a wait of zero seconds from ending in the frame that armed it.
        // Until has no such test, and an empty condition counts as met.
        bool ready = false;
        switch (w.kind) {
            case WaitSpec::Kind::None:
            case WaitSpec::Kind::Frame: ready = frame > w.frame; break;
            case WaitSpec::Kind::GameSeconds: ready = frame > w.frame && now + 1e-9 >= w.deadline; break;
            case WaitSpec::Kind::RealSeconds:
                ready = frame > w.frame && clock.realtimeSinceStartup() + 1e-9 >= w.deadline;
                break;
            case WaitSpec::Kind::Until: ready = !w.condition || w.condition(); break;
        }
        if (ready && !advance(*sequences_[i], clock)) sequences_[i]->stopped = true;
    }
    ticking_ = false;
    sweepDead();
}

// Dead entries go first and incoming ones are appended, which keeps the order in which work was
// added. Not to be called while tick's loops run, since it moves what they index.
void Scheduler::sweepDead() {
    auto deadCall = [](const Call& c) { return c.cancelled || !c.owner->object; };
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), deadCall), calls_.end());
    for (auto& c : incoming_) calls_.push_back(std::move(c));
    incoming_.clear();
    auto deadSeq = [](const std::unique_ptr<Sequence>& s) { return s->stopped || !s->owner->object; };
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), deadSeq), sequences_.end());
    for (auto& s : incomingSequences_) sequences_.push_back(std::move(s));
    incomingSequences_.clear();
}

void Scheduler::forget(const Component* owner) {
    cancelAll(owner);
    stopAllCoroutines(owner);
}

}  // namespace engine
