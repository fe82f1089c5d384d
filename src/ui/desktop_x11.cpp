// The window system beneath Qt on X11 desktops, Xwayland in a Wayland session included: the
// platform choice, the keyboard-extension bell, the window's names and the window manager's
// frame, all on the connection Qt uses.
#include "desktop.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QPointer>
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

#include <algorithm>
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

// The atoms the frame needs, asked for together: one round trip.
struct FrameAtoms {
    xcb_atom_t extents = XCB_ATOM_NONE, request = XCB_ATOM_NONE, check = XCB_ATOM_NONE,
               supported = XCB_ATOM_NONE;
};

const FrameAtoms& frameAtoms(xcb_connection_t* connection) {
    static const FrameAtoms atoms = [connection] {
        const char* names[] = {"_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS",
                               "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED"};
        xcb_intern_atom_cookie_t cookies[4];
        for (int k = 0; k < 4; ++k)
            cookies[k] = xcb_intern_atom(
                connection, 0, static_cast<std::uint16_t>(std::strlen(names[k])), names[k]);
        xcb_atom_t found[4];
        for (int k = 0; k < 4; ++k) {
            const Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, cookies[k], nullptr), &std::free);
            found[k] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return FrameAtoms{found[0], found[1], found[2], found[3]};
    }();
    return atoms;
}

// A property's 32-bit values, none when it or its window is missing or it is of another type.
// An error comes back here, not to Qt's event reader, which would log it.
std::vector<std::uint32_t> values32(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type) {
    xcb_generic_error_t* error = nullptr;
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), &error),
        &std::free);
    std::free(error);
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {first, first + xcb_get_property_value_length(reply.get()) / 4};
}

std::optional<FrameExtents> frameOf(xcb_connection_t* connection, xcb_window_t window) {
    const auto v = values32(connection, window, frameAtoms(connection).extents, XCB_ATOM_CARDINAL);
    if (v.size() != 4)
        return std::nullopt;
    return FrameExtents{v[0], v[1], v[2], v[3]}; // left, right, top, bottom
}

// Whether a window manager runs that says it tells a window's frame before mapping it. One that
// has died, even by SIGKILL, leaves its root properties behind, but not its check window: that
// must still be there and name itself.
bool frameRequestAnswered(xcb_connection_t* connection, xcb_window_t root) {
    const FrameAtoms& atoms = frameAtoms(connection);
    const auto check = values32(connection, root, atoms.check, XCB_ATOM_WINDOW);
    if (check.size() != 1 || values32(connection, check[0], atoms.check, XCB_ATOM_WINDOW) != check)
        return false;
    const auto supported = values32(connection, root, atoms.supported, XCB_ATOM_ATOM);
    return atoms.request != XCB_ATOM_NONE &&
           std::find(supported.begin(), supported.end(), atoms.request) != supported.end();
}

// Hears each change of a watched window's frame among the events Qt reads, and lets them on to
// Qt. Qt selects property changes on its top-level windows itself.
class FrameWatch : public QAbstractNativeEventFilter {
public:
    void add(QWidget& window, xcb_window_t id,
             std::function<void(std::optional<FrameExtents>)> told) {
        watched_.push_back({&window, id, std::move(told)});
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
        auto* native = x11();
        if (!native || change->atom != frameAtoms(native->connection()).extents)
            return false;
        std::erase_if(watched_, [](const Watched& w) { return !w.window; });
        for (const Watched& w : watched_)
            if (w.id == change->window)
                w.told(change->state == XCB_PROPERTY_DELETE
                           ? std::nullopt
                           : frameOf(native->connection(), change->window));
        return false;
    }

private:
    struct Watched {
        QPointer<QWidget> window;
        xcb_window_t id;
        std::function<void(std::optional<FrameExtents>)> told;
    };
    std::vector<Watched> watched_;
};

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

std::optional<FrameExtents> frameExtents(QWidget& window) {
    auto* native = x11();
    if (!native || !native->connection())
        return std::nullopt;
    return frameOf(native->connection(), static_cast<xcb_window_t>(window.winId()));
}

// A window manager that offers tells the frame it will give a window when asked with
// _NET_REQUEST_FRAME_EXTENTS, by setting _NET_FRAME_EXTENTS on it, and every window manager sets
// that once it frames the window. Either comes as a property change among Qt's events.
bool watchFrame(QWidget& window, std::function<void(std::optional<FrameExtents>)> told) {
    auto* native = x11();
    xcb_connection_t* connection = native ? native->connection() : nullptr;
    if (!connection)
        return false;
    static FrameWatch* watch = [] {
        auto* filter = new FrameWatch; // lives as long as the program, as Qt's own filters do
        qApp->installNativeEventFilter(filter);
        return filter;
    }();
    const auto id = static_cast<xcb_window_t>(window.winId()); // made now, if not yet
    watch->add(window, id, std::move(told));

    const auto root = static_cast<xcb_window_t>(DefaultRootWindow(native->display()));
    if (frameRequestAnswered(connection, root)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = frameAtoms(connection).request;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }
    return true;
}

} // namespace ui::desktop
