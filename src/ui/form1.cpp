// The window: controls built from the layout table, events wired to the play operations.
#include "form1.h"

#include "button.h"
#include "desktop.h"
#include "fonts.h"
#include "layout.h"
#include "lengthlimit.h"
#include "picturebox.h"
#include "textfit.h"
#include "windowicon.h"
#include "windowplace.h"

#include <QApplication>
#include <QFont>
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

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    beeper_.setWindow(this); // a desktop may flash this window for a bell
    setWindowTitle(QString::fromUtf8(WindowCaption));
    const QImage icon(WindowIconPixels, WindowIconSize, WindowIconSize, WindowIconSize * 4,
                      QImage::Format_RGBA8888);
    setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    // First, so that the window manager has the building of the controls to answer in.
    placer_ = std::make_unique<WindowPlacer>(*this, [this](double scale) { layOut(scale); });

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
    placer_->catchUp(); // the window manager may have answered while they were built
    layOut(placer_->place().scale);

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
    desktop::holdWhileHidden(*controls_.timer1);

    wire();
    game_.InitClock();
    controls_.picture1[0]->setFocus();
}

void Form1::layOut(double scale) {
    if (byId_.empty() || scale == scale_)
        return; // not built yet, and laid out once they are; or laid out at this scale already
    scale_ = scale;
    const int border = borderWidthAt(scale);
    for (const Control& c : controls()) {
        QWidget* w = byId_.at(c.id());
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

void Form1::setVisible(bool visible) {
    // A browser page shows each window maximised; this one keeps the place fitted to the page.
    if (visible && desktop::fillsScreen())
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    QWidget::setVisible(visible);
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    desktop::nameWindow(*this); // the native window exists now and is not yet mapped
    if (!event->spontaneous())  // not a window the player restores
        placer_->showing();
}

QWidget* Form1::control(const std::string& id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

QWidget* Form1::create(const Control& c) {
    QWidget* parent = this;
    if (c.container >= 0)
        parent = byId_.at(memberId("Picture1", c.container));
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
        box->setRole(QString::fromStdString(c.role));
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
    byId_[c.id()] = w; // placed, sized and given its font by layOut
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
    const auto button = [this](const char* id) { return static_cast<QPushButton*>(byId_.at(id)); };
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
                    // In the layout's twips, whatever the window's scale.
                    const double twips = TwipsPerPixel / scale_;
                    game_.SelectSwatch(index, buttonNumber(b), shiftState(m),
                                       static_cast<float>(p.x() * twips),
                                       static_cast<float>(p.y() * twips));
                });
        connect(controls_.picture2[i], &PictureBox::clicked, this,
                [this, index] { game_.ShowSelectedColor(index); });
    }
    connect(controls_.timer1, &QTimer::timeout, this, [this] { game_.ClockTick(); });
}

} // namespace ui
