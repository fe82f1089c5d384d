// The problem set: each problem is a well-formed puzzle whose only solution is its answer.
#include "problems.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Board = std::array<int, 16>;

const std::vector<std::array<int, 4>>& lines() {
    static const std::vector<std::array<int, 4>> all = [] {
        std::vector<std::array<int, 4>> l;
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
        found = b;
        return 1;
    }
    if (b[cell] != 0)
        return fitsRule(b, cell) ? countSolutions(b, cell + 1, found) : 0;
    int count = 0;
    for (int v = 1; v <= 4; ++v) {
        b[cell] = v;
        if (fitsRule(b, cell))
            count += countSolutions(b, cell + 1, found);
    }
    b[cell] = 0;
    return count;
}

class EveryProblem : public testing::TestWithParam<int> {};

TEST_P(EveryProblem, HasItsAnswerAsItsOnlySolution) {
    const core::Problem* p = core::findProblem(GetParam());
    ASSERT_NE(p, nullptr);

    int givenCells = 0;
    Board board{};
    for (int i = 0; i < 16; ++i) {
        if (p->Given[i] != 0) {
            ++givenCells;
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

INSTANTIATE_TEST_SUITE_P(Problems, EveryProblem, testing::Range(1, 11));

TEST(ProblemLookup, OnlyWholeNumbersOneToTenHaveAProblem) {
    for (double n : {0.0, -1.0, 11.0, 3.5, 100.0, -0.0})
        EXPECT_EQ(core::findProblem(n), nullptr) << n;
    EXPECT_EQ(core::findProblem(3.0), core::findProblem(3));
    EXPECT_NE(core::findProblem(1), core::findProblem(2));
}

TEST(ProblemLookup, SharedAnswersHaveDifferentGivens) {
    for (const auto& [a, b] : {std::pair{1, 2}, {1, 9}, {2, 9}, {6, 7}}) {
        EXPECT_EQ(core::findProblem(a)->Answer, core::findProblem(b)->Answer);
        EXPECT_NE(core::findProblem(a)->Given, core::findProblem(b)->Given);
    }
}

} // namespace
