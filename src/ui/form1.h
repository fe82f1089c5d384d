// The game's one window: every control of the layout, wired to the play operations.
#pragma once

#include "bell.h"
#include "game.h"
#include "layoutatscale.h"
#include "windowplacer.h"
#include "windowsurface.h"

#include <QWidget>

#include <memory>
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
    const Bell& bell() const { return bell_; }
    // The layout's scale on this screen: 1, or less where the window would not fit.
    double scale() const { return scale_; }
    core::Game& game() { return game_; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* create(const Control& c);
    void layOut(double scale);
    void collectSurfaceControls();
    void wire();

    ControlWidgets byId_;
    double scale_ = 0; // the controls are laid out at; none before they are built
    std::unique_ptr<WindowPlacer> placer_; // where the window is, as the desktop's facts say
    WindowSurface::Controls controls_;
    Bell bell_;
    WindowSurface surface_{controls_, bell_};
    core::Game game_{surface_};
};

} // namespace ui
