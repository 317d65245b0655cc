// The practice site's screen cycle and its timings, in virtual time.

#include <gtest/gtest.h>

#include "sim/game/site.h"

using namespace corvane::sim::game;

namespace {

// Short-circuits at the first lane that accepts the card.
bool playAnywhere(Site& site) {
    return site.playOnLane(0) || site.playOnLane(1) || site.playOnLane(2);
}

// Plays the current card on the first lane that takes it, else a card swapped in from the
// second slot or the upper row, else discards, else clears; until the game ends.
void finishGame(Site& site) {
    // The guard caps the loop at 1000 steps in case the game never ends.
    for (int guard = 0; guard < 1000 && !site.game()->over(); ++guard) {
        if (playAnywhere(site))
            continue;
        bool played = false;
        // Slot -1 stands for the second card, and slots 0 to 2 for the upper row.
        for (int slot = -1; slot < 3 && !played; ++slot) {
            const bool swapped = slot < 0 ? site.swapWithSecond() : site.swapWithUpper(slot);
            // A swap that leads to no play leaves the swapped-in card current, and the next swap
            // then exchanges that card.
            played = swapped && playAnywhere(site);
        }
        // Gives up when nothing could be played and both the deck and the clear control refuse.
        if (!played && !site.pressDeck() && !site.pressClear())
            break;
    }
}

}  // namespace

TEST(SiteCycle, EveryScreenInOrderWithItsTimings) {
    // Starting at 5000, the site shows Loading until 7000, 2000 ms later.
    Site site(GameConfig{}, 11, 5000);
    EXPECT_EQ(site.screen(), Screen::Loading);
    EXPECT_FALSE(site.game().has_value());
    site.advanceTo(6999);
    EXPECT_EQ(site.screen(), Screen::Loading);
    site.advanceTo(7000);
    ASSERT_EQ(site.screen(), Screen::Start);
    EXPECT_FALSE(site.pressPlay());  // not this screen's button
    EXPECT_TRUE(site.pressNewGame());
    ASSERT_EQ(site.screen(), Screen::Board);
    finishGame(site);
    ASSERT_TRUE(site.game()->over());
    // After the game ends, the board stays up for 1500 ms before the tally.
    EXPECT_TRUE(site.boardEnding());
    site.advanceTo(site.now() + 1499);
    EXPECT_EQ(site.screen(), Screen::Board);
    site.advanceTo(site.now() + 1);
    ASSERT_EQ(site.screen(), Screen::Tally);
    EXPECT_EQ(site.gamesPlayed(), 1);
    EXPECT_TRUE(site.pressNext());
    ASSERT_EQ(site.screen(), Screen::Prize);
    EXPECT_TRUE(site.pickPrize(3));
    EXPECT_FALSE(site.pickPrize(1));  // one pick per game
    // After a pick, the prize screen holds for 1000 ms before the results.
    site.advanceTo(site.now() + 999);
    EXPECT_EQ(site.screen(), Screen::Prize);
    site.advanceTo(site.now() + 1);
    ASSERT_EQ(site.screen(), Screen::Results);
    EXPECT_TRUE(site.pressPlayAgain());
    ASSERT_EQ(site.screen(), Screen::Break);
    EXPECT_TRUE(site.pressBreakButton());
    ASSERT_EQ(site.screen(), Screen::MainMenu);
    // The first game's seed is kept to show that the next cycle deals a different game.
    const std::uint32_t firstSeed = site.game()->seed();
    EXPECT_TRUE(site.pressPlay());
    EXPECT_EQ(site.screen(), Screen::Start);
    EXPECT_EQ(site.cycle(), 1);
    EXPECT_NE(site.game()->seed(), firstSeed);
}

TEST(SiteCycle, BreakButtonAlternates) {
    Site site(GameConfig{}, 3, 0);
    site.advanceTo(2000);
    // Expected labels for cycles 0 to 4: Continue on even cycles, and BackToGame and ContinueGame
    // in turn on odd cycles.
    const BreakButton expected[] = {BreakButton::Continue, BreakButton::BackToGame, BreakButton::Continue,
                                    BreakButton::ContinueGame, BreakButton::Continue};
    for (BreakButton b : expected) {
        EXPECT_EQ(site.breakButton(), b) << "cycle " << site.cycle();
        site.pressNewGame();
        finishGame(site);
        // These waits match the 1500 ms board hold and the 1000 ms prize hold.
        site.advanceTo(site.now() + 1500);
        site.pressNext();
        site.pickPrize(0);
        site.advanceTo(site.now() + 1000);
        site.pressPlayAgain();
        ASSERT_EQ(site.screen(), Screen::Break);
        site.pressBreakButton();
        site.pressPlay();
    }
}

TEST(SiteCycle, RecallShuffleIgnoresClicksFor1200Ms) {
    Site site(GameConfig{}, 21, 0);
    site.advanceTo(2000);
    site.pressNewGame();
    const auto version = site.version();
    // The recall at 2000 keeps the game pending until 3200, 1200 ms later, so 3199 is still
    // pending.
    ASSERT_TRUE(site.pressRecall());
    EXPECT_GT(site.version(), version);
    EXPECT_FALSE(site.game()->current().has_value());
    EXPECT_FALSE(site.pressDeck());
    EXPECT_FALSE(site.playOnLane(0) || site.playOnLane(1) || site.playOnLane(2));
    site.advanceTo(3199);
    EXPECT_TRUE(site.game()->recallPending());
    site.advanceTo(3200);
    EXPECT_FALSE(site.game()->recallPending());
    EXPECT_TRUE(site.game()->current().has_value());
    // One of the three recalls per game has been used.
    EXPECT_EQ(site.game()->recallsLeft(), 2);
}

TEST(SiteCycle, SameSeedSameRun) {
    auto run = [](std::uint32_t seed) {
        Site site(GameConfig{}, seed, 0);
        site.advanceTo(2000);
        site.pressNewGame();
        finishGame(site);
        return std::make_pair(site.game()->score(), site.game()->deckSize());
    };
    // The same seed and the same deterministic choices in finishGame must give the same score and
    // the same cards left in the deck.
    EXPECT_EQ(run(99), run(99));
}
