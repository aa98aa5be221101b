/*
 * Keeps a grid of covered cells that rubbing clears, and turns what is left into rectangles to
 * draw. Resize sets the grid and goes through Reset, which fills it; Rub clears cells under a
 * circle, and RubLine repeats Rub along a stroke. cleared_ has to equal the number of zero cells,
 * so whatever changes cells_ must update it as well.
 */
#include "engine/ui/scratch_mask.h"

#include <algorithm>
#include <cmath>

#include "engine/object/reflection.h"
#include "engine/object/reflector.h"

namespace engine::ui {
namespace {

constexpr int kMaxCells = 512;
// Multiplies red, green and blue in the darker bands; alpha is left alone.
constexpr float kShade = 0.93f;

}  // namespace

void ScratchMask::Resize(int columns, int rows) {
    // At least one cell per axis keeps the divisions by columns_ and rows_ away from zero.
    columns_ = std::clamp(columns, 1, kMaxCells);
    rows_ = std::clamp(rows, 1, kMaxCells);
    Reset();
}

void ScratchMask::Reset() {
    cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 1);
    cleared_ = 0;
}

bool ScratchMask::covered(int column, int row) const {
    // Outside the grid counts as not covered, which also keeps the index below in range.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] != 0;
}

float ScratchMask::clearedFraction() const {
    return static_cast<float>(cleared_) / static_cast<float>(columns_ * rows_);
}

int ScratchMask::Rub(glm::vec2 p, float radius) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(radius) || radius <= 0.0f) return 0;
    // Cells are square on screen only when the rect's aspect matches the grid's, so the radius
    // is measured per axis in cell units.
    const float rx = radius * static_cast<float>(columns_);
    const float ry = radius * static_cast<float>(columns_);
    const float cx = p.x * static_cast<float>(columns_);
    const float cy = p.y * static_cast<float>(rows_);
    // The box around the circle is cut to the grid, so a circle wholly outside leaves an empty
    // range and clears nothing. With 72 columns, x = 0.5 and radius 0.05, cx is 36 and rx 3.6, so
    // columns 32 to 40 are tried.
    const int c0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
    const int c1 = std::min(columns_ - 1, static_cast<int>(std::ceil(cx + rx)));
    const int r0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
    const int r1 = std::min(rows_ - 1, static_cast<int>(std::ceil(cy + ry)));
    int clearedNow = 0;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const float dx = (static_cast<float>(c) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(r) + 0.5f - cy) / ry;
            // A cell is judged by its centre: in that example column 40 has its centre 4.5 cells
            // away, beyond 3.6, and stays covered.
            if (dx * dx + dy * dy > 1.0f) continue;
            std::uint8_t& cell = cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c)];
            // Cells cleared earlier are not counted again, which keeps cleared_ exact when strokes
            // overlap.
            if (cell == 0) continue;
            cell = 0;
            ++clearedNow;
        }
    }
    cleared_ += clearedNow;
    return clearedNow;
}

int ScratchMask::RubLine(glm::vec2 from, glm::vec2 to, float radius) {
    // Without a usable start point the stroke shrinks to a single rub at its end.
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || radius <= 0.0f) return Rub(to, radius);
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // Rubs are spaced at most half a radius apart until the cap of 256 is reached: length 0.5 with
    // radius 0.25 takes 4 steps.
    const int steps = std::clamp(static_cast<int>(std::ceil(length / (radius * 0.5f))), 1, 256);
    int clearedNow = 0;
    // Starts at 1, so the start point itself is not rubbed, while the last step lands on the end
    // point.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        clearedNow += Rub(from + (to - from) * t, radius);
    }
    return clearedNow;
}

void ScratchMask::AppendDrawCommands(const Rect& screen, std::vector<UiDrawCommand>& out) const {
    const glm::vec4 colour = drawColor();
    if (colour.a <= 0.0f || screen.width <= 0.0f || screen.height <= 0.0f) return;
    const glm::vec4 shaded(colour.r * kShade, colour.g * kShade, colour.b * kShade, colour.a);
    const float cellW = screen.width / static_cast<float>(columns_);
    const float cellH = screen.height / static_cast<float>(rows_);
    for (int r = 0; r < rows_; ++r) {
        int c = 0;
        while (c < columns_) {
            while (c < columns_ && !covered(c, r)) ++c;
            // A row reading covered, covered, clear, clear, covered yields two rects, 2 cells and
            // 1 cell wide.
            const int start = c;
            while (c < columns_ && covered(c, r)) ++c;
            // The row ended in cleared cells, so there is no run to draw.
            if (c == start) continue;
            UiDrawCommand& cmd = out.emplace_back();
            cmd.kind = UiDrawKind::Rect;
            // A hair of overlap so neighbouring rows leave no seam when scaled.
            cmd.rect = {screen.x + cellW * static_cast<float>(start), screen.y + cellH * static_cast<float>(r),
                        cellW * static_cast<float>(c - start), cellH + 0.5f};
            // The shade changes every three rows: rows 0 to 2 are plain, 3 to 5 darker, 6 to 8
            // plain again.
            cmd.colour = (r / 3) % 2 == 0 ? colour : shaded;
        }
    }
}

void ScratchMask::reflect(Reflector<ScratchMask>& r) {
    r.field("color", &ScratchMask::color)
        .field("raycastTarget", &ScratchMask::raycastTarget)
        .property<int>("columns", [](const ScratchMask& m) { return m.columns(); })
        .property<int>("rows", [](const ScratchMask& m) { return m.rows(); })
        .property<int>("clearedCells", [](const ScratchMask& m) { return m.clearedCells(); })
        .property<float>("clearedFraction", [](const ScratchMask& m) { return m.clearedFraction(); })
        .method("Reset", &ScratchMask::Reset);
}

}  // namespace engine::ui
