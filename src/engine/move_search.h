#pragma once
// MoveSearch: the program's game knowledge. From one snapshot of the board it chooses the
// single point to click next by a fixed, ordered list of 22 rules and a history rule; the
// first rule that yields a point decides.

#include <atomic>
#include <cstdint>
#include <vector>

#include "model/board.h"
#include "model/board_state.h"
#include "model/screen_code.h"
#include "platform/event_loop.h"
#include "platform/types.h"

namespace corvane::engine {

// The search's input: copies of the screen code and the board lists of one read. The engine
// writes it on the UI thread only while no search runs, so the search reads it unlocked.
struct Snapshot {
    model::ScreenCode code;
    std::vector<model::mainType> lowerCards;  // 0 the current card, 1 the second card
    std::vector<model::Lane> lanes;           // left to right
    std::vector<model::mainType> upperCards;  // as the reader orders them (right to left)
};

struct SearchResult {
    platform::Point move = platform::kNoPoint;
    int rule = 0;  // 1..23: the rule that chose `move`; 0 when `move` is (-1, -1)

    friend bool operator==(const SearchResult&, const SearchResult&) = default;
};

// Runs the search and keeps what it remembers between searches: the lane-total sum of the
// last history step and the tick at which the last search began.
//
// Threads: findMove runs on the engine's worker while the UI thread may read the two
// queries. Besides the snapshot it touches only three items of the board state, which the
// screen reader writes on the UI thread: position10Point and position11Point (atomic
// points, loaded once each) and cardHistory, which it locks exactly once per search for the
// history step and the read of the two newest entries, so that the history rule sees the
// history the step left and the reader never waits longer than a clear of the list.
// It calls EventLoop::tickCount() on the calling thread, so that call must be safe there.
class MoveSearch {
  public:
    // `board` must outlive the search; only the three items above are used. The start tick
    // is taken now, as if a search had just begun.
    MoveSearch(platform::EventLoop& loop, model::BoardState& board);

    // Chooses the next point in window coordinates, or (-1, -1) when no rule matches or the
    // lists do not hold exactly 3 lanes, 2 lower cards and 3 upper cards. Allocates nothing
    // and throws nothing; a position of the code past its end counts as not seen.
    SearchResult findMove(const Snapshot& snapshot);

    // Tick at which the last search began (the start tick before any search).
    std::uint32_t searchStartTick() const { return searchStartTick_.load(std::memory_order_acquire); }
    // Sum of the lane totals at the last history step; 0 before any.
    std::int32_t historyTotal() const { return historyTotal_.load(std::memory_order_relaxed); }

  private:
    platform::EventLoop& loop_;
    model::BoardState& board_;
    std::atomic<std::uint32_t> searchStartTick_;
    // Written only by findMove; atomic so that the query is safe while a search runs.
    std::atomic<std::int32_t> historyTotal_{0};
};

}  // namespace corvane::engine
