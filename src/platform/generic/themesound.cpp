// Where the build has no libcanberra: no theme's bell, and the bell is the desktop's or Qt's.
#include "themesound.h"

namespace ui {

SoundWorker::Play themeBellSound() { return {}; }

} // namespace ui
