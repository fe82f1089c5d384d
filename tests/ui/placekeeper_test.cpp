// The window's place as the desktop's facts arrive and change: what moves it, and what leaves it
// to the player.
#include "frames.h"
#include "placekeeper.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;
using namespace frames;
using namespace std::chrono_literals;

constexpr Rect Big{0, 0, 1280, 1024}, Small{0, 0, 800, 600};

DesktopFacts on(Rect screen, Rect available, double pixelRatio = 1) {
    DesktopFacts facts;
    facts.screen = screen;
    facts.available = available;
    facts.pixelRatio = pixelRatio;
    return facts;
}

DesktopFacts on(Rect screen) { return on(screen, screen); }

WindowPlace placed(Rect client, double scale) { return {client, scale}; }

const auto Stays = std::optional<WindowPlace>{};

TEST(PlaceKeeper, AnAnswerBeforeMappingPlacesTheWindowOnceAndTheWindowManagersMoveStands) {
    PlaceKeeper keeper(on(Small));
    EXPECT_EQ(keeper.place(), placed({-2, 11, 802, 589}, 802.0 / 954));
    EXPECT_EQ(keeper.frameTold(Metacity, 5ms), placed({-2, 37, 766, 563}, 563.0 / 701));
    keeper.shown(10ms);
    // It keeps frames on the screen: its left edge at 0, not -2.
    EXPECT_EQ(keeper.configured({0, 37, 766, 563}, 20ms), Stays);
    EXPECT_EQ(keeper.frameTold(Metacity, 30ms), Stays); // told again as it maps the window
    EXPECT_EQ(keeper.place().scale, 563.0 / 701);
}

// A window manager that starts after the game (an autostart race) frames the window already
// shown, seconds later, and moves it as it does.
TEST(PlaceKeeper, AWindowManagerThatComesLatePlacesTheWindowAnew) {
    PlaceKeeper keeper(on(Small));
    keeper.shown(0ms);
    EXPECT_EQ(keeper.configured({-2, 48, 802, 589}, 5000ms), Stays);
    EXPECT_EQ(keeper.frameTold(Metacity, 5001ms), placed({-2, 37, 766, 563}, 563.0 / 701));
}

TEST(PlaceKeeper, ThePlayersMovesStandUntilAScreenLeavesAControlOffIt) {
    PlaceKeeper keeper(on(Big));
    keeper.shown(0ms);
    EXPECT_EQ(keeper.frameTold(Openbox, 10ms), Stays); // it fits with the frame where it is
    EXPECT_EQ(keeper.configured({300, 200, 954, 701}, 5000ms), Stays); // moved by the player
    EXPECT_EQ(keeper.frameTold(Metacity, 6000ms), Stays);              // another theme's frame
    // A panel that leaves all of it in reach, and the frame looked at again (as at an expose).
    EXPECT_EQ(keeper.screenChanged(Big, {0, 0, 1280, 984}, 1, 7000ms), Stays);
    EXPECT_EQ(keeper.frameTold(Metacity, 7100ms), Stays);
    EXPECT_EQ(keeper.place().client, Layout);
    EXPECT_EQ(keeper.screenChanged(Small, Small, 1, 8000ms),
              placed({-2, 37, 766, 563}, 563.0 / 701));
}

TEST(PlaceKeeper, AScreenThatShrinksPlacesTheWindowAnewWhateverTheWindowManagerDidFirst) {
    // Some cut the window to the new screen before Qt hears of the screen, some leave it.
    for (const Rect cut : {Rect{0, 37, 800, 563}, Rect{-2, 126, 954, 701}}) {
        PlaceKeeper keeper(on(Big));
        keeper.frameTold(Metacity, 0ms);
        keeper.shown(0ms);
        keeper.configured(cut, 5000ms);
        EXPECT_EQ(keeper.screenChanged(Small, Small, 1, 5001ms),
                  placed({-2, 37, 766, 563}, 563.0 / 701));
    }
}

TEST(PlaceKeeper, AScreenThatGrowsLeavesTheWindowAsItIs) {
    PlaceKeeper keeper(on(Small));
    keeper.shown(0ms);
    EXPECT_EQ(keeper.screenChanged(Big, Big, 1, 5000ms), Stays);
    EXPECT_EQ(keeper.place().scale, 802.0 / 954);
}

// With no active output Qt has a screen of 0 x 0 until one comes.
TEST(PlaceKeeper, WithNoMonitorTheWindowWaitsAtTheLayoutsPlaceForOne) {
    PlaceKeeper large(on(Rect{}));
    EXPECT_EQ(large.place(), placed(Layout, 1));
    large.shown(0ms);
    EXPECT_EQ(large.screenChanged(Big, Big, 1, 3000ms), Stays);

    PlaceKeeper small(on(Rect{}));
    small.shown(0ms);
    EXPECT_EQ(small.screenChanged(Small, Small, 1, 3000ms),
              placed({-2, 11, 802, 589}, 802.0 / 954));
}

// A window manager that tells the frame only after mapping, and maximises a window taller than
// the screen: the layout fits the height it gave, and then the frame it tells.
TEST(PlaceKeeper, AWindowManagersOwnSmallerSizeRescalesTheLayoutInIt) {
    const Rect netbook{0, 0, 1024, 600};
    PlaceKeeper keeper(on(netbook));
    EXPECT_EQ(keeper.place(), placed({-2, 0, 817, 600}, 600.0 / 701));
    keeper.shown(0ms);
    EXPECT_EQ(keeper.configured({0, 29, 817, 571}, 50ms), placed({0, 29, 817, 571}, 571.0 / 701));
    EXPECT_EQ(keeper.frameTold(FrameExtents{0, 0, 29, 0}, 60ms),
              placed({-2, 29, 777, 571}, 571.0 / 701));
    EXPECT_EQ(keeper.configured({0, 29, 777, 571}, 80ms), Stays);
    // After the answer, a smaller size is the player's, and scales nothing.
    EXPECT_EQ(keeper.configured({0, 29, 500, 400}, 5000ms), Stays);
    EXPECT_EQ(keeper.place().scale, 571.0 / 701);
}

// KWin, asked for a window that does not fit before the frame is known, shrinks it first, and
// then gives the size asked for with the frame: the layout follows it back up.
TEST(PlaceKeeper, ASmallerSizeGivenFirstAndTheSizeAskedForThenScalesTheLayoutBackUp) {
    PlaceKeeper keeper(on(Small));
    keeper.shown(0ms);
    const WindowPlace framed = *keeper.frameTold(FrameExtents{0, 0, 41, 0}, 10ms);
    EXPECT_EQ(framed.client, (Rect{-2, 41, 761, 559}));
    EXPECT_EQ(keeper.configured({0, 41, 533, 359}, 100ms), placed({0, 41, 533, 359}, 359.0 / 701));
    EXPECT_EQ(keeper.configured({0, 41, 761, 559}, 150ms), placed({0, 41, 761, 559}, framed.scale));
    EXPECT_EQ(keeper.configured({0, 41, 761, 559}, 200ms), Stays);
}

// Under a Wayland compositor at a scale of 2 the first frame told can be too tall (100 screen
// pixels) and the next the real one (74); the answer to the first request comes after both.
TEST(PlaceKeeper, ALateAnswerToAnEarlierRequestIsNoSizeOfTheWindowManagersOwn) {
    const Rect screen{0, 0, 960, 540};
    PlaceKeeper keeper(on(screen, screen, 2));
    keeper.shown(0ms);
    EXPECT_EQ(keeper.frameTold(FrameExtents{0, 0, 100, 0}, 10ms),
              placed({-2, 50, 667, 490}, 490.0 / 701));
    EXPECT_EQ(keeper.frameTold(FrameExtents{0, 0, 74, 0}, 20ms),
              placed({-2, 37, 685, 503}, 503.0 / 701));
    EXPECT_EQ(keeper.configured({-2, 50, 667, 490}, 30ms), Stays);
    EXPECT_EQ(keeper.configured({-2, 37, 685, 503}, 40ms), Stays);
    EXPECT_EQ(keeper.place().scale, 503.0 / 701);
}

} // namespace
