// The window's place as the desktop's facts change.
#include "placekeeper.h"

#include <algorithm>

namespace ui {

PlaceKeeper::PlaceKeeper(const DesktopFacts& facts)
    : facts_(facts), place_(placeFor(facts)), client_(place_.client) {
    asked_.push_back({client_.width, client_.height});
}

void PlaceKeeper::shown(Time now) { answerUntil_ = now + AnswerBound; }

std::optional<WindowPlace> PlaceKeeper::screenChanged(const Rect& screen, const Rect& available,
                                                      double pixelRatio, Time now) {
    if (screen == facts_.screen && available == facts_.available && pixelRatio == facts_.pixelRatio)
        return std::nullopt;
    facts_.screen = screen;
    facts_.available = available;
    facts_.pixelRatio = pixelRatio;
    facts_.granted.reset(); // given on the old screen
    asked_.clear();
    const Rect& area = available.empty() ? screen : available;
    if (!area.empty() && controlsInside(client_, place_.scale, area))
        return std::nullopt; // wherever it is, the player can reach all of it
    playersOwn_ = false;
    return placeAnew(now);
}

std::optional<WindowPlace> PlaceKeeper::frameTold(const std::optional<FrameExtents>& frame,
                                                  Time now) {
    if (frame == facts_.frame)
        return std::nullopt;
    const bool first = !facts_.frame;
    facts_.frame = frame;
    facts_.granted.reset(); // given for a window that did not count this frame
    if (playersOwn_ && !first)
        return std::nullopt;
    playersOwn_ = false;
    return placeAnew(now);
}

std::optional<WindowPlace> PlaceKeeper::configured(const Rect& client, Time now) {
    if (client == client_)
        return std::nullopt;
    client_ = client;
    if (now >= answerUntil_) {
        playersOwn_ = true;
        return std::nullopt;
    }
    // The window manager's answer. A size asked for before is an answer to that request, come
    // late; one of its own, smaller than asked, is all the room it gives. It may give the room
    // asked for after all (KWin first shrinks a window that did not fit before its frame came).
    const Size size{client.width, client.height};
    if (facts_.granted) {
        DesktopFacts asked = facts_;
        asked.granted.reset();
        const WindowPlace full = placeFor(asked);
        if (size.width >= full.client.width && size.height >= full.client.height) {
            facts_.granted.reset();
            place_ = {client, full.scale};
            return place_;
        }
    }
    const bool ownSize = std::find(asked_.begin(), asked_.end(), size) == asked_.end();
    if (!ownSize || (size.width >= place_.client.width && size.height >= place_.client.height))
        return std::nullopt;
    facts_.granted = size;
    const Rect layout = layoutPlace();
    const double scale =
        std::max(SmallestScale, std::min({place_.scale, double(size.width) / layout.width,
                                          double(size.height) / layout.height}));
    place_.client = client; // where it gave it: asking again would only be refused
    if (scale == place_.scale)
        return std::nullopt;
    place_.scale = scale;
    return place_;
}

std::optional<WindowPlace> PlaceKeeper::placeAnew(Time now) {
    const WindowPlace place = placeFor(facts_);
    if (answerUntil_ != Time::max()) // not yet shown: all is an answer until then
        answerUntil_ = std::max(answerUntil_, now + AnswerBound);
    if (place == place_ && client_ == place.client)
        return std::nullopt;
    place_ = place;
    client_ = place.client;
    asked_.push_back({client_.width, client_.height});
    return place_;
}

} // namespace ui
