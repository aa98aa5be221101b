/*
 * Turns pointer presses into swipes and hands them to listeners. OnEnable registers the gesture
 * with the engine's InputModule; PointerDown, PointerMoved and PointerUp then share one Swipe
 * record, which follow() brings up to date before a signal is raised. Moves and releases count
 * only after a PointerDown has set swiping_. Each SwipeSignal tolerates changes to its handler
 * list during a raise by marking removed entries and erasing them later.
 */
#include "engine/input/swipe_gesture.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/input/input_module.h"
#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

namespace engine {

void SwipeSignal::Subscribe(const void* key, Handler handler) {
    if (!handler) return;
    for (Entry& e : entries_)
        if (e.key == key && !e.removed) {
            e.handler = std::move(handler);
            return;
        }
    entries_.push_back({key, std::move(handler), false});
}

void SwipeSignal::Unsubscribe(const void* key) {
    for (Entry& e : entries_)
        if (e.key == key) e.removed = true;
    // Raise walks entries_ by index, so erasing during a raise would shift later handlers and skip
    // one. The entry stays marked until the outermost Raise ends.
    if (raising_ == 0) compact();
}

bool SwipeSignal::IsSubscribed(const void* key) const {
    for (const Entry& e : entries_)
        if (e.key == key && !e.removed) return true;
    return false;
}

std::size_t SwipeSignal::handlerCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        if (!e.removed) ++n;
    return n;
}

void SwipeSignal::Raise(const Swipe& swipe) {
    ++raising_;
    // Handlers added while raising wait for the next swipe.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed) continue;
        // Subscribing from inside a handler can reallocate entries_, which would destroy the
        // function being run if it were not a copy.
        const Handler handler = entries_[i].handler;  // it may unsubscribe itself
        try {
            handler(swipe);
        } catch (const std::exception& e) {
            Log::warning(std::string("swipe handler failed: ") + e.what());
        } catch (...) {
            Log::warning("swipe handler failed");
        }
    }
    if (--raising_ == 0) compact();
}

void SwipeSignal::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

SwipeGesture::SwipeGesture(const SwipeGesture& other) : Component(other) {}

SwipeGesture::~SwipeGesture() {
    if (input_) input_->removeGesture(this);
}

void SwipeGesture::OnEnable() {
    input_ = InputModule::of(engine());
    if (input_) input_->addGesture(this);
}

void SwipeGesture::OnDisable() {
    if (input_) input_->removeGesture(this);
    // A swipe cut off here ends silently: later moves and releases are ignored, and neither
    // onSwipe nor onSwipeEnd is raised for it.
    swiping_ = false;
}

void SwipeGesture::OnDestroy() {
    if (input_) input_->removeGesture(this);
    input_ = nullptr;
}

void SwipeGesture::follow(glm::vec2 screen, double now) {
    current_.endPoint = screen;
    current_.direction = screen - current_.startPoint;
    current_.duration = static_cast<float>(now - startTime_);
    // From (100, 100) to (400, 500) in 0.5 s the direction is (300, 400), the angle about 53.1 and
    // the speed 500 / 0.5 = 1000. Straight down, atan2 gives -90, which becomes 270.
    float degrees = std::atan2(current_.direction.y, current_.direction.x) * 57.29577951308232f;
    if (degrees < 0.0f) degrees += 360.0f;
    current_.angle = degrees;
    const float length = std::sqrt(current_.direction.x * current_.direction.x + current_.direction.y * current_.direction.y);
    current_.speed = current_.duration > 0.0f ? length / current_.duration : 0.0f;
}

void SwipeGesture::PointerDown(glm::vec2 screen, double now) {
    swiping_ = true;
    startTime_ = now;
    current_ = Swipe{};
    current_.startPoint = screen;
    follow(screen, now);
    onSwipeStart.Raise(current_);
}

void SwipeGesture::PointerMoved(glm::vec2 screen, double now) {
    if (!swiping_) return;
    follow(screen, now);
    onSwiping.Raise(current_);
}

void SwipeGesture::PointerUp(glm::vec2 screen, double now) {
    if (!swiping_) return;
    swiping_ = false;
    follow(screen, now);
    ++completed_;
    // A handler may start another swipe and overwrite current_, so both signals get this copy.
    const Swipe done = current_;
    onSwipe.Raise(done);
    onSwipeEnd.Raise(done);
}

void SwipeGesture::reflect(Reflector<SwipeGesture>& r) {
    r.property("swiping", std::function<bool(const SwipeGesture&)>([](const SwipeGesture& g) { return g.isSwiping(); }));
    r.property("completedSwipes",
               std::function<int(const SwipeGesture&)>([](const SwipeGesture& g) { return g.completedSwipes(); }));
}

}  // namespace engine
