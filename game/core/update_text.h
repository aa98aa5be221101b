#pragma once
// A coin counter: its own text shows the coin balance every frame.
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"

class UpdateText : public engine::Component {
    TT_COMPONENT(UpdateText)
public:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::ui::Text> text_;
};
