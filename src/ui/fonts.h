// The fonts the layout names, and the installed faces that stand in for them.
#pragma once

#include "layout.h"

#include <QString>

namespace ui {

// Free faces with the same metrics or feel as the ones the layout names.
struct FontSubstitute {
    const char* layout;
    const char* substitute;
};
inline constexpr FontSubstitute FontSubstitutes[] = {
    {PGothic, "IPAPGothic"},
    {Mincho, "IPAMincho"},
    {Pop, "MotoyaLMaru"},
};

// Offers Qt the window's faces as the platform has them (faces.h). Once, before Qt first looks at
// the fonts.
void offerOnlyTheWindowsFaces();

// Registers the free faces as substitutes for the layout's fonts; once, before any widget.
void installFontSubstitutes();

// The family to ask Qt for: the layout's own font where it is installed, else its substitute.
// Asking for a family that is not installed costs Qt a fontconfig fallback search for every font.
QString familyFor(const char* layoutFamily);

} // namespace ui
