// No bound on the start in the browser: the page has no display that could take the connection
// and never answer, nor a process limit, and a slow phone must not end a start that only loads.
#include "watchdog.h"

namespace ui::watchdog {

void start(std::string) {}
void expect(std::string) {}
void keep(std::string_view) {}
void stop() {}

} // namespace ui::watchdog
