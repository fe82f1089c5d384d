// The ten built-in problems, held as colour numbers.
#pragma once

#include <array>
#include <cstdint>

namespace core {

// Colour number v (1 to 4) stands for the colour of swatch Picture2(v-1); in Given, 0 leaves the
// cell empty. Entries are by cell index, 4 * row + column.
struct Problem {
    std::array<std::int16_t, 16> Answer;
    std::array<std::int16_t, 16> Given;
};

inline constexpr int ProblemCount = 10;

// The problem whose number equals n, compared by value (3.0 is problem 3); nullptr unless n is
// a whole number from 1 to 10.
const Problem* findProblem(double n);

} // namespace core
