// Problem set-up and the answer reveal.
#include "fake_surface.h"

#include <gtest/gtest.h>

namespace {

using namespace core;

// Indexed by cell, four to a row. Each row and each column holds every colour once, so a slip in
// editing the table can be spotted.
const std::array<Colour, 16> Problem1Answer{Green, Blue,  Yellow, Red,    Yellow, Red,
                                            Green, Blue,  Red,    Yellow, Blue,   Green,
                                            Blue,  Green, Red,    Yellow};

TEST(SetProblem, LaysOutProblemOne) {
    fake::Table t;
    t.setUp("1");
    for (int i = 0; i < 16; ++i) {
        // The three given cells agree with Problem1Answer at 4, 10 and 11; the other cells start
        // empty for the player.
        const Colour want = i == 4 ? Yellow : i == 10 ? Blue : i == 11 ? Green : EmptyColour;
        EXPECT_EQ(t.surface.board[i], want) << "cell " << i;
        EXPECT_EQ(t.surface.answer[i], Problem1Answer[i]) << "answer " << i;
    }
    EXPECT_EQ(t.surface.answerVisible, fake::allFalse);
    EXPECT_EQ(t.surface.text2, "0");
    EXPECT_EQ(t.surface.label3, "お手つきは１０回までです。");
    EXPECT_EQ(t.surface.text3, " 0: 0: 0");
    EXPECT_FALSE(t.surface.label14Visible);
    EXPECT_EQ(t.surface.timerPeriod, 1000);
    EXPECT_EQ(t.surface.text1Value, "1");
}

TEST(SetProblem, TakesColoursFromTheSwatchesAtThatMoment) {
    fake::Table t;
    t.surface.swatch[2] = 0x00123456; // yellow's swatch repainted
    t.setUp("1");
    // Cell 4 is a yellow given and answer 2 is yellow, so one repainted swatch must reach both the
    // board and the answers.
    EXPECT_EQ(t.surface.board[4], 0x00123456u);
    EXPECT_EQ(t.surface.answer[2], 0x00123456u);
}

TEST(SetProblem, StartsAFreshAttemptPartWayThroughOne) {
    fake::Table t;
    t.setUp("1");
    t.playRight(0);
    t.game.PlaceColor(4); // a given cell: a mistake
    t.ticks(20);
    // Without a counted mistake, the later checks for zero would pass even if set-up reset
    // nothing.
    ASSERT_EQ(t.surface.text2, "1");
    // Set-up hid the answers, so this shows them and gives the second set-up something to hide.
    t.game.ToggleAnswers();

    t.setUp("1");
    EXPECT_EQ(t.surface.board[0], EmptyColour);
    EXPECT_EQ(t.surface.text2, "0");
    EXPECT_EQ(t.game.MistakeCount, 0);
    EXPECT_EQ(t.surface.text3, " 0: 0: 0");
    EXPECT_EQ(t.surface.answerVisible, fake::allFalse);
}

TEST(SetProblem, AfterAnEndingStartsTheClockAndHidesTheHowTo) {
    fake::Table t;
    t.setUp("2");
    // The tenth mistake ends the attempt, which stops the timer and shows Label14; the two
    // assertions below confirm that before the restart is tested.
    for (int k = 0; k < 10; ++k)
        t.game.PlaceColor(1); // a given cell: ten mistakes
    ASSERT_EQ(t.surface.timerPeriod, 0);
    ASSERT_TRUE(t.surface.label14Visible);
    t.setUp("2");
    EXPECT_EQ(t.surface.timerPeriod, 1000);
    EXPECT_FALSE(t.surface.label14Visible);
}

TEST(SetProblem, ReadsTheNumberByValue) {
    for (const char* text : {"3", "03", "3.0", " 3 ", "\uFF13"}) {
        fake::Table t;
        t.setUp(text);
        // Cell 11 also tells the problems apart: it is Yellow here, but Green in problem 1.
        EXPECT_EQ(t.surface.board[11], Yellow) << text;
        EXPECT_EQ(t.surface.board[12], Red) << text;
        EXPECT_EQ(t.surface.board[0], EmptyColour) << text;
    }
}

TEST(SetProblem, ANumberWithNoProblemOnlyRestartsTheAttempt) {
    // Covers whole numbers outside the problems, a fraction, which must not be rounded to 2 or 3,
    // and text that is no number.
    for (const char* text : {"11", "0", "-3", "2.5", "100", "", "abc", "nan"}) {
        fake::Table t;
        // A real problem is played to an ending first, so that the board, the mistake count, the
        // clock and Label14 all differ from their fresh state.
        t.setUp("5");
        t.playRight(0);
        t.game.PlaceColor(2); // a mistake
        t.ticks(70);
        t.game.PlaceColor(3); // over time: an ending
        t.game.ToggleAnswers();
        const auto board = t.surface.board;
        const auto answer = t.surface.answer;

        t.setUp(text);
        // The board is kept as played, including the right move in cell 0, rather than cleared.
        EXPECT_EQ(t.surface.board, board) << text;
        EXPECT_EQ(t.surface.answer, answer) << text;
        // Label14 stays as the ending left it, since only a number that has a problem hides it;
        // the clock, the count and the texts are reset either way.
        EXPECT_TRUE(t.surface.label14Visible) << text;
        EXPECT_EQ(t.surface.answerVisible, fake::allFalse) << text;
        EXPECT_EQ(t.surface.timerPeriod, 1000) << text;
        EXPECT_EQ(t.game.MistakeCount, 0) << text;
        EXPECT_EQ(t.surface.text2, "0") << text;
        EXPECT_EQ(t.surface.text3, " 0: 0: 0") << text;
        EXPECT_EQ(t.surface.label3, "お手つきは１０回までです。") << text;
    }
}

TEST(SetProblem, KeepsTheChosenColourAndTheNumberBox) {
    fake::Table t;
    t.choose(1);
    t.game.SelectSwatch(3, 1, 0, 0, 0); // pressed, released elsewhere
    t.setUp("7");
    // The press left the choice at 3 and the indicator at Blue. Set-up must keep both as they are
    // and not bring them into step.
    EXPECT_EQ(t.game.SelectedColor, 3);
    EXPECT_EQ(t.surface.swatch[4], Blue);
    EXPECT_EQ(t.surface.text1Value, "7");
}

TEST(SetProblem, WritesItsStandingTextsInOrder) {
    fake::Table t;
    t.surface.log.clear();
    t.setUp("1");
    // The first four writes also happen for a number with no problem. Hiding Label14 comes last
    // and needs a real one.
    const std::vector<std::string> want{"Timer1=1000", "Text2=0",
                                        "Label3=お手つきは１０回までです。", "Text3= 0: 0: 0",
                                        "Label14=hidden"};
    EXPECT_EQ(t.surface.log, want);
}

TEST(ToggleAnswers, ShowsAndHidesAllSixteenTogether) {
    fake::Table t;
    t.game.ToggleAnswers(); // visible since start-up: the first press hides
    EXPECT_EQ(t.surface.answerVisible, fake::allFalse);
    t.game.ToggleAnswers();
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(t.surface.answerVisible[i]);
        // Before any set-up the answers hold their start-up colours, light green on the diagonal
        // and the plain face elsewhere; toggling changes visibility, not colour.
        EXPECT_EQ(t.surface.answer[i], fake::onDiagonal(i) ? LightGreen : fake::Face);
    }

    // The answers are visible at this point, so set-up has to hide them for the next toggle to
    // show them.
    t.setUp("1");
    t.ticks(5);
    t.game.ToggleAnswers();
    EXPECT_EQ(t.surface.answerVisible, fake::allTrue);
    EXPECT_EQ(t.surface.answer, Problem1Answer);
    // Looking at the answers during play neither stops the clock nor counts as a mistake.
    EXPECT_EQ(t.surface.timerPeriod, 1000);
    EXPECT_EQ(t.game.MistakeCount, 0);
    t.game.ToggleAnswers();
    EXPECT_EQ(t.surface.answerVisible, fake::allFalse);
}

} // namespace
