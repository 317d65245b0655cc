// One findMove on a full board (three lanes, two lower cards, three upper cards).
//   cmake --build --preset default --target bench_engine && build/bench/engine/bench_engine

#include <benchmark/benchmark.h>

#include "engine/move_search.h"
#include "model/board_state.h"
#include "sim/desktop/virtual_event_loop.h"

namespace {

using corvane::engine::MoveSearch;
using corvane::engine::Snapshot;
using corvane::model::Lane;
using corvane::model::mainType;
using corvane::model::ScreenCode;

Snapshot fullBoard(int t0, int t1, int t2, mainType a0) {
    Snapshot s;
    s.code = ScreenCode::blank();
    s.code.set(10);
    s.code.set(11);
    s.lanes = {Lane{101, 301, t0, 1000, 0, 0, 0}, Lane{272, 301, t1, 800, 0, 0, 1},
               Lane{467, 301, t2, 700, 0, 0, 0}};
    s.lowerCards = {a0, mainType{280, 500, 0, 0}};
    s.upperCards = {mainType{600, 120, 0, 0}, mainType{405, 120, 0, 0}, mainType{234, 120, 0, 0}};
    return s;
}

void run(benchmark::State& state, const Snapshot& snapshot) {
    corvane::sim::VirtualEventLoop loop;
    corvane::model::BoardState board;
    board.cardHistory.noteCurrentCard({1, 1, 100, 0});
    board.cardHistory.noteCurrentCard({1, 1, 0, 3});
    MoveSearch search(loop, board);
    (void)search.findMove(snapshot);  // the history step settles on these totals
    for (auto _ : state) benchmark::DoNotOptimize(search.findMove(snapshot));
}

// Every rule is tried and fails; the history rule takes the history lock and fails too.
void BM_FindMoveNoRuleMatches(benchmark::State& state) {
    run(state, fullBoard(1000, 1200, 1000, mainType{150, 500, 100, 0}));
}
BENCHMARK(BM_FindMoveNoRuleMatches);

// A common board: the current card stays below a target (rule 12).
void BM_FindMoveTypical(benchmark::State& state) {
    run(state, fullBoard(300, 450, 200, mainType{150, 500, 75, 0}));
}
BENCHMARK(BM_FindMoveTypical);

}  // namespace

BENCHMARK_MAIN();
