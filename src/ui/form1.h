// The game's one window: every control of the layout, wired to the play operations.
#pragma once

#include "beeper.h"
#include "game.h"
#include "windowsurface.h"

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

// Style, palette, fonts and names that make the window look the same on every desktop; call once
// after the QApplication exists and before any widget.
void setUpApplication();

} // namespace ui
