#pragma once
// A cover over a widget that a finger rubs away: a coarse coverage mask (cells of the rect,
// covered or cleared) drawn as the covered runs of each row in the cover's colour, with every
// other row a shade darker so it reads as foil. Rub points are in the rect's own 0..1 units.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_draw_list.h"

namespace engine::ui {

class ScratchMask : public Graphic {
    TT_COMPONENT(ScratchMask)
public:
    static constexpr int kDefaultColumns = 72;
    static constexpr int kDefaultRows = 48;

    ScratchMask() { Resize(kDefaultColumns, kDefaultRows); }

    // A fresh, fully covered mask of that many cells (each at least 1, at most 512).
    void Resize(int columns, int rows);
    // Covers every cell again.
    void Reset();
    // Clears the cells within radius (in units of the rect's width) of the point; returns how
    // many cells it cleared. Points outside the rect clear what of the circle reaches inside.
    int Rub(glm::vec2 point, float radius);
    // A stroke from one point to the next, with no gaps however fast the finger moves.
    int RubLine(glm::vec2 from, glm::vec2 to, float radius);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool covered(int column, int row) const;
    float clearedFraction() const;
    int clearedCells() const { return cleared_; }

    // The covered runs as rects inside the screen rect (for the draw list).
    void AppendDrawCommands(const Rect& screen, std::vector<UiDrawCommand>& out) const;

    static void reflect(Reflector<ScratchMask>& r);

private:
    int columns_ = 0;
    int rows_ = 0;
    int cleared_ = 0;
    std::vector<std::uint8_t> cells_;  // 1 covered, row 0 at the bottom
};

}  // namespace engine::ui
