// Where the build has no libcanberra: no theme's bell, and the bell is the desktop's or Qt's.
#include "bellsound.h"

namespace ui {

BellThread::Sound themeBellSound() { return {}; }

} // namespace ui
