/*
 * Reduces mouse and touch input to one stream of Down, Move and Up events appended to the caller's
 * vector. down_ and source_ act as a lock: whichever input presses first owns the pointer until it
 * is released or cancelled, and input from the other source is dropped.
 */
#include "engine/render/pointer_translator.h"

namespace engine {

void PointerTranslator::emit(PointerKind kind, glm::vec2 p) {
    // Remembered so that cancel, which gets no position, can lift the pointer here.
    last_ = p;
    out_.push_back({kind, p.x, p.y});
}

void PointerTranslator::mouseButton(bool down, bool primaryButton, glm::vec2 topLeftPixel) {
    if (!primaryButton) return;
    if (down && !down_) {
        down_ = true;
        source_ = PointerSource::Mouse;
        emit(PointerKind::Down, fromTopLeft(topLeftPixel));
    } else if (!down && down_ && source_ == PointerSource::Mouse) {
        // Testing the source keeps a mouse release from ending a touch.
        down_ = false;
        emit(PointerKind::Up, fromTopLeft(topLeftPixel));
    }
}

void PointerTranslator::mouseMoved(glm::vec2 topLeftPixel) {
    if (down_ && source_ == PointerSource::Mouse) emit(PointerKind::Move, fromTopLeft(topLeftPixel));
}

void PointerTranslator::fingerDown(long long finger, glm::vec2 normalised) {
    if (down_) return;
    down_ = true;
    source_ = PointerSource::Touch;
    finger_ = finger;
    emit(PointerKind::Down, fromNormalised(normalised));
}

void PointerTranslator::fingerMoved(long long finger, glm::vec2 normalised) {
    // Other fingers are ignored by id, even after the first one lifts.
    if (down_ && source_ == PointerSource::Touch && finger == finger_) {
        emit(PointerKind::Move, fromNormalised(normalised));
    }
}

void PointerTranslator::fingerUp(long long finger, glm::vec2 normalised) {
    if (down_ && source_ == PointerSource::Touch && finger == finger_) {
        down_ = false;
        emit(PointerKind::Up, fromNormalised(normalised));
    }
}

void PointerTranslator::cancel() {
    if (!down_) return;
    down_ = false;
    emit(PointerKind::Up, last_);
}

}  // namespace engine
