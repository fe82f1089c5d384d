// The window: controls built from the layout table, events wired to the play operations.
#include "form1.h"

#include "desktop.h"
#include "fonts.h"
#include "layout.h"
#include "picturebox.h"
#include "windowicon.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// At a scale, the size in whole pixels (at 96 dots per inch, where a point is 4/3 of a pixel)
// and rounded down: crisp, and never wider than its box, as a glyph's width rounds up.
double pointsAt(double points, double scale) {
    if (scale == 1)
        return points;
    return std::max(1.0, std::floor(points * 4 / 3 * scale + 1e-9)) * 3 / 4;
}

QFont fontOf(const Font& f, double scale) {
    QFont font = f.family ? QFont(familyFor(f.family)) : QApplication::font();
    font.setPointSizeF(pointsAt(f.points, scale));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    if (f.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, f.letterSpacing * scale);
    return font;
}

// A label's text as wide as the scale makes it, so that it breaks its lines where it does at
// full size: the smaller whole-pixel font runs narrower, and a little spacing makes up for that.
QFont labelFontAt(const Control& c, double scale) {
    QFont font = fontOf(c.font, scale);
    if (scale == 1 || c.kind != Kind::Label || c.text.empty())
        return font;
    const QString text = QString::fromStdString(c.text);
    const qreal wanted = QFontMetricsF(fontOf(c.font, 1)).horizontalAdvance(text) * scale;
    const qreal runs = QFontMetricsF(font).horizontalAdvance(text);
    if (wanted > runs)
        font.setLetterSpacing(QFont::AbsoluteSpacing,
                              font.letterSpacing() + (wanted - runs) / text.size());
    return font;
}

// The picture boxes' sunken edge at a scale: its two lines, or one in a much smaller window; no
// wider in a larger one.
int borderWidthAt(double scale) {
    return std::clamp(static_cast<int>(std::lround(PictureBox::BorderWidth * scale)), 1,
                      PictureBox::BorderWidth);
}

// A picture of the table in the window's own pixel format, and smaller for a window scaled down,
// smoothed once here rather than at each paint. Drawing any other format converts the picture at
// every paint, on thread-pool threads that may never start under a process limit.
QImage pictureAt(const Picture& p, double scale) {
    const QImage picture = QImage(p.pixels, p.width, p.height, p.width * 3, QImage::Format_RGB888)
                               .convertToFormat(QImage::Format_RGB32);
    if (scale == 1)
        return picture;
    return picture
        .scaled(std::max(1, static_cast<int>(std::lround(p.width * scale))),
                std::max(1, static_cast<int>(std::lround(p.height * scale))), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation)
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
    const QRect layoutPlace(toPixels(ClientLeft), toPixels(ClientTop), toPixels(ClientWidth),
                            toPixels(ClientHeight));
    const QScreen* screen = QGuiApplication::screenAt(layoutPlace.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (desktop::fillsScreen() && screen) {
        setWindowFlag(Qt::FramelessWindowHint);
        place_ = fillScreen(screen->availableGeometry());
        connect(screen, &QScreen::availableGeometryChanged, this, &Form1::fitToScreen);
    } else {
        place_ = screen ? placeOnScreen(screen->availableGeometry()) : WindowPlace{layoutPlace};
    }
    setGeometry(place_.client);
    if (screen && !desktop::fillsScreen()) {
        // The frame counts too, title bar included, where the window manager tells it now.
        frame_ = desktop::frameExtents(*this);
        if (!frame_.isNull()) {
            place_ = placeOnScreen(screen->availableGeometry(), frame_);
            setGeometry(place_.client);
        }
    }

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
    layOut();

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

WindowPlace placeOnScreen(const QRect& available, const QMargins& frame) {
    // Smaller than this, a window on a broken work area would be no use anyway.
    constexpr double MinimumScale = 0.25;
    const int layoutLeft = toPixels(ClientLeft), layoutTop = toPixels(ClientTop);
    // Where the client may lie: its frame in the area, but for the layout's own few pixels past
    // the area's left edge, which the frame's left border follows.
    const int lowestLeft = available.left() + std::min(layoutLeft, 0);
    const int lowestTop = available.top() + frame.top();
    const int rightEnd = available.left() + available.width() - frame.right();
    const int bottomEnd = available.top() + available.height() - frame.bottom();

    const double scale =
        std::max(MinimumScale, std::min({1.0, double(rightEnd - lowestLeft) / toPixels(ClientWidth),
                                         double(bottomEnd - lowestTop) / toPixels(ClientHeight)}));
    const QSize size(toPixels(ClientWidth, scale), toPixels(ClientHeight, scale));
    // Moved just enough; where even the smallest window is too large, its top-left stays shown.
    const auto within = [](int wanted, int lowest, int highest) {
        return std::max(lowest, std::min(wanted, highest));
    };
    return {QRect(QPoint(within(layoutLeft, lowestLeft, rightEnd - size.width()),
                         within(layoutTop, lowestTop, bottomEnd - size.height())),
                  size),
            scale};
}

WindowPlace fillScreen(const QRect& available) {
    const double scale = std::min(double(available.width()) / toPixels(ClientWidth),
                                  double(available.height()) / toPixels(ClientHeight));
    const QSize size(toPixels(ClientWidth, scale), toPixels(ClientHeight, scale));
    return {QRect(available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                               (available.height() - size.height()) / 2),
                  size),
            scale};
}

void Form1::fitToScreen() {
    if (screen())
        takePlace(fillScreen(screen()->availableGeometry()));
}

void Form1::layOut() {
    const double scale = place_.scale;
    const int border = borderWidthAt(scale);
    for (const Control& c : controls()) {
        QWidget* w = byId_.at(c.id());
        // By the first and the last pixel: the cells that overlap by one share that line still.
        const int left = toPixels(c.left, scale), top = toPixels(c.top, scale);
        const int right = toPixels(c.left + c.width - TwipsPerPixel, scale);
        const int bottom = toPixels(c.top + c.height - TwipsPerPixel, scale);
        const int inset = c.container >= 0 ? border : 0;
        w->setGeometry(left + inset, top + inset, right - left + 1, bottom - top + 1);
        w->setFont(labelFontAt(c, scale));
        if (auto* box = qobject_cast<PictureBox*>(w)) {
            box->setBorderWidth(border);
            if (c.picture)
                box->setPicture(pictureAt(*c.picture, scale));
        }
    }
}

void Form1::setVisible(bool visible) {
    // A browser page shows each window maximized; this one keeps the place fitted to the page.
    if (visible && desktop::fillsScreen())
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    QWidget::setVisible(visible);
}

void Form1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    desktop::nameWindow(*this); // the native window exists now and is not yet mapped
    // Where the window manager told no frame in advance, the frame is known once the window
    // shows: the place is corrected then, once.
    if (frame_.isNull() && !frameChecked_ && windowHandle() && !desktop::fillsScreen()) {
        frameChecked_ = true;
        windowHandle()->installEventFilter(this);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        correctForFrame();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::correctForFrame() {
    // The window manager's own word where there is one: Qt's frameMargins may count a frame's
    // invisible borders (metacity's are 26 px wide).
    QMargins frame = desktop::frameExtents(*this);
    if (frame.isNull())
        frame = windowHandle()->frameMargins();
    if (frame.isNull() || !screen())
        return;
    frame_ = frame;
    // Unchanged where it fits, frame and all, where it opened.
    takePlace(placeOnScreen(screen()->availableGeometry(), frame));
}

void Form1::takePlace(const WindowPlace& place) {
    if (place == place_)
        return;
    const bool rescale = place.scale != place_.scale;
    place_ = place;
    if (rescale)
        layOut();
    setGeometry(place_.client);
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
            edit->setMaxLength(c.maxLength);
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
                    const double twips = TwipsPerPixel / place_.scale;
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
