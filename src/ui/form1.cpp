// The window: controls built from the layout table, events wired to the play operations.
#include "form1.h"

#include "button.h"
#include "desktop.h"
#include "layout.h"
#include "layoutatscale.h"
#include "lengthlimit.h"
#include "picturebox.h"
#include "windowicon.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// Qt's button and modifier flags in the numbering a press reports them with.
int buttonNumber(Qt::MouseButton button) {
    // The right button gives 2 and the middle one 4, so each known button has a bit of its own.
    // Any other, such as a side button, gives 0, and wire still passes that press on.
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
    // The bits add up: Shift with Alt gives 1 + 4 = 5. Other modifiers, such as Meta or the keypad
    // flag, are dropped.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

// The order of the steps matters: create fills byId_, which layOut, the tab order,
// collectSurfaceControls and wire all read, and wire also needs the timer and the pointers in
// controls_.
Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    bell_.setWindow(this); // a desktop may flash this window for a bell
    setWindowTitle(QString::fromUtf8(WindowCaption));
    // QImage only borrows the pixel array, at four bytes a pixel; the pixmap made from it holds
    // its own copy.
    const QImage icon(WindowIconPixels, WindowIconSize, WindowIconSize, WindowIconSize * 4,
                      QImage::Format_RGBA8888);
    setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    // First, so that the window manager has the building of the controls to answer in.
    placer_ = std::make_unique<WindowPlacer>(*this, [this](double scale) { layOut(scale); });

    // Among siblings Qt stacks the later one on top, so the table's order is also the drawing
    // order.
    for (const Control& c : controls()) // back to front, containers first
        create(c);
    placer_->catchUp(); // the window manager may have answered while they were built
    // Does nothing where the placer's callback has already laid the controls out at this scale.
    layOut(placer_->place().scale);

    std::vector<const Control*> focusable;
    for (const Control& c : controls())
        if (c.kind != Kind::Label)
            focusable.push_back(&c);
    // The sort is not stable, so controls sharing a focusOrder would come out in no promised
    // order.
    std::ranges::sort(focusable, {}, &Control::focusOrder);
    // Chains neighbours: A, B, C gives (A, B), then (B, C). Starting at 1 keeps k - 1 in range and
    // makes no call for an empty or single-entry list.
    for (std::size_t k = 1; k < focusable.size(); ++k)
        setTabOrder(byId_.at(focusable[k - 1]->id()), byId_.at(focusable[k]->id()));

    collectSurfaceControls();
    controls_.timer1 = new QTimer(this);
    // Starting before wire connects the timeout loses no tick, as ticks are delivered only once
    // control is back in the event loop.
    controls_.timer1->start(Timer1StartPeriod);
    desktop::holdWhileHidden(*controls_.timer1);

    wire();
    game_.InitClock();
    controls_.picture1[0]->setFocus();
}

void Form1::layOut(double scale) {
    if (byId_.empty() || scale == scale_)
        return; // not built yet, and laid out once they are; or laid out at this scale already
    // The swatch press handlers read this too, to turn a position into twips.
    scale_ = scale;
    layOutAt(byId_, scale);
}

void Form1::setVisible(bool visible) {
    // A browser page shows each window maximised; this one keeps the place fitted to the page.
    if (visible && desktop::fillsScreen())
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    QWidget::setVisible(visible);
}

// Runs again when the program hides and shows the window, so both calls below can happen more than
// once.
void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    desktop::nameWindow(*this); // the native window exists now and is not yet mapped
    if (!event->spontaneous())  // not a window the player restores
        placer_->showing();
}

// Null for an unknown id, where the lookups by at() in this class throw. The widget still belongs
// to its Qt parent.
QWidget* Form1::control(const std::string& id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

QWidget* Form1::create(const Control& c) {
    QWidget* parent = this;
    // A negative container means a direct child of the window; 3 means inside the Picture1 box of
    // index 3, which must exist already, or at() throws.
    if (c.container >= 0)
        parent = byId_.at(memberId("Picture1", c.container));
    // Changes one role in a copy of the widget's palette and sets it back, so the other roles keep
    // their colours.
    const auto colour = [](QWidget* w, QPalette::ColorRole role, core::Colour value) {
        QPalette pal = w->palette();
        pal.setColor(role, toQColor(value));
        w->setPalette(pal);
    };
    const QString text = QString::fromStdString(c.text);
    constexpr core::Colour Black = 0, White = 0x00FFFFFF;
    QWidget* w = nullptr;

    // Each kind must set w, which is used unchecked after the switch.
    switch (c.kind) {
    case Kind::PictureBox: {
        auto* box = new PictureBox(parent);
        if (c.background)
            box->setColour(*c.background);
        box->setRole(QString::fromStdString(c.role));
        w = box;
        break;
    }
    case Kind::Label: {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAlignment((c.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignTop);
        // Without this a child label leaves its background unpainted, and the Window colour set
        // below would not show.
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
        // Zero or less means no limit.
        if (c.maxLength > 0)
            LengthLimit::install(*edit, c.maxLength);
        w = edit;
        break;
    }
    case Kind::Button:
        w = new Button(text, parent);
        if (c.background)
            colour(w, QPalette::Button, *c.background);
        break;
    }

    w->setObjectName(QString::fromStdString(c.id()));
    if (!c.spokenName.empty()) {
        w->setAccessibleName(QString::fromStdString(c.spokenName));
        w->setAccessibleDescription(QString::fromStdString(c.spokenDescription));
    }
    // Ids must be unique: a second control with the same id would take over the entry, leaving the
    // first on the window but out of reach of layOut.
    byId_[c.id()] = w; // placed, sized and given its font by layOut
    return w;
}

// The casts are unchecked, so the layout table must give these ids the matching kinds; a missing
// id throws from at().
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
    const auto button = [this](const char* id) { return static_cast<QPushButton*>(byId_.at(id)); };
    connect(button("Command1"), &QPushButton::clicked, this, [this] { game_.SetProblem(); });
    connect(button("Command2"), &QPushButton::clicked, this, [this] { game_.ToggleAnswers(); });
    connect(button("Command3"), &QPushButton::clicked, this,
            [this] { game_.RaiseProblemNumber(); });
    connect(button("Command4"), &QPushButton::clicked, this,
            [this] { game_.LowerProblemNumber(); });

    for (int i = 0; i < core::BoardCellCount; ++i) {
        // A fresh copy for each pass, captured by value, so every box keeps its own index after
        // the loop ends.
        const auto index = static_cast<std::int16_t>(i);
        connect(controls_.picture1[i], &PictureBox::clicked, this,
                [this, index] { game_.PlaceColor(index); });
    }
    for (int i = 0; i < core::SwatchCount; ++i) {
        const auto index = static_cast<std::int16_t>(i);
        connect(controls_.picture2[i], &PictureBox::pressed, this,
                [this, index](Qt::MouseButton b, Qt::KeyboardModifiers m, QPointF p) {
                    // The scale is read when the press comes, not when it is wired, so the
                    // position stays right after the window is laid out at another scale.
                    game_.SelectSwatch(index, buttonNumber(b), shiftState(m),
                                       static_cast<float>(twipsAt(p.x(), scale_)),
                                       static_cast<float>(twipsAt(p.y(), scale_)));
                });
        connect(controls_.picture2[i], &PictureBox::clicked, this,
                [this, index] { game_.ShowSelectedColor(index); });
    }
    connect(controls_.timer1, &QTimer::timeout, this, [this] { game_.ClockTick(); });
}

} // namespace ui
