// The window as built: every control against the layout table, and the layout's own facts.
#include "application.h"
#include "layout.h"
#include "window_test_support.h"

#include <QAccessible>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>

using namespace support;

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ui::setUpApplication();
        window = std::make_unique<ui::Form1>();
    }

    void everyControlIsBuiltAsTheTableSays_data();
    void everyControlIsBuiltAsTheTableSays();
    void labelTextsFitTheirBoxes_data();
    void labelTextsFitTheirBoxes();
    void theWindow();
    void theWindowOpensOnTheScreen_data();
    void theWindowOpensOnTheScreen();
    void aWindowThatFillsTheScreen_data();
    void aWindowThatFillsTheScreen();
    void theWindowOpensWhereItsPlaceFalls();
    void theWindowFitsItsScreenAsOneScaledLayout();
    void boardAndAnswerCells();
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

const char* installedFamily(const char* layoutFamily) {
    const std::string f = layoutFamily ? layoutFamily : "";
    if (f == ui::Mincho)
        return "IPAMincho";
    if (f == ui::Pop)
        return "MotoyaLMaru";
    return "IPAPGothic"; // the layout's gothic, and the default font of the buttons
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
    QCOMPARE(QFontInfo(font).family(), QString(installedFamily(c.font.family)));
    if (scale == 1) {
        QCOMPARE(font.pointSizeF(), c.font.points);
    } else { // smaller by the scale, to a whole pixel at most one below
        const double pixels = font.pointSizeF() * 4 / 3;
        QCOMPARE(pixels, std::round(pixels));
        const double exact = c.font.points * 4 / 3 * scale;
        QVERIFY(pixels <= exact && pixels > exact - 1);
    }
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
    const QRectF needed = QFontMetricsF(label->font())
                              .boundingRect(QRectF(QPointF(), label->size()),
                                            int(label->alignment()) | Qt::TextWordWrap, text);
    // Half a pixel of the last line's descent may fall below the box: no glyph reaches that far.
    QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height() + 0.5,
             qPrintable(QStringLiteral("needs %1×%2").arg(needed.width()).arg(needed.height())));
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

void LayoutTest::theWindowOpensOnTheScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame"); // left, top (the title bar), right, bottom
    QTest::addColumn<QRect>("client");
    QTest::addColumn<double>("scale");
    const QRect layout(-2, 126, 954, 701);
    const QMargins none;
    const QMargins metacity(0, 37, 0, 0), openbox(1, 20, 1, 5), bordered(4, 24, 4, 4);
    const auto at = [](int x, int y, QSize size) { return QRect(QPoint(x, y), size); };

    QTest::newRow("1280x1024: the layout's place")
        << QRect(0, 0, 1280, 1024) << none << layout << 1.0;
    QTest::newRow("exactly tall enough") << QRect(0, 0, 1280, 827) << none << layout << 1.0;
    QTest::newRow("1280x1024 with a title bar: the layout's place still")
        << QRect(0, 0, 1280, 1024) << metacity << layout << 1.0;
    QTest::newRow("1366x768: up by 59")
        << QRect(0, 0, 1366, 768) << none << at(-2, 67, layout.size()) << 1.0;
    QTest::newRow("1366x768 with a 27 px top panel")
        << QRect(0, 27, 1366, 741) << none << at(-2, 67, layout.size()) << 1.0;
    QTest::newRow("1366x768 with a 48 px bottom panel")
        << QRect(0, 0, 1366, 720) << none << at(-2, 19, layout.size()) << 1.0;
    QTest::newRow("1366x768 with a title bar: it stays on the screen")
        << QRect(0, 0, 1366, 768) << metacity << at(-2, 67, layout.size()) << 1.0;
    // 701 + 20 + 5 fit in 728: full size, the frame's top at 2.
    QTest::newRow("1366x768, 40 px bottom panel, a thin frame: full size")
        << QRect(0, 0, 1366, 728) << openbox << at(-2, 22, layout.size()) << 1.0;
    // 701 + 37 do not: the whole window smaller, its title bar at the top.
    QTest::newRow("1366x768, 40 px bottom panel, a tall title bar: a little smaller")
        << QRect(0, 0, 1366, 728) << metacity << QRect(-2, 37, 940, 691) << 691.0 / 701;
    QTest::newRow("1366x768 at 125 %: as tall as the screen")
        << QRect(0, 0, 1093, 614) << none << QRect(-2, 0, 836, 614) << 614.0 / 701;
    QTest::newRow("a top panel taller than the room left: below it, smaller")
        << QRect(0, 140, 1366, 600) << none << QRect(-2, 140, 817, 600) << 600.0 / 701;
    // The layout's 2 px past the left edge count as room.
    QTest::newRow("narrow: as wide as the screen and 2 px")
        << QRect(0, 0, 900, 1024) << none << QRect(-2, 126, 902, 663) << 902.0 / 954;
    QTest::newRow("narrow, with the frame's right border")
        << QRect(0, 0, 900, 1024) << bordered << QRect(-2, 126, 898, 660) << 898.0 / 954;
    QTest::newRow("800x600, no frame: the width decides")
        << QRect(0, 0, 800, 600) << none << QRect(-2, 11, 802, 589) << 802.0 / 954;
    QTest::newRow("800x600 with a title bar: the height decides")
        << QRect(0, 0, 800, 600) << metacity << QRect(-2, 37, 766, 563) << 563.0 / 701;
    QTest::newRow("1024x600 with a 32 px bottom panel and a frame")
        << QRect(0, 0, 1024, 568) << bordered << QRect(-2, 24, 735, 540) << 540.0 / 701;
    QTest::newRow("a screen reaching left of 0: left just enough")
        << QRect(-400, 0, 1280, 1024) << none << at(-74, 126, layout.size()) << 1.0;
    QTest::newRow("a left panel: right of it, 2 px under it")
        << QRect(48, 0, 1232, 1024) << none << at(46, 126, layout.size()) << 1.0;
}

void LayoutTest::theWindowOpensOnTheScreen() {
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, client);
    QFETCH(double, scale);
    const ui::WindowPlace place = ui::placeOnScreen(available, frame);
    QCOMPARE(place.client, client);
    QCOMPARE(place.scale, scale);
    // The frame, title bar included, inside the area: only the layout's 2 px and the frame's
    // left border may lie past its left edge.
    const QRect framed = client.marginsAdded(frame);
    QVERIFY(framed.top() >= available.top() && framed.bottom() <= available.bottom());
    QVERIFY(framed.right() <= available.right() && client.left() >= available.left() - 2);
}

// A browser page: the whole layout by one factor, up as well as down, as large as the area's
// limiting side allows, centred.
void LayoutTest::aWindowThatFillsTheScreen_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<double>("scale");
    QTest::newRow("the layout's own size") << QRect(0, 0, 954, 701) << QRect(0, 0, 954, 701) << 1.0;
    QTest::newRow("1280x800: the height decides, centred across")
        << QRect(0, 0, 1280, 800) << QRect(95, 0, 1089, 800) << 800.0 / 701;
    QTest::newRow("phone upright: the width decides, centred down")
        << QRect(0, 0, 390, 844) << QRect(0, 278, 390, 287) << 390.0 / 954;
    QTest::newRow("phone on its side")
        << QRect(0, 0, 844, 390) << QRect(156, 0, 531, 390) << 390.0 / 701;
    QTest::newRow("twice as large") << QRect(0, 0, 1908, 1402) << QRect(0, 0, 1908, 1402) << 2.0;
    QTest::newRow("an area away from the origin")
        << QRect(100, 50, 1280, 800) << QRect(195, 50, 1089, 800) << 800.0 / 701;
}

void LayoutTest::aWindowThatFillsTheScreen() {
    QFETCH(QRect, available);
    QFETCH(QRect, client);
    QFETCH(double, scale);
    const ui::WindowPlace place = ui::fillScreen(available);
    QCOMPARE(place.client, client);
    QCOMPARE(place.scale, scale);
}

// On whatever screen the test runs: the window as large as fits, and all of it one layout.
void LayoutTest::theWindowFitsItsScreenAsOneScaledLayout() {
    const QRect available = window->screen()->availableGeometry();
    const double scale = window->scale();
    QCOMPARE(ui::placeOnScreen(available).scale, scale);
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

void LayoutTest::boardAndAnswerCells() {
    // Cell 6 is the third cell of the second row.
    QCOMPARE(box(*window, "Picture1", 6)->geometry(), QRect(256, 144, 113, 105));
    QCOMPARE(box(*window, "Picture1", 15)->geometry(), QRect(368, 352, 113, 105));
    // Neighbours overlap by one pixel and share their border line.
    QCOMPARE(box(*window, "Picture1", 1)->x() - box(*window, "Picture1", 0)->geometry().right(), 0);

    const struct {
        int cell;
        QSize size;
        bool diagonal;
    } answers[] = {{0, {97, 81}, true},   {1, {89, 81}, false}, {3, {89, 81}, true},
                   {5, {89, 81}, true},   {8, {97, 89}, false}, {9, {97, 89}, true},
                   {11, {89, 89}, false}, {12, {97, 89}, true}, {14, {97, 89}, false},
                   {15, {89, 89}, true}};
    for (const auto& a : answers) {
        const auto* answer = box(*window, "Picture3", a.cell);
        QCOMPARE(answer->size(), a.size);
        QCOMPARE(answer->pos(), QPoint(10, 10));
        QCOMPARE(answer->colour(), a.diagonal ? core::LightGreen : ui::PictureBox::faceColour());
    }

    const core::Colour swatches[] = {core::Red, core::Blue, core::Yellow, core::Green,
                                     core::EmptyColour};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(box(*window, "Picture2", i)->colour(), swatches[i]);
    QCOMPARE(box(*window, "Picture2", 4)->geometry(), QRect(408, 488, 65, 65));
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
