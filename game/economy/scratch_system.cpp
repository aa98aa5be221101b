/*
 * Turns a held press into rub marks on a mask and ends the card after enough frames of rubbing.
 * Update works only while the handler's isScratchAvailable is set; once count passes the limit it
 * hides the layer and tells the handler to pay. Disabling the layer clears the progress and the
 * mask for the next visit.
 */
#include "game/economy/scratch_system.h"

#include <exception>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "game/economy/scratch_system_handler.h"

void ScratchSystem::Awake() {
    engine::ui::ScratchMask* m = mask();
    if (!m) m = gameObject()->AddComponent<engine::ui::ScratchMask>();
    m->color = coverColour;
    glm::vec2 size{1.0f};
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) size = rt->sizeDelta();
    // Square cells: as many rows as the layer's shape gives the columns.
    const int rows = size.x > 0.0f ? static_cast<int>(static_cast<float>(maskColumns) * size.y / size.x + 0.5f) : maskColumns;
    // A layer of 400 by 300 with 80 columns gets 60.5 cut to 60 rows; the added half rounds to the
    // nearest. A width of zero skips the division and uses the column count.
    m->Resize(maskColumns, rows);
}

engine::ui::ScratchMask* ScratchSystem::mask() const { return GetComponent<engine::ui::ScratchMask>(); }

glm::vec2 ScratchSystem::PointerOnLayer() const {
    const glm::vec3 p = engine::Input::mousePosition();
    auto* ui = engine().module<engine::ui::UiModule>();
    if (!ui) return {-1.0f, -1.0f};
    const engine::ui::ScreenPlacement at = ui->PlacementOf(*gameObject());
    // An empty rectangle is refused before the division, and the point returned lies outside the
    // layer. With the layer at x 100 and 400 wide, a pointer at 300 gives 0.5.
    if (!at.valid || at.rect.width <= 0.0f || at.rect.height <= 0.0f) return {-1.0f, -1.0f};
    return {(p.x - at.rect.x) / at.rect.width, (p.y - at.rect.y) / at.rect.height};
}

void ScratchSystem::stamp() {
    const glm::vec2 p = PointerOnLayer();
    if (engine::ui::ScratchMask* m = mask()) {
        if (hasLast_) m->RubLine(last_, p, stampRadius);
        else m->Rub(p, stampRadius);
    }
    last_ = p;
    hasLast_ = true;
    // Grows by one per call wherever the pointer is, so it measures frames held and not the area
    // cleared.
    ++count;
}

void ScratchSystem::Update() {
    ScratchSystemHandler* handler = ScratchSystemHandler::instance.get();
    if (isScratched || !handler || !handler->isScratchAvailable) return;
    try {
        // Runs before the press test, so the first stamp falls in the frame after the press and
        // the release frame still stamps. Clearing hasLast_ on a press keeps a new stroke from
        // being joined to the last one.
        if (isPressed) stamp();
        if (engine::Input::GetMouseButtonDown(0)) {
            isPressed = true;
            hasLast_ = false;
            handler->HandImage();
        }
        if (engine::Input::GetMouseButtonUp(0)) isPressed = false;
        // The limit itself is not enough: with 90, the 91st stamp ends the card.
        if (count > totalNumberOfChild) {
            isScratched = true;
            gameObject()->SetActive(false);
            handler->GaveGift();
        }
    } catch (const std::exception& e) {
        // One bad frame is dropped; the next runs again.
        engine::Log::warning(std::string("scratch layer: ") + e.what());
    }
}

void ScratchSystem::OnDisable() {
    count = 0;
    isScratched = false;
    isPressed = false;
    hasLast_ = false;
    if (engine::ui::ScratchMask* m = mask()) m->Reset();
}

void ScratchSystem::reflect(engine::Reflector<ScratchSystem>& r) {
    r.field("totalNumberOfChild", &ScratchSystem::totalNumberOfChild)
        .field("stampRadius", &ScratchSystem::stampRadius)
        .field("maskColumns", &ScratchSystem::maskColumns)
        .field("coverColour", &ScratchSystem::coverColour)
        .field("isPressed", &ScratchSystem::isPressed)
        .field("count", &ScratchSystem::count)
        .field("isScratched", &ScratchSystem::isScratched);
}
