// A window manager that stands in for the odd ones a player's desktop may have, for the
// end-to-end tests. It frames, moves and maps nothing (windows map as their programs ask), and
// runs until killed.
//
//   fakewm silent            names itself a window manager that tells a window's frame before
//                            mapping it when asked, and never tells one
//   fakewm tell L R T B [L R T B]
//                            the same, and answers each request with these extents (left, right,
//                            top, bottom: any 32-bit numbers); with a second set it tells that
//                            one too, once the window is mapped, as a compositor that guessed first
//   fakewm watch             claims nothing: only hears the requests
//
// It prints "ready" once it listens (and has set its properties), then "request WINDOW" for each
// frame request a program sends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: fakewm silent | fakewm tell L R T B [L R T B] | fakewm watch\n");
    return 2;
}

void setCardinals(Display* display, Window window, Atom property, const long* values, int n) {
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), n);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2)
        return usage();
    const std::string mode = argv[1];
    long first[4] = {}, second[4] = {};
    const bool tells = mode == "tell", twice = tells && argc == 10;
    if (!(mode == "silent" && argc == 2) && !(mode == "watch" && argc == 2) &&
        !(tells && (argc == 6 || argc == 10)))
        return usage();
    for (int k = 0; tells && k < 4; ++k) {
        first[k] = std::strtol(argv[2 + k], nullptr, 0);
        if (twice)
            second[k] = std::strtol(argv[6 + k], nullptr, 0);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "fakewm: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);

    if (mode != "watch") {
        // A check window that names itself, as a running window manager's does.
        const Window own = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
        const long self = static_cast<long>(own);
        XChangeProperty(display, own, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&self), 1);
        XChangeProperty(display, root, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&self), 1);
        const char name[] = "fakewm";
        XChangeProperty(display, own, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(name), sizeof name - 1);
        const long supported[] = {static_cast<long>(request), static_cast<long>(extents),
                                  static_cast<long>(check)};
        XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(supported), 3);
    }
    // A request is sent to the root window for its substructure's listeners; so is every mapping.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    std::set<Window> toldOnce;
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == request) {
            const Window window = event.xclient.window;
            std::printf("request 0x%lx\n", window);
            std::fflush(stdout);
            if (tells) {
                setCardinals(display, window, extents, first, 4);
                if (twice)
                    toldOnce.insert(window);
                XFlush(display);
            }
        } else if (event.type == MapNotify && toldOnce.erase(event.xmap.window)) {
            setCardinals(display, event.xmap.window, extents, second, 4);
            XFlush(display);
        }
    }
}
