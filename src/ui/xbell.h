// The X keyboard-extension bell, which a desktop answers with its user's choice of sound or
// flash of the window.
#pragma once

class QWidget;

namespace ui {

enum class XBell {
    Unavailable,    // not on X, or no keyboard extension: nothing rang
    ServerSounds,   // rang, and the server sounds its own bell: no desktop is handling bells
    DesktopHandles, // rang, with the server's audible bell switched off by a desktop
};

// Rings the bell for window's top-level window (none when window is null) and returns at once.
XBell ringXBell(const QWidget* window);

} // namespace ui
