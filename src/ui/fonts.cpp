// Font substitution for the layout's Japanese fonts.
#include "fonts.h"

#include "layout.h"

#include <QFont>
#include <QFontDatabase>

#ifdef IRODORI_BUNDLED_FONTS
#include <QCoreApplication>
#include <QDir>
#endif

#include <map>
#include <string>

namespace ui {

namespace {

// Free faces with the same metrics or feel as the ones the layout names.
constexpr struct {
    const char* layout;
    const char* substitute;
} Substitutes[] = {
    {PGothic, "IPAPGothic"},
    {Mincho, "IPAMincho"},
    {Pop, "MotoyaLMaru"},
};

} // namespace

void addBundledFonts() {
#ifdef IRODORI_BUNDLED_FONTS
    // A folder beside the program, so that the installed game and the unpacked zip alike find it.
    const QDir dir(QCoreApplication::applicationDirPath() +
                   QStringLiteral("/" IRODORI_BUNDLED_FONTS));
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(dir.filePath(file));
#endif
}

void installFontSubstitutes() {
    for (const auto& s : Substitutes)
        QFont::insertSubstitution(QString::fromUtf8(s.layout), QString::fromUtf8(s.substitute));
}

QString familyFor(const char* layoutFamily) {
    static std::map<std::string, QString> resolved;
    const auto [it, added] = resolved.try_emplace(layoutFamily);
    if (added) {
        const QString name = QString::fromUtf8(layoutFamily);
        it->second = QFontDatabase::hasFamily(name) ? name : QFont::substitute(name);
    }
    return it->second;
}

} // namespace ui
