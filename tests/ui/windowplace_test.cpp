// The window's place and scale from the desktop's facts, and its controls at a scale.
#include "frames.h"
#include "windowplace.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace ui;
using namespace frames;

Rect at(int x, int y, Rect r = Layout) { return {x, y, r.width, r.height}; }

struct Placed {
    const char* what;
    Rect screen;
    Rect available;
    std::optional<FrameExtents> frame;
    Rect client;
    double scale;
    double pixelRatio = 1;
    std::optional<Size> granted = std::nullopt;

    DesktopFacts facts() const {
        DesktopFacts f;
        f.screen = screen;
        f.available = available;
        f.pixelRatio = pixelRatio;
        f.frame = frame;
        f.granted = granted;
        return f;
    }
};

// A row of a table: what, the screen, its work area, the frame, then the client and the scale
// the window should have; the desktop's scale and a size the window manager gave, if any.
Placed row(const char* what, Rect screen, Rect available, std::optional<FrameExtents> frame,
           Rect client, double scale, double pixelRatio = 1, std::optional<Size> granted = {}) {
    return {what, screen, available, frame, client, scale, pixelRatio, granted};
}

TEST(PlaceFor, OpensAtTheLayoutsPlaceWhereItFitsAndElseAsLargeAsFits) {
    const Rect big{0, 0, 1280, 1024}, laptop{0, 0, 1366, 768}, small{0, 0, 800, 600};
    const Rect barTall{0, 0, 1280, 827}, panelled{0, 0, 1366, 728}, at125{0, 0, 1093, 614};
    const Rect narrow{0, 0, 900, 1024}, netbook{0, 0, 1024, 600}, wide2{0, 0, 960, 540};
    const Rect half{0, 0, 400, 300}, tiny{0, 0, 200, 150};
    const FrameExtents tall{0, 0, 5000, 0}, huge{0x80000000u, ~0u, ~0u, 0x80000000u};
    const Placed cases[] = {
        row("1280x1024: the layout's place", big, big, {}, Layout, 1),
        row("exactly tall enough", barTall, barTall, {}, Layout, 1),
        row("1280x1024 with a title bar: the layout's place still", big, big, Metacity, Layout, 1),
        row("1366x768: up by 59", laptop, laptop, {}, at(-2, 67), 1),
        row("1366x768 with a 27 px top panel", laptop, {0, 27, 1366, 741}, {}, at(-2, 67), 1),
        row("1366x768 with a 48 px bottom panel", laptop, {0, 0, 1366, 720}, {}, at(-2, 19), 1),
        row("1366x768 with a title bar: on the screen", laptop, laptop, Metacity, at(-2, 67), 1),
        // 701 + 20 + 5 fit in 728: full size, the frame's top at 2.
        row("40 px bottom panel, a thin frame: full size", laptop, panelled, Openbox, at(-2, 22),
            1),
        // 701 + 37 do not: the whole window smaller, its title bar at the top.
        row("40 px bottom panel, a tall title bar", laptop, panelled, Metacity, {-2, 37, 940, 691},
            691.0 / 701),
        row("1366x768 at 125 %: as tall as the screen", at125, at125, {}, {-2, 0, 836, 614},
            614.0 / 701),
        row("a top panel taller than the room left: below it, smaller", {0, 0, 1366, 740},
            {0, 140, 1366, 600}, {}, {-2, 140, 817, 600}, 600.0 / 701),
        // The layout's 2 px past the left edge count as room.
        row("narrow: as wide as the screen and 2 px", narrow, narrow, {}, {-2, 126, 902, 663},
            902.0 / 954),
        row("narrow, with the frame's right border", narrow, narrow, Bordered, {-2, 126, 898, 660},
            898.0 / 954),
        row("800x600, no frame: the width decides", small, small, {}, {-2, 11, 802, 589},
            802.0 / 954),
        row("800x600 with a title bar: the height decides", small, small, Metacity,
            {-2, 37, 766, 563}, 563.0 / 701),
        row("1024x600, 32 px bottom panel, a frame", netbook, {0, 0, 1024, 568}, Bordered,
            {-2, 24, 735, 540}, 540.0 / 701),
        row("a screen reaching left of 0: left just enough", {-400, 0, 1280, 1024},
            {-400, 0, 1280, 1024}, {}, at(-74, 126), 1),
        row("a left panel: right of it, 2 px under it", big, {48, 0, 1232, 1024}, {}, at(46, 126),
            1),
        // Under half the layout's size a window would run off a floor of one half.
        row("400x300: under half, still all in the area", half, half, {}, {-2, 5, 402, 295},
            402.0 / 954),
        row("200x150: the smallest window, its top-left shown", tiny, tiny, {}, {-2, 0, 239, 175},
            SmallestScale),
        row("no monitor: the layout's place, until one comes", {}, {}, {}, Layout, 1),
        // The frame comes in the screen's pixels: at a desktop scale of 2 a title bar of 74
        // is 37 of the window's, at 125 % one of 29 is 24.
        row("1920x1080 at 2, a title bar of 74", wide2, wide2, FrameExtents{0, 0, 74, 0},
            {-2, 37, 685, 503}, 503.0 / 701, 2),
        row("1366x768 at 125 %, a title bar of 29", at125, at125, FrameExtents{0, 0, 29, 0},
            {-2, 24, 803, 590}, 590.0 / 701, 1.25),
        row("a title bar taller than the screen is no frame", laptop, laptop, tall, at(-2, 67), 1),
        row("frame extents of 2^31 and more are no frame", laptop, laptop, huge, at(-2, 67), 1),
        row("borders as wide as the screen are no frame", laptop, laptop,
            FrameExtents{683, 683, 0, 0}, at(-2, 67), 1),
        // A window manager that maximises a window too tall for it gives less than was asked.
        row("a smaller size of the window manager's own", netbook, netbook, {}, {-2, 29, 777, 571},
            571.0 / 701, 1, Size{817, 571}),
        row("a size given larger than the area", laptop, laptop, {}, at(-2, 67), 1, 1,
            Size{1300, 760}),
    };
    for (const Placed& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace place = placeFor(c.facts());
        EXPECT_EQ(place.client, c.client);
        EXPECT_DOUBLE_EQ(place.scale, c.scale);
        // Wherever the window fits at all, the frame, title bar included, lies in the area: only
        // the layout's 2 px and the frame's left border may lie past its left edge.
        const auto frame = c.frame ? frameOnScreen(*c.frame, c.pixelRatio, c.screen) : std::nullopt;
        const Margins m = frame.value_or(Margins{});
        if (!c.available.empty() && place.scale > SmallestScale) {
            EXPECT_GE(place.client.y - m.top, c.available.y);
            EXPECT_LE(place.client.y + place.client.height + m.bottom,
                      c.available.y + c.available.height);
            EXPECT_LE(place.client.x + place.client.width + m.right,
                      c.available.x + c.available.width);
            EXPECT_GE(place.client.x, c.available.x - 2);
        }
    }
}

// Numbers from the desktop may be anything: nothing they give may overflow (the sanitizer build
// stops at the first), and the window stays one of the layout's sizes.
TEST(PlaceFor, TakesAnyNumbersTheDesktopGives) {
    constexpr int most = INT_MAX, least = INT_MIN;
    constexpr std::uint32_t all = ~0u;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Rect far{most, most, most, most}, near{least, least, most, most};
    const Rect small{0, 0, 800, 600};
    const FrameExtents everything{all, all, all, all};
    const Placed cases[] = {
        row("an area at the far end", far, far, {}, {}, 0),
        row("an area from the near end", near, near, everything, {}, 0),
        row("an area wider than an int reaches", {least, 0, most, 768}, {most - 10, 0, most, 768},
            {}, {}, 0),
        row("a screen pixel ratio of nothing", small, small, FrameExtents{all, 0, all, 0}, {}, 0,
            1e-300),
        row("a ratio that is no number", small, small, Metacity, {}, 0, nan),
        row("a negative ratio", small, small, Metacity, {}, 0, -2),
        row("a size given as the largest", small, small, {}, {}, 0, 1, Size{most, most}),
        row("a size given as nothing", small, small, {}, {}, 0, 1, Size{-5, least}),
    };
    for (const Placed& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace place = placeFor(c.facts());
        EXPECT_GE(place.scale, SmallestScale);
        EXPECT_LE(place.scale, 1);
        EXPECT_EQ(place.client.width, toPixels(ClientWidth, place.scale));
        EXPECT_EQ(place.client.height, toPixels(ClientHeight, place.scale));
        controlsInside(place.client, place.scale, c.available); // only that it does not overflow
    }
}

// A browser page: the whole layout by one factor, up as well as down, as large as the area's
// limiting side allows, centred.
TEST(FillFor, TheWholeLayoutAsLargeAsTheAreaAllowsCentred) {
    const struct {
        const char* what;
        Rect area, client;
        double scale;
    } cases[] = {
        {"the layout's own size", {0, 0, 954, 701}, {0, 0, 954, 701}, 1},
        {"1280x800: the height decides, centred across",
         {0, 0, 1280, 800},
         {95, 0, 1089, 800},
         800.0 / 701},
        {"phone upright: the width decides, centred down",
         {0, 0, 390, 844},
         {0, 278, 390, 287},
         390.0 / 954},
        {"phone on its side", {0, 0, 844, 390}, {156, 0, 531, 390}, 390.0 / 701},
        {"twice as large", {0, 0, 1908, 1402}, {0, 0, 1908, 1402}, 2},
        {"an area away from the origin", {100, 50, 1280, 800}, {195, 50, 1089, 800}, 800.0 / 701},
        {"no area yet: the layout's place", {}, Layout, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace place = fillFor(c.area);
        EXPECT_EQ(place.client, c.client);
        EXPECT_DOUBLE_EQ(place.scale, c.scale);
    }
    // Absurd areas give sane numbers.
    for (const Rect& area : {Rect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, Rect{0, 0, 1, INT_MAX}}) {
        const WindowPlace place = fillFor(area);
        EXPECT_GE(place.scale, SmallestScale);
        EXPECT_LE(place.scale, 10);
    }
}

TEST(FrameOnScreen, CountsAPartOfAWindowPixelAsAWholeOne) {
    const Rect screen{0, 0, 1093, 614};
    EXPECT_EQ(frameOnScreen({1, 1, 29, 5}, 1.25, screen), (Margins{1, 24, 1, 4}));
    EXPECT_EQ(frameOnScreen({0, 0, 74, 0}, 2, screen), (Margins{0, 37, 0, 0}));
    EXPECT_EQ(frameOnScreen({0, 0, 37, 0}, 1, screen), (Margins{0, 37, 0, 0}));
    EXPECT_EQ(frameOnScreen({0, 0, 614, 0}, 1, screen), std::nullopt); // as tall as the screen
    EXPECT_EQ(frameOnScreen({0, 0, 1, 0}, 1, Rect{}), std::nullopt);   // no screen to hold it
}

TEST(ControlsInside, AllOfTheLayoutAtItsScaleWhereverTheClientIs) {
    const Rect big{0, 0, 1280, 1024}, small{0, 0, 800, 600};
    EXPECT_TRUE(controlsInside(Layout, 1, big));
    EXPECT_FALSE(controlsInside(Layout, 1, small)); // 「問題セット」 past x = 800
    EXPECT_TRUE(controlsInside({-2, 37, 766, 563}, 563.0 / 701, small));
    // Cut by a window manager to the screen's width, the layout runs on beyond it.
    EXPECT_FALSE(controlsInside({0, 37, 800, 563}, 1, small));
    EXPECT_TRUE(controlsInside({300, 200, 954, 701}, 1, big));  // moved by the player
    EXPECT_FALSE(controlsInside({300, 400, 954, 701}, 1, big)); // its bottom lines below
    EXPECT_FALSE(controlsInside({-10, 126, 954, 701}, 1, big)); // its left column off the edge
    EXPECT_TRUE(controlsInside({-2, 126, 400, 300}, 1, big));   // made smaller by the player
}

TEST(PixelsAt, NeighboursShareTheirLineAtEveryScale) {
    const Control* cells[16] = {};
    for (const Control& c : controls())
        if (c.name == "Picture1")
            cells[c.index] = &c;
    for (double scale : {SmallestScale, 0.33, 0.5, 0.75, 0.803, 0.986, 1.0})
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(std::to_string(scale) + ", cell " + std::to_string(i));
            const Rect r = pixelsAt(*cells[i], scale);
            if (i % 4 < 3) {
                EXPECT_EQ(pixelsAt(*cells[i + 1], scale).x, r.x + r.width - 1);
            }
            if (i < 12) {
                EXPECT_EQ(pixelsAt(*cells[i + 4], scale).y, r.y + r.height - 1);
            }
        }
    // At full size, the twips in whole pixels: cell 6 is the third of the second row.
    EXPECT_EQ(pixelsAt(*cells[6], 1), (Rect{256, 144, 113, 105}));
}

// A scaled font has a whole number of pixels, at most one below the exact size, and its spacing
// makes each character as wide as the exact size would: so a label's lines break where they do at
// full size. The layout's own spacing (Label1, Label4) scales with the rest.
TEST(FontAt, WholePixelsAsWideAsTheScaleMakesThem) {
    for (const Control& c : controls())
        for (double scale : {SmallestScale, 0.42, 0.5, 0.746, 0.803, 0.9, 0.986}) {
            SCOPED_TRACE(c.id() + " at " + std::to_string(scale));
            const ScaledFont f = fontAt(c.font, scale);
            const double pixels = f.points * 4 / 3, exact = c.font.points * 4 / 3 * scale;
            EXPECT_DOUBLE_EQ(pixels, std::round(pixels));
            EXPECT_TRUE(pixels <= exact + 1e-9 && (pixels > exact - 1 || pixels == 1)) << pixels;
            ASSERT_TRUE(f.percentSpacing);
            const double em = c.font.points * 4 / 3;
            const double fullWidth = (em + c.font.letterSpacing) * scale;
            EXPECT_NEAR(pixels * f.spacing / 100, fullWidth, 1e-9);
        }
    // At full size the layout's font stands as it is.
    const Font label1{PGothic, 15.75, false, false, -2.5};
    EXPECT_EQ(fontAt(label1, 1), (ScaledFont{15.75, false, -2.5}));
}

TEST(PictureSizeAt, ThePictureShrinksWithTheWindow) {
    const Picture cover{nullptr, 95, 134};
    EXPECT_EQ(pictureSizeAt(cover, 1), (Size{95, 134}));
    EXPECT_EQ(pictureSizeAt(cover, 563.0 / 701), (Size{76, 108}));
    EXPECT_EQ(pictureSizeAt(cover, SmallestScale), (Size{24, 34}));
    EXPECT_EQ(pictureSizeAt({nullptr, 1, 1}, SmallestScale), (Size{1, 1}));
}

TEST(BorderWidthAt, TwoLinesUntilTheWindowIsMuchSmaller) {
    EXPECT_EQ(borderWidthAt(1), 2);
    EXPECT_EQ(borderWidthAt(0.75), 2);
    EXPECT_EQ(borderWidthAt(0.74), 1);
    EXPECT_EQ(borderWidthAt(SmallestScale), 1);
    EXPECT_EQ(borderWidthAt(2.5), 2); // a page filled by a larger window
}

} // namespace
