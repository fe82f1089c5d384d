// What the program sets up around its window: before the application object, right after it,
// and once the window is shown.
#pragma once

namespace ui {

// The program's name, as Qt, the window manager and the desktop entry know it.
inline constexpr const char* ProgramName = IRODORI_PROGRAM; // named by the build

// Before the QApplication exists: the platform, no desktop settings (the window brings its own
// style, palette and fonts), a scale Qt can live with, a search path for programs without the
// working directory, and Qt's messages held, so that a platform or window that cannot start is
// reported in one line with exit status 1; and a bound on the start, within which one that is
// stuck ends the same way.
void prepareApplication();

// Right after the QApplication exists and before any widget: style, palette, fonts, names and
// Qt's own texts in Japanese, so that the window looks and reads the same on every desktop.
void setUpApplication();

// Once the window is shown: the bound on the start ends, and the messages held since
// prepareApplication go out through Qt's own handler, which from then on prints every message and
// handles a fatal error as Qt does.
void releaseStartupMessages();

} // namespace ui
