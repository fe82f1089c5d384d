// The window system beneath Qt on Windows, where Qt does what the game needs: its one platform
// plugin starts wherever the game does, and its beep is the system's default sound (MessageBeep),
// which the player's sound scheme and the visual notifications for sounds apply to.
#include "desktop.h"

#include <QApplication>

namespace ui::desktop {

std::optional<FailureLine> choosePlatform(void (*)(const FailureLine&)) { return std::nullopt; }

void ringBell(quintptr) {}

BellCheck bellCheck() { return {}; }

void plainBeep() { QApplication::beep(); }

// The taskbar and Alt+Tab take the window's caption and icon, which Qt sets.
void nameWindow(QWidget&) {}

// Windows tells the frame only once the window is shown, and Qt reads it then (frameMargins).
std::optional<FrameExtents> frameExtents(QWidget&) { return std::nullopt; }

bool watchFrame(QWidget&, std::function<void(std::optional<FrameExtents>)>) { return false; }

bool fillsScreen() { return false; }

void holdWhileHidden(QTimer&) {} // a window out of sight still gets its ticks

} // namespace ui::desktop
