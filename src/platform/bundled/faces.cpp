// The faces the game carries, where the platform has none of the free ones (Windows, the
// browser's page): a folder beside the program, so that the installed game and the unpacked zip
// alike find it.
#include "faces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace ui::faces {

std::optional<std::set<std::string>> offer() {
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(dir.filePath(file));
    return std::nullopt; // Qt knows them now, and is asked
}

} // namespace ui::faces
