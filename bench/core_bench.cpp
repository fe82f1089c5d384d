// Timings of the play operations over the fake surface, so that a slower core shows as numbers.
#include "fake_surface.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Button "問題セット" on problem n, from a started window.
void BM_SetProblem(benchmark::State& state) {
    fake::Table t;
    t.surface.text1Value = std::to_string(state.range(0));
    for (auto _ : state) {
        t.game.SetProblem();
        t.surface.log.clear(); // the fake's record would otherwise grow without end
        benchmark::DoNotOptimize(t.surface.board.data());
    }
}
BENCHMARK(BM_SetProblem)->Arg(1)->Arg(10);

// A set-up followed by the right colour on every empty cell, up to the solved board.
void BM_FullSolve(benchmark::State& state) {
    fake::Table t;
    const std::string number = std::to_string(state.range(0));
    std::int64_t moves = 0;
    for (auto _ : state) {
        t.setUp(number);
        for (int cell = 0; cell < core::BoardCellCount; ++cell)
            if (t.surface.board[cell] == core::EmptyColour) {
                t.playRight(cell);
                ++moves;
            }
        if (t.game.EmptyCount != 0 || t.game.MistakeCount != 0) {
            state.SkipWithError("the solve did not finish cleanly");
            break;
        }
        t.surface.log.clear();
    }
    state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullSolve)->Arg(1)->Arg(10);

// One second of the running clock, over the first hour's texts.
void BM_ClockTick(benchmark::State& state) {
    fake::Table t;
    t.setUp("1");
    for (auto _ : state) {
        t.game.ClockTick();
        if (t.game.ElapsedSeconds >= 3600) {
            t.game.ElapsedSeconds = 0;
            t.surface.log.clear();
        }
        benchmark::DoNotOptimize(t.surface.text3.data());
    }
}
BENCHMARK(BM_ClockTick);

} // namespace

BENCHMARK_MAIN();
