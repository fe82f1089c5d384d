// Windows draws the faces itself, and the tests' offscreen platform with Qt's own FreeType and no
// fontconfig: neither as the references hold them.
#include "fontstack.h"

std::optional<QString> fontStack() { return std::nullopt; }
