// The beep: the keyboard-extension bell on X, the sound theme's bell through libcanberra where it
// is built in, and Qt's beep where neither is heard.
#include "beeper.h"

#include "desktop.h"

#include <QApplication>

#ifdef IRODORI_HAVE_CANBERRA
#include <QLibrary>
#include <canberra.h>

#include <memory>
#endif

namespace ui {

namespace {

#ifdef IRODORI_HAVE_CANBERRA
// libcanberra, loaded at the first beep that plays the theme's bell: linked in, it and the
// libraries it needs would load at every start-up, and on a desktop that handles bells itself
// it is never needed at all.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
};

const Canberra* canberra() {
    static const Canberra loaded = [] {
        QLibrary library(QStringLiteral("canberra"), 0);
        Canberra c;
        c.create = reinterpret_cast<decltype(c.create)>(library.resolve("ca_context_create"));
        c.play = reinterpret_cast<decltype(c.play)>(library.resolve("ca_context_play"));
        c.destroy = reinterpret_cast<decltype(c.destroy)>(library.resolve("ca_context_destroy"));
        return c;
    }();
    return loaded.create && loaded.play && loaded.destroy ? &loaded : nullptr;
}

// Plays the theme's bell once, on the sound worker: reaching the sound server may block.
bool playThroughCanberra(std::shared_ptr<ca_context>& context) {
    const Canberra* ca = canberra();
    if (!ca)
        return false;
    if (!context) {
        ca_context* created = nullptr;
        if (ca->create(&created) != CA_SUCCESS)
            return false;
        context.reset(created, ca->destroy);
    }
    if (ca->play(context.get(), 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr) ==
        CA_SUCCESS)
        return true;
    // The next try starts afresh: the sound server may have gone away, or come back.
    context.reset();
    return false;
}
#endif

SoundWorker::Play themeBell() {
#ifdef IRODORI_HAVE_CANBERRA
    return [context = std::shared_ptr<ca_context>()]() mutable {
        return playThroughCanberra(context);
    };
#else
    return [] { return false; };
#endif
}

} // namespace

Beeper::Beeper() : themeBell_(themeBell()) {}

void Beeper::beep() {
    ++count_;
    switch (desktop::ringBell(window_)) {
    case desktop::Bell::DesktopHandles:
        return; // the desktop plays its user's choice, or flashes the window
    case desktop::Bell::ServerSounds:
        playThemeBell(); // the server's own bell is heard where the theme's is missing
        return;
    case desktop::Bell::Unavailable:
        if (!playThemeBell())
            QApplication::beep();
        return;
    }
}

// False when the theme's bell is known not to sound: no libcanberra built in, or its last try
// failed. A sound the worker is still busy with counts as heard.
bool Beeper::playThemeBell() {
#ifdef IRODORI_HAVE_CANBERRA
    return themeBell_.play() != SoundWorker::Result::Failing;
#else
    return false;
#endif
}

} // namespace ui
