#pragma once
// A coin label: the text on its own object shows the balance every frame.
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class CoinsManager : public engine::Component {
    TT_COMPONENT(CoinsManager)
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::ui::Text> text_;
};
