#pragma once
// A loading bar's label: the whole percent of the bar's fill, followed by " %".
#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class LoadingHandler : public engine::Component {
    TT_COMPONENT(LoadingHandler)
public:
    engine::Ref<engine::ui::Image> filledImage;
    engine::Ref<engine::ui::Text> percentageText;

    // 0.999 -> "99 %".
    static std::string PercentText(float fillAmount);

    void Update() override;
    static void reflect(engine::Reflector<LoadingHandler>& r);
};
