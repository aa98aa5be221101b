#pragma once
// The in-app review step the rating dialog starts; asking the store is the platform's part.
#include "engine/object/component.h"

class InappReviewManager : public engine::Component {
    TT_COMPONENT(InappReviewManager)
public:
    static constexpr float kReviewDelaySeconds = 0.1f;

    // Waits a moment of real time (the game is paused under the dialog), then asks for a review.
    void requireRate();
    int reviewsRequested = 0;

    static void reflect(engine::Reflector<InappReviewManager>& r);

private:
    engine::Coroutine reviewAfterDelay();
};
