// The window: controls built from the layout table, events wired to the play operations.
#include "form1.h"

#include "fonts.h"
#include "layout.h"
#include "picturebox.h"
#include "windowicon.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

QFont fontOf(const Font& f) {
    QFont font = f.family ? QFont(familyFor(f.family)) : QApplication::font();
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    if (f.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, f.letterSpacing);
    return font;
}

QString cellName(int i) {
    return QStringLiteral("%1行 %2列").arg(i / 4 + 1).arg(i % 4 + 1);
}

QString roleOf(const Control& c) {
    if (c.name == "Picture1")
        return QStringLiteral("マス ") + cellName(c.index);
    if (c.name == "Picture3")
        return QStringLiteral("答え ") + cellName(c.index);
    if (c.name == "Picture2")
        return c.index == core::Indicator ? QStringLiteral("選択色")
                                    : QStringLiteral("色見本 %1").arg(c.index + 1);
    return QStringLiteral("絵");
}

// Qt's button and modifier flags in the numbering a press reports them with.
int buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

void setUpApplication() {
    // A fixed style and palette, so that a desktop theme cannot change the look.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    installFontSubstitutes();
    QApplication::setFont(QFont(familyFor(PGothic), 9));

    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    QApplication::setApplicationVersion(QString::fromUtf8(ApplicationVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.irodori.IrodoriPuzzle"));
}

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(WindowCaption));
    const QImage icon(WindowIconPixels, WindowIconSize, WindowIconSize, WindowIconSize * 4,
                      QImage::Format_RGBA8888);
    setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    setGeometry(toPixels(ClientLeft), toPixels(ClientTop), toPixels(ClientWidth),
                toPixels(ClientHeight));

    // Labels lie behind every other control. Within each group the table runs front to back
    // and a later sibling is drawn in front, so create from the back; containers first.
    const auto& table = controls();
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->kind == Kind::Label)
            create(*it);
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->kind != Kind::Label && it->container < 0)
            create(*it);
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->container >= 0)
            create(*it);

    std::vector<const Control*> focusable;
    for (const auto& c : table)
        if (c.kind != Kind::Label)
            focusable.push_back(&c);
    std::sort(focusable.begin(), focusable.end(),
              [](const Control* a, const Control* b) { return a->focusOrder < b->focusOrder; });
    for (std::size_t k = 1; k < focusable.size(); ++k)
        setTabOrder(byId_.at(focusable[k - 1]->id()), byId_.at(focusable[k]->id()));

    collectSurfaceControls();
    controls_.timer1 = new QTimer(this);
    controls_.timer1->start(Timer1StartPeriod);

    wire();
    game_.InitClock();
    controls_.picture1[0]->setFocus();
}

QWidget* Form1::control(const std::string& id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

QWidget* Form1::create(const Control& c) {
    QWidget* parent = this;
    int inset = 0;
    if (c.container >= 0) {
        parent = byId_.at(memberId("Picture1", c.container));
        inset = PictureBox::BorderWidth;
    }
    const auto colour = [](QWidget* w, QPalette::ColorRole role, core::Colour value) {
        QPalette pal = w->palette();
        pal.setColor(role, toQColor(value));
        w->setPalette(pal);
    };
    const QString text = QString::fromStdString(c.text);
    constexpr core::Colour Black = 0, White = 0x00FFFFFF;
    QWidget* w = nullptr;

    switch (c.kind) {
    case Kind::PictureBox: {
        auto* box = new PictureBox(parent);
        if (c.background)
            box->setColour(*c.background);
        box->setRole(roleOf(c));
        w = box;
        break;
    }
    case Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAlignment((c.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        label->setAutoFillBackground(true);
        if (c.background)
            colour(label, QPalette::Window, *c.background);
        colour(label, QPalette::WindowText, c.foreground.value_or(Black));
        w = label;
        break;
    }
    case Kind::TextBox: {
        auto* edit = new QLineEdit(text, parent);
        edit->setAlignment(c.align == Align::Centre ? Qt::AlignCenter : Qt::AlignLeft);
        colour(edit, QPalette::Base, c.background.value_or(White));
        colour(edit, QPalette::Text, c.foreground.value_or(Black));
        w = edit;
        break;
    }
    case Kind::Button:
        w = new QPushButton(text, parent);
        if (c.background)
            colour(w, QPalette::Button, *c.background);
        break;
    }

    w->setObjectName(QString::fromStdString(c.id()));
    w->setFont(fontOf(c.font));
    w->setGeometry(toPixels(c.left) + inset, toPixels(c.top) + inset, toPixels(c.width),
                   toPixels(c.height));
    byId_[c.id()] = w;
    return w;
}

void Form1::collectSurfaceControls() {
    const auto box = [this](const char* name, int i) {
        return static_cast<PictureBox*>(byId_.at(memberId(name, i)));
    };
    for (int i = 0; i < core::BoardCellCount; ++i) {
        controls_.picture1[i] = box("Picture1", i);
        controls_.picture3[i] = box("Picture3", i);
    }
    for (int i = 0; i < core::SwatchCount; ++i)
        controls_.picture2[i] = box("Picture2", i);
    controls_.text1 = static_cast<QLineEdit*>(byId_.at("Text1"));
    controls_.text2 = static_cast<QLineEdit*>(byId_.at("Text2"));
    controls_.text3 = static_cast<QLineEdit*>(byId_.at("Text3"));
    controls_.label3 = static_cast<QLabel*>(byId_.at("Label3"));
    controls_.label14 = static_cast<QLabel*>(byId_.at("Label14"));
}

void Form1::wire() {
    const auto button = [this](const char* id) {
        return static_cast<QPushButton*>(byId_.at(id));
    };
    connect(button("Command1"), &QPushButton::clicked, this, [this] { game_.SetProblem(); });
    connect(button("Command2"), &QPushButton::clicked, this, [this] { game_.ToggleAnswers(); });
    connect(button("Command3"), &QPushButton::clicked, this,
            [this] { game_.RaiseProblemNumber(); });
    connect(button("Command4"), &QPushButton::clicked, this,
            [this] { game_.LowerProblemNumber(); });

    for (int i = 0; i < core::BoardCellCount; ++i) {
        const auto index = static_cast<std::int16_t>(i);
        connect(controls_.picture1[i], &PictureBox::clicked, this,
                [this, index] { game_.PlaceColor(index); });
    }
    for (int i = 0; i < core::SwatchCount; ++i) {
        const auto index = static_cast<std::int16_t>(i);
        connect(controls_.picture2[i], &PictureBox::pressed, this,
                [this, index](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
                    game_.SelectSwatch(index, buttonNumber(b), shiftState(m),
                                       static_cast<float>(p.x() * TwipsPerPixel),
                                       static_cast<float>(p.y() * TwipsPerPixel));
                });
        connect(controls_.picture2[i], &PictureBox::clicked, this,
                [this, index] { game_.ShowSelectedColor(index); });
    }
    connect(controls_.timer1, &QTimer::timeout, this, [this] { game_.ClockTick(); });
}

} // namespace ui
