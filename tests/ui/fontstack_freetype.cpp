// The font stack where Qt draws with the system's FreeType.
#include "fontstack.h"

#include <QLibraryInfo>
#include <QVersionNumber>

#include <ft2build.h>
#include FT_FREETYPE_H

std::optional<QString> fontStack() {
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library library = nullptr;
    // The library reports its loaded version only through an initialised handle; if that fails,
    // the zeros stay and the name ends in "freetype0.0".
    if (FT_Init_FreeType(&library) == 0) {
        FT_Library_Version(library, &major, &minor, &patch);
        FT_Done_FreeType(library);
    }
    const QVersionNumber qt = QLibraryInfo::version();
    // Patch numbers are dropped: Qt 6.4.2 with FreeType 2.12.1 gives "qt6.4-freetype2.12".
    return QStringLiteral("qt%1.%2-freetype%3.%4")
        .arg(qt.majorVersion())
        .arg(qt.minorVersion())
        .arg(major)
        .arg(minor);
}
