// The window system beneath Qt on X11 desktops, Xwayland in a Wayland session included: the
// platform choice, the keyboard-extension bell and the window's names, on the connection Qt uses;
// the window manager's frame, on one of our own.
#include "desktop.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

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

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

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

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property's 32-bit values, none when it is missing or of another type.
std::vector<std::uint32_t> values32(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {first, first + xcb_get_property_value_length(reply.get()) / 4};
}

// How long a window manager that offers to tell the frame has to answer: far more than any
// needs, even on a loaded machine; one that misses it has the window corrected once shown.
constexpr std::chrono::milliseconds FrameAnswerBound{1000};

// Waits for the window manager to set _NET_FRAME_EXTENTS on window, up to the bound.
bool awaitFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents) {
    const auto deadline = std::chrono::steady_clock::now() + FrameAnswerBound;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool answer = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && [&] {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
                return p->window == window && p->atom == extents &&
                       p->state == XCB_PROPERTY_NEW_VALUE;
            }();
            std::free(event);
            if (answer)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (xcb_connection_has_error(connection) || left.count() <= 0)
            return false;
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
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
    return {"画面 \"" + display + "\" を開けませんでした",
            "cannot open display \"" + display + "\""};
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
    const Reply<xcb_xkb_get_controls_reply_t> controls(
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

// The window manager tells the frame it will give a window before mapping it when asked with
// _NET_REQUEST_FRAME_EXTENTS, by setting _NET_FRAME_EXTENTS on it. The answer comes as an event,
// which on Qt's connection Qt's own reader would take: so a connection of our own watches for it.
QMargins frameExtents(QWidget& window) {
    auto* native = x11();
    Display* display = native ? native->display() : nullptr;
    if (!display)
        return {};
    const auto id = static_cast<xcb_window_t>(window.winId()); // the native window, unmapped
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(
        xcb_connect(XDisplayString(display), nullptr), &xcb_disconnect);
    xcb_connection_t* c = own.get();
    if (xcb_connection_has_error(c))
        return {};
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!geometry)
        return {};
    const xcb_window_t root = geometry->root;
    // In the screen's pixels; the window's are larger by the desktop's scale.
    const qreal ratio = window.windowHandle() ? window.windowHandle()->devicePixelRatio() : 1;
    const auto margins = [ratio](const std::vector<std::uint32_t>& v) {
        const auto logical = [ratio](std::uint32_t px) {
            return static_cast<int>(std::ceil(px / ratio - 1e-6));
        };
        // left, right, top, bottom
        return v.size() == 4 ? QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3]))
                             : QMargins();
    };

    // A window the window manager has framed already carries its answer.
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (const auto known = values32(c, id, extents, XCB_ATOM_CARDINAL); known.size() == 4)
        return margins(known);

    // Only a window manager that says it answers is asked, so that none costs a wait.
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const auto supported = values32(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end())
        return {};

    // Watching before asking, so that the answer cannot pass unseen.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    if (!awaitFrameExtents(c, id, extents))
        return {};

    return margins(values32(c, id, extents, XCB_ATOM_CARDINAL));
}

bool fillsScreen() { return false; }

void holdWhileHidden(QTimer&) {} // a window out of sight still gets its ticks

} // namespace ui::desktop
