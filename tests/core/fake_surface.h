// A surface of plain values that starts as the window does and records what the play logic does.
#pragma once

#include "colour.h"
#include "game.h"
#include "surface.h"

#include <array>
#include <string>
#include <vector>

namespace fake {

// Stands in for the window in tests of the play logic. FakeSurface keeps what the game writes in
// public fields, which a test can read or preset, and logs some of the writes in order. Table
// joins a surface to a game with its clock initialised and offers the player's actions: choosing a
// swatch, setting a problem, playing a right move and letting time pass.
inline constexpr core::Colour Face = 0x00F0F0F0;

inline constexpr std::array<bool, 16> allFalse{};
inline constexpr std::array<bool, 16> allTrue{true, true, true, true, true, true, true, true,
                                              true, true, true, true, true, true, true, true};

// The first test finds cells 0, 5, 10 and 15, the second 3, 6, 9 and 12; the bounds keep 0 and 15
// out of the second.
inline bool onDiagonal(int i) { return i % 5 == 0 || (i % 3 == 0 && i > 0 && i < 15); }

class FakeSurface : public core::Surface {
public:
    FakeSurface() {
        board.fill(Face);
        for (int i = 0; i < core::BoardCellCount; ++i)
            answer[i] = onDiagonal(i) ? core::LightGreen : Face;
        answerVisible.fill(true);
    }

    // Access goes through at(), so a wrong index from the game throws instead of touching other
    // memory.
    core::Colour picture1Colour(int i) const override { return board.at(i); }
    void setPicture1Colour(int i, core::Colour c) override { board.at(i) = c; }
    core::Colour picture2Colour(int i) const override { return swatch.at(i); }
    void setPicture2Colour(int i, core::Colour c) override { swatch.at(i) = c; }
    core::Colour picture3Colour(int i) const override { return answer.at(i); }
    void setPicture3Colour(int i, core::Colour c) override { answer.at(i) = c; }
    bool picture3Visible(int i) const override { return answerVisible.at(i); }
    void setPicture3Visible(int i, bool visible) override { answerVisible.at(i) = visible; }

    std::string text1() const override { return text1Value; }
    void setText1(const std::string& text) override { text1Value = text; }
    // The assignment yields the stored text, so one expression both keeps and logs it.
    void setText2(const std::string& text) override { record("Text2", text2 = text); }
    void setText3(const std::string& text) override { record("Text3", text3 = text); }
    void setLabel3(const std::string& text) override { record("Label3", label3 = text); }
    void setLabel14Visible(bool visible) override {
        label14Visible = visible;
        record("Label14", visible ? "shown" : "hidden");
    }
    void setTimer1Period(std::int32_t ms) override {
        timerPeriod = ms;
        record("Timer1", std::to_string(ms));
    }
    void beep() override {
        ++beeps;
        log.push_back("beep");
    }

    std::array<core::Colour, 16> board{};
    // The first four are the colours to choose from; the fifth is the indicator of the current
    // choice.
    std::array<core::Colour, 5> swatch{core::Red, core::Blue, core::Yellow, core::Green,
                                       core::EmptyColour};
    std::array<core::Colour, 16> answer{};
    std::array<bool, 16> answerVisible{};
    std::string text1Value = "1", text2, text3, label3;
    bool label14Visible = true;
    // Neither 0 nor 1000, so a test that finds one of those knows the game set it.
    std::int32_t timerPeriod = 100;
    int beeps = 0;
    std::vector<std::string> log; // text writes, Label14, Timer1 and beeps, in order

private:
    void record(const char* control, const std::string& value) {
        log.push_back(std::string(control) + "=" + value);
    }
};

// A started game over a fresh surface, as the window has it after start-up.
struct Table {
    Table() { game.InitClock(); }

    // A choice takes two calls: the press sets SelectedColor, and the click that follows brings
    // the colour to the indicator.
    void choose(int swatch) {
        game.SelectSwatch(static_cast<std::int16_t>(swatch), 1, 0, 10, 10);
        game.ShowSelectedColor(static_cast<std::int16_t>(swatch));
    }
    // SetProblem reads the number from the box, so the text must be in place first.
    void setUp(const std::string& number) {
        surface.text1Value = number;
        game.SetProblem();
    }
    // Chooses the answer's swatch and clicks the cell.
    void playRight(int cell) {
        const core::Colour want = surface.answer.at(cell);
        // The search stops before the indicator at index 4, which can hold the same colour as a
        // swatch.
        for (int s = 0; s < 4; ++s)
            if (surface.swatch[s] == want)
                choose(s);
        game.PlaceColor(static_cast<std::int16_t>(cell));
    }
    void ticks(int n) {
        for (int k = 0; k < n; ++k)
            game.ClockTick();
    }

    // Must stay above game: members are built in order of declaration, and game is given this
    // surface when it is built.
    FakeSurface surface;
    core::Game game{surface};
};

} // namespace fake
