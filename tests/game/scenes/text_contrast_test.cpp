// Every text the player can be shown stands out from what is drawn behind it: at least 4.5:1
// by the relative-luminance contrast ratio. What lies behind is composited from the colours of
// the images drawn before the text that cover its centre. Where the stack is not opaque the 3D
// scene shows through, and a scene may be any colour, so both black and white are tried: a
// text passes for every environment or fails; a text with a solid outline over the open scene
// is judged against its outline. Texts over a radial fill's wedges or a scratch
// cover are not judged here: a rectangle cannot say which part lies under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/object/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scratch_mask.h"
#include "engine/ui/text.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

constexpr double kMinContrast = 4.5;
constexpr float kSolidOutline = 0.8f;

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const glm::vec3& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(const glm::vec3& a, const glm::vec3& b) {
    const double la = luminance(glm::clamp(a, 0.0f, 1.0f)), lb = luminance(glm::clamp(b, 0.0f, 1.0f));
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
glm::vec3 over(const glm::vec4& top, const glm::vec3& under) { return glm::vec3(top) * top.a + under * (1.0f - top.a); }

struct Layer {
    engine::Rect rect;
    std::vector<glm::vec4> colours;  // a plain image one, a picture each of its colours
    // A wedge of a radial fill or a scratch cover: its rectangle does not say what it covers.
    bool shapeUnknown = false;
};

bool covers(const engine::Rect& r, float x, float y) { return x >= r.xMin() && x <= r.xMax() && y >= r.yMin() && y <= r.yMax(); }

std::vector<glm::vec4> coloursOf(const engine::ui::Image& image) {
    const glm::vec4 tint = image.drawColor();
    if (image.sprite.empty()) return {tint};
    return {image.sprite.texture.primary * tint, image.sprite.texture.secondary * tint};
}

class TextContrastTest : public LevelSceneFixture {
protected:
    // The texts now shown, each with the worst ratio over what lies behind it, in draw order.
    std::vector<std::string> lowContrastTexts() {
        engine.StepFrames(1);  // lays the shown widgets out
        std::vector<engine::GameObject*> roots = engine.world().Roots();
        std::stable_sort(roots.begin(), roots.end(), [](engine::GameObject* a, engine::GameObject* b) {
            return sortingOrderOf(*a) < sortingOrderOf(*b);
        });
        std::vector<Layer> behind;
        std::vector<std::string> faults;
        for (engine::GameObject* root : roots) visit(*root, behind, faults);
        return faults;
    }

    static int sortingOrderOf(engine::GameObject& root) {
        const auto* canvas = root.GetComponent<engine::ui::Canvas>();
        return canvas ? canvas->sortingOrder : 0;
    }

    void visit(engine::GameObject& object, std::vector<Layer>& behind, std::vector<std::string>& faults) {
        if (!object.activeInHierarchy()) return;
        const auto* transform = object.GetComponent<engine::ui::RectTransform>();
        if (transform) {
            if (const auto* image = object.GetComponent<engine::ui::Image>(); image && image->enabled())
                behind.push_back({transform->screenRect(), coloursOf(*image),
                                  image->fillMethod == engine::ui::FillMethod::Radial360});
            if (const auto* cover = object.GetComponent<engine::ui::ScratchMask>(); cover && cover->enabled())
                behind.push_back({transform->screenRect(), {cover->drawColor()}, true});
            if (const auto* text = object.GetComponent<engine::ui::Text>(); text && text->enabled())
                judge(object, *text, transform->screenRect(), behind, faults);
        }
        for (const auto& child : object.children()) visit(*child, behind, faults);
    }

    void judge(engine::GameObject& object, const engine::ui::Text& text, const engine::Rect& rect,
               const std::vector<Layer>& behind, std::vector<std::string>& faults) {
        const glm::vec4 ink = text.drawColor();
        if (text.text.find_first_not_of(" \n") == std::string::npos || ink.a < 0.05f) return;
        const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
        std::vector<glm::vec3> grounds = {glm::vec3(0.0f), glm::vec3(1.0f)};
        for (const Layer& layer : behind) {
            if (!covers(layer.rect, cx, cy)) continue;
            if (layer.shapeUnknown) return;  // left to the screenshots
            std::vector<glm::vec3> next;
            for (const glm::vec3& g : grounds)
                for (const glm::vec4& c : layer.colours) next.push_back(over(c, g));
            grounds = std::move(next);
        }
        const bool opaque = std::abs(grounds.front().r - grounds.back().r) < 0.02f &&
                            std::abs(grounds.front().g - grounds.back().g) < 0.02f &&
                            std::abs(grounds.front().b - grounds.back().b) < 0.02f;
        double worst = 1e9;
        if (!opaque && text.outlineColor.a >= kSolidOutline) {
            // Over the open scene the text's own outline is what its letters stand out from.
            worst = contrast(glm::vec3(ink), glm::vec3(text.outlineColor));
        } else {
            for (const glm::vec3& g : grounds) worst = std::min(worst, contrast(over(ink, g), g));
        }
        if (worst < kMinContrast) {
            std::ostringstream line;
            line.precision(3);
            line << engine.world().PathOf(&object) << " \"" << text.text << "\" " << worst << ":1";
            faults.push_back(line.str());
        }
    }

    // Each panel alone, then each hidden part of it (a popup card, a hint) shown in turn.
    void expectEveryPanelReadable() {
        for (const char* panel : panels::kAll) UI_Manager::Hide(panel);
        for (const char* panel : panels::kAll) {
            engine::GameObject* root = UI_Manager::Find(panel);
            if (!root) continue;
            UI_Manager::Show(panel);
            expectReadable(panel);
            for (engine::GameObject* hidden : hiddenPartsWithText(*root)) {
                hidden->SetActive(true);
                expectReadable(std::string(panel) + " with " + hidden->name());
                hidden->SetActive(false);
            }
            UI_Manager::Hide(panel);
        }
    }

    void expectReadable(const std::string& view) {
        for (const std::string& fault : lowContrastTexts()) ADD_FAILURE() << view << ": " << fault;
    }

    static std::vector<engine::GameObject*> hiddenPartsWithText(engine::GameObject& root) {
        std::vector<engine::GameObject*> out;
        collectHidden(root, out);
        return out;
    }
    static void collectHidden(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
        for (const auto& child : object.children()) {
            if (!child->activeSelf()) {
                if (hasText(*child)) out.push_back(child.get());
                continue;
            }
            collectHidden(*child, out);
        }
    }
    static bool hasText(engine::GameObject& object) {
        if (object.GetComponent<engine::ui::Text>()) return true;
        for (const auto& child : object.children())
            if (hasText(*child)) return true;
        return false;
    }
};

TEST_F(TextContrastTest, EveryPanelOverTheMenu) { expectEveryPanelReadable(); }

TEST_F(TextContrastTest, EveryPanelOverALevel) {
    loadLevel(MyConstants::kFactory, 0);
    expectEveryPanelReadable();
}

}  // namespace
