#pragma once
// The swipe recogniser that lives on the "Gesture" host object. Every press the UI does not
// take becomes a swipe: start when the pointer goes down, swiping at each move, the completed
// swipe when it goes up, then swipe end. Listeners subscribe under a key of their own (usually
// `this`), so enabling a listener again replaces its handler instead of adding a second one.
#include <cstddef>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/component.h"

namespace engine {

class InputModule;

struct Swipe {
    glm::vec2 startPoint{0.0f};  // screen pixels where the pointer went down, y up
    glm::vec2 endPoint{0.0f};    // where it is now (or went up)
    glm::vec2 direction{0.0f};   // endPoint - startPoint
    float angle = 0.0f;          // of direction, degrees counter-clockwise from +x, 0..360
    float duration = 0.0f;       // seconds since the pointer went down (unscaled time)
    float speed = 0.0f;          // pixels per second over the whole swipe
};

class SwipeSignal {
public:
    using Handler = std::function<void(const Swipe&)>;

    // One handler per key: subscribing again under the same key replaces the old handler.
    void Subscribe(const void* key, Handler handler);
    void Unsubscribe(const void* key);
    bool IsSubscribed(const void* key) const;
    std::size_t handlerCount() const;

    // Calls every handler; one that throws is logged and the others still run.
    void Raise(const Swipe& swipe);

private:
    struct Entry {
        const void* key = nullptr;
        Handler handler;
        bool removed = false;
    };
    void compact();
    std::vector<Entry> entries_;
    int raising_ = 0;
};

class SwipeGesture : public Component {
    TT_COMPONENT(SwipeGesture)
public:
    static constexpr const char* kHostName = "Gesture";

    SwipeSignal onSwipeStart;
    SwipeSignal onSwiping;
    SwipeSignal onSwipe;
    SwipeSignal onSwipeEnd;

    SwipeGesture() = default;
    // A copy recognises swipes of its own and starts with no listeners.
    SwipeGesture(const SwipeGesture& other);
    ~SwipeGesture() override;

    bool isSwiping() const { return swiping_; }
    const Swipe& current() const { return current_; }
    int completedSwipes() const { return completed_; }

    // Fed by the input module; `now` is unscaled seconds.
    void PointerDown(glm::vec2 screen, double now);
    void PointerMoved(glm::vec2 screen, double now);
    void PointerUp(glm::vec2 screen, double now);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(Reflector<SwipeGesture>& r);

private:
    void follow(glm::vec2 screen, double now);

    InputModule* input_ = nullptr;
    Swipe current_;
    double startTime_ = 0.0;
    bool swiping_ = false;
    int completed_ = 0;
};

}  // namespace engine
