// The move search allocates nothing: it runs on every board change, on a worker started for
// it, and must stay a matter of nanoseconds.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/move_search.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/board_fixture.h"

namespace {
thread_local long allocations = 0;
}

// The replacements pair malloc with free by design; GCC cannot see that they are the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace corvane::engine {
namespace {

using namespace corvane::testing;

TEST(MoveSearchAllocation, FindMoveAllocatesNothingEvenWhenItClearsTheHistory) {
    sim::VirtualEventLoop loop;
    model::BoardState board;
    board.position10Point.store(kPosition10);
    MoveSearch search(loop, board);
    fillBoard(board, {{{1000}, {1200}, {1000}}}, {100});  // no rule matches
    const Snapshot snapshot = snapshotOf(board, codeWith({9, 10, 11}));
    board.cardHistory.noteCurrentCard({1, 1, 100, 0});
    board.cardHistory.noteCurrentCard({1, 1, 0, 3});

    const long before = allocations;
    const SearchResult result = search.findMove(snapshot);  // the new totals clear the history
    const long during = allocations - before;
    EXPECT_EQ(during, 0);
    EXPECT_EQ(result, SearchResult{});
    EXPECT_EQ(board.cardHistory.size(), 0u);
}

}  // namespace
}  // namespace corvane::engine
