/*
 * Makes these label fields reachable by name through reflection; minFontSize and the outline
 * fields are not listed, so code sets them directly.
 */
#include "engine/ui/text.h"
#include "engine/object/reflector.h"

namespace engine::ui {

void Text::reflect(Reflector<Text>& r) {
    r.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace engine::ui
