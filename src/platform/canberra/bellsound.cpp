// The theme's bell through libcanberra (Linux and BSD desktops, whatever the window system),
// loaded at the first sound: linked in, it and the libraries it needs would load at every
// start-up, and on a desktop that handles bells itself it is never needed at all.
#include "bellsound.h"

#include <QLibrary>
#include <canberra.h>

#include <memory>

namespace ui {

namespace {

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

bool play(std::shared_ptr<ca_context>& context) {
    const Canberra* ca = canberra();
    if (!ca)
        return false;
    if (!context) {
        ca_context* created = nullptr;
        if (ca->create(&created) != CA_SUCCESS)
            return false;
        context.reset(created, ca->destroy);
    }
    if (ca->play(context.get(), 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr) == CA_SUCCESS)
        return true;
    // The next try starts afresh: the sound server may have gone away, or come back.
    context.reset();
    return false;
}

} // namespace

BellThread::Sound themeBellSound() {
    return [context = std::shared_ptr<ca_context>()]() mutable { return play(context); };
}

} // namespace ui
