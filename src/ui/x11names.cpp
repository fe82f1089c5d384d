// WM_NAME through Xlib, on the display connection Qt itself uses.
#include "x11names.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(IRODORI_HAVE_X11) && QT_CONFIG(xcb)
#define IRODORI_X11_NAMES
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace ui {

void writeX11WindowName([[maybe_unused]] QWidget& window) {
#ifdef IRODORI_X11_NAMES
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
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
#endif
}

} // namespace ui
