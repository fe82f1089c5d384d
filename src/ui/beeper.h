// The system beep: the window system's bell, which a desktop may answer with a flash of the
// window, and the sound theme's bell where no desktop answers it.
#pragma once

#include "soundworker.h"

#include <QObject>

#include <memory>

class QWidget;

namespace ui {

class Beeper {
public:
    Beeper();
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // The window whose bell rings, so that a desktop can flash it; it must outlive the beeper.
    void setWindow(const QWidget* window) { window_ = window; }

    // Starts the sound and returns at once, whatever the sound server does.
    void beep();

    // How many times beep() ran; the tests count the beeps through it.
    int count() const { return count_; }

private:
    struct Fallback;

    bool playThemeBell(bool onlyBell);

    const QWidget* window_ = nullptr;
    QObject fallbackContext_; // where a failed theme sound rings Qt's bell: the window's thread
    std::shared_ptr<Fallback> fallback_;
    std::unique_ptr<SoundWorker> themeBell_; // none where the build has no theme sounds
    int count_ = 0;
};

} // namespace ui
