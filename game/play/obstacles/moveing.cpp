/*
 * Swings the object along world x on a sine of the clock. Start must have stored the centre and
 * the phase, because placeAt computes the position from them and not from the last x. Calls from
 * frames and from physics steps therefore agree on one path.
 */
#include "game/play/obstacles/moveing.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"

void Moveing::Start() {
    OriginalPosition = transform().position().x;
    Phase = StartingPhase(static_cast<float>(engine().clock().time()), static_cast<float>(Speed),
                          engine().random().Range(0.0f, 1.0f) < 0.5f);
}

void Moveing::Update() { placeAt(engine().clock().time()); }

void Moveing::FixedUpdate() { placeAt(engine().clock().fixedTime()); }

void Moveing::placeAt(double time) {
    glm::vec3 p = transform().position();
    // Width is the full distance between the two ends: 0.2 reaches 0.1 to each side of the centre.
    // y and z keep whatever they hold now.
    p.x = OriginalPosition + Width * static_cast<float>(std::sin((time + Phase) * Speed)) * 0.5f;
    transform().setPosition(p);
}

void Moveing::reflect(engine::Reflector<Moveing>& r) {
    r.field("Width", &Moveing::Width)
        .field("Speed", &Moveing::Speed)
        .field("Phase", &Moveing::Phase)
        .field("OriginalPosition", &Moveing::OriginalPosition);
}
