// A text box's limit that cuts only between characters.
#include "lengthlimit.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>

namespace ui {

LengthLimit::LengthLimit(int limit, QObject* parent) : QValidator(parent), limit(limit) {}

void LengthLimit::install(QLineEdit& box, int limit) {
    // The box itself drops what goes past twice the limit at once, so that a huge paste never
    // lands whole: that cut lies at least the limit beyond the validator's, which looks only at
    // the characters around its own.
    box.setMaxLength(2 * limit);
    box.setValidator(new LengthLimit(limit, &box));
}

QValidator::State LengthLimit::validate(QString& text, int& cursor) const {
    const auto excess = text.size() - limit;
    if (excess <= 0)
        return Acceptable; // any text the box can hold: typing into it changes nothing
    // What went in last ends at the cursor: a paste, a key, an input method's text. A text set
    // whole has the cursor at its end.
    const auto end = cursor >= excess ? cursor : text.size();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(end - excess);
    const auto start = characters.isAtBoundary() ? end - excess : characters.toPreviousBoundary();
    text.remove(start, end - start);
    cursor = static_cast<int>(start);
    return Acceptable;
}

} // namespace ui
