#pragma once
// BoardState: what the screen reader leaves behind for the engine, the controller and the
// hint display. One instance per program, owned by whoever wires the program together.
// Only the card history and the two detector points are shared with the engine's worker
// thread; everything else belongs to the UI thread.

#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "model/board.h"
#include "model/run_state.h"
#include "platform/image.h"

namespace corvane::model {

// The distinct current cards seen on the board, oldest first. The reader appends and
// empties it on the UI thread while the move search may read or empty it on its worker;
// every access holds a lock for no longer than one append, clear or copy.
class CardHistory {
  public:
    // Appends `current` when it has a value or a kind and differs from the newest entry.
    void noteCurrentCard(const mainType& current) {
        if (current.value == 0 && current.kind == kNumberCard)
            return;
        std::lock_guard lock(mutex_);
        if (entries_.empty() || !(entries_.back() == current))
            entries_.push_back(current);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }
    std::vector<mainType> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    // Runs `f(entries)` under the lock; keep `f` short (no waiting, no I/O).
    template <class F>
    decltype(auto) withLock(F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(entries_);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<mainType> entries_;
};

struct BoardState {
    ScreenKind screenKind = ScreenKind::None;

    std::vector<mainType> lowerCards;  // slot 0 current card, slot 1 second card
    std::vector<mainType> upperCards;  // three slots, right to left on screen
    std::vector<Lane> lanes;           // three lanes, left to right
    CardHistory cardHistory;
    std::vector<Point> candidatePoints;  // marker centres of the Menu screen

    AtomicPoint position10Point{platform::kNoPoint};
    AtomicPoint position11Point{platform::kNoPoint};
    bool gameWonSeen = false;

    std::array<platform::Image, kRegionCount> regionSnapshots;
    platform::Image boardImage;
    Rect boardImageRect{};
};

}  // namespace corvane::model
