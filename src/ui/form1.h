// The game's one window: every control of the layout, wired to the play operations.
#pragma once

#include "beeper.h"
#include "game.h"
#include "windowsurface.h"

#include <QRect>
#include <QWidget>

#include <map>
#include <string>

class QTimer;

namespace ui {

struct Control;

class Form1 : public QWidget {
    Q_OBJECT

public:
    // Builds every control, then runs InitClock, so the clock is stopped before any event.
    explicit Form1(QWidget* parent = nullptr);

    // The control the layout names "Picture1(3)" or "Label3"; nullptr for an unknown name.
    QWidget* control(const std::string& id) const;
    QTimer* timer1() const { return controls_.timer1; }
    const Beeper& beeper() const { return beeper_; }
    core::Game& game() { return game_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* create(const Control& c);
    void collectSurfaceControls();
    void wire();

    std::map<std::string, QWidget*> byId_;
    WindowSurface::Controls controls_;
    Beeper beeper_;
    WindowSurface surface_{controls_, beeper_};
    core::Game game_{surface_};
};

// Where the window opens: its layout place, unless that puts its bottom or right edge outside the
// screen's available area (the work area, without panels); then moved up and left just enough,
// but never past the area's top-left corner.
QRect placeOnScreen(const QRect& window, const QRect& available);

} // namespace ui
