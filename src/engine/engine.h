#pragma once
// Engine: decides once per controller tick what the program does next. It answers the fixed
// controls of the screen code at once, picks a Menu marker at random, and otherwise starts
// the move search in the background whenever the board changed, returning the move it holds
// on every later tick. It never waits for the search.

#include <cstdint>
#include <mutex>

#include "engine/decision.h"
#include "engine/move_search.h"
#include "model/board_state.h"
#include "model/contracts.h"
#include "model/run_state.h"
#include "model/screen_code.h"
#include "platform/event_loop.h"
#include "platform/launcher.h"
#include "platform/random.h"
#include "platform/shell.h"

namespace corvane::engine {

// Threads. chooseAction, resetBestMove, randomIndex and lastDecision belong to the UI
// thread; the search runs on whatever the launcher provides (a worker thread in
// production, a task of the event loop on the simulated desktop). What crosses over:
//  - The working snapshot is written by chooseAction only while engineBusy is clear, and
//    read by the search only while it is set; the launch and the release store that clears
//    engineBusy order the two, so neither side locks it.
//  - engineBusy and bestMove: the search stores its move, then clears engineBusy with
//    release; a reader that sees engineBusy clear (acquire) sees the move.
//  - The decision beside bestMove (which rule or pick put the point there) is written
//    together with bestMove under a small mutex held for two stores, by the search and by
//    the UI thread alike, so a reader never pairs a point with another writer's reason.
//  - cardHistory and the two detector points: see MoveSearch. The UI thread never waits
//    longer than one append, clear or copy of the history, or the two stores above.
// At most one search runs, since one is started only while engineBusy is clear. A search is
// never joined: the engine, the run state and the board state must outlive any search they
// started (the program owns all three until it ends; a search takes well under a
// microsecond).
class Engine final : public model::ActionChooser {
  public:
    Engine(model::RunState& run, model::BoardState& board, platform::EventLoop& loop,
           platform::Launcher& launcher, platform::Random& random, platform::Shell& shell);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The action for this tick: [p] presses fixed control p, [13] clicks bestMove, [] does
    // nothing. `code` is the screen code just read; the board lists of the same read are
    // taken from the board state. Throws std::invalid_argument when a position it reads
    // lies past the end of the code (a reader's code always has fourteen).
    model::ActionList chooseAction(const model::ScreenCode& code) override;

    // Forgets the held move.
    void resetBestMove();

    // A pseudo-random index in 0..n-1, drawn after reseeding the generator with the current
    // local time in seconds; every other call mirrors it (n - 1 - r), so two calls within one
    // second give mirrored indices. For n = 0 (or below) and above 30000 a "bad random"
    // message box is shown first; n above 30000 still gives an index below n, and n = 0
    // gives 0, which no caller uses (every caller picks from a non-empty list).
    int randomIndex(int n);

    // Why the last chooseAction answered as it did (UI thread).
    Decision lastDecision() const { return lastDecision_; }

    // bestMove and what put it there (a rule or a candidate pick), read as one pair; the
    // decision is none when bestMove holds no move. Safe on any thread.
    struct HeldMove {
        platform::Point point = platform::kNoPoint;
        Decision decision;
        friend bool operator==(const HeldMove&, const HeldMove&) = default;
    };
    HeldMove heldMove() const;

    // Tick at which the last search began (the construction tick before any search).
    std::uint32_t searchStartTick() const { return search_.searchStartTick(); }
    // Sum of the lane totals at the last history step of the search.
    std::int32_t historyTotal() const { return search_.historyTotal(); }

  private:
    void runSearch();  // the worker entry
    void publishMove(platform::Point move, Decision why);

    model::RunState& run_;
    model::BoardState& board_;
    platform::EventLoop& loop_;
    platform::Launcher& launcher_;
    platform::Random& random_;
    platform::Shell& shell_;

    MoveSearch search_;
    Snapshot working_;   // the input of the running or last search
    Snapshot previous_;  // the board as it was when the last search was started
    bool mirror_ = false;

    mutable std::mutex moveMutex_;  // pairs moveDecision_ with bestMove; held for two stores
    Decision moveDecision_;
    Decision lastDecision_;  // UI thread only
};

}  // namespace corvane::engine
