// Changes the X screen through RANDR, as a monitor plugged in, swapped or switched off does:
// "randr_screen WIDTHxHEIGHT" gives the first output a mode of that size and the screen that
// size; "randr_screen off" switches the output off, which leaves the screen with no monitor.
// xrandr cannot do the first on Xvfb: a mode made by one xrandr run is gone when it exits, before
// a second run could add it to the output, so one client here makes the mode and uses it.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A mode of the given size at about 60 Hz; Xvfb shows any timing it is given.
RRMode modeOfSize(Display* display, Window root, XRRScreenResources* resources, unsigned width,
                  unsigned height) {
    const std::string name = "irodori-" + std::to_string(width) + "x" + std::to_string(height);
    for (int k = 0; k < resources->nmode; ++k)
        if (name == resources->modes[k].name)
            return resources->modes[k].id;
    XRRModeInfo mode{};
    mode.width = width;
    mode.height = height;
    mode.hSyncStart = width + 40;
    mode.hSyncEnd = width + 168;
    mode.hTotal = width + 256;
    mode.vSyncStart = height + 1;
    mode.vSyncEnd = height + 5;
    mode.vTotal = height + 28;
    mode.dotClock = 60UL * mode.hTotal * mode.vTotal;
    std::string copy = name;
    mode.name = copy.data();
    mode.nameLength = static_cast<unsigned>(copy.size());
    return XRRCreateMode(display, root, &mode);
}

} // namespace

int main(int argc, char* argv[]) {
    unsigned width = 0, height = 0;
    const bool off = argc == 2 && std::strcmp(argv[1], "off") == 0;
    if (argc != 2 || (!off && std::sscanf(argv[1], "%ux%u", &width, &height) != 2)) {
        std::fprintf(stderr, "usage: randr_screen WIDTHxHEIGHT | off\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "randr_screen: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (!resources || resources->noutput < 1 || resources->ncrtc < 1) {
        std::fprintf(stderr, "randr_screen: the server has no output to change\n");
        return 1;
    }
    const RROutput output = resources->outputs[0];
    const RRCrtc crtc = resources->crtcs[0];
    // Millimetres at 96 dots per inch, as Xvfb gives its screen.
    const auto millimetres = [](unsigned pixels) { return static_cast<int>(pixels * 254 / 960); };

    XGrabServer(display); // one change, as a monitor's is, not three that a client sees apart
    if (off) {
        XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr,
                         0);
    } else {
        const RRMode mode = modeOfSize(display, root, resources, width, height);
        XRRAddOutputMode(display, output, mode);
        // The output first leaves the old size, so that the screen may shrink under it.
        XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr,
                         0);
        XRRSetScreenSize(display, root, static_cast<int>(width), static_cast<int>(height),
                         millimetres(width), millimetres(height));
        RROutput outputs[] = {output};
        XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, mode, RR_Rotate_0, outputs,
                         1);
    }
    XUngrabServer(display);
    XSync(display, False);
    XRRFreeScreenResources(resources);
    XCloseDisplay(display);
    return 0;
}
