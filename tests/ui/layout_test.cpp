// The window as built: every control against the layout table, and the layout's own facts.
#include "application.h"
#include "layout.h"
#include "layout_facts.h"
#include "window_test_support.h"
#include "windowplace.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QTextLayout>

using namespace support;

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ui::setUpApplication(*qApp);
        window = std::make_unique<ui::Form1>();
        // A run on a platform at a desktop scale of its own (Windows at 120 or 144 DPI) names
        // the scale it means to measure at, so that it cannot measure at another unawares.
        if (const QByteArray ratio = qgetenv("IRODORI_DEVICE_PIXEL_RATIO"); !ratio.isEmpty())
            QCOMPARE(window->devicePixelRatioF(), ratio.toDouble());
    }

    void everyControlIsBuiltAsTheTableSays_data();
    void everyControlIsBuiltAsTheTableSays();
    void labelTextsFitTheirBoxes_data();
    void labelTextsFitTheirBoxes();
    void everyTextIsDrawnWhole_data();
    void everyTextIsDrawnWhole();
    void labelsBreakTheirLinesAsAtFullSize_data();
    void labelsBreakTheirLinesAsAtFullSize();
    void thePictureShrinksWithTheWindow();
    void theWindow();
    void theWindowOpensWhereItsPlaceFalls();
    void theWindowFitsItsScreenAsOneScaledLayout();
    void everyControlLiesWhereTheLayoutSays_data();
    void everyControlLiesWhereTheLayoutSays();
    void neighbouringCellsShareTheirBorderLine();
    void textsAsTheyStand();
    void frontToBackAndFocusOrder();
    void startUpState();
    void screenReadersHearWhatABoxShows();
    void screenReadersHearWhatTheTextBoxesAndArrowsAreFor();
    void qtsOwnTextsAreJapanese();

private:
    std::unique_ptr<ui::Form1> window;
};

namespace {

// The face each control draws with. A run on a system that has a face of the layout's own
// gothic names it (on Windows, ＭＳ Ｐゴシック is preferred to the free face).
QString installedFamily(const char* layoutFamily) {
    const std::string f = layoutFamily ? layoutFamily : "";
    if (f == ui::Mincho)
        return QStringLiteral("IPAMincho");
    if (f == ui::Pop)
        return QStringLiteral("MotoyaLMaru");
    // the layout's gothic, and the default font of the buttons
    const QString gothic = qEnvironmentVariable("IRODORI_INSTALLED_GOTHIC");
    return gothic.isEmpty() ? QStringLiteral("IPAPGothic") : gothic;
}

Qt::Alignment horizontal(ui::Align a) {
    return a == ui::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

} // namespace

void LayoutTest::everyControlIsBuiltAsTheTableSays_data() {
    QTest::addColumn<int>("row");
    for (std::size_t k = 0; k < ui::controls().size(); ++k)
        QTest::newRow(ui::controls()[k].id().c_str()) << static_cast<int>(k);
}

void LayoutTest::everyControlIsBuiltAsTheTableSays() {
    QFETCH(int, row);
    const ui::Control& c = ui::controls()[static_cast<std::size_t>(row)];
    QWidget* w = window->control(c.id());
    QVERIFY(w);

    QWidget* container = window.get();
    if (c.container >= 0)
        container = box(*window, "Picture1", c.container);
    QCOMPARE(w->parentWidget(), container);
    // At full size each twip value in whole pixels; in a window scaled down to fit a small
    // screen, its first and its last pixel rounded to the nearest.
    const double scale = window->scale();
    const auto px = [scale](int twips) { return int(std::lround(twips * scale / 15)); };
    const int inset = c.container < 0 ? 0 : box(*window, "Picture1", 0)->borderWidth();
    QCOMPARE(w->geometry(), QRect(QPoint(px(c.left), px(c.top)),
                                  QPoint(px(c.left + c.width - 15), px(c.top + c.height - 15)))
                                .translated(inset, inset));

    const QFont font = w->font();
    QCOMPARE(QFontInfo(font).family(), installedFamily(c.font.family));
    // At full size the table's; in a window scaled down, smaller by the scale, to a whole pixel at
    // most one below. A label's may be smaller still where its text would not fit its box.
    double points = c.font.points;
    if (scale != 1) {
        const double exact = c.font.points * 4 / 3 * scale;
        const double pixels = std::round(font.pointSizeF() * 4 / 3);
        QCOMPARE(font.pointSizeF() * 4 / 3, pixels);
        points = std::max(1.0, std::floor(exact + 1e-9)) * 3 / 4;
    }
    if (auto* label = qobject_cast<QLabel*>(w))
        QVERIFY2(
            sizeAsLaidOut(*label, points),
            qPrintable(QStringLiteral("%1 pt, laid out %2").arg(font.pointSizeF()).arg(points)));
    else
        QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), c.font.bold);
    QCOMPARE(font.italic(), c.font.italic);

    const auto face = ui::PictureBox::faceColour();
    const auto black = core::Colour{0};
    switch (c.kind) {
    case ui::Kind::PictureBox:
        QCOMPARE(qobject_cast<ui::PictureBox*>(w)->colour(), c.background.value_or(face));
        QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
        break;
    case ui::Kind::Label: {
        auto* label = qobject_cast<QLabel*>(w);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(ui::fromQColor(label->palette().color(QPalette::Window)),
                 c.background.value_or(face));
        QCOMPARE(ui::fromQColor(label->palette().color(QPalette::WindowText)),
                 c.foreground.value_or(black));
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, horizontal(c.align));
        QCOMPARE(label->text().toStdString(), c.text);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        break;
    }
    case ui::Kind::TextBox: {
        auto* edit = qobject_cast<QLineEdit*>(w);
        QCOMPARE(ui::fromQColor(edit->palette().color(QPalette::Base)), 0x00FFFFFFu);
        QCOMPARE(ui::fromQColor(edit->palette().color(QPalette::Text)),
                 c.foreground.value_or(black));
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, horizontal(c.align));
        if (c.name != "Text3") // start-up writes the clock there
            QCOMPARE(edit->text().toStdString(), c.text);
        QVERIFY(!edit->isReadOnly());
        break;
    }
    case ui::Kind::Button: {
        auto* button = qobject_cast<QPushButton*>(w);
        QCOMPARE(button->text().toStdString(), c.text);
        QCOMPARE(ui::fromQColor(button->palette().color(QPalette::Button)),
                 c.background.value_or(face));
        break;
    }
    }
}

void LayoutTest::labelTextsFitTheirBoxes_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    // Label13 runs past the window; a label with no text has nothing to fit (the texts test says
    // which labels those are).
    for (const auto& c : ui::controls())
        if (c.kind == ui::Kind::Label && c.name != "Label13" && !c.text.empty())
            QTest::newRow(c.id().c_str())
                << QString::fromStdString(c.id()) << QString::fromStdString(c.text);
    // A home page in Label11, as a build with one shows it: fifty of the widest letters.
    QTest::newRow("Label11, a long home page")
        << "Label11" << QStringLiteral("https://") + QString(41, QLatin1Char('w')) + '/';
    // The message line must hold the longest of its messages too.
    for (const char* message :
         {"お手つきを１０回したのでやり直しです。",
          "残念でした。　第 100問はタイムオーバーでした。", "正解です。時間は 9: 59: 59でした。"})
        QTest::newRow(message) << "Label3" << QString::fromUtf8(message);
}

void LayoutTest::labelTextsFitTheirBoxes() {
    QFETCH(QString, id);
    QFETCH(QString, text);
    auto* label = as<QLabel>(*window, id.toUtf8().constData());
    const QSizeF needed = neededFor(*label, label->font(), text);
    QVERIFY2(fitsInBox(*label, label->font(), text),
             qPrintable(QStringLiteral("needs %1×%2").arg(needed.width()).arg(needed.height())));
}

// What a control's text shows of itself: the box of the pixels that the text changes.
QRect inkOf(QWidget* w, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(w);
    auto* label = qobject_cast<QLabel*>(w);
    auto* button = qobject_cast<QPushButton*>(w);
    const auto shown = [&](const QString& t) {
        if (edit)
            edit->setText(t);
        else if (label)
            label->setText(t);
        else
            button->setText(t);
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QString before = edit ? edit->text() : label ? label->text() : button->text();
    const QImage with = shown(text), without = shown(QString());
    shown(before);
    QRect ink;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The same text drawn in the same font where nothing cuts it off: on one line, or wrapped at a
// label's width.
QRect inkUncut(const QFont& font, const QString& text, int wrapAt) {
    QImage canvas(wrapAt > 0 ? wrapAt + 40 : 2000, 400, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setFont(font);
        p.setPen(Qt::black);
        if (wrapAt > 0)
            p.drawText(QRect(20, 20, wrapAt, 360), Qt::AlignLeft | Qt::TextWordWrap, text);
        else
            p.drawText(QPointF(20, 20 + QFontMetricsF(font).ascent()), text);
    }
    QRect ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

void LayoutTest::everyTextIsDrawnWhole_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("text");
    // The longest each text box holds: a problem number up to 100, up to 10 mistakes, the clock.
    QTest::newRow("Text1, problem 100") << "Text1"
                                        << "100";
    QTest::newRow("Text2, 10 mistakes") << "Text2"
                                        << "10";
    QTest::newRow("Text3, the clock") << "Text3"
                                      << " 8: 59: 59";
    for (const auto& c : ui::controls())
        if ((c.kind == ui::Kind::Button || c.kind == ui::Kind::Label) && !c.text.empty() &&
            c.name != "Label13") // Label13 runs past the window by design
            QTest::newRow(c.id().c_str())
                << QString::fromStdString(c.id()) << QString::fromStdString(c.text);
}

// At every scale, the smallest too, every digit and letter shows: the text's pixels reach as far
// as the same text drawn where nothing cuts it off.
void LayoutTest::everyTextIsDrawnWhole() {
    QFETCH(QString, id);
    QFETCH(QString, text);
    QWidget* w = window->control(id.toStdString());
    const auto* label = qobject_cast<QLabel*>(w);
    const QRect shown = inkOf(w, text);
    const QRect whole = inkUncut(w->font(), text, label ? w->width() : 0);
    QVERIFY2(!shown.isEmpty(), "nothing of the text shows");
    const auto message = QStringLiteral("shows %1x%2 of %3x%4")
                             .arg(shown.width())
                             .arg(shown.height())
                             .arg(whole.width())
                             .arg(whole.height());
    // A pixel less for the smoothing of an edge that falls elsewhere.
    QVERIFY2(shown.width() >= whole.width() - 1 && shown.height() >= whole.height() - 1,
             qPrintable(message));
}

// Where a text wrapped at a width starts each line.
QList<int> lineStarts(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<int> starts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

void LayoutTest::labelsBreakTheirLinesAsAtFullSize_data() {
    QTest::addColumn<int>("row");
    for (std::size_t k = 0; k < ui::controls().size(); ++k)
        if (ui::controls()[k].kind == ui::Kind::Label && !ui::controls()[k].text.empty())
            QTest::newRow(ui::controls()[k].id().c_str()) << static_cast<int>(k);
}

// Scaled down, a label's text runs as wide as the scale makes it, so that it breaks its lines
// where it does at full size: the rule of Label6 starts its second line, not three characters on.
void LayoutTest::labelsBreakTheirLinesAsAtFullSize() {
    QFETCH(int, row);
    const ui::Control& c = ui::controls()[static_cast<std::size_t>(row)];
    const auto* label = as<QLabel>(*window, c.id().c_str());
    QFont full(QFontInfo(label->font()).family());
    full.setPointSizeF(c.font.points);
    full.setBold(c.font.bold);
    full.setItalic(c.font.italic);
    if (c.font.letterSpacing != 0)
        full.setLetterSpacing(QFont::AbsoluteSpacing, c.font.letterSpacing);
    const QString text = QString::fromStdString(c.text);
    QCOMPARE(lineStarts(label->font(), text, label->width()), lineStarts(full, text, c.width / 15));
}

// Scaled down, the cover beside the buttons is all there, only smaller: not its top-left cut off.
void LayoutTest::thePictureShrinksWithTheWindow() {
    const ui::Control* picture4 = nullptr;
    for (const auto& c : ui::controls())
        if (c.picture)
            picture4 = &c;
    QVERIFY(picture4);
    const ui::Picture& p = *picture4->picture;
    const ui::Size size = ui::pictureSizeAt(p, window->scale());
    const QImage expected =
        QImage(p.pixels, p.width, p.height, p.width * 3, QImage::Format_RGB888)
            .convertToFormat(QImage::Format_RGB32)
            .scaled(size.width, size.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto* box = qobject_cast<ui::PictureBox*>(window->control("Picture4"));
    const int border = box->borderWidth();
    // What the box shows of it, inside its edge, in the device's pixels (at a desktop's scale the
    // box draws each of the picture's pixels as several).
    const QRect shown = QRect(border, border, size.width, size.height) &
                        box->rect().adjusted(border, border, -border, -border);
    const QImage grabbed = box->grab().toImage();
    const qreal ratio = grabbed.devicePixelRatio();
    const QRect device =
        QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio).toRect();
    const QImage drawn = expected.copy(0, 0, shown.width(), shown.height()).scaled(device.size());
    QCOMPARE(differingPixels(drawn, grabbed.copy(device), 8), 0);
}

void LayoutTest::theWindow() {
    QCOMPARE(window->windowTitle(),
             QString::fromUtf8(
                 "mokume-zギャラリー\u3000認知症予防に\u3000イロドリパズルＫＴ２７Ｑ\u3000"));
    QCOMPARE(window->geometry(), QRect(-2, 126, 954, 701));
    // The icon compiled in shows the drawing, channels in their right order (within the rounding
    // of the pixmap's premultiplied alpha).
    const QImage icon =
        window->windowIcon().pixmap(50, 50).toImage().convertToFormat(QImage::Format_RGBA8888);
    const QImage drawing =
        QImage(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../data/icons/window-50.png"))
            .convertToFormat(QImage::Format_RGBA8888);
    QCOMPARE(icon.size(), drawing.size());
    // Faint pixels lose their colour when premultiplied.
    const int differing = differingPixels(drawing, icon, 2, nullptr, 17);
    QCOMPARE(differing, 0);
    QVERIFY(ui::PictureBox::faceColour() != core::EmptyColour);
    // The window's class on X11 is this ASCII name, as the desktop entry's StartupWMClass says.
    QCOMPARE(QApplication::applicationName(), QStringLiteral("irodori-puzzle"));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.00"));
}

// On whatever screen the test runs: the window as large as fits, and all of it one layout.
void LayoutTest::theWindowFitsItsScreenAsOneScaledLayout() {
    const QRect available = window->screen()->availableGeometry();
    const double scale = window->scale();
    ui::DesktopFacts facts;
    const QRect screen = window->screen()->geometry();
    facts.screen = {screen.x(), screen.y(), screen.width(), screen.height()};
    facts.available = {available.x(), available.y(), available.width(), available.height()};
    QCOMPARE(ui::placeFor(facts).scale, scale);
    QVERIFY(available.contains(window->geometry().adjusted(2, 0, 0, 0)));
    QCOMPARE(window->size(), QSize(int(std::lround(954 * scale)), int(std::lround(701 * scale))));

    const QRect client = window->rect();
    for (const auto& c : ui::controls()) {
        const QWidget* w = window->control(c.id());
        // Label13 runs past the window's right edge by design, and is cut off there.
        if (c.container < 0 && c.name != "Label13")
            QVERIFY2(client.contains(w->geometry()), c.id().c_str());
        if (c.container >= 0) // an answer cell inside its board cell's border
            QVERIFY(w->parentWidget()->rect().adjusted(1, 1, -1, -1).contains(w->geometry()));
    }
    // Neighbouring cells still share their border line, whatever the rounding.
    for (int i = 0; i < 16; ++i) {
        const QRect cell = box(*window, "Picture1", i)->geometry();
        if (i % 4 < 3)
            QCOMPARE(box(*window, "Picture1", i + 1)->x(), cell.right());
        if (i < 12)
            QCOMPARE(box(*window, "Picture1", i + 4)->y(), cell.bottom());
    }
    // The sunken edge scales too, and keeps both its lines while the window is not much
    // smaller.
    const int border = box(*window, "Picture1", 0)->borderWidth();
    QCOMPARE(border, scale >= 0.75 ? 2 : 1);
    QCOMPARE(box(*window, "Picture3", 0)->pos(),
             QPoint(border + int(std::lround(8 * scale)), border + int(std::lround(8 * scale))));
}

// Beside a primary screen that is not at the origin, the screen the layout's place falls on is the
// one the window fits: 1366 x 768 at the origin, where it moves up by 59 pixels. (The offscreen
// platform makes the screen whose name sorts first the primary one.)
void LayoutTest::theWindowOpensWhereItsPlaceFalls() {
    if (QGuiApplication::screens().size() < 2)
        QSKIP("needs two screens: ctest runs it as layout_test_two_screens");
    QVERIFY(QGuiApplication::primaryScreen()->geometry().topLeft() != QPoint(0, 0));
    ui::Form1 fresh;
    QCOMPARE(fresh.geometry(), QRect(-2, 67, 954, 701));
}

void LayoutTest::everyControlLiesWhereTheLayoutSays_data() {
    QTest::addColumn<int>("row");
    for (std::size_t k = 0; k < std::size(facts::controls); ++k)
        QTest::newRow(facts::controls[k].id) << static_cast<int>(k);
}

void LayoutTest::everyControlLiesWhereTheLayoutSays() {
    QFETCH(int, row);
    const facts::ControlFact& c = facts::controls[row];
    QWidget* w = window->control(c.id);
    QVERIFY(w);
    QCOMPARE(w->geometry(), c.geometry);
    const auto colour = [](const std::optional<core::Colour>& stated) {
        return *stated == facts::Face ? ui::PictureBox::faceColour() : *stated;
    };
    const auto check = [&](QPalette::ColorRole role, const std::optional<core::Colour>& stated) {
        if (stated)
            QCOMPARE(ui::fromQColor(w->palette().color(role)), colour(stated));
    };
    if (auto* box = qobject_cast<ui::PictureBox*>(w)) {
        QVERIFY(c.background);
        QCOMPARE(box->colour(), colour(c.background));
    } else if (qobject_cast<QLabel*>(w)) {
        check(QPalette::Window, c.background);
        check(QPalette::WindowText, c.text);
    } else if (qobject_cast<QLineEdit*>(w)) {
        check(QPalette::Base, c.background);
        check(QPalette::Text, c.text);
    } else {
        check(QPalette::Button, c.background);
    }
}

void LayoutTest::neighbouringCellsShareTheirBorderLine() {
    // Neighbours overlap by one pixel.
    QCOMPARE(box(*window, "Picture1", 1)->x() - box(*window, "Picture1", 0)->geometry().right(), 0);
    QCOMPARE(box(*window, "Picture1", 4)->y() - box(*window, "Picture1", 0)->geometry().bottom(),
             0);
}

void LayoutTest::textsAsTheyStand() {
    const QString label14 = text(*window, "Label14");
    QCOMPARE(label14.size(), 131);
    QVERIFY(label14.startsWith(QChar(0x3000)));

    const QString label6 = text(*window, "Label6");
    QCOMPARE(label6.size(), 140);
    QVERIFY(!label6.contains(QLatin1Char('\n')));
    const QString blanks = QString(3, QChar(0x3000)) + QString(41, QLatin1Char(' ')) +
                           QString(8, QChar(0x3000)) + QString(17, QLatin1Char(' '));
    QVERIFY(label6.contains(QString::fromUtf8("（全１０問）") + blanks +
                            QString::fromUtf8("　ルール　　４Ｘ４")));

    QCOMPARE(text(*window, "Label1"), QString::fromUtf8("第\u3000\u3000\u3000\u3000問"));
    QCOMPARE(text(*window, "Label4"), QString::fromUtf8("お手つき回数\u3000\u3000\u3000\u3000回"));
    QCOMPARE(text(*window, "Label5"), QString::fromUtf8("\u3000選択色"));
    QCOMPARE(text(*window, "Label7"), QStringLiteral("time"));
    // The boxes whose contents the layout leaves open: no advertisement, and no address until the
    // project has a home page.
    QCOMPARE(text(*window, "Label10"), QString());
    QCOMPARE(text(*window, "Label11"), QStringLiteral(IRODORI_HOMEPAGE));
    QCOMPARE(text(*window, "Label13"),
             QString::fromUtf8("このパズルは、どなたでも自由に遊んでいただけます。"));
    QCOMPARE(as<QPushButton>(*window, "Command1")->text(), QString::fromUtf8("問題セット"));
}

void LayoutTest::frontToBackAndFocusOrder() {
    // Later children are drawn in front: the table runs front to back, labels behind the rest.
    const QObjectList& children = window->children();
    const auto position = [&](const char* id) { return children.indexOf(window->control(id)); };
    QVERIFY(position("Picture4") > position("Text3"));
    QVERIFY(position("Text3") > position("Command1"));
    QVERIFY(position("Picture2(0)") > position("Command1"));
    QVERIFY(position("Command1") > position("Picture1(0)"));
    QVERIFY(position("Picture2(4)") > position("Picture2(0)"));
    QVERIFY(position("Picture1(15)") > position("Picture1(0)"));
    QVERIFY(position("Picture1(0)") > position("Label14"));
    QVERIFY(position("Label3") > position("Label1"));
    for (const auto& c : ui::controls())
        if (c.kind == ui::Kind::Label)
            QVERIFY(position(c.id().c_str()) < position("Picture1(0)"));

    QStringList chain;
    QWidget* w = window->control("Picture1(0)");
    for (int k = 0; k < 24; ++k, w = w->nextInFocusChain())
        chain << w->objectName();
    QCOMPARE(chain.mid(0, 3), QStringList({"Picture1(0)", "Picture1(1)", "Picture1(2)"}));
    QCOMPARE(chain.mid(15, 8),
             QStringList({"Picture1(15)", "Command1", "Picture2(0)", "Picture2(1)", "Picture2(2)",
                          "Picture2(3)", "Picture2(4)", "Picture3(0)"}));
}

void LayoutTest::startUpState() {
    ui::Form1 fresh;
    QVERIFY(!fresh.timer1()->isActive());
    QCOMPARE(text(fresh, "Text3"), QStringLiteral(" 0: 0:-1"));
    QCOMPARE(text(fresh, "Text1"), QStringLiteral("1"));
    QCOMPARE(text(fresh, "Text2"), QString());
    QCOMPARE(text(fresh, "Label3"), QString());
    QVERIFY(!fresh.control("Label14")->isHidden());
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(box(fresh, "Picture1", i)->colour(), ui::PictureBox::faceColour());
        QVERIFY(!box(fresh, "Picture3", i)->isHidden());
    }
    fresh.show();
    QVERIFY(QTest::qWaitForWindowActive(&fresh));
    QCOMPARE(QApplication::focusWidget(), fresh.control("Picture1(0)"));
}

void LayoutTest::screenReadersHearWhatABoxShows() {
    ui::Form1 fresh;
    QCOMPARE(fresh.control("Picture2(0)")->accessibleName(), QString::fromUtf8("色見本 1：赤"));
    QCOMPARE(fresh.control("Picture2(4)")->accessibleName(), QString::fromUtf8("選択色：灰色"));
    QCOMPARE(fresh.control("Picture3(5)")->accessibleName(),
             QString::fromUtf8("答え 2行 2列：薄緑"));
    QCOMPARE(fresh.control("Picture1(6)")->accessibleName(),
             QString::fromUtf8("マス 2行 3列：色なし"));
    fresh.game().SetProblem();
    QCOMPARE(fresh.control("Picture1(6)")->accessibleName(),
             QString::fromUtf8("マス 2行 3列：灰色"));
    QCOMPARE(fresh.control("Picture1(4)")->accessibleName(), QString::fromUtf8("マス 2行 1列：黄"));

    // A hidden answer cell tells no colour, or the solution could be heard without asking for it.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(box(fresh, "Picture3", i)->accessibleName(),
                 QStringLiteral("答え %1行 %2列").arg(i / 4 + 1).arg(i % 4 + 1));
    fresh.game().ToggleAnswers();
    QCOMPARE(fresh.control("Picture3(5)")->accessibleName(), QString::fromUtf8("答え 2行 2列：赤"));
    QCOMPARE(fresh.control("Picture3(0)")->accessibleName(), QString::fromUtf8("答え 1行 1列：緑"));
    fresh.game().ToggleAnswers();
    QCOMPARE(fresh.control("Picture3(5)")->accessibleName(), QString::fromUtf8("答え 2行 2列"));
}

void LayoutTest::screenReadersHearWhatTheTextBoxesAndArrowsAreFor() {
    const struct {
        const char* id;
        const char* name;
        const char* description;
    } spoken[] = {
        {"Text1", "問題番号", ""},
        {"Text2", "お手つき回数", ""},
        {"Text3", "経過時間", ""},
        {"Command3", "問題番号を上げる", "問題番号を１つ上げます。１００まで上げられます。"},
        {"Command4", "問題番号を下げる", "問題番号を１つ下げます。１まで下げられます。"},
    };
    for (const auto& s : spoken) {
        QWidget* w = window->control(s.id);
        QCOMPARE(w->accessibleName(), QString::fromUtf8(s.name));
        QCOMPARE(w->accessibleDescription(), QString::fromUtf8(s.description));
        // and so the accessibility interface hands them on
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QString::fromUtf8(s.name));
    }
}

// The text boxes' context menu comes from Qt; its Japanese translation makes it the window's
// language too, whatever the locale.
void LayoutTest::qtsOwnTextsAreJapanese() {
    std::unique_ptr<QMenu> menu(as<QLineEdit>(*window, "Text1")->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(texts, QStringList({"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)", "コピー(&C)",
                                 "貼り付け(&P)", "削除", "すべてを選択"}));
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
