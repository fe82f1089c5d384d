// The picture-box cell.
#include "picturebox.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

#include <algorithm>

namespace ui {

namespace {

// Which control took each mouse press. Qt makes a quick second press within a few pixels of the
// first a double-click even when the two fell on different controls (two neighbouring cells),
// and then delivers it only as a double-click; a box must know where the first press went.
class PressWatch : public QObject {
public:
    using QObject::QObject;

    // Whether the double-click now arriving at box began with a press on that same box.
    bool startedOn(const QObject* box) const { return previous_ == box; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // The window sees each press before its widget does; only the widgets count.
        const auto type = event->type();
        if (receiver->isWidgetType() &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
            previous_ = last_;
            last_ = receiver;
        }
        return false;
    }

private:
    QPointer<QObject> last_;
    QPointer<QObject> previous_;
};

const PressWatch* pressWatch() {
    static QPointer<PressWatch> watch;
    if (!watch) {
        watch = new PressWatch(qApp);
        qApp->installEventFilter(watch);
    }
    return watch;
}

} // namespace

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
    pressWatch();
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

void PictureBox::setVisible(bool visible) {
    QWidget::setVisible(visible);
    updateAccessibleName();
}

void PictureBox::updateAccessibleName() {
    if (role_.isEmpty())
        return;
    // A hidden answer cell keeps its colour to itself, or a screen reader would tell the solution.
    setAccessibleName(isHidden() ? role_ : role_ + QStringLiteral("：") + colourName(colour_));
}

void PictureBox::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PictureBox::setBorderWidth(int width) {
    borderWidth_ = std::clamp(width, 1, BorderWidth);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const int b = borderWidth_;
    const QRect inner = r.adjusted(b, b, -b, -b);
    p.fillRect(inner, toQColor(colour_));
    if (!picture_.isNull()) {
        p.setClipRect(inner);
        p.drawImage(inner.topLeft(), picture_);
        p.setClipping(false);
    }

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
    if (b > 1) // a thin edge keeps its outer line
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
    if (!pressWatch()->startedOn(this)) {
        mousePressEvent(event); // the first press fell elsewhere: this one is a press of its own
        return;
    }
    // The second press of a double-click starts nothing, and its release makes no click.
    event->accept();
    clickPending_ = false;
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

} // namespace ui
