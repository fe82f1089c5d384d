// A label's font fitted to its box, where the platform's font engine would run the text past it.
#include "textfit.h"

#include <QFontMetricsF>
#include <QLabel>

namespace ui {

namespace {

// The layout's boxes hold their texts as FreeType draws the free faces. Windows' own engine, with
// its hinting at 100 %, runs some a little wider, so that a text wraps into one line more than its
// box holds, or two lines stand a pixel taller. The steps from the layout's font: a quarter pixel
// less between the characters at a time, to a pixel less; then the same a pixel smaller, to two.
constexpr double SpacingStep = 0.25;
constexpr int SpacingSteps = 4;
constexpr int SizeSteps = 2;

bool fits(const QLabel& label, const QFont& font) {
    const QRectF box(QPointF(), label.size());
    const QRectF needed =
        QFontMetricsF(font, &label)
            .boundingRect(box, int(label.alignment()) | Qt::TextWordWrap, label.text());
    // Half a pixel of the last line's descent may fall below the box: no glyph reaches that far.
    return needed.width() <= box.width() && needed.height() <= box.height() + 0.5;
}

} // namespace

QFont fittedToBox(const QWidget& w, const QFont& font) {
    const auto* label = qobject_cast<const QLabel*>(&w);
    if (!label || label->text().isEmpty() || fits(*label, font))
        return font;
    const double pixel = 72.0 / w.logicalDpiY(); // in points
    // A scaled-down window's fonts space their characters in percent of each advance: there a
    // step takes as many percent as a quarter pixel is of a full-width character, which most of
    // the labels' characters are.
    const bool percent = font.letterSpacingType() == QFont::PercentageSpacing;
    const double step = percent ? SpacingStep * 100 / (font.pointSizeF() / pixel) : SpacingStep;
    QFont candidate = font;
    for (int size = 0; size <= SizeSteps; ++size)
        for (int spacing = size == 0 ? 1 : 0; spacing <= SpacingSteps; ++spacing) {
            candidate = font;
            candidate.setPointSizeF(font.pointSizeF() - size * pixel);
            candidate.setLetterSpacing(percent ? QFont::PercentageSpacing : QFont::AbsoluteSpacing,
                                       font.letterSpacing() - spacing * step);
            if (fits(*label, candidate))
                return candidate;
        }
    return candidate; // the most that the steps allow
}

} // namespace ui
