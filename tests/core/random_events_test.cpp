// Long random sequences of player events over the play logic, checked after every event.
#include "random_events.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace {

constexpr long ActionsPerSequence = 25'000;

// Fixed seeds, so that the test command plays the same events every time; IRODORI_SEED=<seed>
// replays one, and core_soak plays fresh ones at length.
std::vector<std::uint64_t> seeds() {
    if (const char* given = std::getenv("IRODORI_SEED"))
        return {std::strtoull(given, nullptr, 0)};
    return {20261220, 1, 2, 3, 0x5EED, 0xC0FFEE, 31415926535, 27182818284};
}

TEST(RandomEvents, EveryEventKeepsTheControlsAndThePlayStateInAgreement) {
    randomplay::Tally total;
    for (const std::uint64_t seed : seeds()) {
        std::cout << "random events: seed " << seed << " (IRODORI_SEED=" << seed
                  << " replays it)\n";
        randomplay::Player player(seed);
        while (player.tally().actions < ActionsPerSequence)
            if (const auto broken = player.play())
                FAIL() << "IRODORI_SEED=" << seed << " replays it; action "
                       << player.tally().actions << ", " << *broken;
        total += player.tally();
    }
    std::cout << "random events: " << total.actions << " actions, " << total.controlEvents
              << " control events, " << total.problemsSet << " set-ups, " << total.rightMoves
              << " right moves, " << total.mistakes << " mistakes, " << total.solved << " solved, "
              << total.failed << " failed, " << total.timeOver << " over time, "
              << total.ticksAtLimit << " ticks at the clock's limit, " << total.restarts
              << " restarts\n";

    // Random play that never reaches an ending would check the endings' invariants vacuously.
    EXPECT_GT(total.solved, 0);
    EXPECT_GT(total.failed, 0);
    EXPECT_GT(total.timeOver, 0);
}

} // namespace
