// What the game asks of the window system beneath Qt. One implementation a platform, chosen by
// the build: desktop_x11.cpp where the X11 libraries are found, desktop_windows.cpp on Windows,
// desktop_generic.cpp elsewhere.
#pragma once

#include "startup.h"

#include <QMargins>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace ui::desktop {

using startup::FailureLine;

// Before the QApplication exists: the platform Qt is to start, unless the user chose one with
// QT_QPA_PLATFORM. Where a display is asked first, whileWaiting gets the line to print should the
// start's bound pass during the wait, and at the end the one for Qt's start of the platform.
// Returns the line to end with where no platform can start.
std::optional<FailureLine> choosePlatform(void (*whileWaiting)(const FailureLine&));

#ifndef Q_OS_WIN // Windows always has its one platform, and a game started there has no terminal
// What a player reads when Qt cannot start its platform or make the window: what could not be
// opened, in Japanese and in English.
FailureLine startFailureLine();
#endif

enum class Bell {
    Unavailable,    // nothing rang: no such bell on this platform, or the server refused it
    ServerSounds,   // rang, and the server sounds it itself: no desktop is handling bells
    DesktopHandles, // rang, and the desktop plays its user's choice or flashes the window
};

// Rings the window system's bell for window's top-level window (none when window is null) and
// returns at once.
Bell ringBell(const QWidget* window);

// The window's names as the window system's older readers want them. Call once the window has
// its native handle, before it is mapped.
void nameWindow(QWidget& window);

// The frame the window manager draws around window (a top-level widget), in the window's own
// pixels, title bar included: before the window is mapped as the window manager tells it when
// asked, after as it set it. Zero margins where it does not tell; before mapping, the window then
// corrects its place once it is shown.
QMargins frameExtents(QWidget& window);

} // namespace ui::desktop
