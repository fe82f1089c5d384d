// The window system beneath Qt on X11 desktops, Xwayland in a Wayland session included: the
// platform choice, the keyboard-extension bell and the window's names, on the connection Qt uses.
#include "desktop.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
// The header names a member "explicit", which C++ reserves.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#include <cstdlib>
#include <memory>

namespace ui::desktop {

namespace {

bool platformChosenHere = false;

// Whether Qt runs on X. Other platforms may answer for Qt's X11 interface too (offscreen does,
// without a connection), so the platform's name decides.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QNativeInterface::QX11Application* x11() {
    return onX11() ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

bool xDisplayAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(probe) == 0;
    xcb_disconnect(probe);
    return answers;
}

// DISPLAY ":0", or that the variable is not set.
std::string named(const char* variable, bool japanese) {
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty())
        return std::string(variable) + (japanese ? " は未設定" : " is not set");
    return std::string(variable) + " \"" + value.toStdString() + "\"";
}

} // namespace

void choosePlatform() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return; // the user's choice
    // X11 wherever an X display answers, Xwayland in a Wayland session too: there the window
    // opens at its place, the desktop's bell rings and the desktop draws the title bar. Only
    // with no X display does Qt talk Wayland itself; the probe costs a connection only then.
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !xDisplayAnswers();
    qputenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb");
    platformChosenHere = true;
}

FailureLine startFailureLine() {
    if (platformChosenHere)
        return {"画面を開けませんでした: X の画面 (" + named("DISPLAY", true) +
                    ") も Wayland の画面 (" + named("WAYLAND_DISPLAY", true) + ") も開けません",
                "cannot open a display: neither an X display (" + named("DISPLAY", false) +
                    ") nor a Wayland display (" + named("WAYLAND_DISPLAY", false) +
                    ") could be opened"};
    const std::string platform = qgetenv("QT_QPA_PLATFORM").toStdString();
    if (platform.rfind("xcb", 0) != 0)
        return {"ウィンドウを表示できませんでした",
                "the \"" + platform + "\" platform could not start"};
    const std::string display = qgetenv("DISPLAY").toStdString();
    if (display.empty())
        return {"画面を開けませんでした: DISPLAY が設定されていません",
                "cannot open display: DISPLAY is not set"};
    return {"画面 \"" + display + "\" を開けませんでした", "cannot open display \"" + display + "\""};
}

Bell ringBell(const QWidget* window) {
    auto* native = x11();
    xcb_connection_t* connection = native ? native->connection() : nullptr;
    if (!connection)
        return Bell::Unavailable;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return Bell::Unavailable;

    // Read first, so that a server that refuses the extension to us gets no bell to refuse.
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_xkb_get_controls_reply_t, decltype(&std::free)> controls(
        xcb_xkb_get_controls_reply(
            connection, xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD), &error),
        &std::free);
    std::free(error);
    if (!controls)
        return Bell::Unavailable;

    const xcb_window_t id = window ? static_cast<xcb_window_t>(window->window()->internalWinId())
                                   : xcb_window_t{XCB_WINDOW_NONE};
    xcb_xkb_bell(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_BELL_CLASS_DFLT_XI_CLASS,
                 XCB_XKB_ID_DFLT_XI_ID, 0 /* the base volume */, false /* force sound */,
                 false /* event only */, 0 /* default pitch */, 0 /* default duration */,
                 XCB_ATOM_NONE, id);
    xcb_flush(connection);
    return controls->enabledControls & XCB_XKB_BOOL_CTRL_AUDIBLE_BELL_MASK ? Bell::ServerSounds
                                                                           : Bell::DesktopHandles;
}

// WM_NAME as compound text, which older window managers and pagers read; Qt writes it in the
// locale's encoding, which in the POSIX locale leaves raw UTF-8 there.
void nameWindow(QWidget& window) {
    auto* native = x11();
    Display* display = native ? native->display() : nullptr;
    if (!display || !window.windowHandle())
        return;
    QByteArray caption = window.windowTitle().toUtf8();
    char* list[] = {caption.data()};
    XTextProperty name{};
    // Xutf8 converts from UTF-8 whatever the locale; compound text holds every character.
    if (Xutf8TextListToTextProperty(display, list, 1, XCompoundTextStyle, &name) != Success)
        return;
    XSetWMName(display, static_cast<Window>(window.winId()), &name);
    XFree(name.value);
    XFlush(display);
}

} // namespace ui::desktop
