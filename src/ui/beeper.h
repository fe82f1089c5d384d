// The system beep: the desktop sound theme's bell, or the window system's bell without one.
#pragma once

struct ca_context;

namespace ui {

class Beeper {
public:
    Beeper() = default;
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // Starts the sound and returns at once.
    void beep();

    // How many times beep() ran; the tests count the beeps through it.
    int count() const { return count_; }

private:
    bool playThemeBell();

    ca_context* context_ = nullptr;
    bool themeFailed_ = false;
    int count_ = 0;
};

} // namespace ui
