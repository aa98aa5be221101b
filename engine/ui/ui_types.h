#pragma once
// Small value types shared by the widgets and the draw list.
#include <cstdint>

namespace engine::ui {

// How an Image is cut by its fill amount. None draws it whole.
enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

// Where the fill starts: Horizontal uses Left or Right, Vertical Bottom or Top (any other
// value means Bottom), Radial360 any edge (the middle of that edge).
enum class FillOrigin : std::uint8_t { Bottom, Right, Top, Left };

// Where text sits inside its rect.
enum class TextAnchor : std::uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// How the pointer changed, as the window or the automation driver reports it.
enum class UiPointer : std::uint8_t { Down, Move, Up };

}  // namespace engine::ui
