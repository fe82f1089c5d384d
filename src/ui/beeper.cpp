// The beep through libcanberra where it is built in, else through Qt.
#include "beeper.h"

#include <QApplication>

#ifdef IRODORI_HAVE_CANBERRA
#include <QLibrary>
#include <canberra.h>
#endif

namespace ui {

#ifdef IRODORI_HAVE_CANBERRA
namespace {

// libcanberra, loaded at the first beep: linked in, it and the libraries it needs would load at
// every start-up for a sound most games never make in their first seconds.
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

} // namespace
#endif

Beeper::~Beeper() {
#ifdef IRODORI_HAVE_CANBERRA
    if (context_)
        canberra()->destroy(context_);
#endif
}

void Beeper::beep() {
    ++count_;
    if (!playThemeBell())
        QApplication::beep();
}

bool Beeper::playThemeBell() {
#ifdef IRODORI_HAVE_CANBERRA
    if (themeFailed_)
        return false;
    const Canberra* ca = canberra();
    if (!ca) {
        themeFailed_ = true;
        return false;
    }
    if (!context_ && ca->create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        themeFailed_ = true;
        return false;
    }
    if (ca->play(context_, 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr) == CA_SUCCESS)
        return true;
    // Without a sound server or theme every later try fails the same way.
    ca->destroy(context_);
    context_ = nullptr;
    themeFailed_ = true;
    return false;
#else
    return false;
#endif
}

} // namespace ui
