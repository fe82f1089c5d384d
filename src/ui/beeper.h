// The system beep: the window system's bell, which a desktop may answer with a flash of the
// window, and the sound theme's bell where no desktop answers it.
#pragma once

#include "soundworker.h"

class QWidget;

namespace ui {

class Beeper {
public:
    Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // The window whose bell rings, so that a desktop can flash it; it must outlive the beeper.
    void setWindow(const QWidget* window) { window_ = window; }

    // Starts the sound and returns at once, whatever the sound server does.
    void beep();

    // How many times beep() ran; the tests count the beeps through it.
    int count() const { return count_; }

private:
    bool playThemeBell();

    const QWidget* window_ = nullptr;
    SoundWorker themeBell_;
    int count_ = 0;
};

} // namespace ui
