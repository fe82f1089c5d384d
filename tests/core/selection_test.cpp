// Choosing a colour, and stepping the problem number.
#include "fake_surface.h"

#include <gtest/gtest.h>

namespace {

using namespace core;

TEST(ColourChoice, APressThenClickShowsTheSwatchInTheIndicator) {
    fake::Table t;
    EXPECT_EQ(t.game.SelectedColor, 0);
    EXPECT_EQ(t.surface.swatch[4], EmptyColour);
    // SelectedColor already starts at 0, so the first pass proves the indicator is painted even
    // when the index does not change. The walk ends on swatch 3, which the repeat below relies on.
    for (const auto& [swatch, colour] : {std::pair{0, Red}, {1, Blue}, {2, Yellow}, {3, Green}}) {
        t.choose(swatch);
        EXPECT_EQ(t.game.SelectedColor, swatch);
        EXPECT_EQ(t.surface.swatch[4], colour);
    }
    t.choose(3); // again: nothing changes
    EXPECT_EQ(t.surface.swatch[4], Green);
    EXPECT_EQ(t.surface.swatch[3], Green);
}

TEST(ColourChoice, AnyButtonPressRemembersTheSwatchOnly) {
    for (int button : {1, 2, 4}) {
        fake::Table t;
        t.choose(1);
        // A press without the click that follows it in choose: SelectedColor moves to 2 at once,
        // while the indicator keeps the Blue that choose(1) left there.
        t.game.SelectSwatch(2, button, 1, 5.5f, 900.0f);
        EXPECT_EQ(t.game.SelectedColor, 2) << button;
        EXPECT_EQ(t.surface.swatch[4], Blue) << button;
    }
}

TEST(ColourChoice, ClickingTheIndicatorKeepsItsColour) {
    fake::Table t;
    t.choose(1);
    // Index 4 is the indicator itself, so its colour is copied onto itself and stays Blue.
    t.choose(4);
    EXPECT_EQ(t.game.SelectedColor, 4);
    EXPECT_EQ(t.surface.swatch[4], Blue);
    t.setUp("1");
    t.game.PlaceColor(1); // cell 1 wants blue: painted with the indicator's own colour
    EXPECT_EQ(t.surface.board[1], Blue);
}

TEST(ColourChoice, ShowUsesThePressNotItsOwnIndex) {
    fake::Table t;
    t.game.SelectSwatch(3, 1, 0, 0, 0);
    // The two indexes differ on purpose: taking the argument would show swatch 1, Blue, instead of
    // the pressed swatch 3, Green.
    t.game.ShowSelectedColor(1);
    EXPECT_EQ(t.surface.swatch[4], Green);
}

TEST(ProblemNumberSelector, StepsWithinItsBounds) {
    // Each direction checks only its own bound, and before it steps: 99.5 is below 100, so it
    // rises to 100.5, and only the next press gives 100. Hence 150 steps down to 149 and -5 up to
    // -4. Text that is no number stays as it is, but 1e300 is rewritten as 1E+300, since taking 1
    // away is lost in a double's precision.
    const struct {
        const char* before;
        bool up;
        const char* after;
    } cases[] = {
        {"1", true, "2"},        {"1", false, "1"},      {"9", true, "10"},
        {"10", true, "11"},      {"99", true, "100"},    {"100", true, "100"},
        {"250", true, "100"},    {"2", false, "1"},      {"0", false, "1"},
        {"-7", false, "1"},      {"150", false, "149"},  {"100", false, "99"},
        {"0", true, "1"},        {"-5", true, "-4"},     {"03", true, "4"},
        {"5.0", false, "4"},     {"2.5", true, "3.5"},   {"2.5", false, "1.5"},
        {"99.5", true, "100.5"}, {"100.5", true, "100"}, {"2.1", true, "3.1"},
        {"\uFF17", true, "8"},   {" 4 ", false, "3"},    {"1e300", false, "1E+300"},
        {"", true, ""},          {"abc", false, "abc"},  {"nan", true, "nan"},
    };
    for (const auto& c : cases) {
        fake::Table t;
        t.surface.text1Value = c.before;
        if (c.up)
            t.game.RaiseProblemNumber();
        else
            t.game.LowerProblemNumber();
        EXPECT_EQ(t.surface.text1Value, c.after) << '"' << c.before << (c.up ? "\" ▲" : "\" ▼");
    }
}

TEST(ProblemNumberSelectorDuringPlay, ChangesOnlyTheBox) {
    fake::Table t;
    t.setUp("1");
    t.ticks(5);
    // Drops what the set-up and ticks logged, so the check for an empty log covers the three steps
    // alone.
    t.surface.log.clear();
    const auto board = t.surface.board;
    t.game.RaiseProblemNumber();
    t.game.LowerProblemNumber();
    t.game.RaiseProblemNumber();
    // 1 goes to 2, back to 1, then to 2 again.
    EXPECT_EQ(t.surface.text1Value, "2");
    EXPECT_TRUE(t.surface.log.empty());
    EXPECT_EQ(t.surface.board, board);
    EXPECT_EQ(t.surface.timerPeriod, 1000);
    EXPECT_EQ(t.game.ElapsedSeconds, 5);
}

} // namespace
