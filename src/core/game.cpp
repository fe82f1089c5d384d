// The play operations, each step in the order the player can observe it.
#include "game.h"

#include "clock.h"
#include "numbertext.h"
#include "problems.h"

namespace core {

namespace {

constexpr double ProblemNumberTop = 100; // "▲" goes past the ten problems, up to 100
constexpr double ProblemNumberBottom = 1;

} // namespace

void Game::SetProblem() {
    surface_.setTimer1Period(TickPeriod);
    MistakeCount = 0;
    ElapsedSeconds = 0;
    surface_.setText2(plainNumberText(MistakeCount));
    surface_.setLabel3("お手つきは１０回までです。");
    ClockText = BuildClockText(ElapsedSeconds);
    surface_.setText3(ClockText);
    HideAnswers();

    const auto number = numberFromText(surface_.text1());
    const Problem* problem = number ? findProblem(*number) : nullptr;
    if (!problem)
        return;

    // Colours come from the swatches at this moment; the tables hold only colour numbers.
    for (int i = 0; i < BoardCellCount; ++i)
        surface_.setPicture3Colour(i, surface_.picture2Colour(problem->Answer[i] - 1));
    for (int i = 0; i < BoardCellCount; ++i) {
        const int g = problem->Given[i];
        surface_.setPicture1Colour(i, g == 0 ? EmptyColour : surface_.picture2Colour(g - 1));
    }
    surface_.setLabel14Visible(false);
    ProblemLaidOut = true;
}

void Game::PlaceColor(std::int16_t Index) {
    // Before any problem is laid out the board holds no empty cell, so a click would count a
    // mistake and then announce a puzzle that was never set as solved.
    if (!ProblemLaidOut || Index < 0 || Index >= BoardCellCount)
        return;

    surface_.setText2(plainNumberText(MistakeCount));
    // Only the time-over message uses the number; text that is no 16-bit whole number keeps
    // the one read last.
    if (const auto number = numberFromText(surface_.text1()))
        if (const auto whole = wholeNumber16(*number))
            ProblemNumber = *whole;
    surface_.setText3(ClockText);

    if (MistakeCount < MistakeLimit) {
        // Painted with the colour that was judged: the swatch pressed last may differ from the
        // indicator after a press that slipped off its swatch, and a wrong colour painted as
        // right could never be mended.
        const Colour chosen = surface_.picture2Colour(Indicator);
        if (surface_.picture3Colour(Index) == chosen &&
            surface_.picture1Colour(Index) == EmptyColour) {
            surface_.setPicture1Colour(Index, chosen);
        } else {
            surface_.beep();
            ++MistakeCount;
            surface_.setText2(plainNumberText(MistakeCount));
        }

        if (MistakeCount >= MistakeLimit) {
            surface_.setLabel3("お手つきを１０回したのでやり直しです。");
            ClockText = BuildClockText(ElapsedSeconds);
            surface_.setText3(ClockText);
            surface_.setTimer1Period(0);
            surface_.setLabel14Visible(true);
        }
    }

    HideAnswers();

    EmptyCount = 0;
    for (int i = 0; i < BoardCellCount; ++i)
        if (surface_.picture1Colour(i) == EmptyColour)
            ++EmptyCount;

    if (EmptyCount == 0) {
        ClockText = BuildClockText(ElapsedSeconds);
        surface_.setLabel3("正解です。時間は" + ClockText + "でした。");
        surface_.setText3(ClockText);
        surface_.setTimer1Period(0);
        surface_.beep();
        surface_.setLabel14Visible(true);
    }

    if (ElapsedSeconds > TimeLimit) {
        surface_.setLabel3("残念でした。　第" + signedPlaceNumberText(ProblemNumber) +
                           "問はタイムオーバーでした。");
        surface_.setText3(ClockText);
        surface_.setTimer1Period(0);
        surface_.beep();
        surface_.setLabel14Visible(true);
    }
}

void Game::SelectSwatch(std::int16_t Index, int, int, float, float) {
    if (Index >= 0 && Index < SwatchCount)
        SelectedColor = Index;
}

void Game::ShowSelectedColor(std::int16_t) {
    surface_.setPicture2Colour(Indicator, surface_.picture2Colour(SelectedColor));
}

void Game::ClockTick() {
    // The count stops at its largest value rather than wrapping to a negative time.
    if (ElapsedSeconds < MaxElapsedSeconds)
        ++ElapsedSeconds;
    ClockText = BuildClockText(ElapsedSeconds);
    surface_.setText3(ClockText);
}

void Game::InitClock() {
    surface_.setTimer1Period(0);
    ElapsedSeconds = -1; // shown only until the first set-up
    ClockText = BuildClockText(ElapsedSeconds);
    surface_.setText3(ClockText);
}

void Game::RaiseProblemNumber() {
    const auto x = numberFromText(surface_.text1());
    if (!x)
        return;
    surface_.setText1(*x >= ProblemNumberTop ? plainNumberText(ProblemNumberTop)
                                             : plainNumberText(*x + 1));
}

void Game::LowerProblemNumber() {
    const auto x = numberFromText(surface_.text1());
    if (!x)
        return;
    surface_.setText1(*x <= ProblemNumberBottom ? plainNumberText(ProblemNumberBottom)
                                                : plainNumberText(*x - 1));
}

void Game::ToggleAnswers() {
    // The sixteen cells always agree, so one of them tells the state.
    const bool show = !surface_.picture3Visible(1);
    for (int i = 0; i < BoardCellCount; ++i)
        surface_.setPicture3Visible(i, show);
}

void Game::HideAnswers() {
    for (int i = 0; i < BoardCellCount; ++i)
        surface_.setPicture3Visible(i, false);
}

} // namespace core
