// The window system beneath Qt where the game has no code of its own for it: Qt does it all.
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

std::optional<FrameExtents> frameExtents(QWidget&) { return std::nullopt; }

bool watchFrame(QWidget&, std::function<void(std::optional<FrameExtents>)>) { return false; }

bool fillsScreen() { return false; }

void holdWhileHidden(QTimer&) {} // a window out of sight still gets its ticks

} // namespace ui::desktop
