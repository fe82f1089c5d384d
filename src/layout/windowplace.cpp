// The window's place and scale.
#include "windowplace.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ui {

namespace {

// The desktop's numbers may be anything: every sum and difference of them runs in 64 bits, and
// only a result that an int holds comes back.
using Wide = long long;

int narrowed(Wide value) { return static_cast<int>(std::clamp<Wide>(value, INT_MIN, INT_MAX)); }

} // namespace

Rect layoutPlace() {
    return {toPixels(ClientLeft), toPixels(ClientTop), toPixels(ClientWidth),
            toPixels(ClientHeight)};
}

std::optional<Margins> frameOnScreen(const FrameExtents& frame, double pixelRatio,
                                     const Rect& screen) {
    if (!std::isfinite(pixelRatio) || pixelRatio <= 0)
        pixelRatio = 1;
    // A part of a window pixel is a whole one: the frame's last screen pixel must fit too.
    const auto logical = [pixelRatio](std::uint32_t pixels) {
        return std::ceil(pixels / pixelRatio - 1e-6);
    };
    const double left = logical(frame.left), right = logical(frame.right);
    const double top = logical(frame.top), bottom = logical(frame.bottom);
    if (left + right >= screen.width || top + bottom >= screen.height)
        return std::nullopt;
    return Margins{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                   static_cast<int>(bottom)};
}

WindowPlace placeFor(const DesktopFacts& facts) {
    const Rect& area = facts.available.empty() ? facts.screen : facts.available;
    if (area.empty())
        return {layoutPlace(), 1}; // no monitor yet: nothing to fit
    const Margins frame = facts.frame ? frameOnScreen(*facts.frame, facts.pixelRatio,
                                                      facts.screen.empty() ? area : facts.screen)
                                            .value_or(Margins{})
                                      : Margins{};
    const Rect layout = layoutPlace();

    // Where the client may lie: its frame in the area, but for the layout's own few pixels past
    // the area's left edge, which the frame's left border follows.
    const Wide lowestLeft = Wide{area.x} + std::min(layout.x, 0);
    const Wide lowestTop = Wide{area.y} + frame.top;
    const Wide rightEnd = Wide{area.x} + area.width - frame.right;
    const Wide bottomEnd = Wide{area.y} + area.height - frame.bottom;

    double scale = std::min({1.0, double(rightEnd - lowestLeft) / layout.width,
                             double(bottomEnd - lowestTop) / layout.height});
    if (facts.granted && facts.granted->width > 0 && facts.granted->height > 0)
        scale = std::min({scale, double(facts.granted->width) / layout.width,
                          double(facts.granted->height) / layout.height});
    scale = std::max(SmallestScale, scale);
    const Size size{toPixels(ClientWidth, scale), toPixels(ClientHeight, scale)};

    // Moved just enough; where even the smallest window is too large, its top-left stays shown.
    const auto within = [](Wide wanted, Wide lowest, Wide highest) {
        return narrowed(std::max(lowest, std::min(wanted, highest)));
    };
    return {{within(layout.x, lowestLeft, rightEnd - size.width),
             within(layout.y, lowestTop, bottomEnd - size.height), size.width, size.height},
            scale};
}

WindowPlace fillFor(const Rect& area) {
    if (area.empty())
        return {layoutPlace(), 1};
    // No larger than any desktop's scale may make it: a page of absurd size gets a window of sane
    // numbers still.
    constexpr double LargestFill = 10;
    const double scale = std::clamp(std::min(double(area.width) / toPixels(ClientWidth),
                                             double(area.height) / toPixels(ClientHeight)),
                                    SmallestScale, LargestFill);
    const Size size{toPixels(ClientWidth, scale), toPixels(ClientHeight, scale)};
    return {{narrowed(Wide{area.x} + (Wide{area.width} - size.width) / 2),
             narrowed(Wide{area.y} + (Wide{area.height} - size.height) / 2), size.width,
             size.height},
            scale};
}

bool controlsInside(const Rect& client, double scale, const Rect& area) {
    const Wide left = Wide{client.x} + toPixels(-std::min(ClientLeft, 0), scale);
    return left >= area.x && client.y >= area.y &&
           Wide{client.x} + toPixels(ClientWidth, scale) <= Wide{area.x} + area.width &&
           Wide{client.y} + toPixels(ClientHeight, scale) <= Wide{area.y} + area.height;
}

} // namespace ui
