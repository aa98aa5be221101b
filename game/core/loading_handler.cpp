/*
 * Update rewrites the label from the image's fill, and skips the work until both references are
 * set.
 */
#include "game/core/loading_handler.h"
#include "engine/object/reflector.h"

std::string LoadingHandler::PercentText(float fillAmount) {
    // The cast drops the fraction instead of rounding: 0.756 gives "75 %".
    return std::to_string(static_cast<int>(fillAmount * 100.0f)) + " %";
}

void LoadingHandler::Update() {
    if (!filledImage || !percentageText) return;
    percentageText->text = PercentText(filledImage->fillAmount());
}

void LoadingHandler::reflect(engine::Reflector<LoadingHandler>& r) {
    r.field("filledImage", &LoadingHandler::filledImage).field("percentageText", &LoadingHandler::percentageText);
}
