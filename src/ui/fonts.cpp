// The faces the window draws with: the layout's Japanese fonts or their substitutes, and the few
// faces Qt is offered beside them.
#include "fonts.h"

#include "faces.h"

#include <QFont>
#include <QFontDatabase>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace ui {

namespace {

// Once the window's faces are offered: which of the layout's own fonts are installed. Qt would
// otherwise be asked, at the cost of a fontconfig substitution for each.
std::optional<std::set<std::string>> installedLayoutFamilies;

} // namespace

void offerOnlyTheWindowsFaces() { installedLayoutFamilies = faces::offer(); }

void installFontSubstitutes() {
    for (const auto& s : FontSubstitutes)
        QFont::insertSubstitution(QString::fromUtf8(s.layout), QString::fromUtf8(s.substitute));
}

QString familyFor(const char* layoutFamily) {
    static std::map<std::string, QString> resolved;
    const auto [it, added] = resolved.try_emplace(layoutFamily);
    if (added) {
        const QString name = QString::fromUtf8(layoutFamily);
        const bool installed = installedLayoutFamilies
                                   ? installedLayoutFamilies->count(layoutFamily) > 0
                                   : QFontDatabase::hasFamily(name);
        it->second = installed ? name : QFont::substitute(name);
    }
    return it->second;
}

} // namespace ui
