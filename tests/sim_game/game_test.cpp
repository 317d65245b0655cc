// The practice game's rules: legal plays, events, controls and their limits, end of game,
// scoring and determinism by seed.

#include <gtest/gtest.h>

#include <set>

#include "sim/game/game.h"

using namespace corvane::sim::game;

namespace {

using namespace corvane::sim::game::cards;

// A deck listed in drawing order (first drawn first): three upper cards, the second card,
// the current card, then the rest.
Game stacked(std::vector<Card> drawOrder, std::uint32_t seed = 7, GameConfig config = {}) {
    std::vector<Card> deck(drawOrder.rbegin(), drawOrder.rend());
    return Game::withDeck(config, seed, std::move(deck));
}

LaneState lane(int total, int hazard = 0, bool limited = false, bool closed = false) {
    LaneState l;
    l.total = total;
    l.target = 500;
    l.hazard = hazard;
    l.limited = limited;
    l.closed = closed;
    return l;
}

}  // namespace

TEST(GameRules, LegalPlays) {
    struct Case {
        Card card;
        LaneState lane;
        bool legal;
    } cases[] = {
        {num(100), lane(0), true},
        {num(100), lane(0, 3), false},       // a hazard blocks values
        {num(75), lane(0, 0, true), false},  // limited: only up to 50
        {num(50), lane(0, 0, true), true},
        {bonus(150), lane(0, 0, true), false},
        {bonus(300), lane(900), true},                 // passing 1000 is allowed
        {num(25), lane(1000, 0, false, true), false},  // closed
        {remedy(2), lane(0, 2), true},
        {remedy(2), lane(0, 3), false},
        {remedy(4), lane(0), false},
        {lift(), lane(0, 0, true), true},
        {lift(), lane(0), false},
        {wild(), lane(0, 4), true},
        {wild(), lane(0, 0, true), true},
        {wild(), lane(0), false},
        {lift(), lane(1000, 0, true, true), true},  // a lane that closed under a limit
        {wild(), lane(1000, 0, true, true), true},
        {hazard(2), lane(0), false},  // events never come from the hand
    };
    for (const auto& c : cases)
        EXPECT_EQ(Game::isLegal(c.card, c.lane), c.legal)
            << "kind " << c.card.kind() << " value " << c.card.value;
}

TEST(GameRules, DealFillsUpperSecondAndCurrentInOrder) {
    Game g = stacked({num(25), num(50), num(75), num(100), num(200), num(25)});
    EXPECT_EQ(g.upper()[0], num(25));
    EXPECT_EQ(g.upper()[2], num(75));
    EXPECT_EQ(g.second(), num(100));
    EXPECT_EQ(g.current(), num(200));
    EXPECT_EQ(g.deckSize(), 1);
}

TEST(GameRules, PlayingAddsTotalsBonusesAndCloses) {
    GameConfig config;
    config.targetMin = config.targetMax = 300;  // every target 300
    struct Case {
        std::vector<int> plays;
        int total, bonus;
        bool closed;
    } cases[] = {
        {{100, 200}, 300, config.targetBonus, false},
        {{200, 200, 200, 200, 200}, 1000, config.thousandBonus, true},
        {{100, 200, 200, 200, 200, 100}, 1000, config.targetBonus + config.thousandBonus, true},
        {{200, 200, 200, 200, 100, 200}, 1100, 0, true},
    };
    for (const auto& c : cases) {
        std::vector<Card> order{num(25), num(25), num(25), num(25)};
        for (int v : c.plays) order.push_back(num(v));
        order.push_back(num(25));
        Game g = stacked(order, 7, config);
        for (std::size_t i = 0; i < c.plays.size(); ++i) ASSERT_TRUE(g.playOnLane(0));
        const LaneState& l = g.lanes()[0];
        EXPECT_EQ(l.total, c.total);
        EXPECT_EQ(l.bonus, c.bonus);
        EXPECT_EQ(l.closed, c.closed);
        if (c.closed) {
            EXPECT_FALSE(g.playOnLane(0));  // a closed lane takes nothing
        }
    }
}

TEST(GameRules, IllegalClickChangesNothing) {
    Game g = stacked({num(25), num(25), num(25), num(25), lift(), num(50)});
    const auto before = g.lanes();
    EXPECT_FALSE(g.playOnLane(1));  // a lift on an unlimited lane
    EXPECT_EQ(g.current(), lift());
    EXPECT_EQ(g.deckSize(), 1);
    EXPECT_EQ(g.lanes()[1].total, before[1].total);
}

TEST(GameRules, EventsLandOnOpenLanesOrAreDiscarded) {
    // Three hazards and a fourth one: every lane takes one, the fourth finds no lane.
    Game g = stacked({num(25), num(25), num(25), num(25), wild(), hazard(2), hazard(3), hazard(4), hazard(2),
                      limit(), num(75)});
    ASSERT_TRUE(g.discard());
    std::multiset<int> hazards;
    int limited = 0;
    for (const auto& l : g.lanes()) {
        hazards.insert(l.hazard);
        limited += l.limited ? 1 : 0;
    }
    EXPECT_EQ(hazards, (std::multiset<int>{2, 3, 4}));
    EXPECT_EQ(limited, 1);
    EXPECT_EQ(g.eventsDiscarded(), 1);
    EXPECT_EQ(g.current(), num(75));
}

TEST(GameRules, RemediesLiftAndWildClearTheirLane) {
    Game g = stacked({num(25), num(25), num(25), num(25), num(50), hazard(3), hazard(3), hazard(3), limit(),
                      limit(), limit(), remedy(3), lift(), wild(), num(25), num(25)});
    ASSERT_TRUE(g.discard());  // the events land: every lane has hazard 3 and a limit
    ASSERT_EQ(g.current(), remedy(3));
    EXPECT_TRUE(g.playOnLane(0));
    EXPECT_EQ(g.lanes()[0].hazard, 0);
    EXPECT_TRUE(g.lanes()[0].limited);
    EXPECT_TRUE(g.playOnLane(0));  // the lift
    EXPECT_FALSE(g.lanes()[0].limited);
    EXPECT_TRUE(g.playOnLane(1));  // the wild removes both
    EXPECT_EQ(g.lanes()[1].hazard, 0);
    EXPECT_FALSE(g.lanes()[1].limited);
    EXPECT_EQ(g.lanes()[2].hazard, 3);
}

TEST(GameRules, SwapsExchangeWithTheCurrentCard) {
    Game g = stacked({num(25), bonus(300), wild(), remedy(2), num(50), num(75)});
    EXPECT_TRUE(g.swapWithUpper(1));
    EXPECT_EQ(g.current(), bonus(300));
    EXPECT_EQ(g.upper()[1], num(50));
    EXPECT_TRUE(g.swapWithSecond());
    EXPECT_EQ(g.current(), remedy(2));
    EXPECT_EQ(g.second(), bonus(300));
    EXPECT_FALSE(g.swapWithUpper(3));
    EXPECT_EQ(g.deckSize(), 1);
}

TEST(GameControls, DeckDiscardsUntilEmptyThenEndsTheGame) {
    Game g = stacked({num(25), num(25), num(25), num(25), num(50), num(75), hazard(2)});
    EXPECT_TRUE(g.deckControlShown());
    EXPECT_TRUE(g.discard());
    EXPECT_EQ(g.current(), num(75));
    EXPECT_TRUE(g.deckControlShown());  // the hazard is still in the deck
    EXPECT_TRUE(g.discard());           // draws the hazard, which lands, then finds no card
    EXPECT_TRUE(g.over());
    EXPECT_EQ(g.endReason(), EndReason::DeckEmpty);
    EXPECT_FALSE(g.current().has_value());
    EXPECT_FALSE(g.deckControlShown());
    EXPECT_FALSE(g.discard());
}

TEST(GameControls, RecallPutsTheCardBackThreeTimesAGame) {
    Game g = stacked({num(25), num(25), num(25), num(25), num(200), num(50), num(75)});
    for (int use = 0; use < 3; ++use) {
        ASSERT_TRUE(g.recallControlShown());
        const int deck = g.deckSize();
        ASSERT_TRUE(g.recall());
        EXPECT_TRUE(g.recallPending());
        EXPECT_FALSE(g.current().has_value());
        EXPECT_EQ(g.deckSize(), deck + 1);
        // While it shuffles nothing else can be done.
        EXPECT_FALSE(g.playOnLane(0));
        EXPECT_FALSE(g.swapWithSecond());
        EXPECT_FALSE(g.discard());
        EXPECT_FALSE(g.recall());
        g.finishRecall();
        EXPECT_TRUE(g.current().has_value());
        EXPECT_EQ(g.deckSize(), deck);
    }
    EXPECT_EQ(g.recallsLeft(), 0);
    EXPECT_FALSE(g.recallControlShown());
    EXPECT_FALSE(g.recall());
}

TEST(GameControls, ClearRemovesHazardsAndLimitsOnce) {
    Game g = stacked(
        {num(25), num(25), num(25), num(25), num(50), hazard(2), limit(), hazard(4), num(25), num(25)});
    ASSERT_TRUE(g.discard());
    EXPECT_TRUE(g.clearLanes());
    for (const auto& l : g.lanes()) {
        EXPECT_EQ(l.hazard, 0);
        EXPECT_FALSE(l.limited);
    }
    EXPECT_FALSE(g.clearControlShown());
    EXPECT_FALSE(g.clearLanes());
}

TEST(GameEnd, AllLanesClosedEndsTheGame) {
    std::vector<Card> order{num(25), num(25), num(25), num(25)};
    for (int i = 0; i < 15; ++i) order.push_back(num(200));
    order.push_back(num(25));
    Game g = stacked(order);
    for (int l = 0; l < 3; ++l)
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(g.playOnLane(l));
    EXPECT_TRUE(g.over());
    EXPECT_EQ(g.endReason(), EndReason::AllLanesClosed);
    EXPECT_EQ(g.deckSize(), 1);
    EXPECT_FALSE(g.deckControlShown());
    EXPECT_FALSE(g.recallControlShown());
    EXPECT_FALSE(g.clearControlShown());
}

TEST(GameEnd, NoPlayableCardWithAnEmptyDeckEndsTheGame) {
    // The last card is a remedy for a hazard no lane has: a dead end, even though the second
    // card could still be played after a swap.
    Game g = stacked({remedy(2), remedy(3), remedy(4), num(25), num(50), remedy(3)});
    EXPECT_FALSE(g.over());
    ASSERT_TRUE(g.playOnLane(0));  // draws the last card, a remedy
    EXPECT_TRUE(g.over());
    EXPECT_EQ(g.endReason(), EndReason::NoMoves);
    // A value card blocked only by a hazard is not stuck while the clear control is unused.
    Game h = stacked(
        {remedy(2), remedy(2), remedy(2), remedy(2), num(50), hazard(4), hazard(4), hazard(4), num(25)});
    ASSERT_TRUE(h.discard());
    EXPECT_FALSE(h.over());
    ASSERT_TRUE(h.clearLanes());
    EXPECT_TRUE(h.playOnLane(2));
    EXPECT_EQ(h.endReason(), EndReason::DeckEmpty);
}

TEST(GameScore, LaneScoresAndWinning) {
    struct Case {
        int total, bonus, score;
    } cases[] = {{0, 0, 0}, {975, 100, 1075}, {1000, 300, 1300}, {1100, 0, 900}, {2000, 0, 0}, {2300, 0, 0}};
    for (const auto& c : cases) {
        LaneState l;
        l.total = c.total;
        l.bonus = c.bonus;
        EXPECT_EQ(l.score(), c.score) << c.total;
    }
    GameConfig config;
    config.winningScore = 400;
    config.targetMin = config.targetMax = 900;
    Game g = stacked({num(25), num(25), num(25), num(25), num(200), num(200), num(25)}, 7, config);
    EXPECT_FALSE(g.won());
    ASSERT_TRUE(g.playOnLane(0));
    ASSERT_TRUE(g.playOnLane(1));
    EXPECT_EQ(g.score(), 400);
    EXPECT_TRUE(g.won());
}

TEST(GameSeed, OneSeedOneGame) {
    GameConfig config;
    auto fingerprint = [&](std::uint32_t seed) {
        Game g(config, seed);
        std::vector<int> f;
        for (const auto& l : g.lanes()) f.push_back(l.target);
        for (const auto& c : g.deck()) f.push_back(c.kind() * 1000 + c.value + c.hazard);
        return f;
    };
    EXPECT_EQ(fingerprint(42), fingerprint(42));
    EXPECT_NE(fingerprint(42), fingerprint(43));
    // Targets are multiples of 25 within the configured range; both themes occur.
    std::set<Theme> themes;
    for (std::uint32_t s = 0; s < 50; ++s) {
        Game g(config, s);
        themes.insert(g.theme());
        for (const auto& l : g.lanes()) {
            EXPECT_EQ(l.target % 25, 0);
            EXPECT_GE(l.target, config.targetMin);
            EXPECT_LE(l.target, config.targetMax);
        }
    }
    EXPECT_EQ(themes.size(), 2u);
}

TEST(GameSeed, RecallPositionComesFromTheSeed) {
    auto deckAfterRecall = [](std::uint32_t seed) {
        Game g(GameConfig{}, seed);
        g.recall();
        std::vector<int> f;
        for (const auto& c : g.deck()) f.push_back(c.kind() * 1000 + c.value + c.hazard);
        return f;
    };
    EXPECT_EQ(deckAfterRecall(5), deckAfterRecall(5));
}
