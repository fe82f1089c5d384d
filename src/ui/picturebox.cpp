// The picture-box cell.
#include "picturebox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace ui {

QColor toQColor(core::Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

core::Colour fromQColor(const QColor& colour) {
    return static_cast<core::Colour>(colour.red()) |
           static_cast<core::Colour>(colour.green()) << 8 |
           static_cast<core::Colour>(colour.blue()) << 16;
}

core::Colour PictureBox::faceColour() {
    return fromQColor(QApplication::palette().color(QPalette::Button));
}

QString colourName(core::Colour colour) {
    switch (colour) {
    case core::Red:
        return QStringLiteral("赤");
    case core::Blue:
        return QStringLiteral("青");
    case core::Yellow:
        return QStringLiteral("黄");
    case core::Green:
        return QStringLiteral("緑");
    case core::EmptyColour:
        return QStringLiteral("灰色");
    case core::LightGreen:
        return QStringLiteral("薄緑");
    default:
        return colour == PictureBox::faceColour() ? QStringLiteral("色なし")
                                                  : toQColor(colour).name();
    }
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), colour_(faceColour()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setColour(core::Colour colour) {
    if (colour == colour_)
        return;
    colour_ = colour;
    updateAccessibleName();
    update();
}

void PictureBox::setRole(const QString& role) {
    role_ = role;
    updateAccessibleName();
}

void PictureBox::updateAccessibleName() {
    if (!role_.isEmpty())
        setAccessibleName(role_ + QStringLiteral("：") + colourName(colour_));
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r.adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth),
               toQColor(colour_));

    // The classic sunken edge: shadow and dark shadow above and left, highlight and light below
    // and right. Filled rectangles stay sharp at any scale.
    const QPalette& pal = palette();
    const auto edge = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
        const QRect e = r.adjusted(inset, inset, -inset, -inset);
        p.fillRect(QRect(e.left(), e.top(), e.width(), 1), topLeft);
        p.fillRect(QRect(e.left(), e.top(), 1, e.height()), topLeft);
        p.fillRect(QRect(e.left(), e.bottom(), e.width(), 1), bottomRight);
        p.fillRect(QRect(e.right(), e.top() + 1, 1, e.height() - 1), bottomRight);
    };
    edge(0, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    edge(1, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    clickPending_ = event->button() == Qt::LeftButton;
    emit pressed(event->button(), event->modifiers(), event->position());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !clickPending_)
        return;
    clickPending_ = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click starts nothing, and its release makes no click.
    event->accept();
    clickPending_ = false;
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

} // namespace ui
