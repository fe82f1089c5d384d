// What the game asks of the window system beneath Qt. One implementation a platform, chosen by
// the build: desktop_x11.cpp where the X11 libraries are found, desktop_windows.cpp on Windows,
// desktop_wasm.cpp in the browser, desktop_generic.cpp elsewhere.
#pragma once

#include <QMargins>
#include <QtGlobal>

#include <string>

class QTimer;
class QWidget;

namespace ui::desktop {

// Before the QApplication exists: the platform Qt is to start, unless the user chose one with
// QT_QPA_PLATFORM.
void choosePlatform();

#ifndef Q_OS_WIN // Windows always has its one platform, and a game started there has no terminal
// What a player reads when Qt cannot start its platform or make the window: what could not be
// opened, in Japanese and in English.
struct FailureLine {
    std::string japanese;
    std::string english;
};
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

// Whether the window is all the player sees, as a page in a browser is: then it has no frame, and
// the whole layout fills the screen, scaled up as well as down by one factor, centred, and fitted
// again whenever the screen changes size. Elsewhere the window opens at the layout's place.
bool fillsScreen();

// Where the platform delivers a running timer's ticks late and unevenly, or not at all, while the
// player cannot see the window (a hidden browser tab), the clock holds still for that time and
// goes on from where it stood once the window is seen again. Nothing elsewhere.
void holdWhileHidden(QTimer& clock);

} // namespace ui::desktop
