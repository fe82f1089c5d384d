// The X keyboard-extension bell as a desktop sees it, for the end-to-end tests.
//
//   bellwatch watch         prints "ready" once it listens, then "bell WINDOW" for every bell rung
//                           on the display (WINDOW in decimal, 0 for none); each "sync" read from
//                           standard input is answered with "sync" after every bell the server
//                           rang before it has been printed. Ends at the end of its input.
//   bellwatch audible on|off
//                           switches the server's own audible bell, as a desktop that answers
//                           bells itself switches it off.
//   bellwatch audible       prints "on" or "off", as the server's audible bell is.
//   bellwatch ring          rings the keyboard-extension bell for no window, as any client may.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: bellwatch watch | bellwatch audible [on|off] | bellwatch ring\n");
    return 2;
}

// Prints every bell that the display has sent so far.
void printBells(Display* display, int xkbEvent) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != xkbEvent)
            continue;
        const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (xkb.any.xkb_type == XkbBellNotify)
            std::printf("bell %lu\n", xkb.bell.window);
    }
    std::fflush(stdout);
}

int watch(Display* display, int xkbEvent) {
    if (!XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask))
        return 1;
    XSync(display, False); // from here on every bell reaches us
    std::printf("ready\n");
    std::fflush(stdout);

    std::string line;
    for (;;) {
        pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            return 1;
        if (fds[0].revents & (POLLERR | POLLHUP))
            return 1;
        printBells(display, xkbEvent);
        if (!fds[1].revents)
            continue;
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            return 0;
        line.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = line.find('\n')) != std::string::npos;
             line.erase(0, end + 1)) {
            if (line.compare(0, end, "sync") != 0)
                continue;
            // The reply comes after every event the server sent before it.
            XSync(display, False);
            printBells(display, xkbEvent);
            std::printf("sync\n");
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const bool watching = argc == 2 && std::strcmp(argv[1], "watch") == 0;
    const bool ringing = argc == 2 && std::strcmp(argv[1], "ring") == 0;
    const bool telling = argc == 2 && std::strcmp(argv[1], "audible") == 0;
    const bool switching = argc == 3 && std::strcmp(argv[1], "audible") == 0 &&
                           (std::strcmp(argv[2], "on") == 0 || std::strcmp(argv[2], "off") == 0);
    if (!watching && !ringing && !telling && !switching)
        return usage();

    int xkbEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    Display* display = XkbOpenDisplay(nullptr, &xkbEvent, &error, &major, &minor, &reason);
    if (!display) {
        std::fprintf(stderr, "bellwatch: no display with the keyboard extension (%d)\n", reason);
        return 1;
    }
    int status = 0;
    if (watching) {
        status = watch(display, xkbEvent);
    } else if (telling) {
        XkbDescPtr keyboard = XkbGetMap(display, 0, XkbUseCoreKbd);
        if (keyboard && XkbGetControls(display, XkbControlsEnabledMask, keyboard) == Success &&
            keyboard->ctrls)
            std::printf("%s\n", keyboard->ctrls->enabled_ctrls & XkbAudibleBellMask ? "on" : "off");
        else
            status = 1;
        if (keyboard)
            XkbFreeKeyboard(keyboard, 0, True);
    } else if (ringing) {
        if (!XkbBell(display, None, 0, None))
            status = 1;
        XSync(display, False);
    } else {
        const unsigned on = std::strcmp(argv[2], "on") == 0 ? XkbAudibleBellMask : 0;
        if (!XkbChangeEnabledControls(display, XkbUseCoreKbd, XkbAudibleBellMask, on))
            status = 1;
        XSync(display, False); // in force once we return
    }
    XCloseDisplay(display);
    return status;
}
