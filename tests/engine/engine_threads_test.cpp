// The engine with its search on a real worker thread while the UI thread keeps asking and
// the reader keeps writing the card history and the detector points. Run under
// ThreadSanitizer (label "threads"). The virtual clock is not advanced while a search may
// run, since the search reads it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "platform/launcher.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/board_fixture.h"

namespace corvane::engine {
namespace {

using namespace corvane::testing;
using model::ActionList;

class SilentShell final : public platform::Shell {
  public:
    bool openUrl(const std::string&) override { return false; }
    void playWavAsync(const std::string&) override {}
    void messageBox(const std::string&, const std::string&) override {}
};

class CountingThreadLauncher final : public platform::Launcher {
  public:
    bool launch(std::function<void()> job) override {
        ++launches;  // called on the UI thread only
        return inner_.launch(std::move(job));
    }
    int launches = 0;

  private:
    platform::ThreadLauncher inner_;
};

const ActionList kClick{model::kActionClickBestMove};

struct EngineThreads : ::testing::Test {
    sim::VirtualEventLoop loop;
    model::RunState run;
    model::BoardState board;
    CountingThreadLauncher launcher;
    platform::Random random;
    SilentShell shell;
    Engine engine{run, board, loop, launcher, random, shell};

    // What the screen reader does on its own between two engine calls.
    void readerWrites(int i) {
        board.cardHistory.noteCurrentCard({1, 1, (i % 2) != 0 ? 100 : 0, (i % 2) != 0 ? 0 : 3});
        board.position10Point.store({i % 500, 10});
        board.position11Point.store({i % 500, 11});
    }

    ~EngineThreads() override {
        // The engine and the states must outlive a search: let the last one finish.
        while (run.isEngineBusy()) std::this_thread::yield();
    }
};

TEST_F(EngineThreads, OneSearchAtATimeAndItsMoveIsHeld) {
    const model::ScreenCode code = codeWith({10, 11});
    for (int i = 0; i < 400; ++i) {
        const int lane = i % 3;
        std::array<LaneSpec, 3> lanes{{{(i % 7) * 10}, {(i % 7) * 10}, {(i % 7) * 10}}};
        lanes[static_cast<std::size_t>(lane)].total = 950;
        fillBoard(board, lanes, {50});  // rule 3 finishes `lane`

        (void)engine.chooseAction(code);
        ASSERT_EQ(launcher.launches, i + 1);
        for (int poll = 0; run.isEngineBusy(); ++poll) {
            readerWrites(poll);
            // The same board again: never a second search, whenever this one ends.
            const ActionList a = engine.chooseAction(code);
            if (a == kClick) {
                ASSERT_EQ(engine.lastDecision(), Decision::rule(3));
            }
            std::this_thread::yield();
        }
        ASSERT_EQ(engine.chooseAction(code), kClick);
        ASSERT_EQ(run.bestMove.load(), kLanePoints[static_cast<std::size_t>(lane)]);
        ASSERT_EQ(engine.lastDecision(), Decision::rule(3));
        ASSERT_EQ(launcher.launches, i + 1);
    }
}

void expectConsistent(const Engine::HeldMove& held) {
    if (held.point == Point{7, 7}) {
        EXPECT_EQ(held.decision, Decision::candidatePoint());
    } else if (held.point != platform::kNoPoint) {
        EXPECT_EQ(held.decision, Decision::rule(23));
        EXPECT_EQ(held.point.y, 10);  // one of the points the reader stored for position 10
    }
}

// The history rule reads the history the reader is appending to, and Menu markers are
// picked while the search publishes: every point comes with its own reason.
TEST_F(EngineThreads, HistoryRuleAndCandidatePicksStayConsistent) {
    const auto noteValuedThenPicture = [&](int i) {
        board.cardHistory.noteCurrentCard({1, 1, 100, 0});
        board.cardHistory.noteCurrentCard({1, 1, 0, 3});  // now the history rule matches
        board.position10Point.store({i % 500, 10});
    };
    int historyRuleFired = 0;
    for (int i = 0; i < 400; ++i) {
        // No rule before the history rule matches. The totals move on every third search,
        // which then empties the history while the reader appends to it.
        const int total = (i / 3) * 25;
        fillBoard(board, {{{total}, {total}, {total}}}, {0, 3});
        noteValuedThenPicture(i);
        (void)engine.chooseAction(i % 2 == 0 ? codeWith({10}) : codeWith({10, 11}));
        for (int poll = 0; run.isEngineBusy(); ++poll) {
            noteValuedThenPicture(poll);
            if (i % 5 == 4 && poll == 0) {
                board.candidatePoints = {{7, 7}};
                EXPECT_EQ(engine.chooseAction(codeWith({10})), kClick);
                board.candidatePoints.clear();
            }
            expectConsistent(engine.heldMove());
            std::this_thread::yield();
        }
        const Engine::HeldMove held = engine.heldMove();
        expectConsistent(held);
        historyRuleFired += held.decision == Decision::rule(23) ? 1 : 0;
    }
    // Two of three searches keep a matching history; only a search that lands between the
    // reader's two appends misses it.
    EXPECT_GT(historyRuleFired, 0);
}

}  // namespace
}  // namespace corvane::engine
