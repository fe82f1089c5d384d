// What the program sets up around its window: before the application object, and right after it.
#pragma once

namespace ui {

// The program's name, as Qt, the window manager and the desktop entry know it.
inline constexpr const char* ProgramName = "irodori-puzzle";

// Before the QApplication exists: no desktop settings (the window brings its own style, palette
// and fonts), and a platform that cannot start is reported in one line with exit status 1.
void prepareApplication();

// Right after the QApplication exists and before any widget: style, palette, fonts, names and
// Qt's own texts in Japanese, so that the window looks and reads the same on every desktop.
void setUpApplication();

} // namespace ui
