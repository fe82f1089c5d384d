// The window's place as the game's rule gives it for what a test has read off the X server, so
// that the end-to-end tests check the game heard the facts and followed them, without a second
// copy of the rule (the rule itself has its table of cases in tests/ui):
//
//   expected_place SCREEN_W SCREEN_H AREA_X AREA_Y AREA_W AREA_H LEFT RIGHT TOP BOTTOM RATIO
//
// in the screen's pixels, as X tells them (the frame as _NET_FRAME_EXTENTS, 0 0 0 0 for none),
// and RATIO the desktop's scale. Prints the client as WIDTHxHEIGHT+X+Y in the screen's pixels.
#include "windowplace.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 12) {
        std::fprintf(stderr, "usage: expected_place SCREEN_W SCREEN_H AREA_X AREA_Y AREA_W "
                             "AREA_H LEFT RIGHT TOP BOTTOM RATIO\n");
        return 2;
    }
    long v[10];
    for (int k = 0; k < 10; ++k)
        v[k] = std::strtol(argv[1 + k], nullptr, 0);
    const double ratio = std::strtod(argv[11], nullptr);
    const auto logical = [ratio](long pixels) {
        return static_cast<int>(std::lround(static_cast<double>(pixels) / ratio));
    };
    ui::DesktopFacts facts;
    facts.screen = {0, 0, logical(v[0]), logical(v[1])};
    facts.available = {logical(v[2]), logical(v[3]), logical(v[4]), logical(v[5])};
    facts.pixelRatio = ratio;
    if (v[6] || v[7] || v[8] || v[9])
        facts.frame =
            ui::FrameExtents{static_cast<std::uint32_t>(v[6]), static_cast<std::uint32_t>(v[7]),
                             static_cast<std::uint32_t>(v[8]), static_cast<std::uint32_t>(v[9])};
    const ui::Rect c = ui::placeFor(facts).client;
    const auto device = [ratio](int pixels) { return std::lround(pixels * ratio); };
    std::printf("%ldx%ld%+ld%+ld\n", device(c.width), device(c.height), device(c.x), device(c.y));
}
