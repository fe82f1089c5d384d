// The window's controls at a scale, from the layout's own rules for each box, font and picture.
#include "layoutatscale.h"

#include "button.h"
#include "fonts.h"
#include "layout.h"
#include "picturebox.h"
#include "textfit.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

namespace ui {

namespace {

QFont fontOf(const Font& f, double scale) {
    QFont font = f.family ? QFont(familyFor(f.family)) : QApplication::font();
    const ScaledFont scaled = fontAt(f, scale);
    font.setPointSizeF(scaled.points);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    if (scaled.percentSpacing)
        font.setLetterSpacing(QFont::PercentageSpacing, scaled.spacing);
    else if (scaled.spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, scaled.spacing);
    return font;
}

// A picture of the table in the window's own pixel format, and smaller for a window scaled down,
// smoothed once here rather than at each paint. Drawing any other format converts the picture at
// every paint, on thread-pool threads that may never start under a process limit.
QImage pictureAt(const Picture& p, double scale) {
    const QImage picture = QImage(p.pixels, p.width, p.height, p.width * 3, QImage::Format_RGB888)
                               .convertToFormat(QImage::Format_RGB32);
    if (scale == 1)
        return picture;
    const Size size = pictureSizeAt(p, scale);
    return picture.scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

void layOutAt(const ControlWidgets& widgets, double scale) {
    const int border = borderWidthAt(scale);
    for (const Control& c : controls()) {
        QWidget* w = widgets.at(c.id());
        const Rect r = pixelsAt(c, scale);
        const int inset = c.container >= 0 ? border : 0;
        w->setGeometry(r.x + inset, r.y + inset, r.width, r.height);
        w->setFont(fittedToBox(*w, fontOf(c.font, scale)));
        if (auto* box = qobject_cast<PictureBox*>(w)) {
            box->setBorderWidth(border);
            if (c.picture)
                box->setPicture(pictureAt(*c.picture, scale));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Smaller, a text box's own edge and margins would cut its digits off: without its
            // two pixels of margin on each side (which QLineEdit always keeps), and where the
            // picture boxes' edge is one line, without an edge of its own.
            edit->setTextMargins(scale < 1 ? QMargins(-2, 0, -2, 0) : QMargins());
            edit->setFrame(border == BoxBorderWidth);
        } else if (auto* button = qobject_cast<Button*>(w)) {
            button->setTight(border < BoxBorderWidth);
        }
    }
}

} // namespace ui
