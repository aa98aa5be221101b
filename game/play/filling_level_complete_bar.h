#pragma once
// The head-up bar that shows how much of the level is knocked down, between the numbers of
// this level and the next.
#include "engine/object/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class FillingLevelCompleteBar : public engine::Component {
    TT_COMPONENT(FillingLevelCompleteBar)
public:
    static engine::Ref<FillingLevelCompleteBar> Instance;
    // A bar this full reads as done and shows empty instead.
    static constexpr float kFullBarShowsEmpty = 0.98f;

    engine::Ref<engine::ui::Image> fillingImage;
    engine::Ref<engine::ui::Text> levelStartText;
    engine::Ref<engine::ui::Text> levelEndText;
    float fillAmount = 0.0f;

    void Awake() override;
    void OnEnable() override;

    void ShowLevelProgress();
    void CalculateFillAmount();
    void FillTheBar(float amount);
    void ResetBar();

    static void reflect(engine::Reflector<FillingLevelCompleteBar>& r);
};
