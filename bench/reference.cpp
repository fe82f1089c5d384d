// The floor the game's start-up is measured against: its window's widgets, fonts and texts, no
// game.
#include "layout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using ui::Control;
using ui::Kind;

constexpr const char* Gothic = "IPAPGothic";

// The free faces the game draws the layout's faces in.
QString installedFamily(const std::string& family) {
    if (family == ui::Mincho)
        return QStringLiteral("IPAMincho");
    if (family == ui::Pop)
        return QStringLiteral("MotoyaLMaru");
    return QString::fromLatin1(Gothic);
}

QColor bgr(core::Colour c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QWidget* make(const Control& c, QWidget* parent) {
    // The text the game's start-up writes into the clock.
    const QString text =
        c.name == "Text3" ? QStringLiteral(" 0: 0:-1") : QString::fromStdString(c.text);
    const bool centre = c.align == ui::Align::Centre;
    switch (c.kind) {
    case Kind::PictureBox: {
        auto* box = new QFrame(parent);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setLineWidth(2);
        box->setFocusPolicy(Qt::StrongFocus); // the game's cells take the focus too
        return box;
    }
    case Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop | (centre ? Qt::AlignHCenter : Qt::AlignLeft));
        label->setAutoFillBackground(true);
        return label;
    }
    case Kind::TextBox: {
        auto* edit = new QLineEdit(text, parent);
        edit->setFrame(true);
        if (centre)
            edit->setAlignment(Qt::AlignCenter);
        return edit;
    }
    case Kind::Button:
        return new QPushButton(text, parent);
    }
    return nullptr;
}

void style(QWidget* w, const Control& c) {
    const ui::Rect r = ui::pixelsAt(c, 1);
    w->setGeometry(r.x, r.y, r.width, r.height);
    if (c.font.family) {
        QFont font(installedFamily(c.font.family));
        font.setPointSizeF(c.font.points);
        font.setBold(c.font.bold);
        font.setItalic(c.font.italic);
        if (c.font.letterSpacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, c.font.letterSpacing);
        w->setFont(font);
    }
    if (c.background || c.foreground) {
        QPalette pal = w->palette();
        const QPalette::ColorRole back = c.kind == Kind::TextBox  ? QPalette::Base
                                         : c.kind == Kind::Button ? QPalette::Button
                                                                  : QPalette::Window;
        const QPalette::ColorRole fore = c.kind == Kind::TextBox  ? QPalette::Text
                                         : c.kind == Kind::Button ? QPalette::ButtonText
                                                                  : QPalette::WindowText;
        if (c.background) {
            pal.setColor(back, bgr(*c.background));
            w->setAutoFillBackground(c.kind == Kind::PictureBox || c.kind == Kind::Label);
        }
        if (c.foreground)
            pal.setColor(fore, bgr(*c.foreground));
        w->setPalette(pal);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QString::fromLatin1(Gothic), 9)); // the buttons' face

    QWidget window;
    window.setWindowTitle(QStringLiteral("参照ウィンドウ"));
    window.setFixedSize(ui::toPixels(ui::ClientWidth), ui::toPixels(ui::ClientHeight));

    // In the game's focus order, so that the same control takes the focus when the window opens.
    std::vector<const Control*> order;
    for (const Control& c : ui::controls())
        order.push_back(&c);
    std::ranges::stable_sort(order, {}, &Control::focusOrder);
    std::map<std::string, QWidget*> made;
    for (const Control* c : order) {
        QWidget* parent =
            c->container < 0 ? &window : made.at(ui::memberId("Picture1", c->container));
        QWidget* w = make(*c, parent);
        style(w, *c);
        made[c->id()] = w;
    }
    // The game has its clock's timer; here it exists and never runs.
    QTimer timer;
    timer.setInterval(100);

    window.show();
    return app.exec();
}
