// The keyboard-extension bell on the X connection Qt uses; built only where xcb-xkb is found.
#include "xbell.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(IRODORI_HAVE_XCB_XKB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
// The header names a member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <memory>
#endif

namespace ui {

XBell ringXBell(const QWidget* window) {
#if defined(IRODORI_HAVE_XCB_XKB) && QT_CONFIG(xcb)
    // Other platforms may answer for the interface too (offscreen does, without a connection).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return XBell::Unavailable;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return XBell::Unavailable;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return XBell::Unavailable;

    // Read first, so that a server that refuses the extension to us gets no bell to refuse.
    xcb_generic_error_t* error = nullptr;
    const std::unique_ptr<xcb_xkb_get_controls_reply_t, decltype(&std::free)> controls(
        xcb_xkb_get_controls_reply(
            connection, xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD), &error),
        &std::free);
    std::free(error);
    if (!controls)
        return XBell::Unavailable;

    const xcb_window_t id = window ? static_cast<xcb_window_t>(window->window()->internalWinId())
                                   : xcb_window_t{XCB_WINDOW_NONE};
    xcb_xkb_bell(connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_BELL_CLASS_DFLT_XI_CLASS,
                 XCB_XKB_ID_DFLT_XI_ID, 0 /* the base volume */, false /* force sound */,
                 false /* event only */, 0 /* default pitch */, 0 /* default duration */,
                 XCB_ATOM_NONE, id);
    xcb_flush(connection);
    return controls->enabledControls & XCB_XKB_BOOL_CTRL_AUDIBLE_BELL_MASK ? XBell::ServerSounds
                                                                           : XBell::DesktopHandles;
#else
    Q_UNUSED(window);
    return XBell::Unavailable;
#endif
}

} // namespace ui
