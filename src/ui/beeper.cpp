// The beep: the window system's bell, the sound theme's bell, and Qt's beep where neither is
// heard.
#include "beeper.h"

#include "desktop.h"
#include "themesound.h"

#include <QApplication>

#include <mutex>

namespace ui {

// What the theme sound playing now needs from the window's thread when it fails: Qt's bell,
// where that sound was the beep's only one. Shared with the sound worker, which may outlive us.
struct Beeper::Fallback {
    std::mutex mutex;
    QObject* context = nullptr; // null once the beeper is gone
    bool wanted = false;
};

Beeper::Beeper() : fallback_(std::make_shared<Fallback>()) {
    fallback_->context = &fallbackContext_;
    SoundWorker::Play sound = themeBellSound();
    if (!sound)
        return;
    themeBell_ = std::make_unique<SoundWorker>([sound = std::move(sound), fallback = fallback_] {
        const bool played = sound();
        const std::lock_guard lock(fallback->mutex);
        if (!played && fallback->wanted && fallback->context)
            QMetaObject::invokeMethod(
                fallback->context, [] { QApplication::beep(); }, Qt::QueuedConnection);
        return played;
    });
}

Beeper::~Beeper() {
    const std::lock_guard lock(fallback_->mutex);
    fallback_->context = nullptr;
}

void Beeper::beep() {
    ++count_;
    switch (desktop::ringBell(window_)) {
    case desktop::Bell::DesktopHandles:
        return; // the desktop plays its user's choice, or flashes the window
    case desktop::Bell::ServerSounds:
        playThemeBell(false); // the server's own bell is heard where the theme's is missing
        return;
    case desktop::Bell::Unavailable:
        if (!playThemeBell(true))
            QApplication::beep();
        return;
    }
}

// False when the theme's bell is known not to sound: no theme sounds in this build, its last try
// failed, or no thread could be had for it. A sound that is started and then fails rings Qt's
// bell from the worker, where onlyBell says nothing else rang.
bool Beeper::playThemeBell(bool onlyBell) {
    if (!themeBell_)
        return false;
    {
        const std::lock_guard lock(fallback_->mutex);
        fallback_->wanted = onlyBell;
    }
    return themeBell_->play() != SoundWorker::Result::Failing;
}

} // namespace ui
