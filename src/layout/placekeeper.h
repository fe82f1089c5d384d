// Keeps the window where the desktop's facts put it as they arrive and change, and leaves it to
// the player once the player has moved or sized it: plain C++, told each fact by the window.
#pragma once

#include "windowplace.h"

#include <chrono>
#include <optional>
#include <vector>

namespace ui {

// Each fact returns the window's new place where that fact moves or rescales it. The first place
// is the one the facts at start give. The window manager may answer a place with one of its own
// (it keeps frames on the screen, or maximises a window too tall for it): whatever it does within
// AnswerBound of a place, or of the window's showing, is its answer and stands; a smaller size
// than asked rescales the layout to fit it, until the size asked for comes after all. Any later
// move or size is the player's, and stands too: then only a change of screen or work area that
// leaves a control off it places the window anew. A frame told for the first time (a window manager
// has just taken the window) places it anew whoever moved it; a changed frame only while the player
// has not.
class PlaceKeeper {
public:
    using Time = std::chrono::milliseconds; // on a steady clock
    static constexpr Time AnswerBound{1000};

    explicit PlaceKeeper(const DesktopFacts& facts);

    const DesktopFacts& facts() const { return facts_; }
    const WindowPlace& place() const { return place_; }

    void shown(Time now);
    std::optional<WindowPlace> screenChanged(const Rect& screen, const Rect& available,
                                             double pixelRatio, Time now);
    std::optional<WindowPlace> frameTold(const std::optional<FrameExtents>& frame, Time now);
    // Where the window system has put the client.
    std::optional<WindowPlace> configured(const Rect& client, Time now);

private:
    std::optional<WindowPlace> placeAnew(Time now);

    DesktopFacts facts_;
    WindowPlace place_;
    Rect client_;                    // where the client is, as last told or asked for
    std::vector<Size> asked_;        // the sizes asked for since the screen last changed
    Time answerUntil_ = Time::max(); // until the window is shown, every move is an answer
    bool playersOwn_ = false;        // the player has moved or sized it since it was placed
};

} // namespace ui
