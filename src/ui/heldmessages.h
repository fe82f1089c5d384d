// Qt's messages held back while the application starts. If its platform or the window cannot
// start, Qt would print several lines, suggest reinstalling and abort with a core file; held, the
// player reads one line instead and the game ends with status 1.
#pragma once

#include <string>

namespace ui::heldmessages {

// From now on Qt's messages wait, each kept too for the start's bound to print should it pass; a
// fatal one prints the line that fatalLine gives (whole, its newline included) and ends the game
// with status 1 at once.
void hold(std::string (*fatalLine)());

// The messages held go out through Qt's own handler, which from then on prints every message and
// handles a fatal error as Qt does. Nothing where none were held.
void release();

} // namespace ui::heldmessages
