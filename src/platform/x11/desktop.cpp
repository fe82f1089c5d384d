// The window system beneath Qt on X11 desktops, Xwayland in a Wayland session included: the
// platform choice, after asking the X display on a connection of our own; the keyboard-extension
// bell, the window's names and the window manager's frame, on the connection Qt uses; who answers
// the bell, on a connection of our own.
#include "desktop.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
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

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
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

void ringBell(quintptr window) {
    auto* native = x11();
    xcb_connection_t* connection = native ? native->connection() : nullptr;
    if (!connection)
        return;
    xcb_xkb_bell(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_BELL_CLASS_DFLT_XI_CLASS,
                 XCB_XKB_ID_DFLT_XI_ID, 0 /* the base volume */, false /* force sound */,
                 false /* event only */, 0 /* default pitch */, 0 /* default duration */,
                 XCB_ATOM_NONE, static_cast<xcb_window_t>(window));
    xcb_flush(connection);
}

namespace {

// The desktops that answer every keyboard-extension bell themselves, as their players set them
// (a sound, a flash of the window, or silence), both as the window manager of an X server and as
// Xwayland's in a Wayland session. Xwayland has no speaker of its own, and its audible-bell control
// starts as the window manager leaves it but is switched back on at the first key: there it says
// nothing about who is heard, so the desktop is known by its name.
constexpr std::string_view BellAnsweringDesktops[] = {"GNOME Shell", "Mutter"};

// The bell check's own connection to the X server, so that none of its questions waits on Qt's.
class BellLine {
public:
    explicit BellLine(std::string display) : display_(std::move(display)) {}

    BellRinger check(xcb_window_t window, bool ring) {
        if (!open())
            return BellRinger::Unavailable;
        xcb_connection_t* c = connection_.get();
        // Read first, so that a server that refuses the extension to us gets no bell to refuse.
        const auto controlsAsked = xcb_xkb_get_controls(c, XCB_XKB_ID_USE_CORE_KBD);
        const auto checkAsked = xcb_get_property(c, 0, root_, wmCheck_, XCB_ATOM_WINDOW, 0, 1);
        xcb_generic_error_t* error = nullptr;
        const Reply<xcb_xkb_get_controls_reply_t> controls(
            xcb_xkb_get_controls_reply(c, controlsAsked, &error), &std::free);
        std::free(error);
        const Reply<xcb_get_property_reply_t> check(xcb_get_property_reply(c, checkAsked, nullptr),
                                                    &std::free);
        if (!controls)
            return BellRinger::Unavailable;
        if (ring) {
            const xcb_void_cookie_t rung = xcb_xkb_bell_checked(
                c, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_BELL_CLASS_DFLT_XI_CLASS, XCB_XKB_ID_DFLT_XI_ID,
                0, false, false, 0, 0, XCB_ATOM_NONE, window);
            if (xcb_generic_error_t* refused = xcb_request_check(c, rung)) {
                std::free(refused);
                return BellRinger::Unavailable;
            }
        }
        const bool serverSounds = controls->enabledControls & XCB_XKB_BOOL_CTRL_AUDIBLE_BELL_MASK;
        return serverSounds && !answeringDesktop(check.get()) ? BellRinger::ServerSounds
                                                              : BellRinger::DesktopHandles;
    }

private:
    bool open() {
        if (connection_ && !xcb_connection_has_error(connection_.get()))
            return xkb_;
        int screen = 0;
        connection_.reset(xcb_connect(display_.c_str(), &screen));
        xcb_connection_t* c = connection_.get();
        xkb_ = false;
        if (xcb_connection_has_error(c))
            return false;
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (; roots.rem && screen > 0; --screen)
            xcb_screen_next(&roots);
        if (!roots.rem)
            return false;
        root_ = roots.data->root;
        wmCheck_ = atom(c, "_NET_SUPPORTING_WM_CHECK");
        wmName_ = atom(c, "_NET_WM_NAME");
        utf8_ = atom(c, "UTF8_STRING");
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_xkb_id);
        if (!extension || !extension->present)
            return false;
        const Reply<xcb_xkb_use_extension_reply_t> use(
            xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr), &std::free);
        xkb_ = use && use->supported;
        return xkb_;
    }

    // The window manager, where it is one that answers bells itself: the window its
    // _NET_SUPPORTING_WM_CHECK names must name itself there too (one that has died leaves the root
    // window's property behind), and its _NET_WM_NAME says which it is.
    bool answeringDesktop(const xcb_get_property_reply_t* rootCheck) {
        xcb_connection_t* c = connection_.get();
        const auto window = [](const xcb_get_property_reply_t* reply) -> xcb_window_t {
            if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
                xcb_get_property_value_length(reply) != 4)
                return XCB_WINDOW_NONE;
            return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        };
        const xcb_window_t wm = window(rootCheck);
        if (wm == XCB_WINDOW_NONE)
            return false;
        const auto checkAsked = xcb_get_property(c, 0, wm, wmCheck_, XCB_ATOM_WINDOW, 0, 1);
        const auto nameAsked = xcb_get_property(c, 0, wm, wmName_, utf8_, 0, 64);
        const Reply<xcb_get_property_reply_t> check(xcb_get_property_reply(c, checkAsked, nullptr),
                                                    &std::free);
        const Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(c, nameAsked, nullptr),
                                                   &std::free);
        if (window(check.get()) != wm || !name || name->type != utf8_ || name->format != 8)
            return false;
        const std::string_view named(
            static_cast<const char*>(xcb_get_property_value(name.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
        return std::find(std::begin(BellAnsweringDesktops), std::end(BellAnsweringDesktops),
                         named) != std::end(BellAnsweringDesktops);
    }

    const std::string display_;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_{nullptr,
                                                                             &xcb_disconnect};
    bool xkb_ = false;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t wmCheck_ = XCB_ATOM_NONE, wmName_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE;
};

} // namespace

BellCheck bellCheck() {
    auto* native = x11();
    Display* display = native ? native->display() : nullptr;
    if (!display)
        return [](quintptr, bool) { return BellRinger::Unavailable; };
    // Shared only so that the check can be copied; it is called on one thread.
    auto line = std::make_shared<BellLine>(XDisplayString(display));
    return [line](quintptr window, bool ring) {
        return line->check(static_cast<xcb_window_t>(window), ring);
    };
}

void plainBeep() { QApplication::beep(); }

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

bool fillsScreen() { return false; }

void holdWhileHidden(QTimer&) {} // a window out of sight still gets its ticks

} // namespace ui::desktop
