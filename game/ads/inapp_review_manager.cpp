/*
 * Counts and logs a review request after a short real-time wait, which a zero time scale does not
 * hold up; each requireRate call runs its own coroutine and counts once.
 */
#include "game/ads/inapp_review_manager.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"

void InappReviewManager::requireRate() { StartCoroutine(reviewAfterDelay()); }

engine::Coroutine InappReviewManager::reviewAfterDelay() {
    co_await engine::WaitForSecondsRealtime{kReviewDelaySeconds};
    ++reviewsRequested;
    engine::Log::info("In-app review requested");
}

void InappReviewManager::reflect(engine::Reflector<InappReviewManager>& r) {
    r.field("reviewsRequested", &InappReviewManager::reviewsRequested).method("requireRate", &InappReviewManager::requireRate);
}
