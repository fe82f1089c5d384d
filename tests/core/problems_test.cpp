// The problem set: each problem is a well-formed puzzle whose only solution is its answer.
#include "problems.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Board = std::array<int, 16>;

// Proves two things about the problem set: each problem has its stored answer as its one solution,
// and its numbers match a second copy typed in here. The solver tries values cell by cell in a 4
// by 4 board numbered row by row, with 0 for an empty cell. It rests on lines(), the ten groups of
// four cells (rows, columns and both diagonals) in which no value may repeat. The lookup tests
// then cover which numbers have a problem at all.
const std::vector<std::array<int, 4>>& lines() {
    static const std::vector<std::array<int, 4>> all = [] {
        std::vector<std::array<int, 4>> l;
        // For k = 1 this adds the row 4, 5, 6, 7 and the column 1, 5, 9, 13.
        for (int k = 0; k < 4; ++k) {
            l.push_back({4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3});
            l.push_back({k, k + 4, k + 8, k + 12});
        }
        l.push_back({0, 5, 10, 15});
        l.push_back({3, 6, 9, 12});
        return l;
    }();
    return all;
}

// The cell must be filled, or its 0 would match other empty cells. Cell 5, for example, is
// compared with its row, its column and the diagonal 0, 5, 10, 15.
bool fitsRule(const Board& b, int cell) {
    for (const auto& line : lines()) {
        bool through = false;
        for (int c : line)
            through = through || c == cell;
        if (!through)
            continue;
        for (int c : line)
            if (c != cell && b[c] == b[cell])
                return false;
    }
    return true;
}

// Counts the fillings that keep the givens and satisfy the rule, keeping the first one found.
int countSolutions(Board& b, int cell, Board& found) {
    if (cell == 16) {
        // Each complete filling overwrites found, so it can be taken as the solution when the
        // count is 1.
        found = b;
        return 1;
    }
    // A given is never changed, but it must still agree with the values placed before it, or this
    // branch ends with no solutions.
    if (b[cell] != 0)
        return fitsRule(b, cell) ? countSolutions(b, cell + 1, found) : 0;
    int count = 0;
    for (int v = 1; v <= 4; ++v) {
        b[cell] = v;
        if (fitsRule(b, cell))
            count += countSolutions(b, cell + 1, found);
    }
    // Emptied again before going back; otherwise the next try from an earlier cell would take the
    // last value for a given.
    b[cell] = 0;
    return count;
}

class EveryProblem : public testing::TestWithParam<int> {};

TEST_P(EveryProblem, HasItsAnswerAsItsOnlySolution) {
    const core::Problem* p = core::findProblem(GetParam());
    // An assertion that ends the test, since p is dereferenced below.
    ASSERT_NE(p, nullptr);

    int givenCells = 0;
    Board board{};
    for (int i = 0; i < 16; ++i) {
        if (p->Given[i] != 0) {
            ++givenCells;
            // A given that differs from the answer would make the puzzle lead elsewhere.
            EXPECT_EQ(p->Given[i], p->Answer[i]) << "cell " << i;
        }
        board[i] = p->Given[i];
    }
    EXPECT_GE(givenCells, 3);
    EXPECT_LE(givenCells, 4);

    Board found{};
    EXPECT_EQ(countSolutions(board, 0, found), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(found[i], p->Answer[i]) << "cell " << i;
}

// The end of the range is left out, so this runs problems 1 to 10.
INSTANTIATE_TEST_SUITE_P(Problems, EveryProblem, testing::Range(1, 11));

// The layout's problem table, transcribed row by row, top to bottom: Answer, Given, and the given
// cells' indices as the table lists them.
struct Transcribed {
    const char* answer;
    const char* given;
    std::vector<int> givenCells;
};
// Problem n stands at index n - 1. The slashes part the rows, and 0 marks a cell that is not
// given: in the first entry the 3 opens the second row, which makes it cell 4.
const Transcribed Table[] = {
    {"4 2 3 1 / 3 1 4 2 / 1 3 2 4 / 2 4 1 3", "0 0 0 0 / 3 0 0 0 / 0 0 2 4 / 0 0 0 0", {4, 10, 11}},
    {"4 2 3 1 / 3 1 4 2 / 1 3 2 4 / 2 4 1 3", "0 2 0 1 / 0 0 4 0 / 0 0 0 0 / 0 0 0 0", {1, 3, 6}},
    {"3 1 2 4 / 2 4 3 1 / 4 2 1 3 / 1 3 4 2",
     "0 0 0 0 / 0 0 0 0 / 0 0 0 3 / 1 0 0 2",
     {11, 12, 15}},
    {"4 3 2 1 / 2 1 4 3 / 1 2 3 4 / 3 4 1 2", "4 0 0 1 / 2 0 0 0 / 0 0 0 0 / 0 0 0 0", {0, 3, 4}},
    {"3 2 1 4 / 4 1 2 3 / 2 3 4 1 / 1 4 3 2", "0 0 1 0 / 0 0 2 0 / 0 0 0 0 / 0 4 0 0", {2, 6, 13}},
    {"1 2 3 4 / 4 3 2 1 / 2 1 4 3 / 3 4 1 2",
     "0 2 0 0 / 0 3 0 1 / 0 0 0 0 / 3 0 0 0",
     {1, 5, 7, 12}},
    {"1 2 3 4 / 4 3 2 1 / 2 1 4 3 / 3 4 1 2",
     "0 0 0 0 / 0 0 2 1 / 2 0 4 0 / 0 0 0 0",
     {6, 7, 8, 10}},
    {"2 4 3 1 / 3 1 2 4 / 1 3 4 2 / 4 2 1 3",
     "2 0 0 1 / 3 0 2 0 / 0 0 0 0 / 0 0 0 0",
     {0, 3, 4, 6}},
    {"4 2 3 1 / 3 1 4 2 / 1 3 2 4 / 2 4 1 3", "0 0 3 0 / 0 1 0 0 / 0 0 0 4 / 0 0 0 0", {2, 5, 11}},
    {"3 4 2 1 / 2 1 3 4 / 1 2 4 3 / 4 3 1 2",
     "0 0 0 0 / 0 1 0 0 / 1 0 0 0 / 4 3 0 0",
     {5, 8, 12, 13}},
};

// Slashes are skipped. A seventeenth number makes at() throw, and too few numbers fail the count
// check at the end.
std::array<std::int16_t, 16> parse(const char* rows) {
    std::array<std::int16_t, 16> cells{};
    std::istringstream in(rows);
    std::string token;
    std::size_t k = 0;
    while (in >> token)
        if (token != "/")
            cells.at(k++) = static_cast<std::int16_t>(std::stoi(token));
    EXPECT_EQ(k, 16u) << rows;
    return cells;
}

TEST(ProblemTable, EveryProblemHoldsTheLayoutsNumbers) {
    for (int n = 1; n <= 10; ++n) {
        const Transcribed& want = Table[n - 1];
        const core::Problem* p = core::findProblem(n);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(p->Answer, parse(want.answer)) << "problem " << n;
        EXPECT_EQ(p->Given, parse(want.given)) << "problem " << n;
        std::vector<int> given;
        for (int i = 0; i < 16; ++i)
            if (p->Given[static_cast<std::size_t>(i)] != 0)
                given.push_back(i);
        // Checks the listed indices against the problem itself, so a slip in typing the rows above
        // would show up here.
        EXPECT_EQ(given, want.givenCells) << "problem " << n;
    }
}

TEST(ProblemLookup, OnlyWholeNumbersOneToTenHaveAProblem) {
    // The nearest doubles on either side of 3 must find nothing, so the lookup has to compare
    // exactly and not round.
    for (double n : {0.0, -1.0, 11.0, 3.5, 100.0, -0.0, std::nextafter(3.0, 4.0),
                     std::nextafter(3.0, 2.0), std::nextafter(1.0, 0.0), 1e300})
        EXPECT_EQ(core::findProblem(n), nullptr) << n;
    const core::Problem* three = core::findProblem(3.0);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Given, parse(Table[2].given));
    EXPECT_EQ(core::findProblem(10.0)->Given, parse(Table[9].given));
}

// Problems 1, 2 and 9 share one answer, and 6 and 7 another; their givens must differ, or two
// numbers would set the same puzzle.
TEST(ProblemLookup, SharedAnswersHaveDifferentGivens) {
    for (const auto& [a, b] : {std::pair{1, 2}, {1, 9}, {2, 9}, {6, 7}}) {
        EXPECT_EQ(core::findProblem(a)->Answer, core::findProblem(b)->Answer);
        EXPECT_NE(core::findProblem(a)->Given, core::findProblem(b)->Given);
    }
}

} // namespace
