// What the placement tests share: the layout's own place, and the frames real window managers
// draw, as _NET_FRAME_EXTENTS tells them (left, right, top with the title bar, bottom).
#pragma once

#include "windowplace.h"

namespace frames {

inline constexpr ui::Rect Layout{-2, 126, 954, 701};
inline constexpr ui::FrameExtents Metacity{0, 0, 37, 0}, Openbox{1, 1, 20, 5},
    Bordered{4, 4, 24, 4};

} // namespace frames
