/*
 * Tests the model's basic types: the flag positions of a screen code, card equality, regions laid
 * out from an anchor, rectangle centres, the defaults of a run state and its best move, and how
 * the card history skips empty and repeated cards.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/board.h"
#include "model/board_state.h"
#include "model/run_state.h"
#include "model/screen_code.h"

using namespace corvane::model;

// Valid positions are 0..13; a position out of range, or any query on a default-constructed code,
// throws invalid_argument.
TEST(ScreenCode, BlankHasFourteenDotsAndPositionsAreChecked) {
    ScreenCode code = ScreenCode::blank();
    EXPECT_EQ(code.text(), "..............");
    code.set(8);
    code.set(13);
    EXPECT_TRUE(code.has(8));
    EXPECT_FALSE(code.has(7));
    EXPECT_EQ(code.text(), "........X....X");
    EXPECT_THROW(code.set(14), std::invalid_argument);
    EXPECT_THROW((void)code.has(-1), std::invalid_argument);
    EXPECT_THROW((void)ScreenCode().has(0), std::invalid_argument);
}

// Position is ignored: a and b differ only in x and y.
TEST(Board, CardsCompareByValueAndKindOnly) {
    mainType a{10, 20, 50, 0};
    mainType b{99, 99, 50, 0};
    mainType c{10, 20, 50, 1};
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Board, RegionsFollowTheAnchor) {
    Regions r = layoutRegions({100, 200});
    EXPECT_EQ(r[0], (Rect{0, 10, 0, 10}));
    EXPECT_EQ(r[12], (Rect{0, 10, 0, 10}));
    EXPECT_EQ(r[1], (Rect{181, 685, 306, 752}));
    EXPECT_EQ(r[6], (Rect{-453, 490, -135, 711}));
    EXPECT_EQ(r[7], (Rect{-509, 140, -83, 383}));
    EXPECT_EQ(r[11], (Rect{722, 582, 789, 658}));
}

// Right and bottom are inclusive: 10..13 is 4 wide, so the centre is 10 + 4 / 2 = 12; -5..-3 is 3
// wide, giving -5 + 1 = -4.
TEST(Board, CentreTruncatesHalfExtents) {
    EXPECT_EQ(centreOf({10, 20, 13, 25}), (Point{12, 23}));  // 4 wide, 6 high
    EXPECT_EQ(centreOf({0, 0, 0, 0}), (Point{0, 0}));
    EXPECT_EQ(centreOf({-5, -5, -3, -3}), (Point{-4, -4}));
}

TEST(RunState, StartsIdleWithDefaults) {
    RunState s;
    EXPECT_FALSE(s.autoPlayOn);
    EXPECT_FALSE(s.isEngineBusy());
    EXPECT_EQ(s.bestMove.load(), (Point{-1, -1}));
    EXPECT_EQ(s.settings.PlaySpeed, 2);
    EXPECT_EQ(stepIntervalMs(s.settings.PlaySpeed), 602u);
    // Negative and large coordinates survive the store and load; the reset returns the value a
    // fresh state starts with.
    s.bestMove.store({-7, 123456});
    EXPECT_EQ(s.bestMove.load(), (Point{-7, 123456}));
    s.resetBestMove();
    EXPECT_EQ(s.bestMove.load(), (Point{-1, -1}));
}

// A card is appended only when its value or kind is nonzero and its value and kind differ from the
// newest entry, whatever its position; here that leaves (50,0), (0,3), (50,0).
TEST(CardHistory, AppendsDistinctCardsWithAValueOrKind) {
    CardHistory h;
    h.noteCurrentCard({1, 1, 0, 0});  // nothing read: never appended
    h.noteCurrentCard({1, 1, 50, 0});
    h.noteCurrentCard({9, 9, 50, 0});  // same card again
    h.noteCurrentCard({1, 1, 0, 3});
    h.noteCurrentCard({1, 1, 50, 0});  // differs from the newest entry
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h.entries()[1].kind, 3);
    h.clear();
    EXPECT_EQ(h.size(), 0u);
}
