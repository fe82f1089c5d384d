// The fonts the layout names, and the installed faces that stand in for them.
#pragma once

#include <QString>

namespace ui {

// Where Qt draws with fontconfig: offers Qt, in a configuration for this process alone, only the
// window's faces and one face for each script they lack, so that Qt does not list every face of
// the machine before its first paint. The user's own fontconfig rules all stay. Once, before Qt
// first looks at the fonts.
void offerOnlyTheWindowsFaces();

// Where the build bundles the free faces (on Windows, which has none of them), makes them known to
// Qt for this process; elsewhere the installed ones are used.
void addBundledFonts();

// Registers the free faces as substitutes for the layout's fonts; once, before any widget.
void installFontSubstitutes();

// The family to ask Qt for: the layout's own font where it is installed, else its substitute.
// Asking for a family that is not installed costs Qt a fontconfig fallback search for every font.
QString familyFor(const char* layoutFamily);

} // namespace ui
