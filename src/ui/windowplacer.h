// The window's place as the desktop tells its facts: each fact, as Qt and the window system bring
// it, handed to the place keeper, and the window moved, sized and scaled as the keeper says.
#pragma once

#include "placekeeper.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QScreen>

#include <functional>

class QWidget;

namespace ui {

class WindowPlacer : public QObject {
    Q_OBJECT

public:
    // Places window (a top-level widget) on the screen its layout's place falls on, makes its
    // native window and asks the window manager for the frame. Where the window is all the player
    // sees (desktop::fillsScreen), it has no frame and fills the screen's area instead, fitted
    // anew as the area changes. rescale lays the window's controls out at a new scale.
    WindowPlacer(QWidget& window, std::function<void(double scale)> rescale);

    const WindowPlace& place() const { return fills_ ? filled_ : keeper_.place(); }

    // The frame the window manager has told by now, which Qt's events bring only once the event
    // loop runs: one look, no wait.
    void catchUp();
    // Before the window is mapped, by the program (not as the player restores it).
    void showing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(const std::optional<WindowPlace>& place);
    void followScreen(QScreen* screen);
    void screenChanged();
    PlaceKeeper::Time now() const;

    QWidget& window_;
    std::function<void(double)> rescale_;
    const bool fills_;   // the window fills the screen, as a browser page
    WindowPlace filled_; // and where it does so now
    QElapsedTimer clock_;
    PlaceKeeper keeper_;
    double scale_ = 1;           // the scale the window's controls are laid out at
    QPointer<QScreen> screen_;   // the screen the window is on, as Qt has it
    bool frameFromQt_ = false;   // the platform tells no frame itself: Qt's, once shown
    bool qtFrameToRead_ = false; // and that has not been read yet
};

} // namespace ui
