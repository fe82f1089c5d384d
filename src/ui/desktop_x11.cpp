// The window system beneath Qt on X11 desktops, Xwayland in a Wayland session included: the
// platform choice, after asking the X display on a connection of our own; the keyboard-extension
// bell and the window's names, on the connection Qt uses; the window manager's frame, on one of
// our own.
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

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace ui::desktop {

namespace {

// What the platform choice found, for the line should the platform not start.
startup::Start start;

startup::Environment displayEnvironment() {
    return startup::environmentOf(
        {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"});
}

// Whether Qt runs on X. Other platforms may answer for Qt's X11 interface too (offscreen does,
// without a connection), so the platform's name decides.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QNativeInterface::QX11Application* x11() {
    return onX11() ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

// libxcb writes a refusing server's reason (a full server, a missing cookie) straight to standard
// error. Caught while the game asks, it becomes part of the game's own line instead.
class ErrorOutputCaught {
public:
    ErrorOutputCaught() {
        saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved < 0)
            return; // no standard error to catch
        if (pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            close(saved);
            saved = -1;
            return;
        }
        dup2(pipe[1], STDERR_FILENO);
        close(pipe[1]);
    }
    ErrorOutputCaught(const ErrorOutputCaught&) = delete;
    ErrorOutputCaught& operator=(const ErrorOutputCaught&) = delete;
    ~ErrorOutputCaught() { release(); }

    // Standard error back as it was, and what was written to it meanwhile.
    std::string release() {
        if (saved < 0)
            return {};
        dup2(saved, STDERR_FILENO);
        close(saved);
        saved = -1;
        std::string caught;
        char buffer[512];
        for (ssize_t got; (got = read(pipe[0], buffer, sizeof buffer)) > 0;)
            caught.append(buffer, static_cast<std::size_t>(got));
        close(pipe[0]);
        return caught;
    }

private:
    int saved = -1;
    int pipe[2] = {-1, -1};
};

bool xAnswersOnce() {
    xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(probe) == 0;
    xcb_disconnect(probe);
    return answers;
}

// Asks the X display for a connection, for up to seconds (0: for as long as it takes, which the
// start's own bound ends).
startup::XReply askX(int seconds) {
    ErrorOutputCaught caught;
    std::optional<bool> answers;
    if (seconds > 0) {
        // xcb_connect waits for the server's answer without a bound, so it waits on a thread of
        // its own, which is left waiting where no answer comes.
        std::promise<bool> promise;
        std::future<bool> answer = promise.get_future();
        try {
            std::thread([promise = std::move(promise)]() mutable {
                promise.set_value(xAnswersOnce());
            }).detach();
            if (answer.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready)
                return {startup::XAnswer::Silent, {}};
            answers = answer.get();
        } catch (const std::system_error&) {
            // No thread to spare, under a process limit: asked on this one.
        }
    }
    if (!answers)
        answers = xAnswersOnce();
    if (*answers)
        return {startup::XAnswer::Answers, {}};
    return {startup::XAnswer::Refused, caught.release()};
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

std::optional<FailureLine> choosePlatform(void (*whileWaiting)(const FailureLine&)) {
    using namespace startup;
    const Environment environment = displayEnvironment();
    std::optional<XReply> x;
    if (const XQuestion question = xQuestionFor(environment); question.ask) {
        // Where nothing but the X display is left, the start's bound ends a wait for it in vain,
        // with the line the choice gives for an X display that never answers.
        if (question.seconds == 0)
            whileWaiting(*choose(environment, XReply{XAnswer::Silent, {}}).failure);
        x = askX(question.seconds);
    }
    const Choice choice = choose(environment, x);
    start = choice.start;
    if (choice.failure)
        return choice.failure;
    if (start.chosenHere)
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(start.platform));
    whileWaiting(silenceLine(environment, start));
    return std::nullopt;
}

FailureLine startFailureLine() { return startup::failureLine(displayEnvironment(), start); }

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

} // namespace ui::desktop
