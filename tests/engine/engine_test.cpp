/*
 * Tests for Engine::chooseAction, which picks the next action from the screen code and board. The
 * order is fixed signals first, then candidate points, then a move held from the last search, and
 * finally late signals once 250 ms have passed since the search began. A search starts only when
 * the tracked board fields or the code change. It is launched through the launcher, runs at the
 * loop's next pump, and marks the run as busy until then. The virtual loop starts just before the
 * 32-bit tick wraps, so the timing checks also cross the wrap. randomIndex is covered too: it
 * reseeds from local seconds and mirrors every other draw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "platform/launcher.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/board_fixture.h"

namespace corvane::engine {
namespace {

using namespace corvane::testing;
using model::ActionList;
using model::ScreenCode;

// Records each message box as a (text, caption) pair so tests can count and compare them. URL
// opening always fails, and sounds are ignored.
class RecordingShell final : public platform::Shell {
  public:
    bool openUrl(const std::string&) override { return false; }
    void playWavAsync(const std::string&) override {}
    void messageBox(const std::string& text, const std::string& caption) override {
        boxes.emplace_back(text, caption);
    }
    std::vector<std::pair<std::string, std::string>> boxes;
};

// The simulated desktop's launcher (the search runs at the next pump), counting starts and
// able to refuse them.
class CountingLauncher final : public platform::Launcher {
  public:
    explicit CountingLauncher(platform::EventLoop& loop) : inner_(loop) {}
    // Every attempt is counted, refused ones included. When refuse is set the inner launcher is
    // never called and launch returns false.
    bool launch(std::function<void()> job) override {
        ++launches;
        return !refuse && inner_.launch(std::move(job));
    }
    int launches = 0;
    bool refuse = false;

  private:
    // Queues the job on the virtual loop, where it runs at the next pump.
    platform::LoopLauncher inner_;
};

const ActionList kClick{model::kActionClickBestMove};
const ActionList kNothing{};

// 96 ms before the 32-bit tick wraps, so the 250 ms waits cross the wrap.
constexpr std::uint32_t kStartTick = 0xFFFFFFA0u;

// Members are constructed in declaration order, so the loop exists before the launcher and
// everything else exists before the engine that holds them.
struct EngineTest : ::testing::Test {
    sim::VirtualEventLoop loop{kStartTick};
    model::RunState run;
    model::BoardState board;
    CountingLauncher launcher{loop};
    platform::Random random;
    RecordingShell shell;
    Engine engine{run, board, loop, launcher, random, shell};

    // Rule 3 answers the second lane; a0 = 25 would leave rule 12 to answer the first.
    void boardA() { fillBoard(board, {{{900}, {950}, {0}}}, {50}); }
    // With the first two lane totals swapped, the search answers kLanePoints[0] instead of
    // kLanePoints[1].
    void boardB() { fillBoard(board, {{{950}, {900}, {0}}}, {50}); }
    // Runs the search that chooseAction started (the next pump of the UI thread).
    void finishSearch() {
        // Busy must already be set by chooseAction before the pump, and the pump must both run the
        // search and clear it.
        ASSERT_TRUE(run.isEngineBusy());
        loop.pump();
        ASSERT_FALSE(run.isEngineBusy());
    }
};

TEST_F(EngineTest, ConstructionForgetsAnyMove) {
    run.bestMove.store({5, 5});
    Engine second(run, board, loop, launcher, random, shell);
    // Building a second engine on the same run state wipes the stored best move.
    EXPECT_EQ(run.bestMove.load(), platform::kNoPoint);
}

TEST_F(EngineTest, SearchesOnChangeThenHoldsTheMoveEveryTick) {
    boardA();
    const ScreenCode code = codeWith({9});
    // The first call sees a change, so it launches a search and returns nothing until that search
    // has run.
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    EXPECT_EQ(launcher.launches, 1);
    finishSearch();
    EXPECT_EQ(engine.heldMove(), (Engine::HeldMove{kLanePoints[1], Decision::rule(3)}));

    for (int tick = 0; tick < 3; ++tick) {
        loop.sleep(300);  // a held move wins over the late signal of position 9
        EXPECT_EQ(engine.chooseAction(code), kClick);
        EXPECT_EQ(run.bestMove.load(), kLanePoints[1]);
        EXPECT_EQ(describe(engine.lastDecision()), "rule 3: current card finishes a lane");
    }
    // Three more calls with the same board and code reuse the held move without launching again.
    EXPECT_EQ(launcher.launches, 1);
}

// Lane targets and the x/y positions of lanes and cards do not count as changes. Totals, hazard,
// limit and reserved flags, list lengths, card values and kinds, and the code do count. Only the
// engine's own random and shell are shared between rows.
TEST_F(EngineTest, ChangeTestCountsTheseFieldsOnly) {
    struct Mutation {
        const char* name;
        std::function<void(model::BoardState&, ScreenCode&)> apply;
        bool changes;
    };
    const Mutation table[] = {
        {"nothing", [](auto&, auto&) {}, false},
        {"lane target", [](auto& b, auto&) { b.lanes[2].target = 700; }, false},
        {"lane point", [](auto& b, auto&) { b.lanes[0].x += 3; }, false},
        {"card point", [](auto& b, auto&) { b.upperCards[1].y += 3; }, false},
        {"lane total", [](auto& b, auto&) { b.lanes[2].total = 25; }, true},
        {"lane hazard", [](auto& b, auto&) { b.lanes[2].hazard = 2; }, true},
        {"lane limit", [](auto& b, auto&) { b.lanes[2].limited = 1; }, true},
        {"lane reserved", [](auto& b, auto&) { b.lanes[2].reserved = 1; }, true},
        {"lane count", [](auto& b, auto&) { b.lanes.pop_back(); }, true},
        {"current card value", [](auto& b, auto&) { b.lowerCards[0].value = 75; }, true},
        {"second card kind", [](auto& b, auto&) { b.lowerCards[1].kind = 3; }, true},
        {"upper card value", [](auto& b, auto&) { b.upperCards[2].value = 100; }, true},
        {"upper card count", [](auto& b, auto&) { b.upperCards.push_back({}); }, true},
        {"code position 10", [](auto&, auto& c) { c.set(10); }, true},
    };
    for (const Mutation& m : table) {
        SCOPED_TRACE(m.name);
        sim::VirtualEventLoop rowLoop;  // a search left pending dies with its own loop
        model::RunState r;
        model::BoardState b;
        CountingLauncher l(rowLoop);
        Engine e(r, b, rowLoop, l, random, shell);
        fillBoard(b, {{{900}, {950}, {0}}}, {50});
        ScreenCode code = codeWith({9});
        (void)e.chooseAction(code);
        // The pump finishes the first search, so the second call launches only if the mutation
        // counts as a change.
        rowLoop.pump();
        m.apply(b, code);
        (void)e.chooseAction(code);
        EXPECT_EQ(l.launches, m.changes ? 2 : 1);
    }
}

TEST_F(EngineTest, ChangeDuringASearchStartsNoSecondOneAndKeepsTheSnapshot) {
    boardA();
    const ScreenCode code = codeWith({9});
    (void)engine.chooseAction(code);
    // The board changes while the first search is still pending, which is busy, so no second
    // launch happens.
    boardB();
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    EXPECT_EQ(launcher.launches, 1);
    finishSearch();
    // The search worked on the snapshot taken at launch, so it returns board A's answer rather
    // than board B's.
    EXPECT_EQ(run.bestMove.load(), kLanePoints[1]);  // board A's answer

    // The first call after the search sees board B and searches again.
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    EXPECT_EQ(launcher.launches, 2);
    finishSearch();
    EXPECT_EQ(engine.chooseAction(code), kClick);
    EXPECT_EQ(run.bestMove.load(), kLanePoints[0]);
}

TEST_F(EngineTest, ForceSearchStartsExactlyOneSearchAndIsConsumedByAnyCall) {
    boardA();
    const ScreenCode code = codeWith({9});
    (void)engine.chooseAction(code);
    finishSearch();

    // Setting forceSearch drops the held move and forces a launch even though nothing changed.
    run.forceSearch = true;
    EXPECT_EQ(engine.chooseAction(code), kNothing);  // the held move was reset
    EXPECT_FALSE(run.forceSearch);
    EXPECT_EQ(launcher.launches, 2);
    finishSearch();
    EXPECT_EQ(engine.chooseAction(code), kClick);
    EXPECT_EQ(launcher.launches, 2);

    // Cleared even when a fixed signal answers.
    run.forceSearch = true;
    // The flag is cleared even when a fixed signal answers the call.
    EXPECT_EQ(engine.chooseAction(codeWith({5})), ActionList{5});
    EXPECT_FALSE(run.forceSearch);
    EXPECT_EQ(launcher.launches, 2);

    // Consumed while a search runs, without starting a second one.
    (void)engine.chooseAction(code);
    // The unchanged code would not launch on its own; the launch here follows the fixed-signal
    // call emptying the previous code.
    EXPECT_EQ(launcher.launches, 3);
    run.forceSearch = true;
    // While busy, the forced search is consumed without a second launch.
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    EXPECT_FALSE(run.forceSearch);
    EXPECT_EQ(launcher.launches, 3);
}

TEST_F(EngineTest, FixedSignalResetsTheMoveAndEmptiesThePreviousCode) {
    boardA();
    const ScreenCode code = codeWith({9});
    (void)engine.chooseAction(code);
    finishSearch();
    ASSERT_EQ(engine.chooseAction(code), kClick);

    // Candidate points are present, yet the fixed signal still wins. Of positions 1 and 8, signal
    // 1 is chosen.
    board.candidatePoints = {{10, 10}};  // fixed signals come first
    EXPECT_EQ(engine.chooseAction(codeWith({1, 8})), ActionList{1});
    EXPECT_EQ(run.bestMove.load(), platform::kNoPoint);
    EXPECT_EQ(describe(engine.lastDecision()), "fixed signal 1: small button");
    EXPECT_EQ(launcher.launches, 1);

    // Same code and board as the last search: only the emptied previous code makes this a
    // change.
    board.candidatePoints.clear();
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    // Same code and board as the last search: the launch happens only because the fixed signal
    // emptied the previous code.
    EXPECT_EQ(launcher.launches, 2);

    // The code of the call is examined, also while a search runs on an older snapshot.
    ASSERT_TRUE(run.isEngineBusy());
    // While busy, the call's own code is still checked, so fixed signal 8 is answered at once.
    EXPECT_EQ(engine.chooseAction(codeWith({8, 9})), ActionList{8});
    EXPECT_EQ(describe(engine.lastDecision()), "fixed signal 8: play again");
}

TEST_F(EngineTest, CandidatePointIsPickedWithoutASearch) {
    board.candidatePoints = {{321, 123}};
    EXPECT_EQ(engine.chooseAction(codeWith({})), kClick);
    // A single candidate is taken directly as the held move, with no search launched.
    EXPECT_EQ(engine.heldMove(), (Engine::HeldMove{{321, 123}, Decision::candidatePoint()}));
    EXPECT_EQ(engine.lastDecision(), Decision::candidatePoint());
    EXPECT_EQ(launcher.launches, 0);
    EXPECT_TRUE(shell.boxes.empty());

    // Two calls within one second mirror each other.
    board.candidatePoints = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    platform::Random reference;
    reference.seed(static_cast<std::uint32_t>(loop.localSeconds()));
    const int r = reference.next() % 5;
    const auto pick = [&](int i) { return board.candidatePoints[static_cast<std::size_t>(i)]; };
    EXPECT_EQ(engine.chooseAction(codeWith({})), kClick);
    // The earlier single-point pick consumed the plain draw, so this one is mirrored (4 - r) and
    // the next is plain again (r). The reference seed equals the engine's because the virtual
    // clock has not moved.
    EXPECT_EQ(run.bestMove.load(), pick(4 - r));  // the first call above flipped the toggle
    EXPECT_EQ(engine.chooseAction(codeWith({})), kClick);
    EXPECT_EQ(run.bestMove.load(), pick(r));
}

TEST_F(EngineTest, RefusedStartClearsBusyAndIsNotRetriedUntilAChange) {
    boardA();
    launcher.refuse = true;
    const ScreenCode code = codeWith({9});
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    EXPECT_FALSE(run.isEngineBusy());
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    // After a refused launch the same state is not retried. Only a board change (boardB) triggers
    // another attempt.
    EXPECT_EQ(launcher.launches, 1);

    launcher.refuse = false;
    boardB();
    (void)engine.chooseAction(code);
    EXPECT_EQ(launcher.launches, 2);
    finishSearch();
    EXPECT_EQ(engine.chooseAction(code), kClick);
}

TEST_F(EngineTest, LateSignalWaits250MsAfterTheSearchBegan) {
    // No board lists: the search finds nothing.
    const ScreenCode code = codeWith({9});
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    loop.sleep(300);  // time passes while the search has not run yet: still busy
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    finishSearch();  // the search begins (and ends) now
    // The start tick is taken when the search runs at the pump, not when it was queued, so the 300
    // ms sleep before it does not count toward the wait.
    EXPECT_EQ(engine.searchStartTick(), loop.tickCount());

    loop.sleep(100);
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    loop.sleep(149);
    // Only 249 ms have passed since the start tick, one short of the threshold.
    EXPECT_EQ(engine.chooseAction(code), kNothing);
    loop.sleep(1);  // 250 ms, across the wrap of the tick
    EXPECT_EQ(engine.chooseAction(code), ActionList{9});
    EXPECT_EQ(describe(engine.lastDecision()), "late signal 9");
    EXPECT_EQ(launcher.launches, 1);
}

// Late-signal priority: 9 beats 11, and 11 beats 10.
TEST(EngineLateSignals, OrderIsNineElevenTen) {
    const std::pair<std::vector<int>, ActionList> table[] = {
        {{9, 10}, {9}}, {{10, 11}, {11}}, {{9, 10, 11}, {9}}, {{10}, {10}}, {{}, {}},
    };
    for (const auto& [marks, expected] : table) {
        SCOPED_TRACE(::testing::PrintToString(marks));
        sim::VirtualEventLoop loop(kStartTick);
        model::RunState run;
        model::BoardState board;
        platform::LoopLauncher launcher(loop);
        platform::Random random;
        RecordingShell shell;
        Engine engine(run, board, loop, launcher, random, shell);
        ScreenCode code = ScreenCode::blank();
        for (int pos : marks) code.set(pos);
        (void)engine.chooseAction(code);
        // With an empty board the search finds nothing. Once 250 ms have passed, the late signal
        // is the only possible answer.
        loop.pump();
        loop.sleep(250);
        EXPECT_EQ(engine.chooseAction(code), expected);
    }
}

TEST_F(EngineTest, RandomIndexReseedsFromTheClockAndMirrorsEveryOtherCall) {
    const auto drawn = [&] {
        platform::Random reference;
        reference.seed(static_cast<std::uint32_t>(loop.localSeconds()));
        return reference.next();
    };
    // Computed before the engine's first call, while the virtual clock still reads the same
    // second.
    const int r = drawn() % 7;
    EXPECT_EQ(engine.randomIndex(7), r);
    // The second call in the same second mirrors the first: n - 1 - r.
    EXPECT_EQ(engine.randomIndex(7), 6 - r);
    loop.sleep(1000);
    // After a second has passed, the draw comes from a seed based on the new second.
    EXPECT_EQ(engine.randomIndex(7), drawn() % 7);
    EXPECT_EQ(engine.randomIndex(1), 0);
    EXPECT_EQ(engine.randomIndex(1), 0);
    EXPECT_TRUE(shell.boxes.empty());

    struct Case {
        int n;
        bool message;
    };
    // 30000 is the largest accepted n. Larger values and 0 each show one "invalid random input"
    // box per call, yet the index still falls within [0, max(n, 1)).
    for (const Case c : {Case{30000, false}, Case{30001, true}, Case{40000, true}, Case{0, true}}) {
        SCOPED_TRACE(c.n);
        shell.boxes.clear();
        for (int call = 0; call < 2; ++call) {  // plain and mirrored
            const int i = engine.randomIndex(c.n);
            EXPECT_GE(i, 0);
            EXPECT_LT(i, std::max(c.n, 1));
        }
        const std::vector<std::pair<std::string, std::string>> box{{"invalid random input", "bad random"}};
        EXPECT_EQ(shell.boxes.size(), c.message ? 2u : 0u);
        if (c.message) {
            EXPECT_EQ(shell.boxes.front(), box.front());
        }
    }
}

}  // namespace
}  // namespace corvane::engine
