// A desktop panel along the bottom of the screen: a dock window that reserves its height with
// _NET_WM_STRUT_PARTIAL, from which the window manager computes the work area. Prints its window
// once mapped, then runs until killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: panel HEIGHT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "panel: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const long width = DisplayWidth(display, screen), height = std::atol(argv[1]);
    const long top = DisplayHeight(display, screen) - height;
    const Window panel = XCreateSimpleWindow(display, RootWindow(display, screen), 0,
                                             static_cast<int>(top), static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), 0, 0, 0x404040);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each along its edge
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut),
                    12);
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    // On every desktop, as panels are: a window manager counts a strut only where its window is.
    const long everyDesktop = 0xFFFFFFFF;
    XChangeProperty(display, panel, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&everyDesktop), 1);
    XMapWindow(display, panel);
    XSync(display, False);
    std::printf("0x%lx\n", panel); // mapped: a window manager started now finds it there
    std::fflush(stdout);
    for (XEvent event;;)
        XNextEvent(display, &event); // until killed, or the server goes
}
