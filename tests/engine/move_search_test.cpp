/*
 * Drives MoveSearch on its own, with no engine and no worker thread: each test fills a BoardState
 * through the fixture helpers, takes a snapshot together with a screen code, and checks the
 * SearchResult that findMove returns, as a point plus a rule number. The table test walks the
 * ordered rules one case per line, with each case's point and history set up before its board is
 * filled. The other tests cover wrong list sizes, the history step that compares lane-total sums
 * between searches, the start tick read from the virtual loop across its 32-bit wrap, a short
 * screen code, and the Decision texts. Only the history test reuses one MoveSearch across calls,
 * so there the order of the findMove calls decides the outcome.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/decision.h"
#include "engine/move_search.h"
#include "sim/desktop/virtual_event_loop.h"
#include "testing/board_fixture.h"

namespace corvane::engine {
namespace {

using namespace corvane::testing;

// The place where a case expects the move to land; NONE stands for "no move" and maps to kNoPoint,
// which is what an empty SearchResult holds.
enum Where { NONE, L0, L1, L2, A1, U0, U1, U2, P10, P11 };

// A1 is the only lower point a case can expect, because a card swap or a second-card play lands on
// kLowerPoints[1].
Point pointOf(Where w) {
    switch (w) {
        case L0:
            return kLanePoints[0];
        case L1:
            return kLanePoints[1];
        case L2:
            return kLanePoints[2];
        case A1:
            return kLowerPoints[1];
        case U0:
            return kUpperPoints[0];
        case U1:
            return kUpperPoints[1];
        case U2:
            return kUpperPoints[2];
        case P10:
            return kPosition10;
        case P11:
            return kPosition11;
        case NONE:
            break;
    }
    return platform::kNoPoint;
}

// Bit flags that combine in Case::marks, one bit per screen-code position, so M9 | M11 == 5 sets
// positions 9 and 11 and leaves 10 unset.
constexpr int M9 = 1, M10 = 2, M11 = 4;

// One table row: the board, the marks to set, and the expected point and rule, where NONE with
// rule 0 means the search finds nothing.
struct Case {
    const char* name;
    std::array<LaneSpec, 3> lanes;
    CardSpec a0;
    CardSpec a1;
    std::array<CardSpec, 3> upper;
    // A sum of the M9, M10 and M11 bits, or 0 for a blank code.
    int marks;
    Where expect;
    int rule;
    // Cards noted into the card history before the board is filled, read by rule 23 in the order
    // listed; most rows leave this empty.
    std::vector<CardSpec> history = {};
};

// Put in the fourth place of a LaneSpec to build the lanes that the case names call limited, so
// that a row reads as {total, target, kind, LIM}.
constexpr bool LIM = true;

// Targets are 1000 unless given; cards and upper cards are (value, kind). One case a line.
// clang-format off
const Case kCases[] = {
    // Rule 1
    {"r1 remedy on the lane beats a card that finishes", {{{900}, {500, 1000, 3}, {0}}}, {0, 3}, {100}, {}, 0, L1, 1},
    {"r1 wild second card", {{{0}, {0, 1000, 4}, {0}}}, {0, 2}, {0, 6}, {}, 0, A1, 1},
    {"r1 current card before second card", {{{0}, {0, 1000, 2}, {0}}}, {0, 2}, {0, 6}, {}, 0, L1, 1},
    {"r1 last lane wins (second card)", {{{0, 1000, 3}, {0}, {0, 1000, 2}}}, {0, 3}, {0, 2}, {}, 0, A1, 1},
    {"r1 last lane wins (lane)", {{{0, 1000, 2}, {0}, {0, 1000, 3}}}, {0, 3}, {0, 2}, {}, 0, L2, 1},
    // Rule 2
    {"r1 before r2", {{{0, 1000, 0, LIM}, {0}, {0, 1000, 2}}}, {0, 6}, {}, {}, 0, L2, 1},
    {"r2 current card lifts, last lane wins", {{{0, 1000, 0, LIM}, {0}, {0, 1000, 0, LIM}}}, {0, 5}, {}, {}, 0, L2, 2},
    {"r2 second card lifts", {{{0, 1000, 0, LIM}, {0}, {0}}}, {25}, {0, 5}, {}, 0, A1, 2},
    // Rule 3
    {"r3 finishes the second lane", {{{900}, {950}, {0}}}, {50}, {}, {}, 0, L1, 3},
    {"r3 50 on a limited lane", {{{0}, {950, 1000, 0, LIM}, {0}}}, {50}, {}, {}, 0, L1, 3},
    {"r3 75 refused by a limited lane", {{{0}, {925, 1000, 0, LIM}, {0}}}, {75}, {}, {}, 0, L0, 12},
    {"r3 last lane wins", {{{950}, {0}, {950}}}, {50}, {}, {}, 0, L2, 3},
    {"r3 hazard lane refused", {{{950, 1000, 2}, {0}, {0}}}, {50}, {}, {}, 0, L1, 12},
    {"r3 valueless bonus card is playable", {{{1000}, {500}, {500}}}, {0, 1}, {}, {}, 0, L0, 3},
    {"r3 valueless number card is not", {{{1000}, {500}, {500}}}, {0, 0}, {}, {}, 0, NONE, 0},
    // Rules 4 and 5
    {"r4 second card finishes", {{{0}, {600}, {0}}}, {25}, {400}, {}, 0, A1, 4},
    {"r3 before r4", {{{950}, {600}, {0}}}, {50}, {400}, {}, 0, L0, 3},
    {"r5 last upper card wins", {{{700}, {800}, {0}}}, {25}, {}, {{{300}, {}, {200}}}, 0, U2, 5},
    {"r4 before r5", {{{700}, {0}, {0}}}, {25}, {300}, {{{300}, {}, {}}}, 0, A1, 4},
    {"r5 limited lane refuses the upper card", {{{900, 1000, 0, LIM}, {0}, {0}}}, {25}, {}, {{{}, {100}, {}}}, 0, L0, 11},
    // Rules 6 to 8
    {"r6 current card reaches the target", {{{300, 500}, {0}, {0}}}, {200}, {200}, {}, 0, L0, 6},
    {"r3 before r6", {{{300, 500}, {800}, {0}}}, {200}, {}, {}, 0, L1, 3},
    {"r5 before r6", {{{300, 500}, {900}, {0}}}, {200}, {}, {{{100}, {}, {}}}, 0, U0, 5},
    {"r6 last lane wins", {{{300, 500}, {0}, {300, 500}}}, {200}, {}, {}, 0, L2, 6},
    {"r7 before r8", {{{300, 500}, {0}, {0}}}, {25}, {200}, {{{}, {200}, {}}}, 0, A1, 7},
    {"r8 upper card reaches the target", {{{300, 500}, {0}, {0}}}, {25}, {}, {{{}, {200}, {}}}, 0, U1, 8},
    // Rules 9 and 10
    {"r9 upper card overshoots", {{{950}, {0}, {0}}}, {25}, {}, {{{100}, {}, {}}}, 0, U0, 9},
    {"r9 needs the current card below 1000", {{{950}, {0}, {0}}}, {60}, {}, {{{100}, {}, {}}}, 0, L1, 12},
    {"r9 last upper card wins", {{{950}, {0}, {0}}}, {25}, {}, {{{100}, {}, {200}}}, 0, U2, 9},
    {"r10 wild upper card", {{{0}, {0, 1000, 0, LIM}, {0}}}, {25}, {}, {{{}, {0, 6}, {}}}, 0, U1, 10},
    {"r10 needs a playable current card", {{{0}, {0, 1000, 0, LIM}, {0}}}, {0, 3}, {}, {{{}, {0, 6}, {}}}, 0, U1, 22},
    {"r10 needs a blocked lane", {{{0}, {0}, {0}}}, {25}, {}, {{{}, {0, 6}, {}}}, 0, L0, 12},
    // Rule 11
    {"r11 lowest limited lane", {{{100}, {300, 1000, 0, LIM}, {500, 1000, 0, LIM}}}, {25}, {}, {}, 0, L1, 11},
    {"r11 first on equal totals", {{{0}, {300, 1000, 0, LIM}, {300, 1000, 0, LIM}}}, {25}, {}, {}, 0, L1, 11},
    {"r11 past the target", {{{0}, {700, 800, 0, LIM}, {600, 500, 0, LIM}}}, {25}, {}, {}, 0, L2, 11},
    {"r11 not when the card reaches the target", {{{0}, {490, 500, 0, LIM}, {0}}}, {25}, {}, {}, 0, L0, 12},
    {"r11 not on a hazard", {{{0}, {300, 1000, 2, LIM}, {0}}}, {25}, {}, {}, 0, L0, 12},
    // Rules 12 to 14
    {"r12 first of the lowest", {{{300}, {300}, {1000}}}, {100}, {}, {}, 0, L0, 12},
    {"r12 lowest total", {{{500}, {200}, {300}}}, {100}, {}, {}, 0, L1, 12},
    {"r12 must stay below the target", {{{450, 500}, {560, 600}, {990, 995}}}, {100}, {}, {}, 0, L2, 14},
    {"r13 lowest lane past its target", {{{700, 500}, {600, 500}, {300, 200}}}, {100}, {}, {}, 0, L2, 13},
    {"r12 before r13", {{{700, 500}, {100, 500}, {1000}}}, {100}, {}, {}, 0, L1, 12},
    {"r13 must stay below 1000", {{{950, 500}, {980, 500}, {1000, 500}}}, {100}, {}, {}, 0, L0, 14},
    {"r14 first of the smallest overshoots", {{{950}, {950}, {950}}}, {100}, {}, {}, 0, L0, 14},
    {"r14 smallest overshoot", {{{950}, {980}, {920}}}, {100}, {}, {}, 0, L2, 14},
    {"r14 1299 wins", {{{950}, {1000}, {1000}}}, {349}, {}, {}, 0, L0, 14},
    {"r14 1300 never wins", {{{950}, {1000}, {1000}}}, {350}, {}, {}, 0, L0, 18},
    // Rules 15 to 18
    {"r15 swap to a number card", {{{0}, {0}, {0}}}, {0, 4}, {0, 0}, {}, M9, A1, 15},
    {"r15 before r17", {{{0}, {0}, {0}}}, {0, 4}, {100}, {}, M9, A1, 15},
    {"r17 swap to a card with a value", {{{0}, {0}, {0}}}, {0, 4}, {100}, {}, 0, A1, 17},
    {"r16 swap to a limit lift", {{{0}, {0}, {0}}}, {0, 6}, {0, 5}, {}, M9, A1, 16},
    {"r16 needs the deck control", {{{0}, {0}, {0}}}, {0, 6}, {0, 5}, {}, 0, NONE, 0},
    {"r16 not for a limit lift", {{{0}, {0}, {0}}}, {0, 5}, {0, 5}, {}, M9, NONE, 0},
    {"r18 fallback", {{{950}, {950}, {950}}}, {400}, {}, {}, 0, L0, 18},
    {"r18 lowest lane that fits", {{{990}, {960, 1000, 2}, {980}}}, {400}, {}, {}, 0, L2, 18},
    {"r18 only below 1000", {{{1000}, {1200}, {1000}}}, {100}, {}, {}, 0, NONE, 0},
    // Rules 19 to 22
    {"r19 blocked board control", {{{1000}, {1000}, {500, 1000, 3}}}, {600}, {}, {}, M11, P11, 19},
    {"r19 needs position 11", {{{1000}, {1000}, {500, 1000, 3}}}, {600}, {}, {}, 0, NONE, 0},
    {"r19 needs a blocked lane", {{{1000}, {1000}, {1000}}}, {600}, {}, {}, M11, NONE, 0},
    {"r20 advanced lane", {{{50}, {200}, {50}}}, {0}, {}, {{{100}, {}, {}}}, M9, U0, 20},
    {"r20 limited lane ignores 1000", {{{1200, 1000, 0, LIM}, {1000}, {1000}}}, {0}, {}, {{{100}, {}, {}}}, M9, U0, 20},
    {"r20 limited lane needs a small current card", {{{1200, 1000, 0, LIM}, {1000}, {1000}}}, {60}, {},
     {{{100}, {}, {}}}, M9, NONE, 0},
    {"r20 only past 100", {{{100}, {100}, {100}}}, {0}, {}, {{{100}, {}, {}}}, M9, NONE, 0},
    {"r21 last valued upper card", {{{0}, {0}, {0}}}, {0}, {}, {{{100}, {}, {50}}}, 0, U2, 21},
    {"r21 not with position 10", {{{0}, {0}, {0}}}, {0}, {}, {{{100}, {}, {50}}}, M10, NONE, 0},
    {"r22 last wild upper card", {{{0}, {0}, {0}}}, {0}, {}, {{{0, 6}, {}, {0, 6}}}, 0, U2, 22},
    // Rule 23 (the lane totals sum to 0, the search's starting sum, so the history stays)
    {"r23 picture card after a valued card", {{{0}, {0}, {0}}}, {0, 3}, {}, {}, M10, P10, 23, {{100, 0}, {0, 3}}},
    {"r23 not after a bonus card", {{{0}, {0}, {0}}}, {0, 3}, {}, {}, M10, NONE, 0, {{100, 0}, {200, 1}}},
    {"r23 not after a valueless card", {{{0}, {0}, {0}}}, {0, 3}, {}, {}, M10, NONE, 0, {{0, 2}, {0, 3}}},
    {"r23 needs two cards", {{{0}, {0}, {0}}}, {0, 3}, {}, {}, M10, NONE, 0, {{0, 3}}},
    {"r23 needs position 10", {{{0}, {0}, {0}}}, {0, 3}, {}, {}, 0, NONE, 0, {{100, 0}, {0, 3}}},
    {"r23 blocked when the totals changed", {{{100}, {0}, {0}}}, {0, 3}, {}, {}, M10, NONE, 0, {{100, 0}, {0, 3}}},
};
// clang-format on

TEST(MoveSearch, OrderedRulesTable) {
    // A fresh loop and board for each case, so neither the history nor the search start tick
    // carries over from one row to the next.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        sim::VirtualEventLoop loop;
        model::BoardState board;
        // Both position points are stored for every case; the marks alone decide whether the code
        // shows position 10 or 11 to the rules that need them.
        board.position10Point.store(kPosition10);
        board.position11Point.store(kPosition11);
        // Each history card is noted at point {1, 1}; only its value and kind matter to the
        // history rule.
        for (const CardSpec& h : c.history) board.cardHistory.noteCurrentCard(makeCard({1, 1}, h));
        fillBoard(board, c.lanes, c.a0, c.a1, c.upper);
        // The code starts blank, and only the positions named by the row's mark bits are set on
        // it.
        model::ScreenCode code = model::ScreenCode::blank();
        if (c.marks & M9)
            code.set(9);
        if (c.marks & M10)
            code.set(10);
        if (c.marks & M11)
            code.set(11);

        MoveSearch search(loop, board);
        // snapshotOf captures the board's lists together with the code, and findMove works on that
        // copy while still reading the board's history.
        const SearchResult got = search.findMove(snapshotOf(board, code));
        EXPECT_EQ(got.move, pointOf(c.expect));
        EXPECT_EQ(got.rule, c.rule);
    }
}

// Each row differs from the expected 3 lanes, 2 lower and 3 upper in one count, and the last row
// is all empty; every one must give an empty result and leave the history step undone.
TEST(MoveSearch, WrongListSizesGiveNoMoveAndLeaveTheHistory) {
    struct Sizes {
        std::size_t lanes, lower, upper;
    };
    const Sizes table[] = {{2, 2, 3}, {4, 2, 3}, {3, 1, 3}, {3, 3, 3}, {3, 2, 2}, {3, 2, 4}, {0, 0, 0}};
    for (const Sizes& s : table) {
        SCOPED_TRACE(std::to_string(s.lanes) + " lanes, " + std::to_string(s.lower) + " lower, " +
                     std::to_string(s.upper) + " upper");
        sim::VirtualEventLoop loop;
        model::BoardState board;
        board.position10Point.store(kPosition10);
        board.cardHistory.noteCurrentCard({1, 1, 100, 0});
        board.cardHistory.noteCurrentCard({1, 1, 0, 3});
        // Every lane at 950 and a current card of 50 would finish a lane with any count.
        Snapshot snap{codeWith({10}), {}, {}, {}};
        snap.lanes.assign(s.lanes, makeLane(0, {950}));
        snap.lowerCards.assign(s.lower, makeCard(kLowerPoints[0], {50}));
        snap.upperCards.assign(s.upper, makeCard(kUpperPoints[0], {50}));

        MoveSearch search(loop, board);
        // Advancing the clock before the search shows that the start tick is taken again by
        // findMove and not kept from construction.
        loop.advance(40);
        EXPECT_EQ(search.findMove(snap), SearchResult{});
        EXPECT_EQ(search.searchStartTick(), loop.tickCount());
        // A history total still at 0 and both noted cards still present show that the history step
        // never ran for a refused snapshot.
        EXPECT_EQ(search.historyTotal(), 0);
        EXPECT_EQ(board.cardHistory.size(), 2u);
    }
}

// The history step runs after the rules whatever they found; a new lane-total sum empties
// the history before the history rule looks at it.
TEST(MoveSearch, NewLaneTotalsClearTheHistoryBeforeTheHistoryRule) {
    sim::VirtualEventLoop loop;
    model::BoardState board;
    board.position10Point.store(kPosition10);
    MoveSearch search(loop, board);
    const auto note = [&] {
        board.cardHistory.noteCurrentCard({1, 1, 100, 0});
        board.cardHistory.noteCurrentCard({1, 1, 0, 3});
    };

    // Rule 3 decides; the step still runs and empties the history.
    note();
    fillBoard(board, {{{900}, {950}, {0}}}, {50});
    EXPECT_EQ(search.findMove(snapshotOf(board, codeWith({10}))).rule, 3);
    // The sum 900 + 950 + 0 = 1850 differs from the starting sum of 0, so the history step records
    // 1850 and empties the history.
    EXPECT_EQ(search.historyTotal(), 1850);
    EXPECT_EQ(board.cardHistory.size(), 0u);

    // Same totals: the history is kept and the history rule fires.
    note();
    // The same totals again give a sum of 1850, equal to the one recorded, so the two cards just
    // noted stay; the current card {0, 3} matches none of the earlier rules, which leaves rule 23
    // to fire.
    fillBoard(board, {{{900}, {950}, {0}}}, {0, 3});
    const SearchResult kept = search.findMove(snapshotOf(board, codeWith({10})));
    EXPECT_EQ(kept, (SearchResult{kPosition10, 23}));
    EXPECT_EQ(board.cardHistory.size(), 2u);

    // A lane total moved: the same history is emptied first, so rule 23 cannot fire.
    fillBoard(board, {{{900}, {950}, {25}}}, {0, 3});
    // With the sum now 900 + 950 + 25 = 1875, the history is emptied before rule 23 looks at it,
    // and no other rule matches, so the result is empty.
    EXPECT_EQ(search.findMove(snapshotOf(board, codeWith({10}))), SearchResult{});
    EXPECT_EQ(search.historyTotal(), 1875);
    EXPECT_EQ(board.cardHistory.size(), 0u);
}

TEST(MoveSearch, StartTickIsTakenAtConstructionAndAtEverySearch) {
    // The loop starts 16 ticks before the 32-bit wrap: 0xFFFFFFF0 + 100 wraps to 84, which is the
    // start tick the search must report.
    sim::VirtualEventLoop loop(0xFFFFFFF0u);
    model::BoardState board;
    MoveSearch search(loop, board);
    EXPECT_EQ(search.searchStartTick(), 0xFFFFFFF0u);
    loop.advance(100);  // past the wrap of the 32-bit tick
    fillBoard(board, {{{900}, {950}, {0}}}, {50});
    (void)search.findMove(snapshotOf(board, model::ScreenCode::blank()));
    EXPECT_EQ(search.searchStartTick(), 84u);
}

// The board is the same as in the "r15 swap to a number card" row, but the code has only nine
// characters, positions 0 to 8; position 9 must count as not shown, so no rule fires and nothing
// is thrown.
TEST(MoveSearch, ShortCodeCountsAsUnseenInsteadOfThrowing) {
    sim::VirtualEventLoop loop;
    model::BoardState board;
    fillBoard(board, {{{0}, {0}, {0}}}, {0, 4}, {0, 0});
    MoveSearch search(loop, board);
    // Rule 15 would need position 9; a nine-position code does not have it.
    const SearchResult got = search.findMove(snapshotOf(board, model::ScreenCode(std::string(9, '.'))));
    EXPECT_EQ(got, SearchResult{});
}

// describe formats a rule as "rule N: name" and a fixed signal with its name when it has one, as
// for 8; signal 0 and late signals get the bare number.
TEST(Decision, TextsNameTheRuleOrSignal) {
    EXPECT_EQ(describe(Decision::rule(6)), "rule 6: current card reaches a lane's target");
    EXPECT_EQ(describe(Decision::rule(23)), "rule 23: history rule");
    EXPECT_EQ(describe(Decision::fixedSignal(8)), "fixed signal 8: play again");
    EXPECT_EQ(describe(Decision::fixedSignal(0)), "fixed signal 0");
    EXPECT_EQ(describe(Decision::lateSignal(9)), "late signal 9");
    EXPECT_EQ(describe(Decision::candidatePoint()), "candidate point");
    EXPECT_EQ(describe(Decision::none()), "no move");
    // Every rule from 1 to kRuleCount needs a non-empty name, while rule 24, one past the highest
    // rule the table uses, gets an empty one.
    for (int rule = 1; rule <= kRuleCount; ++rule) EXPECT_FALSE(ruleName(rule).empty()) << rule;
    EXPECT_TRUE(ruleName(24).empty());
}

}  // namespace
}  // namespace corvane::engine
