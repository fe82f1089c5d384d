// The faces where Qt finds them itself: the machine's, all of them.
#include "faces.h"

namespace ui::faces {

std::optional<std::set<std::string>> offer() { return std::nullopt; }

} // namespace ui::faces
