// The window system beneath Qt where the game has no code of its own for it: Qt does it all.
#include "desktop.h"

namespace ui::desktop {

void choosePlatform() {}

FailureLine startFailureLine() {
    return {"ウィンドウを表示できませんでした", "the window could not be shown"};
}

Bell ringBell(const QWidget*) { return Bell::Unavailable; }

void nameWindow(QWidget&) {}

QMargins frameExtents(QWidget&) { return {}; }

bool fillsScreen() { return false; }

void holdWhileHidden(QTimer&) {} // a window out of sight still gets its ticks

} // namespace ui::desktop
