// The window's events through real mouse input: what reaches which operation, and what shows.
// Mouse events go through the platform layer, so a double-click is a real press/release sequence
// and a click lands on whichever control is under the pointer.
#define QTEST_QPA_MOUSE_HANDLING
#include "window_test_support.h"

#include <QClipboard>

using namespace support;

class EventsTest : public WindowTest {
    Q_OBJECT

private slots:
    void aClickBeforeTheFirstProblemDoesNothing();
    void aVisibleAnswerCellSwallowsTheClick();
    void aDoubleClickPlacesOnce();
    void aQuickPressOnTheNextCellIsAPressOfItsOwn();
    void aPressReleasedOnAnotherCellIsNoClick();
    void anyButtonPressOnASwatchRemembersIt();
    void aPressReleasedOutsideOnlyRemembers();
    void theIndicatorIsASwatchLikeTheOthers();
    void theClockRunsOnlyBetweenSetUpAndAnEnding();
    void typedTextIsOverwrittenByTheNextWrite();
    void aHugePasteIsCutShort();
    void theLimitCutsBetweenCharacters_data();
    void theLimitCutsBetweenCharacters();
    void aWholeGameOfProblemOne();
    void theBeepUsesTheSoundTheme();
    void pixels();
    void aClickStormLeavesTheWindowConsistent();
    void theClockStopsCountingAtItsLimit();

private:
    void click(const std::string& id, QPoint offset = {}) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          centreOf(*window, id) + offset);
    }
    void click(const char* id) { click(std::string(id)); }
    void choose(int swatch) { click(cell("Picture2", swatch)); }
    // A board cell's margin, outside the answer cell in its middle.
    void clickMargin(int i) {
        QWidget* c = window->control(cell("Picture1", i));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          c->mapTo(window.get(), QPoint(4, 4)));
    }
    core::Colour colour(const char* name, int i) { return box(*window, name, i)->colour(); }
    bool answersShown() { return !window->control("Picture3(1)")->isHidden(); }
};

void EventsTest::aClickBeforeTheFirstProblemDoesNothing() {
    clickMargin(5); // reaches the board cell, around the visible answer cell
    click(cell("Picture1", 6));
    QCOMPARE(window->bell().count(), 0);
    QCOMPARE(text(*window, "Text2"), QString());
    QCOMPARE(text(*window, "Label3"), QString());
    QVERIFY(answersShown());
}

void EventsTest::aVisibleAnswerCellSwallowsTheClick() {
    click("Command1");
    click("Command2");          // the answers of problem 1 shown
    choose(3);                  // green, cell 0's answer
    click(cell("Picture1", 0)); // lands on the visible answer cell
    QCOMPARE(colour("Picture1", 0), core::EmptyColour);
    QVERIFY(answersShown());

    clickMargin(0); // reaches the board cell: judged, painted, and the answers hidden
    QCOMPARE(colour("Picture1", 0), core::Green);
    QVERIFY(!answersShown());

    choose(1);
    click(cell("Picture1", 1)); // hidden now: the middle reaches the board cell too
    QCOMPARE(colour("Picture1", 1), core::Blue);
    QCOMPARE(window->bell().count(), 0);
}

void EventsTest::aDoubleClickPlacesOnce() {
    click("Command1");
    choose(3); // green, cell 0's answer in problem 1
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       centreOf(*window, "Picture1(0)"));
    QCOMPARE(colour("Picture1", 0), core::Green);
    QCOMPARE(window->game().MistakeCount, 0); // a second PlaceColor would have been a mistake
    QCOMPARE(window->bell().count(), 0);

    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       centreOf(*window, "Picture2(1)"));
    QCOMPARE(colour("Picture2", 4), core::Blue);
}

// Qt makes a quick second press a few pixels from the first a double-click even on another cell,
// and delivers it only as that; the real X input of the end-to-end test makes that sequence, here
// the double-click event is sent as Qt would send it.
void EventsTest::aQuickPressOnTheNextCellIsAPressOfItsOwn() {
    click("Command1");
    choose(0); // red, the answer of cells 5 and 8
    QWidget* five = window->control("Picture1(5)");
    QWidget* eight = window->control("Picture1(8)");
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      five->mapTo(window.get(), QPoint(5, five->height() - 5)));
    const QPoint p(5, 5);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, p, eight->mapToGlobal(p), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(eight, &doubleClick);
    QMouseEvent release(QEvent::MouseButtonRelease, p, eight->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(eight, &release);
    QCOMPARE(colour("Picture1", 5), core::Red);
    QCOMPARE(colour("Picture1", 8), core::Red);

    // On the same cell it stays a double-click: no second move, which would be a mistake.
    QApplication::sendEvent(eight, &doubleClick);
    QApplication::sendEvent(eight, &release);
    QCOMPARE(window->game().MistakeCount, 0);
}

void EventsTest::aPressReleasedOnAnotherCellIsNoClick() {
    click("Command1");
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centreOf(*window, "Picture1(0)"));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {},
                        centreOf(*window, "Picture1(1)"));
    QCOMPARE(window->bell().count(), 0);
    QCOMPARE(text(*window, "Text2"), QStringLiteral("0"));
    // A right-button click on a board cell is no click either.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      centreOf(*window, "Picture1(0)"));
    QCOMPARE(window->bell().count(), 0);
}

void EventsTest::anyButtonPressOnASwatchRemembersIt() {
    choose(1);
    for (const auto& [button, swatch] :
         {std::pair{Qt::RightButton, 2}, {Qt::MiddleButton, 3}, {Qt::RightButton, 0}}) {
        QTest::mouseClick(window->windowHandle(), button, {},
                          centreOf(*window, cell("Picture2", swatch)));
        QCOMPARE(window->game().SelectedColor, swatch);
        QCOMPARE(colour("Picture2", 4), core::Blue); // only a primary click shows it
    }
    // The move is judged by the indicator and paints its colour, not the right-clicked red.
    click("Command1");
    click(cell("Picture1", 1)); // wants blue
    QCOMPARE(colour("Picture1", 1), core::Blue);
    QCOMPARE(window->bell().count(), 0);
}

// A hand that slips off the swatch before letting go chooses nothing: the board stays as the
// indicator says.
void EventsTest::aPressReleasedOutsideOnlyRemembers() {
    click("Command1");
    choose(3);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centreOf(*window, "Picture2(0)"));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, centreOf(*window, "Label2"));
    QCOMPARE(window->game().SelectedColor, 0);
    QCOMPARE(colour("Picture2", 4), core::Green);

    click(cell("Picture1", 0)); // judged as green, and painted green
    QCOMPARE(colour("Picture1", 0), core::Green);
    QCOMPARE(window->bell().count(), 0);
    click(cell("Picture1", 3)); // wants the red that was pressed: wrong by the indicator
    QCOMPARE(colour("Picture1", 3), core::EmptyColour);
    QCOMPARE(window->bell().count(), 1);
}

void EventsTest::theIndicatorIsASwatchLikeTheOthers() {
    choose(2);
    choose(4);
    QCOMPARE(window->game().SelectedColor, 4);
    QCOMPARE(colour("Picture2", 4), core::Yellow);
}

void EventsTest::theClockRunsOnlyBetweenSetUpAndAnEnding() {
    QTest::qWait(250); // the start-up period of 100 ms must not tick
    QVERIFY(!window->timer1()->isActive());
    QCOMPARE(text(*window, "Text3"), QStringLiteral(" 0: 0:-1"));

    click("Command1");
    QVERIFY(window->timer1()->isActive());
    QCOMPARE(window->timer1()->interval(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(text(*window, "Text3"), QStringLiteral(" 0: 0: 1"), 3000);

    for (int k = 0; k < 10; ++k)
        click(cell("Picture1", 4)); // a given cell: ten mistakes end the attempt
    QVERIFY(!window->timer1()->isActive());
    QCOMPARE(text(*window, "Label3"), QString::fromUtf8("お手つきを１０回したのでやり直しです。"));
    QVERIFY(!window->control("Label14")->isHidden());
}

void EventsTest::typedTextIsOverwrittenByTheNextWrite() {
    click("Command1");
    for (const char* id : {"Text2", "Text3"}) {
        window->control(id)->setFocus();
        QTest::keyClicks(window->control(id), QStringLiteral("abc"));
        QVERIFY(text(*window, id).contains(QStringLiteral("abc")));
    }
    window->game().ClockTick();
    QCOMPARE(text(*window, "Text3"), QStringLiteral(" 0: 0: 1"));
    click(cell("Picture1", 4));
    QCOMPARE(text(*window, "Text2"), QStringLiteral("1"));

    // Typing into the number box changes nothing until an operation reads it.
    auto* number = as<QLineEdit>(*window, "Text1");
    number->selectAll();
    QInputMethodEvent typed; // as a Japanese input method commits a full-width digit
    typed.setCommitString(QString::fromUtf8("３"));
    QApplication::sendEvent(number, &typed);
    QCOMPARE(number->text(), QString::fromUtf8("３"));
    QCOMPARE(colour("Picture1", 4), core::Yellow);
    click("Command3");
    QCOMPARE(text(*window, "Text1"), QStringLiteral("4"));
}

// A paste of any size: the number box takes what no number could need and drops the rest, so
// that laying the text out cannot hold the window up. A number padded to its limit still reads.
void EventsTest::aHugePasteIsCutShort() {
    auto* number = as<QLineEdit>(*window, "Text1");
    number->setFocus();
    const QString mixed = QString::fromUtf8("あア亜aÅ١ـ한\u200F𝄞").repeated(100'000);
    QApplication::clipboard()->setText(mixed);
    number->selectAll();
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(number->text(), mixed.left(1024));

    number->selectAll();
    QTest::keyClicks(number, QString(1023, QLatin1Char(' ')) + QStringLiteral("5x"));
    QCOMPARE(number->text().size(), 1024); // the "x" found no room
    click("Command3");
    QCOMPARE(text(*window, "Text1"), QStringLiteral("6"));
}

// What goes in at the number box's limit of 1024 UTF-16 units, pasted or committed by an input
// method: whole characters that fit, and none of the next one.
void EventsTest::theLimitCutsBetweenCharacters_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("after");
    const auto digits = [](int n) { return QString(n, QLatin1Char('7')); };
    const auto row = [&](const char* what, int before, const char* added, const char* kept) {
        QTest::newRow(what) << digits(before) << before << QString::fromUtf8(added)
                            << digits(before) + QString::fromUtf8(kept);
    };
    row("a surrogate pair that fits", 1022, "😀", "😀");
    row("a surrogate pair one over", 1023, "😀", "");
    row("a precomposed letter", 1023, "é", "é");
    row("a letter and its mark", 1023, "e\u0301", "");
    row("a letter, two marks and more", 1021, "a\u0301\u0323xyz", "a\u0301\u0323");
    row("a flag that fits", 1020, "🇯🇵", "🇯🇵");
    row("half a flag would fit", 1021, "🇯🇵", "");
    row("a Hangul syllable of jamo", 1023, "\u1100\u1161", "");
    row("an emoji sequence", 1017, "👩\u200D👩\u200D👧", "");
    row("an emoji and its skin tone", 1021, "👍🏽", "");
    row("whole characters, then one over", 1019, "あ😀い😀", "あ😀い");
    QTest::newRow("into the middle")
        << digits(1000) << 500 << QString(23, QLatin1Char('x')) + QString::fromUtf8("😀")
        << digits(500) + QString(23, QLatin1Char('x')) + digits(500);
}

void EventsTest::theLimitCutsBetweenCharacters() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, added);
    QFETCH(QString, after);
    auto* number = as<QLineEdit>(*window, "Text1");
    number->setFocus();
    const auto startAt = [&] {
        number->setText(before);
        number->setCursorPosition(cursor);
    };

    startAt();
    QApplication::clipboard()->setText(added);
    QTest::keyClick(number, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(number->text(), after);

    startAt();
    QInputMethodEvent typed;
    typed.setCommitString(added);
    QApplication::sendEvent(number, &typed);
    QCOMPARE(number->text(), after);
}

void EventsTest::aWholeGameOfProblemOne() {
    click("Command1");
    QVERIFY(window->control("Label14")->isHidden());
    // Problem 1's solution by swatch: 0 red, 1 blue, 2 yellow, 3 green.
    const int answer[16] = {3, 1, 2, 0, 2, 0, 3, 1, 0, 2, 1, 3, 1, 3, 0, 2};
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 10 || i == 11)
            continue; // given
        choose(answer[i]);
        click(cell("Picture1", i));
    }
    QCOMPARE(window->bell().count(), 1);
    QCOMPARE(text(*window, "Label3"), QString::fromUtf8("正解です。時間は") +
                                          text(*window, "Text3") + QString::fromUtf8("でした。"));
    QVERIFY(!window->timer1()->isActive());
    QVERIFY(!window->control("Label14")->isHidden());
    QCOMPARE(text(*window, "Text2"), QStringLiteral("0"));

    click("Command2");
    QVERIFY(answersShown());
    click("Command2");
    QVERIFY(!answersShown());
}

void EventsTest::theBeepUsesTheSoundTheme() {
#if defined(IRODORI_HAVE_CANBERRA) && defined(Q_OS_LINUX)
    const auto canberraLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcanberra.so");
    };
    click("Command1");
    click(cell("Picture1", 4)); // a given cell: a wrong move beeps
    QCOMPARE(window->bell().count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(canberraLoaded(), 20000); // by the sound's own thread
#else
    QSKIP("built without libcanberra");
#endif
}

void EventsTest::pixels() {
    const auto shot = [this] { return window->grab().toImage(); };
    const auto middle = [this](int i) { return centreOf(*window, cell("Picture1", i)); };
    const auto margin = [this](int i) {
        return window->control(cell("Picture1", i))->mapTo(window.get(), QPoint(5, 5));
    };
    const core::Colour face = ui::PictureBox::faceColour();

    QImage start = shot();
    QCOMPARE(pixelAt(start, middle(0)), core::LightGreen);
    QCOMPARE(pixelAt(start, middle(1)), face);
    QCOMPARE(pixelAt(start, margin(0)), face);
    QCOMPARE(pixelAt(start, centreOf(*window, "Picture2(4)")), core::EmptyColour);
    // The red button really is red.
    QCOMPARE(pixelAt(start, window->control("Command1")->mapTo(window.get(), QPoint(6, 6))),
             core::Red);

    click("Command1");
    QImage laidOut = shot();
    QCOMPARE(pixelAt(laidOut, middle(4)), core::Yellow);
    QCOMPARE(pixelAt(laidOut, middle(10)), core::Blue);
    QCOMPARE(pixelAt(laidOut, middle(0)), core::EmptyColour);

    click("Command2");
    QImage shown = shot();
    QCOMPARE(pixelAt(shown, middle(0)), core::Green);
    QCOMPARE(pixelAt(shown, margin(0)), core::EmptyColour);
    QCOMPARE(pixelAt(shown, middle(3)), core::Red);

    // The border stays a sharp two-pixel sunken edge at any desktop scale; only a window scaled
    // down to well under its size has a one-pixel edge.
    const QPoint corner = window->control("Picture1(0)")->mapTo(window.get(), QPoint(0, 0));
    const int border = box(*window, "Picture1", 0)->borderWidth();
    QCOMPARE(border, window->scale() < 0.75 ? 1 : 2);
    QCOMPARE(pixelAt(shown, corner), ui::fromQColor(window->palette().color(QPalette::Dark)));
    if (border == 2)
        QCOMPARE(pixelAt(shown, corner + QPoint(1, 1)),
                 ui::fromQColor(window->palette().color(QPalette::Shadow)));
    QCOMPARE(pixelAt(shown, corner + QPoint(border, border)), core::EmptyColour);
}

void EventsTest::aClickStormLeavesTheWindowConsistent() {
    QRandomGenerator random(20261220);
    std::vector<std::string> targets{"Command1", "Command2", "Command3", "Command4"};
    for (int i = 0; i < 16; ++i)
        targets.push_back(cell("Picture1", i));
    for (int i = 0; i < 5; ++i)
        targets.push_back(cell("Picture2", i));
    for (int k = 0; k < 3000; ++k) {
        const auto& target = targets[random.bounded(static_cast<int>(targets.size()))];
        QWidget* c = window->control(target);
        const QPoint p =
            c->mapTo(window.get(), QPoint(random.bounded(c->width()), random.bounded(c->height())));
        if (random.bounded(4) == 0)
            QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, p);
    }
    const auto& game = window->game();
    QVERIFY(game.MistakeCount >= 0 && game.MistakeCount <= 10);
    if (!text(*window, "Text2").isEmpty())
        QCOMPARE(text(*window, "Text2").toInt(), game.MistakeCount);
    bool shown = answersShown();
    for (int i = 0; i < 16; ++i)
        QCOMPARE(!box(*window, "Picture3", i)->isHidden(), shown);

    // Still answering: a set-up lays out the problem in the box.
    as<QLineEdit>(*window, "Text1")->setText(QStringLiteral("1"));
    click("Command1");
    QCOMPARE(colour("Picture1", 4), core::Yellow);
    QCOMPARE(text(*window, "Text2"), QStringLiteral("0"));
}

void EventsTest::theClockStopsCountingAtItsLimit() {
    click("Command1");
    for (int k = 0; k < 40000; ++k)
        window->game().ClockTick();
    QCOMPARE(text(*window, "Text3"), QStringLiteral(" 9: 6: 7"));
    click(cell("Picture1", 0)); // over time by hours: an ending, not a crash
    QVERIFY(text(*window, "Label3").startsWith(QString::fromUtf8("残念でした。")));
    QVERIFY(!window->timer1()->isActive());
}

QTEST_MAIN(EventsTest)
#include "events_test.moc"
