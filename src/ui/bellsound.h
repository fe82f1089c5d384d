// The sound theme's bell, "bell-window-system", through libcanberra where the build has it.
#pragma once

#include "bellthread.h"

namespace ui {

// The sound that plays the theme's bell once and tells whether it did, for a BellThread: it may
// block for as long as the sound server likes. Empty where the build has no libcanberra.
BellThread::Sound themeBellSound();

} // namespace ui
