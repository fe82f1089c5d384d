// The window system beneath Qt where the game has no code of its own for it: Qt does it all. On
// Windows its one platform plugin starts wherever the game does, its beep is the system's default
// sound (MessageBeep), which the player's sound scheme and the visual notifications for sounds
// apply to, and the taskbar and Alt+Tab take the caption and icon that Qt sets.
#include "desktop.h"

#include <QApplication>

namespace ui::desktop {

std::optional<FailureLine> choosePlatform(void (*)(const FailureLine&)) { return std::nullopt; }

FailureLine startFailureLine() {
    return {"ウィンドウを表示できませんでした", "the window could not be shown"};
}

void ringBell(quintptr) {}

BellCheck bellCheck() { return {}; }

void plainBeep() { QApplication::beep(); }

void nameWindow(QWidget&) {}

// Where Qt alone knows the frame, it reads it once the window is shown (frameMargins).
std::optional<FrameExtents> frameExtents(QWidget&) { return std::nullopt; }

bool watchFrame(QWidget&, std::function<void(std::optional<FrameExtents>)>) { return false; }

bool fillsScreen() { return false; }

void holdWhileHidden(QTimer&) {} // a window out of sight still gets its ticks

} // namespace ui::desktop
