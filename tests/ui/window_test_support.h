// Helpers the window tests share: finding controls and reading back what they show.
#pragma once

#include "application.h"
#include "form1.h"
#include "picturebox.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace support {

// The window tests' one environment, set before Qt starts unless the caller has set it: the
// offscreen platform on a screen of a common desktop size, where the window opens at its layout's
// place, and silent beeps (the tests count beeps, they do not listen for them). So ctest,
// valgrind and a run by hand see the same window.
inline const bool environmentSet = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" QT_TESTCASE_SOURCEDIR "/screen-1280x1024.json");
    if (!qEnvironmentVariableIsSet("CANBERRA_DRIVER"))
        qputenv("CANBERRA_DRIVER", "null");
    return true;
}();

// A test of the window as the player has it: the application set up once, and for each test
// function a fresh window, shown.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::setUpApplication(*qApp); }
    void init() {
        window = std::make_unique<ui::Form1>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

protected:
    std::unique_ptr<ui::Form1> window;
};

// How many pixels of two pictures of one size differ: a pixel differs when one of its channels,
// alpha included, is off by more than tolerance. Pixels that expected shows fainter than
// faintestAlpha are left out (a pixmap's premultiplied alpha loses their colour). Where picture
// is given it gets the differing pixels in red over a faded copy of expected.
inline int differingPixels(const QImage& expected, const QImage& actual, int tolerance,
                           QImage* picture = nullptr, int faintestAlpha = 0) {
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32);
    if (picture) {
        *picture = expected.convertToFormat(QImage::Format_RGB32);
        QPainter p(picture);
        p.fillRect(picture->rect(), QColor(255, 255, 255, 200));
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb e = a.pixel(x, y), g = b.pixel(x, y);
            if (qAlpha(e) < faintestAlpha)
                continue;
            const int worst = std::max({qAbs(qRed(e) - qRed(g)), qAbs(qGreen(e) - qGreen(g)),
                                        qAbs(qBlue(e) - qBlue(g)), qAbs(qAlpha(e) - qAlpha(g))});
            if (worst > tolerance) {
                ++differing;
                if (picture)
                    picture->setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    return differing;
}

// The room a label's text needs in a font, wrapped as the label wraps it; whole inside the box
// where it is no wider and no taller, but for half a pixel of the last line's descent, which no
// glyph reaches.
inline QSizeF neededFor(const QLabel& label, const QFont& font, const QString& text) {
    return QFontMetricsF(font, &label)
        .boundingRect(QRectF(QPointF(), label.size()), int(label.alignment()) | Qt::TextWordWrap,
                      text)
        .size();
}
inline bool fitsInBox(const QLabel& label, const QFont& font, const QString& text) {
    const QSizeF needed = neededFor(label, font, text);
    return needed.width() <= label.width() && needed.height() <= label.height() + 0.5;
}

// Whether a label's font has the size the layout gives it (in points, at the window's scale),
// or is smaller only where its text at that size would run past its box: by whole pixels, two at
// most (Windows' font engines run some texts wider than FreeType, for which the boxes were made).
inline bool sizeAsLaidOut(const QLabel& label, double points) {
    const double size = label.font().pointSizeF();
    if (qFuzzyCompare(size, points))
        return true;
    const double pixelsLess = (points - size) * 4 / 3; // a point is 4/3 pixel at 96 dots an inch
    if (pixelsLess < 0 || pixelsLess > 2 + 1e-9 ||
        std::abs(pixelsLess - std::round(pixelsLess)) > 1e-9)
        return false;
    QFont laidOut = label.font();
    laidOut.setPointSizeF(points);
    return !fitsInBox(label, laidOut, label.text());
}

inline std::string cell(const char* name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}

inline ui::PictureBox* box(const ui::Form1& w, const char* name, int i) {
    return qobject_cast<ui::PictureBox*>(w.control(cell(name, i)));
}

template <typename T>
T* as(const ui::Form1& w, const char* id) {
    return qobject_cast<T*>(w.control(id));
}

inline QString text(const ui::Form1& w, const char* id) {
    if (auto* edit = as<QLineEdit>(w, id))
        return edit->text();
    if (auto* label = as<QLabel>(w, id))
        return label->text();
    return {};
}

// The centre of a control, in the window's coordinates.
inline QPoint centreOf(const ui::Form1& w, const std::string& id) {
    QWidget* c = w.control(id);
    return c->mapTo(&w, c->rect().center());
}

// What the window shows at a point in its own (logical) coordinates, as 0x00BBGGRR.
inline core::Colour pixelAt(const QImage& shot, QPoint p) {
    const qreal ratio = shot.devicePixelRatio();
    const QPoint device(qRound((p.x() + 0.5) * ratio - 0.5), qRound((p.y() + 0.5) * ratio - 0.5));
    return ui::fromQColor(shot.pixelColor(device));
}

} // namespace support
