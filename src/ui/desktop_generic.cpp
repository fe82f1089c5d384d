// The window system beneath Qt where the game has no code of its own for it: Qt does it all.
#include "desktop.h"

namespace ui::desktop {

std::optional<FailureLine> choosePlatform(void (*)(const FailureLine&)) { return std::nullopt; }

FailureLine startFailureLine() {
    return {"ウィンドウを表示できませんでした", "the window could not be shown"};
}

Bell ringBell(const QWidget*) { return Bell::Unavailable; }

void nameWindow(QWidget&) {}

QMargins frameExtents(QWidget&) { return {}; }

} // namespace ui::desktop
