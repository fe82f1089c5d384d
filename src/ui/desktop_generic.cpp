// The window system beneath Qt where the game has no code of its own for it: Qt does it all.
#include "desktop.h"

namespace ui::desktop {

std::optional<FailureLine> choosePlatform(void (*)(const FailureLine&)) { return std::nullopt; }

FailureLine startFailureLine() {
    return {"ウィンドウを表示できませんでした", "the window could not be shown"};
}

void ringBell(quintptr) {}

BellCheck bellCheck() {
    return [](quintptr, bool) { return Bell::Unavailable; };
}

void nameWindow(QWidget&) {}

std::optional<FrameExtents> frameExtents(QWidget&) { return std::nullopt; }

bool watchFrame(QWidget&, std::function<void(std::optional<FrameExtents>)>) { return false; }

} // namespace ui::desktop
