// No bound on the start where nothing can keep it waiting: Windows always has its one platform,
// and the page in a browser has no display that could take the connection and never answer, nor a
// process limit, and a slow phone must not end a start that only loads.
#include "watchdog.h"

namespace ui::watchdog {

void start(std::string) {}
void expect(std::string) {}
void keep(std::string_view) {}
void stop() {}

} // namespace ui::watchdog
