// The game's one window: every control of the layout, wired to the play operations.
#pragma once

#include "beeper.h"
#include "game.h"
#include "windowsurface.h"

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <map>
#include <string>

class QTimer;

namespace ui {

struct Control;

// Where the window opens, and at what size.
struct WindowPlace {
    QRect client;     // on the screen, in the window system's device-independent pixels
    double scale = 1; // of the whole layout: below 1 only where it would not fit otherwise, and
                      // above it only where the window fills the screen
    bool operator==(const WindowPlace&) const = default;
};

class Form1 : public QWidget {
    Q_OBJECT

public:
    // Builds every control, then runs InitClock, so the clock is stopped before any event.
    explicit Form1(QWidget* parent = nullptr);

    // The control the layout names "Picture1(3)" or "Label3"; nullptr for an unknown name.
    QWidget* control(const std::string& id) const;
    QTimer* timer1() const { return controls_.timer1; }
    const Beeper& beeper() const { return beeper_; }
    // The layout's scale on this screen: 1, or less where the window would not fit.
    double scale() const { return place_.scale; }
    core::Game& game() { return game_; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create(const Control& c);
    void layOut();
    void correctForFrame();
    void fitToScreen();
    void takePlace(const WindowPlace& place);
    void collectSurfaceControls();
    void wire();

    std::map<std::string, QWidget*> byId_;
    WindowPlace place_;
    QMargins frame_; // as the window manager told it before the window was shown; zero if not
    bool frameChecked_ = false; // once shown, where it had not told
    WindowSurface::Controls controls_;
    Beeper beeper_;
    WindowSurface surface_{controls_, beeper_};
    core::Game game_{surface_};
};

// Where the window opens in the screen's available area (the work area, without panels), with the
// window manager's frame around it: the layout's place and size whenever the framed window fits
// there. Else, first, the whole layout scaled down just enough for the framed window to fit, and
// then the window moved just enough for its frame to lie in the area, title bar included. Its
// left edge may lie beyond the area's as far as the layout puts it beyond the screen's, with the
// frame's left border.
WindowPlace placeOnScreen(const QRect& available, const QMargins& frame = {});

// Where a window that is all the player sees lies (desktop::fillsScreen): the whole layout scaled
// up or down by the one factor that makes it as large as the area allows, centred there.
WindowPlace fillScreen(const QRect& available);

} // namespace ui
