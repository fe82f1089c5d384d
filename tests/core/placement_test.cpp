// Judging a click on a board cell, and the three ways an attempt ends.
#include "fake_surface.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace core;

constexpr const char* Standing = "お手つきは１０回までです。";
constexpr const char* Failed = "お手つきを１０回したのでやり直しです。";

// Problem 1 is set: cell 0 wants green (swatch 3), cell 1 blue (swatch 1); cell 4 is given.
class Placement : public testing::Test {
protected:
    void SetUp() override { t.setUp("1"); }

    void fillAllBut(int left) {
        for (int i = 0; i < 16; ++i)
            if (i != left && t.surface.board[i] == EmptyColour)
                t.playRight(i);
    }
    void mistakes(int n) {
        t.choose(0);
        for (int k = 0; k < n; ++k)
            t.game.PlaceColor(0); // cell 0 wants green
    }
    std::vector<std::string> logOf(int cell) {
        t.surface.log.clear();
        t.game.PlaceColor(static_cast<std::int16_t>(cell));
        return t.surface.log;
    }

    fake::Table t;
};

TEST_F(Placement, RightMovePaintsTheCellSilently) {
    t.choose(3);
    const auto log = logOf(0);
    EXPECT_EQ(t.surface.board[0], Green);
    EXPECT_EQ(t.surface.beeps, 0);
    EXPECT_EQ(t.surface.label3, Standing);
    EXPECT_EQ(log, (std::vector<std::string>{"Text2=0", "Text3= 0: 0: 0"}));
}

TEST_F(Placement, WrongColourBeepsAndCounts) {
    t.choose(1);
    t.ticks(3);
    const auto log = logOf(0);
    EXPECT_EQ(t.surface.board[0], EmptyColour);
    EXPECT_EQ(t.game.MistakeCount, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Text2=0", "Text3= 0: 0: 3", "beep", "Text2=1"}));
}

TEST_F(Placement, ACellThatIsNotEmptyIsAWrongMoveEvenWithItsOwnColour) {
    t.choose(2); // yellow, cell 4's given colour
    t.game.PlaceColor(4);
    t.choose(3);
    t.game.PlaceColor(0);
    t.game.PlaceColor(0); // filled just now, with the right colour chosen
    EXPECT_EQ(t.surface.beeps, 2);
    EXPECT_EQ(t.game.MistakeCount, 2);
    EXPECT_EQ(t.surface.board[4], Yellow);
    EXPECT_EQ(t.surface.board[0], Green);
}

TEST_F(Placement, BeforeAnyColourIsChosenNothingIsPainted) {
    for (int i = 0; i < 16; ++i)
        t.game.PlaceColor(static_cast<std::int16_t>(i));
    EXPECT_EQ(t.surface.beeps, 10);
    EXPECT_EQ(t.game.MistakeCount, 10);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(t.surface.board[i], Red) << i;
}

TEST_F(Placement, TheTenthMistakeEndsTheAttempt) {
    mistakes(9);
    t.ticks(7);
    const auto log = logOf(0);
    const std::vector<std::string> want{"Text2=9",
                                        "Text3= 0: 0: 7",
                                        "beep",
                                        "Text2=10",
                                        std::string("Label3=") + Failed,
                                        "Text3= 0: 0: 7",
                                        "Timer1=0",
                                        "Label14=shown"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(t.surface.text2, "10");
}

TEST_F(Placement, AfterTenMistakesClicksAreNotJudged) {
    mistakes(10);
    t.choose(3);
    t.game.ToggleAnswers();
    const auto log = logOf(0);
    EXPECT_EQ(t.surface.board[0], EmptyColour);
    EXPECT_EQ(t.game.MistakeCount, 10);
    EXPECT_EQ(t.surface.beeps, 10);
    EXPECT_EQ(t.surface.answerVisible, fake::allFalse);
    EXPECT_EQ(log, (std::vector<std::string>{"Text2=10", "Text3= 0: 0: 0"}));
}

TEST_F(Placement, FillingTheLastCellSolvesIt) {
    fillAllBut(15);
    t.ticks(45);
    t.choose(2);
    const auto log = logOf(15);
    EXPECT_EQ(t.surface.label3, "正解です。時間は 0: 0: 45でした。");
    EXPECT_EQ(t.game.ClockText, " 0: 0: 45");
    EXPECT_EQ(t.surface.timerPeriod, 0);
    EXPECT_TRUE(t.surface.label14Visible);
    EXPECT_EQ(t.surface.beeps, 1);
    EXPECT_EQ(log.back(), "Label14=shown");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t.surface.board[i], t.surface.answer[i]) << i;
}

TEST_F(Placement, TheTimeLimitIsSixtySecondsInclusive) {
    for (const auto& [seconds, over] : {std::pair{59, false}, {60, false}, {61, true}}) {
        fake::Table u;
        u.setUp("1");
        u.ticks(seconds);
        u.playRight(0);
        EXPECT_EQ(u.surface.timerPeriod, over ? 0 : 1000) << seconds;
        EXPECT_EQ(u.surface.beeps, over ? 1 : 0) << seconds;
        EXPECT_EQ(u.surface.board[0], Green) << seconds; // judged, and applied, either way
    }
}

TEST_F(Placement, OverTimeNamesTheNumberInTheBoxAtTheClick) {
    fake::Table u;
    u.setUp("3");
    u.ticks(61);
    u.surface.log.clear();
    u.game.PlaceColor(0);
    EXPECT_EQ(u.surface.label3, "残念でした。　第 3問はタイムオーバーでした。");
    EXPECT_EQ(u.surface.log.back(), "Label14=shown");
    EXPECT_EQ(u.surface.text3, " 0: 1: 1");

    u.game.RaiseProblemNumber();
    u.game.RaiseProblemNumber();
    u.game.PlaceColor(0);
    EXPECT_EQ(u.surface.label3, "残念でした。　第 5問はタイムオーバーでした。");
}

TEST_F(Placement, TheProblemNumberReadsAsAWholeNumberOrKeepsTheLastOne) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"12", " 12"}, {"2.5", " 2"}, {"3.5", " 4"},   {"-5", "-5"},
                 {"", " 1"},    {"abc", " 1"}, {"40000", " 1"}, {"1e300", " 1"}};
    for (const auto& c : cases) {
        fake::Table u;
        u.setUp("1");
        u.game.PlaceColor(0); // reads "1"
        u.surface.text1Value = c.text;
        u.ticks(61);
        u.game.PlaceColor(0);
        EXPECT_EQ(u.surface.label3,
                  std::string("残念でした。　第") + c.shown + "問はタイムオーバーでした。")
            << c.text;
    }
}

TEST_F(Placement, SolvedOverTimeShowsTheTimeOverTextWithTwoBeeps) {
    fillAllBut(15);
    t.ticks(65);
    t.choose(2);
    const auto log = logOf(15);
    const std::vector<std::string> want{"Text2=0",
                                        "Text3= 0: 1: 5",
                                        "Label3=正解です。時間は 0: 1: 5でした。",
                                        "Text3= 0: 1: 5",
                                        "Timer1=0",
                                        "beep",
                                        "Label14=shown",
                                        "Label3=残念でした。　第 1問はタイムオーバーでした。",
                                        "Text3= 0: 1: 5",
                                        "Timer1=0",
                                        "beep",
                                        "Label14=shown"};
    EXPECT_EQ(log, want);
}

TEST_F(Placement, AWrongMoveOnAFullBoardOverTimeBeepsThreeTimes) {
    fillAllBut(-1);
    t.ticks(61);
    const int before = t.surface.beeps;
    t.game.PlaceColor(0);
    EXPECT_EQ(t.surface.beeps - before, 3);
}

TEST_F(Placement, EveryClickOnAFullBoardIsAMistakeAndRepeatsTheSolvedText) {
    fillAllBut(-1);
    ASSERT_EQ(t.surface.beeps, 1);
    for (int k = 1; k <= 9; ++k) {
        t.game.PlaceColor(5);
        EXPECT_EQ(t.surface.beeps, 1 + 2 * k);
        EXPECT_EQ(t.surface.text2, std::to_string(k));
        EXPECT_EQ(t.surface.label3, "正解です。時間は 0: 0: 0でした。");
    }
    const auto log = logOf(5); // the tenth: failure text, then replaced by the solved text
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("Label3=") + Failed), log.end());
    EXPECT_EQ(t.surface.label3, "正解です。時間は 0: 0: 0でした。");
    EXPECT_EQ(t.surface.text2, "10");
}

// The board is in the face colour until a problem is laid out: no cell is empty, so a click
// that were judged would count a mistake and announce a puzzle never set as solved.
TEST(PlacementBeforeSetUp, AClickDoesNothingUntilAProblemIsLaidOut) {
    fake::Table t;
    t.choose(0);
    t.surface.log.clear();
    for (int i = 0; i < 16; ++i)
        t.game.PlaceColor(static_cast<std::int16_t>(i));
    EXPECT_EQ(t.surface.board, fake::FakeSurface().board);
    EXPECT_EQ(t.game.MistakeCount, 0);
    EXPECT_EQ(t.surface.answerVisible, fake::allTrue);
    EXPECT_EQ(t.surface.beeps, 0);
    EXPECT_TRUE(t.surface.log.empty());
    EXPECT_EQ(t.surface.label3, "");

    t.setUp("11"); // a set-up that lays out nothing starts the clock, but sets no puzzle
    t.game.ToggleAnswers();
    t.surface.log.clear();
    t.game.PlaceColor(6);
    EXPECT_EQ(t.game.MistakeCount, 0);
    EXPECT_EQ(t.surface.answerVisible, fake::allTrue);
    EXPECT_TRUE(t.surface.log.empty());
    EXPECT_EQ(t.surface.timerPeriod, 1000);
}

TEST(PlacementAfterSetUp, ALaterSetUpWithNoProblemKeepsTheBoardInPlay) {
    fake::Table t;
    t.setUp("1");
    t.setUp("11"); // the board of problem 1 stays, and so do clicks on it
    t.choose(0);
    t.game.PlaceColor(0); // cell 0 wants green
    EXPECT_EQ(t.game.MistakeCount, 1);
    EXPECT_EQ(t.surface.beeps, 1);
    t.playRight(1);
    EXPECT_EQ(t.surface.board[1], Blue);
}

TEST_F(Placement, WhileAnswersAreShownAClickIsJudgedAndHidesThem) {
    t.game.ToggleAnswers();
    t.choose(3);
    t.game.PlaceColor(0);
    EXPECT_EQ(t.surface.board[0], Green);
    EXPECT_EQ(t.surface.answerVisible, fake::allFalse);
}

// A press that slips off its swatch, or a right- or middle-button click, changes SelectedColor
// but not the indicator; the move is judged by the indicator and must paint that colour, or a
// wrong colour would stay on the board as right.
TEST_F(Placement, APressThatDidNotChooseLeavesTheBoardAsTheIndicatorSays) {
    for (const int button : {1, 2, 4}) {
        fake::Table u;
        u.setUp("1");
        u.choose(3);                               // green, cell 0's answer
        u.game.SelectSwatch(0, button, 0, 300, 0); // red pressed, no click on it
        EXPECT_EQ(u.game.SelectedColor, 0);
        EXPECT_EQ(u.surface.swatch[4], Green) << button;
        u.game.PlaceColor(0);
        EXPECT_EQ(u.surface.board[0], Green) << button;
        EXPECT_EQ(u.surface.beeps, 0) << button;

        u.game.PlaceColor(3); // cell 3 wants red: judged by the indicator's green, wrong
        EXPECT_EQ(u.surface.board[3], EmptyColour) << button;
        EXPECT_EQ(u.game.MistakeCount, 1) << button;
    }
}

} // namespace
