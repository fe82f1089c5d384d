// The play operations: each runs for one control event and keeps its state in the surface.
#pragma once

#include "surface.h"

#include <cstdint>
#include <string>

namespace core {

inline constexpr int Indicator = 4; // Picture2(4) shows the chosen colour
inline constexpr std::int16_t MistakeLimit = 10;
inline constexpr std::int16_t TimeLimit = 60; // seconds; 60 itself is still in time
inline constexpr std::int32_t TickPeriod = 1000;
inline constexpr std::int16_t MaxElapsedSeconds = INT16_MAX;

// The board, the solution, the chosen colour, the problem number and whether the clock runs all
// live in the controls; only the few counters below live here, as long as the window does.
class Game {
public:
    explicit Game(Surface& surface) : surface_(surface) {}

    // Button "問題セット": starts a fresh attempt at the problem whose number is in Text1.
    void SetProblem();
    // Click on board cell Picture1(Index): judges the move against the indicator, paints the
    // indicator's colour when right, and looks for the three endings.
    void PlaceColor(std::int16_t Index);
    // Mouse press on Picture2(Index), any button; the other arguments are not used.
    void SelectSwatch(std::int16_t Index, int Button, int Shift, float X, float Y);
    // Click on Picture2(Index): the indicator takes the colour of the swatch pressed last.
    void ShowSelectedColor(std::int16_t Index);
    // Tick of Timer1.
    void ClockTick();
    // Once at start-up, before the first event: clock stopped, its text shown.
    void InitClock();
    // Buttons "▲" and "▼": step the number in Text1 within 1 to 100.
    void RaiseProblemNumber();
    void LowerProblemNumber();
    // Button "解答を見る": shows or hides all answer cells together.
    void ToggleAnswers();
    void HideAnswers();

    std::int16_t SelectedColor = 0;
    std::int16_t MistakeCount = 0;
    std::int16_t EmptyCount = 0;
    std::int16_t ElapsedSeconds = 0;
    std::string ClockText;
    std::int16_t ProblemNumber = 0;
    // Whether any set-up has laid out a problem since the window was created; clicks on the
    // board do nothing until one has.
    bool ProblemLaidOut = false;

private:
    Surface& surface_;
};

} // namespace core
