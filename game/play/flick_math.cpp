/*
 * Turns the time, direction and screen size of a swipe into a force band, a go-ahead for the
 * throw, an aim angle and a force. Pixel distances are divided by the screen size first, so the
 * same share of the screen gives the same push on different displays.
 */
#include "game/play/flick_math.h"

namespace game::play {

FlickBand bandFor(float timeInterval) {
    // The limits belong to the slower band: 0.5 s is medium and 2 s is slow.
    if (timeInterval < kMediumFlickSeconds) return FlickBand::Fast;
    if (timeInterval < kSlowFlickSeconds) return FlickBand::Medium;
    return FlickBand::Slow;  // also NaN: both comparisons above are false
}

const char* bandName(FlickBand band) {
    switch (band) {
        case FlickBand::Fast: return "fast";
        case FlickBand::Medium: return "medium";
        case FlickBand::Slow: return "slow";
    }
    return "slow";
}

float percentageOfHeight(float directionY, float screenHeight) {
    if (screenHeight <= 0.0f) return 0.0f;
    // 192 pixels up on a 1920 pixel screen give 0.1 * 100 * 0.0066 = 0.066, just above
    // kMinPercentageOfHeight.
    return directionY / screenHeight * 100.0f * 0.0066f;
}

bool flickThrows(const glm::vec2& direction, float percentageOfHeightSoFar) {
    return direction.y >= 0.0f && percentageOfHeightSoFar >= kMinPercentageOfHeight;
}

float aimYawDegrees(float readyBallLocalX, FlickBand band) {
    const bool fast = band == FlickBand::Fast;
    if (readyBallLocalX > kAimDeadZone) return fast ? 12.0f : 15.0f;
    if (readyBallLocalX < -kAimDeadZone) return fast ? -8.0f : -5.0f;
    return 0.0f;
}

namespace {
struct BandPush {
    float sideways;  // per cent of the screen width -> newtons
    float upward;    // per cent of the screen height -> newtons
    float forward;   // newtons
};

BandPush pushOf(FlickBand band) {
    switch (band) {
        case FlickBand::Fast: return {9.8f, 21.0f, 1600.0f};
        case FlickBand::Medium: return {6.8f, 20.0f, 995.0f};
        case FlickBand::Slow: return {6.8f, 18.0f, 496.0f};
    }
    return {6.8f, 18.0f, 496.0f};
}
}  // namespace

glm::vec3 flickForce(FlickBand band, const glm::vec2& direction, float screenWidth,
                     float screenHeight) {
    const BandPush push = pushOf(band);
    const float w = screenWidth > 0.0f ? screenWidth : 1.0f;
    const float h = screenHeight > 0.0f ? screenHeight : 1.0f;
    // A fast flick of (108, 480) on 1080 by 1920 gives 10 * 9.8 = 98 sideways, 25 * 21 = 525 up
    // and 1600 forward.
    return {direction.x / w * 100.0f * push.sideways, direction.y / h * 100.0f * push.upward,
            push.forward};
}

}  // namespace game::play
