#include "engine/engine.h"

#include <algorithm>
#include <array>
#include <climits>

namespace corvane::engine {

using model::ActionList;
using model::Lane;
using model::mainType;
using platform::Point;

namespace {

constexpr std::uint32_t kLateSignalDelayMs = 250;
// The board controls pressed when no move is known, in order of preference: the deck, the
// clear control, the recall control.
constexpr std::array<int, 3> kLateSignals{model::kPosDeckControl, model::kPosClearControl,
                                          model::kPosRecallControl};
constexpr int kRandomLimit = 30000;

bool holdsMove(Point p) {
    return p.x > -1 && p.y > -1;
}

// Cards differ by count, or at some index by value or kind; positions do not count.
bool cardsDiffer(const std::vector<mainType>& a, const std::vector<mainType>& b) {
    return !std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Lanes differ by count, or at some index by hazard, total, limit marker or the reserved
// field; targets and positions do not count.
bool lanesDiffer(const std::vector<Lane>& a, const std::vector<Lane>& b) {
    return !std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Lane& x, const Lane& y) {
        return x.hazard == y.hazard && x.total == y.total && x.limited == y.limited &&
               x.reserved == y.reserved;
    });
}

bool boardChanged(const Snapshot& now, const Snapshot& before) {
    return now.code != before.code || cardsDiffer(now.lowerCards, before.lowerCards) ||
           lanesDiffer(now.lanes, before.lanes) || cardsDiffer(now.upperCards, before.upperCards);
}

}  // namespace

Engine::Engine(model::RunState& run, model::BoardState& board, platform::EventLoop& loop,
               platform::Launcher& launcher, platform::Random& random, platform::Shell& shell)
    : run_(run),
      board_(board),
      loop_(loop),
      launcher_(launcher),
      random_(random),
      shell_(shell),
      search_(loop, board) {
    resetBestMove();
}

void Engine::resetBestMove() {
    publishMove(platform::kNoPoint, Decision::none());
}

void Engine::publishMove(Point move, Decision why) {
    std::lock_guard lock(moveMutex_);
    moveDecision_ = why;
    run_.bestMove.store(move);
}

Engine::HeldMove Engine::heldMove() const {
    std::lock_guard lock(moveMutex_);
    const Point p = run_.bestMove.load();
    return {p, holdsMove(p) ? moveDecision_ : Decision::none()};
}

ActionList Engine::chooseAction(const model::ScreenCode& code) {
    // The busy flag is read once: a search that ends during this call is picked up by the
    // next one, so a search is never started on a snapshot that this call did not refresh.
    const bool busy = run_.isEngineBusy();

    // 1. Snapshot, only while no search reads it. assign() reuses the lists' storage.
    if (!busy) {
        working_.code = code;
        working_.lowerCards.assign(board_.lowerCards.begin(), board_.lowerCards.end());
        working_.lanes.assign(board_.lanes.begin(), board_.lanes.end());
        working_.upperCards.assign(board_.upperCards.begin(), board_.upperCards.end());
    }

    // 2. Change test; a pending forced search is consumed whatever follows.
    bool changed = boardChanged(working_, previous_);
    if (run_.forceSearch) {
        changed = true;
        run_.forceSearch = false;
    }

    // 3. Fixed signals of the code just read. The previous code is emptied so that the
    // next tick without one counts as a change and searches again.
    for (int pos = 0; pos <= model::kLastFixedSignal; ++pos) {
        if (code.has(pos)) {
            previous_.code.clear();
            resetBestMove();
            lastDecision_ = Decision::fixedSignal(pos);
            return {pos};
        }
    }

    // 4. Markers of the Menu screen: click one at random.
    if (!board_.candidatePoints.empty()) {
        const auto count = static_cast<int>(std::min<std::size_t>(board_.candidatePoints.size(), INT_MAX));
        const Point pick = board_.candidatePoints[static_cast<std::size_t>(randomIndex(count))];
        publishMove(pick, Decision::candidatePoint());
        lastDecision_ = Decision::candidatePoint();
        return {model::kActionClickBestMove};
    }

    // 5. Start a search when the board changed. The previous snapshot is updated first, so a
    // failed start is not retried until something changes again.
    if (!busy && changed) {
        previous_.code = working_.code;
        previous_.lowerCards.assign(working_.lowerCards.begin(), working_.lowerCards.end());
        previous_.lanes.assign(working_.lanes.begin(), working_.lanes.end());
        previous_.upperCards.assign(working_.upperCards.begin(), working_.upperCards.end());
        resetBestMove();
        run_.engineBusy.store(true, std::memory_order_release);
        bool started = false;
        try {
            started = launcher_.launch([this] { runSearch(); });
        } catch (...) {
            started = false;  // e.g. no memory for the thread: same as a refused start
        }
        if (!started)
            run_.engineBusy.store(false, std::memory_order_release);
    }

    // 6. The held move, or one that a search has just delivered.
    {
        std::lock_guard lock(moveMutex_);
        if (holdsMove(run_.bestMove.load())) {
            lastDecision_ = moveDecision_;
            return {model::kActionClickBestMove};
        }
    }

    // 7. No move: once the last search began at least 250 ms ago and none runs, press a
    // board control. Busy is read before the start tick, so a search that ends in between
    // is seen with its own start tick.
    if (!run_.isEngineBusy() &&
        static_cast<std::uint32_t>(loop_.tickCount() - search_.searchStartTick()) >= kLateSignalDelayMs) {
        for (int pos : kLateSignals) {
            if (working_.code.has(pos)) {
                lastDecision_ = Decision::lateSignal(pos);
                return {pos};
            }
        }
    }

    // 8. Nothing to do.
    lastDecision_ = Decision::none();
    return {};
}

void Engine::runSearch() {
    SearchResult result;
    try {
        result = search_.findMove(working_);
    } catch (...) {
        // Nothing in the search is expected to throw; if it did, it found no move, and
        // engineBusy must still be cleared or no search would ever start again.
        result = {};
    }
    publishMove(result.move, result.rule != 0 ? Decision::rule(result.rule) : Decision::none());
    run_.engineBusy.store(false, std::memory_order_release);
}

int Engine::randomIndex(int n) {
    if (n <= 0 || n > kRandomLimit)
        shell_.messageBox("invalid random input", "bad random");
    random_.seed(static_cast<std::uint32_t>(loop_.localSeconds()));
    const int drawn = random_.next();
    const bool mirrored = mirror_;
    mirror_ = !mirror_;
    if (n <= 0)
        return 0;
    const int r = drawn % n;
    return mirrored ? n - 1 - r : r;
}

}  // namespace corvane::engine
