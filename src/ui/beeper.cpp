// The beep through libcanberra where it is built in, else through Qt.
#include "beeper.h"

#include <QApplication>

#ifdef IRODORI_HAVE_CANBERRA
#include <canberra.h>
#endif

namespace ui {

Beeper::~Beeper() {
#ifdef IRODORI_HAVE_CANBERRA
    if (context_)
        ca_context_destroy(context_);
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
    // Opened at the first beep rather than at start-up: the first frame does not need it.
    if (!context_ && ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        themeFailed_ = true;
        return false;
    }
    if (ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell-window-system", nullptr) ==
        CA_SUCCESS)
        return true;
    // Without a sound server or theme every later try fails the same way.
    ca_context_destroy(context_);
    context_ = nullptr;
    themeFailed_ = true;
    return false;
#else
    return false;
#endif
}

} // namespace ui
