/*
 * Writes the two level numbers and turns the share of targets knocked down into the fill of an
 * image. GameManager calls CalculateFillAmount() through the static Instance after a counted
 * target, and that passes the share on to FillTheBar().
 */
#include "game/play/filling_level_complete_bar.h"

#include <string>

#include "engine/object/reflector.h"
#include "game/core/run_state.h"
#include "game/play/game_manager.h"

engine::Ref<FillingLevelCompleteBar> FillingLevelCompleteBar::Instance;

namespace {
[[maybe_unused]] const bool kFillingLevelCompleteBarRunStateListed =
    game::ListRunStateReset([] { FillingLevelCompleteBar::Instance.reset(); });
}  // namespace

void FillingLevelCompleteBar::Awake() { Instance = this; }

void FillingLevelCompleteBar::OnEnable() { ShowLevelProgress(); }

void FillingLevelCompleteBar::ShowLevelProgress() {
    // currentLevelNumber counts from zero, so level 0 shows 1 on the left and 2 on the right.
    if (levelStartText) levelStartText->text = std::to_string(GameManager::currentLevelNumber + 1);
    if (levelEndText) levelEndText->text = std::to_string(GameManager::currentLevelNumber + 2);
}

void FillingLevelCompleteBar::CalculateFillAmount() {
    GameManager* manager = GameManager::ins.get();
    // Without a positive total there is nothing to divide by, and the bar keeps its last fill.
    if (!manager || GameManager::totalTarget <= 0) return;
    // The casts keep the fraction: 7 of 10 targets give 0.7, where whole numbers would give 0.
    fillAmount = static_cast<float>(manager->totalCansShooted) / static_cast<float>(GameManager::totalTarget);
    FillTheBar(fillAmount);
}

void FillingLevelCompleteBar::FillTheBar(float amount) {
    if (!fillingImage) return;
    fillingImage->setFillAmount(amount);
    // At 10 of 10 the image is set to 1 and then back to 0, while the field fillAmount stays at 1.
    if (fillingImage->fillAmount() > kFullBarShowsEmpty) fillingImage->setFillAmount(0.0f);
}

void FillingLevelCompleteBar::ResetBar() {
    if (fillingImage) fillingImage->setFillAmount(0.0f);
}

void FillingLevelCompleteBar::reflect(engine::Reflector<FillingLevelCompleteBar>& r) {
    r.field("fillingImage", &FillingLevelCompleteBar::fillingImage)
        .field("levelStartText", &FillingLevelCompleteBar::levelStartText)
        .field("levelEndText", &FillingLevelCompleteBar::levelEndText)
        .field("fillAmount", &FillingLevelCompleteBar::fillAmount)
        .method("ShowLevelProgress", &FillingLevelCompleteBar::ShowLevelProgress)
        .method("CalculateFillAmount", &FillingLevelCompleteBar::CalculateFillAmount)
        .method("FillTheBar", &FillingLevelCompleteBar::FillTheBar)
        .method("ResetBar", &FillingLevelCompleteBar::ResetBar);
}
