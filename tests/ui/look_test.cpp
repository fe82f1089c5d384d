// The window's look against records kept apart from the layout table that builds it: whole-window
// reference images at the states a player sees most, and facts typed from the layout itself.
//
// The images are rendered on the offscreen platform at 96 dots per inch with the installed free
// faces, and compared pixel by pixel: a pixel differs when one of its channels is off by more than
// ReferenceTolerance, and no pixel may differ. A failed comparison leaves the picture rendered and
// the difference beside it; when the change of look is intended, scripts/update-look.sh makes
// those renders the references.
//
// The faces have no bold of their own, and Qt and FreeType embolden them, which one release does
// a shade differently from another; so each font stack has its own set of references.
#include "fontstack.h"
#include "window_test_support.h"

#include <QDir>
#include <QFontInfo>
#include <QPainter>

using namespace support;

namespace {

constexpr int ReferenceTolerance = 2; // levels per channel: rounding, never a change of colour

QString referenceDir() {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/reference/") + *fontStack();
}

QString referencePath(const QString& state) {
    return referenceDir() + QStringLiteral("/%1.png").arg(state);
}

// Where the pictures of a failed comparison go, by font stack: IRODORI_LOOK_OUTPUT, or look/ in
// the working directory. scripts/update-look.sh takes the new references from there.
QString outputDir() {
    const QString dir = (qEnvironmentVariableIsSet("IRODORI_LOOK_OUTPUT")
                             ? qEnvironmentVariable("IRODORI_LOOK_OUTPUT")
                             : QDir::currentPath() + QStringLiteral("/look")) +
                        QLatin1Char('/') + *fontStack();
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class LookTest : public WindowTest {
    Q_OBJECT

private slots:
    void theWindowLooksAsRecorded_data();
    void theWindowLooksAsRecorded();
    void layoutFacts();
    void overlappingControlsStackAsTheLayoutSays();
    void labelsWrapAndStartAtTheTop();
    void theWholeFocusOrder();
};

void LookTest::theWindowLooksAsRecorded_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("start-up") << "start-up";
    QTest::newRow("problem 1 laid out") << "problem-1";
    QTest::newRow("answers shown") << "answers-shown";
    QTest::newRow("a failed attempt") << "failed";
}

void LookTest::theWindowLooksAsRecorded() {
    if (!fontStack())
        QSKIP("the references hold the faces as FreeType draws them where fontconfig sets it up");
    QFETCH(QString, state);
    // The operations run directly, so that no tick of the clock can come between them and the
    // picture.
    core::Game& game = window->game();
    if (state != "start-up")
        game.SetProblem();
    if (state == "answers-shown")
        game.ToggleAnswers();
    if (state == "failed") {
        game.SelectSwatch(3, 1, 0, 0, 0); // green, and a right move with it
        game.ShowSelectedColor(3);
        game.PlaceColor(0);
        for (int k = 0; k < 10; ++k)
            game.PlaceColor(4); // a given cell: ten mistakes
    }
    const QImage actual = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(actual.size(), QSize(954, 701));

    const QString base = outputDir() + QLatin1Char('/') + state;
    const QImage expected = QImage(referencePath(state)).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull()) {
        actual.save(base + QStringLiteral("-actual.png"));
        QFAIL(qPrintable(QStringLiteral("%1 is missing, as for a font stack with no references "
                                        "yet: scripts/update-look.sh takes the render, "
                                        "%2-actual.png; compare it with another stack's "
                                        "before committing it")
                             .arg(referencePath(state), base)));
    }
    QCOMPARE(expected.size(), actual.size());
    QImage picture;
    const int differing = differingPixels(expected, actual, ReferenceTolerance, &picture);
    if (differing > 0) {
        actual.save(base + QStringLiteral("-actual.png"));
        picture.save(base + QStringLiteral("-difference.png"));
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ from %2; see %3-actual.png and "
                                        "%3-difference.png")
                             .arg(differing)
                             .arg(referencePath(state), base)));
    }
}

// The layout's places and colours are checked by the layout test, from the one typed record of
// them; here the fixed style's colours and each control's face.
void LookTest::layoutFacts() {
    // The face colour of the fixed style, whatever the desktop's theme.
    QCOMPARE(ui::PictureBox::faceColour(), core::Colour{0x00C8D0D4});
    QCOMPARE(window->palette().color(QPalette::Window).rgb() & 0xFFFFFF, QRgb{0xD4D0C8});

    const struct {
        const char* id;
        const char* family;
        double points;
        bool bold;
        bool italic;
    } fonts[] = {
        {"Text3", "IPAPGothic", 36, true, false},
        {"Text1", "IPAPGothic", 14.25, false, false},
        {"Text2", "IPAPGothic", 11.25, false, false},
        {"Label14", "MotoyaLMaru", 15.75, false, false},
        {"Label9", "IPAPGothic", 14.25, false, true},
        {"Label8", "IPAPGothic", 18, false, false},
        {"Label7", "IPAMincho", 20.25, true, false},
        {"Label6", "IPAPGothic", 14.25, true, false},
        {"Label3", "IPAPGothic", 20.25, true, false},
        {"Label1", "IPAPGothic", 15.75, false, false},
        {"Label13", "IPAPGothic", 11.25, false, false},
        {"Command1", "IPAPGothic", 9, false, false},
    };
    for (const auto& f : fonts) {
        const QFont font = window->control(f.id)->font();
        QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(f.family));
        if (auto* label = as<QLabel>(*window, f.id))
            QVERIFY2(sizeAsLaidOut(*label, f.points), f.id);
        else
            QCOMPARE(font.pointSizeF(), f.points);
        QCOMPARE(font.bold(), f.bold);
        QCOMPARE(font.italic(), f.italic);
    }
}

// Where two controls overlap, the layout says which is in front: it is the one a point there
// finds.
void LookTest::overlappingControlsStackAsTheLayoutSays() {
    const struct {
        QPoint at;
        const char* front;
    } points[] = {
        {{30, 668}, "Label13"},    // the bottom of Label11, under Label13
        {{700, 158}, "Text1"},     // the blank middle of Label1's text
        {{748, 220}, "Text2"},     // the blank middle of Label4's text
        {{88, 92}, "Picture3(0)"}, // an answer cell, in front of its board cell
        {{36, 44}, "Picture1(0)"}, // the board cell's margin around it
        {{790, 150}, "Command3"},  // ▲ beside Label1, which ends before it
    };
    for (const auto& p : points) {
        QWidget* found = window->childAt(p.at);
        QVERIFY2(found, p.front);
        QCOMPARE(found->objectName(), QString::fromLatin1(p.front));
    }
}

// Every label wraps at its box's width and starts at its top, as the layout's labels do.
void LookTest::labelsWrapAndStartAtTheTop() {
    for (const char* id :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9",
          "Label10", "Label11", "Label12", "Label13", "Label14"}) {
        auto* label = as<QLabel>(*window, id);
        QVERIFY2(label, id);
        QVERIFY2(label->wordWrap(), id);
        QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    }
}

void LookTest::theWholeFocusOrder() {
    QStringList want;
    for (int i = 0; i < 16; ++i)
        want << QStringLiteral("Picture1(%1)").arg(i);
    want << QStringLiteral("Command1");
    for (int i = 0; i < 5; ++i)
        want << QStringLiteral("Picture2(%1)").arg(i);
    for (int i = 0; i < 16; ++i)
        want << QStringLiteral("Picture3(%1)").arg(i);
    want << QStringLiteral("Command2") << QStringLiteral("Command3") << QStringLiteral("Command4")
         << QStringLiteral("Text1") << QStringLiteral("Text2") << QStringLiteral("Text3")
         << QStringLiteral("Picture4");

    QStringList chain;
    QWidget* start = window->control("Picture1(0)");
    QWidget* w = start;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start && chain.size() <= want.size());
    QCOMPARE(chain, want);
}

QTEST_MAIN(LookTest)
#include "look_test.moc"
