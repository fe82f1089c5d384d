// The process where the system tells no encoding of a terminal (a Windows game has no terminal),
// and PATH is no POSIX list of directories: the failure line goes out in UTF-8, PATH stays.
#include "process.h"

namespace ui::process {

std::string terminalEncoding() { return {}; }

std::optional<std::string> inEncoding(const std::string& text, const std::string&) { return text; }

void searchAbsoluteDirectoriesOnly() {}

} // namespace ui::process
