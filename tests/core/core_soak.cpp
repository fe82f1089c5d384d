// The random-event run at length: core_soak [events] [seed], a fresh seed when none is given.
#include "random_events.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

// Plays random actions against the game until the wanted number of control events is reached or a
// check fails. The player makes each action from the seed and returns a text when something broke;
// that ends the run with status 1 and a command line that replays it. A full run prints the tally
// and returns 0.
int main(int argc, char** argv) {
    const long events = argc > 1 ? std::atol(argv[1]) : 10'000'000;
    std::uint64_t seed = 0;
    if (argc > 2) {
        // Base 0 takes the seed as decimal, as hexadecimal after 0x, or as octal after a leading
        // 0.
        seed = std::strtoull(argv[2], nullptr, 0);
    } else {
        std::random_device device;
        // One draw fills 32 bits, so two make up the 64-bit seed.
        seed = (std::uint64_t{device()} << 32) | device();
    }
    std::printf("core_soak: %ld events, seed %llu\n", events,
                static_cast<unsigned long long>(seed));
    // Flushed now so that the seed is already out if the run crashes.
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    randomplay::Player player(seed);
    while (player.tally().controlEvents < events) {
        if (const auto broken = player.play()) {
            std::printf("FAILED at action %ld (replay: core_soak %ld %llu)\n%s\n",
                        player.tally().actions, events, static_cast<unsigned long long>(seed),
                        broken->c_str());
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& t = player.tally();
    std::printf("core_soak: passed in %.1f s: %ld control events from %ld actions; %ld set-ups, "
                "%ld right moves, %ld mistakes, %ld solved, %ld failed, %ld over time, %ld ticks "
                "at the clock's limit, %ld restarts\n",
                seconds, t.controlEvents, t.actions, t.problemsSet, t.rightMoves, t.mistakes,
                t.solved, t.failed, t.timeOver, t.ticksAtLimit, t.restarts);
    return 0;
}
