// Where the window opens and how large: one rule in plain C++ for every platform and its tests.
#pragma once

#include "layout.h"

#include <cstdint>
#include <optional>

namespace ui {

// The window manager's frame around the client, title bar included, as it tells it
// (_NET_FRAME_EXTENTS): in the screen's own pixels, which are the window's times the desktop's
// scale, and whatever numbers it sends.
struct FrameExtents {
    std::uint32_t left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

// The frame in the window's pixels.
struct Margins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Margins&) const = default;
};

// What the desktop has told of the window's surroundings.
struct DesktopFacts {
    Rect screen;           // the screen the window's place falls on; empty when it has no monitor
    Rect available;        // the screen's work area, without panels
    double pixelRatio = 1; // the desktop's scale: screen pixels to a window's pixel
    std::optional<FrameExtents> frame; // not told, or not yet
    // The client size the window manager gave of its own accord, where it gave one (a window
    // manager may maximise a window that asks for more than the screen has).
    std::optional<Size> granted;
    bool operator==(const DesktopFacts&) const = default;
};

// The window's place: its client area on the screen, and the layout's scale within it.
struct WindowPlace {
    Rect client;
    double scale = 1;
    bool operator==(const WindowPlace&) const = default;
};

// Smaller than this, a window on a broken work area would be of no use anyway.
inline constexpr double SmallestScale = 0.25;

// The layout's own place and size, where nothing says otherwise.
Rect layoutPlace();

// The frame in the window's pixels, where it is one a screen can hold: none for a frame as wide
// or as tall as the screen, which no window manager draws.
std::optional<Margins> frameOnScreen(const FrameExtents& frame, double pixelRatio,
                                     const Rect& screen);

// Where the window opens in the work area, with the window manager's frame around it: the
// layout's place and size whenever the framed window fits there. Else, first, the whole layout
// scaled down just enough for the framed window to fit (no further than SmallestScale, and to
// the size the window manager gave, where it gave one), and then the window moved just enough
// for its frame to lie in the area, title bar included. Its left edge may lie beyond the area's
// as far as the layout puts it beyond the screen's, with the frame's left border. With no
// screen to go by, the layout's place.
WindowPlace placeFor(const DesktopFacts& facts);

// Where a window that is all the player sees lies (a browser page): the whole layout scaled up or
// down by the one factor that makes it as large as the area allows, centred there.
WindowPlace fillFor(const Rect& area);

// Whether every control of a window whose client lies at client, laid out at scale, is inside
// area: all of the layout, but for its own pixels past its left edge, where no control lies. A
// control the client cuts off counts too: the client may have been cut by the window manager.
bool controlsInside(const Rect& client, double scale, const Rect& area);

} // namespace ui
