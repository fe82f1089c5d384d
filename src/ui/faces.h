// The faces the window is offered, as each platform has them: its room's faces.cpp.
#pragma once

#include <optional>
#include <set>
#include <string>

namespace ui::faces {

// Makes the window's faces known to Qt: where Qt draws with fontconfig's, only those and one face
// for each script they lack, so that Qt does not list every face of the machine before its first
// paint (the user's own fontconfig rules all stay); where the game carries its faces, those. Once,
// before Qt first looks at the fonts. Returns which of the layout's own families are installed,
// where the platform knows without asking Qt.
std::optional<std::set<std::string>> offer();

} // namespace ui::faces
