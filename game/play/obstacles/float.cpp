/*
 * Moves the object along a sine wave in y. Start stores the height and picks a phase, and placeAt
 * works the position out afresh from those two and a clock time. Frames and physics steps can
 * therefore both call it without adding up errors.
 */
#include "game/play/obstacles/float.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"

void Float::Start() {
    OriginalPosition = transform().position().y;
    Phase = StartingPhase(static_cast<float>(engine().clock().time()), static_cast<float>(Speed),
                          engine().random().Range(0.0f, 1.0f) < 0.5f);
}

void Float::Update() { placeAt(engine().clock().time()); }

void Float::FixedUpdate() { placeAt(engine().clock().fixedTime()); }

void Float::placeAt(double time) {
    glm::vec3 p = transform().position();
    // The half makes Height the whole travel, top to bottom: 0.2 swings 0.1 either side of
    // OriginalPosition. x and z are read back and kept.
    p.y = OriginalPosition +
          Height * static_cast<float>(std::sin((time + Phase) * Speed)) * 0.5f;
    transform().setPosition(p);
}

void Float::reflect(engine::Reflector<Float>& r) {
    r.field("Height", &Float::Height)
        .field("Speed", &Float::Speed)
        .field("Phase", &Float::Phase)
        .field("OriginalPosition", &Float::OriginalPosition);
}
