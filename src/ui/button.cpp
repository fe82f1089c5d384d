// The push button of a window scaled down.
#include "button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

void Button::setTight(bool tight) {
    if (tight == tight_)
        return;
    tight_ = tight;
    update();
}

void Button::paintEvent(QPaintEvent* event) {
    if (!tight_) {
        QPushButton::paintEvent(event);
        return;
    }
    // The style's bevel as ever, then the text centred on the whole button and never cut off:
    // the style would draw it only inside its edge and margins.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip | Qt::TextShowMnemonic, text());
}

} // namespace ui
