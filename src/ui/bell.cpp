// The beep. The window's thread rings the desktop's bell at once wherever the server is known to
// take it, and hands the rest to the bell's thread: asking who answers the bell (which waits on
// the window system), ringing it the first time, and the theme's bell where no desktop answers.
// Qt's bell is the last resort, where neither rings.
#include "bell.h"

#include "bellsound.h"

#include <QApplication>
#include <QWidget>

#include <mutex>

namespace ui {

// What the window's thread and the bell's thread share; the bell's thread may outlive us.
struct Bell::Shared {
    enum class Keyboard { Unknown, Rings, Refused }; // whether the server takes the bell from us

    std::mutex mutex;
    Keyboard keyboard = Keyboard::Unknown;
    quintptr window = 0;        // the beep's window, for the bell's thread
    bool rungAlready = false;   // the window's thread rang the beep's bell itself
    QObject* context = nullptr; // where the last resort rings; null once the bell is gone
    std::function<void()> lastResort;

    // From the bell's thread: Qt's bell, on the window's thread.
    void askLastResort() {
        const std::lock_guard lock(mutex);
        if (context)
            QMetaObject::invokeMethod(context, lastResort, Qt::QueuedConnection);
    }
};

namespace {

Bell::Parts realParts() {
    Bell::Parts parts;
    parts.check = desktop::bellCheck();
    parts.sound = themeBellSound();
    parts.lastResort = desktop::plainBeep;
    return parts;
}

} // namespace

// On the bell's thread, for every beep it is handed: false where the theme's bell failed, so that
// it is not tried again until the retry delay has passed.
BellThread::Sound Bell::soundOfBeep(std::shared_ptr<Shared> shared, desktop::BellCheck check,
                                    BellThread::Sound sound) {
    return [shared = std::move(shared), check = std::move(check), sound = std::move(sound)] {
        quintptr window = 0;
        bool rung = false;
        {
            const std::lock_guard lock(shared->mutex);
            window = shared->window;
            rung = shared->rungAlready;
        }
        const desktop::BellRinger bell =
            check ? check(window, !rung) : desktop::BellRinger::Unavailable;
        {
            const std::lock_guard lock(shared->mutex);
            shared->keyboard = bell == desktop::BellRinger::Unavailable ? Shared::Keyboard::Refused
                                                                        : Shared::Keyboard::Rings;
        }
        switch (bell) {
        case desktop::BellRinger::DesktopHandles:
            return true; // the desktop plays its player's choice, or flashes the window
        case desktop::BellRinger::ServerSounds:
            return !sound || sound(); // the server's own bell is heard where the theme's is missing
        case desktop::BellRinger::Unavailable:
            break;
        }
        const bool played = sound && sound();
        if (!played)
            shared->askLastResort();
        return played;
    };
}

Bell::Bell() : Bell(realParts()) {}

Bell::Bell(Parts parts)
    : ring_(std::move(parts.ring)), lastResort_(parts.lastResort),
      shared_(std::make_shared<Shared>()) {
    if (parts.check || parts.sound)
        thread_.emplace(soundOfBeep(shared_, std::move(parts.check), std::move(parts.sound)),
                        parts.retryDelay, std::move(parts.startThread));
    shared_->context = &lastResortContext_;
    shared_->lastResort = std::move(parts.lastResort);
}

Bell::~Bell() {
    const std::lock_guard lock(shared_->mutex);
    shared_->context = nullptr;
}

void Bell::beep() {
    ++count_;
    if (!thread_) {
        lastResort_();
        return;
    }
    const quintptr window = window_ ? window_->window()->internalWinId() : 0;
    bool rung = false;
    {
        const std::lock_guard lock(shared_->mutex);
        rung = shared_->keyboard == Shared::Keyboard::Rings;
        shared_->window = window;
        shared_->rungAlready = rung;
    }
    if (rung)
        ring_(window); // a request and no answer: the window never waits for the server
    // Where the bell's thread takes no part in this beep (still on the last sound, within the
    // retry delay, or no thread to be had) and no bell of the desktop's rang, Qt's bell does.
    if (thread_->play() != BellThread::Result::Started && !rung)
        lastResort_();
}

} // namespace ui
