// The system beep: the desktop's bell, which it answers as its player set it (a sound, a flash of
// the window, or silence), and the sound theme's bell where no desktop answers it.
#pragma once

#include "bellthread.h"
#include "desktop.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ui {

class Bell {
public:
    // What a beep is made of. The tests stand in their own desktop, sound and bell.
    struct Parts {
        std::function<void(quintptr window)> ring =
            desktop::ringBell;    // the desktop's bell, at once
        desktop::BellCheck check; // who answers the bell, asked on the bell's thread
        BellThread::Sound sound;  // the theme's bell; none where the build has no theme sounds
        // With neither a check nor a sound there is nothing for the bell's thread to do, and
        // none is started: every beep is the last resort's.
        std::function<void()> lastResort; // where nothing else rings: Qt's, the server's core bell
        std::chrono::steady_clock::duration retryDelay = BellThread::DefaultRetryDelay;
        BellThread::StartThread startThread = BellThread::startDetached;
    };

    Bell(); // the window system's, the theme's and Qt's
    explicit Bell(Parts parts);
    ~Bell();
    Bell(const Bell&) = delete;
    Bell& operator=(const Bell&) = delete;

    // The window whose bell rings, so that a desktop can flash it; it must outlive the bell.
    void setWindow(const QWidget* window) { window_ = window; }

    // Rings and returns at once, whatever the desktop and the sound server do.
    void beep();

    // How many times beep() ran; the tests count the beeps through it.
    int count() const { return count_; }

private:
    struct Shared;
    static BellThread::Sound soundOfBeep(std::shared_ptr<Shared> shared, desktop::BellCheck check,
                                         BellThread::Sound sound);

    const QWidget* window_ = nullptr;
    std::function<void(quintptr)> ring_;
    std::function<void()> lastResort_;
    QObject lastResortContext_; // where the bell's thread asks for the last resort: ours
    std::shared_ptr<Shared> shared_;
    std::optional<BellThread> thread_;
    int count_ = 0;
};

} // namespace ui
