// What the game asks of the window system beneath Qt. One implementation a platform, chosen by
// the build from src/platform: x11/ where the X11 libraries are found, wasm/ in the browser,
// generic/ elsewhere, Windows among them.
#pragma once

#include "startup.h"
#include "windowplace.h"

#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>

class QTimer;
class QWidget;

namespace ui::desktop {

using startup::FailureLine;

// Before the QApplication exists: the platform Qt is to start, unless the user chose one with
// QT_QPA_PLATFORM. Where a display is asked first, whileWaiting gets the line to print should the
// start's bound pass during the wait, and at the end the one for Qt's start of the platform.
// Returns the line to end with where no platform can start.
std::optional<FailureLine> choosePlatform(void (*whileWaiting)(const FailureLine&));

// What a player reads when Qt cannot start its platform or make the window: what could not be
// opened, in Japanese and in English.
FailureLine startFailureLine();

enum class BellRinger {
    Unavailable,    // no such bell: not on this platform, or the server refuses it to the game
    ServerSounds,   // the server sounds it itself: no desktop answers bells
    DesktopHandles, // the desktop answers it: plays its player's choice, flashes the window, or
                    // stays silent where the player switched its bell off
};

// Rings the window system's bell for a window (its native id; 0 for none) and returns at once,
// asking nothing: only where bellCheck has found that the server takes it.
void ringBell(quintptr window);

// Tells who makes a bell heard, and where ring is true rings it for the window first. It asks the
// window system and waits for its answers, on a connection of its own, so it runs on the bell's
// thread, never the window's. Made on the window's thread, then called on one other thread only.
// Empty where the platform has no bell to ask about.
using BellCheck = std::function<BellRinger(quintptr window, bool ring)>;
BellCheck bellCheck();

// The platform's plain beep, where nothing else rings: Qt's, or in a browser, which gives Qt none,
// a short tone through the page's audio. Returns at once.
void plainBeep();

// The window's names as the window system's older readers want them. Call once the window has
// its native handle, before it is mapped.
void nameWindow(QWidget& window);

// The frame the window manager draws around window (a top-level widget, its native window made),
// title bar included, as far as it has told it: none where it has not, or not yet. One look, and
// no wait for the window manager.
std::optional<FrameExtents> frameExtents(QWidget& window);

// Asks the window manager for the frame it will give window, where a running one offers to tell
// it before the window is mapped, and from then on calls told, on the window's thread, each time
// the frame is set, changes or goes. False where the platform tells no frame this way: the frame
// is then Qt's, once the window shows (QWindow::frameMargins).
bool watchFrame(QWidget& window, std::function<void(std::optional<FrameExtents>)> told);

// Whether the window is all the player sees, as a page in a browser is: then it has no frame, and
// the whole layout fills the screen, scaled up as well as down by one factor, centred, and fitted
// again whenever the screen changes size. Elsewhere the window opens at the layout's place.
bool fillsScreen();

// Where the platform delivers a running timer's ticks late and unevenly, or not at all, while the
// player cannot see the window (a hidden browser tab), the clock holds still for that time and
// goes on from where it stood once the window is seen again. Nothing elsewhere.
void holdWhileHidden(QTimer& clock);

} // namespace ui::desktop
