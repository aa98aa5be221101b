#pragma once
// The score board hanging over the stand: the targets knocked down of the level's total
// ("3/8") in big lit digits, one cell a character, so a few shared digit textures serve every
// score.
#include <string>
#include <vector>

#include "engine/anim/texture_desc.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class ScoreBoardFace : public engine::Component {
    TT_COMPONENT(ScoreBoardFace)
public:
    static constexpr int kCells = 5;  // "99/99"
    static constexpr glm::vec4 kFace{0.09f, 0.12f, 0.15f, 1.0f};
    static constexpr glm::vec4 kDigits{1.0f, 0.80f, 0.22f, 1.0f};

    // Left to right, each a flat box on the face; the board shows as many as the text needs,
    // centred on `centreX` (local to the board).
    std::vector<engine::Ref<engine::GameObject>> cells;
    float cellPitch = 0.3f;
    float centreX = 0.0f;
    // A "+1" badge under the digits that rises and shrinks away each time a target is counted:
    // cans are counted where they land, mostly out of sight behind the stand.
    engine::Ref<engine::GameObject> countPop;
    float popSeconds = 0.7f;
    float popRise = 0.3f;

    // "3/8"; counts outside 0..99 are clamped, so the text always fits the cells.
    static std::string TextFor(int knocked, int total);
    // The look of one character cell.
    static engine::TextureDesc GlyphTexture(char c);

    void Update() override;
    // The text the cells show now.
    const std::string& shown() const { return shown_; }
    void show(const std::string& text);

    static void reflect(engine::Reflector<ScoreBoardFace>& r);

    bool popShowing() const;

private:
    void followCount(int knocked);
    void animatePop();

    std::string shown_ = "-";  // nothing shown yet
    int lastKnocked_ = -1;     // none seen yet: the first count read is no news
    int lastTotal_ = -1;
    double popStarted_ = -1.0;
    glm::vec3 popRest_{0.0f};
    glm::vec3 popScale_{1.0f};
};
