/*
 * Each frame compares the game manager's counts with the last ones seen, rewrites the digit cells
 * on a change and plays a short pop when the knocked count rises. Update tests for a change before
 * calling followCount, because followCount overwrites the lastKnocked_ value that test relies on.
 */
#include "game/play/score_board_face.h"

#include <algorithm>

#include "engine/anim/mesh_renderer.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "game/play/game_manager.h"

std::string ScoreBoardFace::TextFor(int knocked, int total) {
    // A count of 120 out of 8 reads "99/8". Two digits on each side and the slash make at most
    // kCells characters.
    const auto clamp = [](int n) { return std::to_string(std::clamp(n, 0, 99)); };
    return clamp(knocked) + "/" + clamp(total);
}

engine::TextureDesc ScoreBoardFace::GlyphTexture(char c) {
    engine::TextureDesc t;
    t.kind = engine::TextureKind::Sign;
    t.primary = kFace;
    t.secondary = {0.0f, 0.0f, 0.0f, 1.0f};
    t.accent = kDigits;
    t.repeat = 1;
    t.label = std::string_view(&c, 1);
    return t;
}

void ScoreBoardFace::Update() {
    const GameManager* manager = GameManager::ins.get();
    if (!manager) return;
    // The text is only made again when a count changed, not every frame.
    if (manager->totalCansShooted != lastKnocked_ || GameManager::totalTarget != lastTotal_) {
        show(TextFor(manager->totalCansShooted, GameManager::totalTarget));
        lastTotal_ = GameManager::totalTarget;
    }
    followCount(manager->totalCansShooted);
    animatePop();
}

void ScoreBoardFace::followCount(int knocked) {
    // lastKnocked_ starts at -1, so the first count read starts no pop, and neither does a fall
    // such as 5 to 0.
    const bool counted = lastKnocked_ >= 0 && knocked > lastKnocked_;
    lastKnocked_ = knocked;
    engine::GameObject* pop = countPop.get();
    if (!counted || !pop) return;
    // The rest pose is taken once, before the first pop. Taking it during a running pop would
    // store the raised, scaled pose, and the badge would drift a little further each time.
    if (popStarted_ < 0.0) {
        popRest_ = pop->transform().localPosition();
        popScale_ = pop->transform().localScale();
    }
    // A target counted while the badge is still showing restarts the animation from the beginning.
    popStarted_ = engine().clock().time();
    pop->SetActive(true);
}

void ScoreBoardFace::animatePop() {
    engine::GameObject* pop = countPop.get();
    if (!pop || popStarted_ < 0.0 || !pop->activeSelf()) return;
    // The floor keeps a popSeconds of zero from dividing by zero.
    const float t = static_cast<float>((engine().clock().time() - popStarted_) / std::max(popSeconds, 0.01f));
    if (t >= 1.0f) {
        pop->SetActive(false);
        pop->transform().setLocalPosition(popRest_);
        pop->transform().setLocalScale(popScale_);
        return;
    }
    // Swells in over the first fifth, then drifts up and shrinks away.
    const float grow = std::min(t / 0.2f, 1.0f);
    // Full size until t = 0.6, then linear to nothing: t = 0.8 gives 0.5, and with popRise 0.3 the
    // badge is then 0.24 up.
    const float fade = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    pop->transform().setLocalPosition(popRest_ + glm::vec3(0.0f, popRise * t, 0.0f));
    pop->transform().setLocalScale(popScale_ * std::max(grow * fade, 0.05f));
}

bool ScoreBoardFace::popShowing() const {
    const engine::GameObject* pop = countPop.get();
    return pop && pop->activeSelf();
}

void ScoreBoardFace::show(const std::string& text) {
    if (text == shown_) return;
    shown_ = text;
    const std::size_t used = std::min(text.size(), cells.size());
    // Centres the row: "3/8" with a pitch of 0.3 and centreX 0 starts at -0.3, so the cells sit at
    // -0.3, 0 and 0.3.
    const float left = centreX - cellPitch * (static_cast<float>(used) - 1.0f) * 0.5f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        engine::GameObject* cell = cells[i].get();
        if (!cell) continue;
        cell->SetActive(i < used);
        // Cells beyond the text are only switched off. They keep their old glyph until a longer
        // text needs them.
        if (i >= used) continue;
        glm::vec3 p = cell->transform().localPosition();
        p.x = left + cellPitch * static_cast<float>(i);
        cell->transform().setLocalPosition(p);
        if (auto* renderer = cell->GetComponent<engine::MeshRenderer>())
            renderer->material().mainTexture = GlyphTexture(text[i]);
    }
}

void ScoreBoardFace::reflect(engine::Reflector<ScoreBoardFace>& r) {
    r.field("cells", &ScoreBoardFace::cells)
        .field("cellPitch", &ScoreBoardFace::cellPitch)
        .field("centreX", &ScoreBoardFace::centreX)
        .field("countPop", &ScoreBoardFace::countPop)
        .field("popSeconds", &ScoreBoardFace::popSeconds)
        .field("popRise", &ScoreBoardFace::popRise)
        .method("popShowing", &ScoreBoardFace::popShowing);
}
