#include "sim/simulation/simulation.h"

#include <gtest/gtest.h>

#include "cli/simulation_report.h"

using namespace corvane::cli;
using namespace corvane::sim;

namespace {

SimulateOptions shortRun(int games, std::uint32_t seed = 3) {
    SimulateOptions o;
    o.games = games;
    o.seed = seed;
    return o;
}

}  // namespace

TEST(Simulation, CountsTheGamesThePracticeGameFinishedAndReadsEveryFrameRight) {
    const SimulateReport r = runSimulation(shortRun(2));
    EXPECT_TRUE(r.ok()) << reportText(r);
    EXPECT_EQ(r.games, 2);
    EXPECT_EQ(r.siteGames, r.games);
    EXPECT_EQ(r.wins, r.siteWins);
    EXPECT_GT(r.reads, 150);
    EXPECT_EQ(r.readsDiffering, 0) << reportText(r);
    EXPECT_EQ(r.clicksOutsideGame, 0);
    EXPECT_GT(r.moves, 40);
    EXPECT_FALSE(r.decisions.empty());
}

TEST(Simulation, SameSeedSameRun) {
    const SimulateReport a = runSimulation(shortRun(1, 11));
    const SimulateReport b = runSimulation(shortRun(1, 11));
    EXPECT_EQ(a.wins, b.wins);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.reads, b.reads);
    EXPECT_EQ(a.decisions, b.decisions);
    EXPECT_EQ(a.virtualSeconds, b.virtualSeconds);
}

TEST(Simulation, WithoutPlayAgainAutoPlayStopsAtTheFirstEndOfGamePanel) {
    SimulateOptions o = shortRun(3);
    o.alwaysPlayAgain = false;
    o.pressAgain = false;
    const SimulateReport r = runSimulation(o);
    EXPECT_TRUE(r.autoPlayStoppedAtPanel) << reportText(r);
    EXPECT_EQ(r.games, 1);
    EXPECT_EQ(r.siteGames, 1);
    EXPECT_EQ(r.decisions.count("fixed signal 8: play again"), 0u);  // the panel was never pressed
}

TEST(Simulation, PlayTimeOverFinishesTheGameInProgressThenStops) {
    SimulateOptions o = shortRun(5);
    o.playTime = 0;
    o.playTimeOverAtMs = 40'000;
    o.pressAgain = false;
    const SimulateReport r = runSimulation(o);
    EXPECT_TRUE(r.autoPlayStoppedAtPanel) << reportText(r);
    EXPECT_GE(r.virtualSeconds, 40.0);
    EXPECT_GE(r.games, 1);
    EXPECT_LT(r.games, 5);
    EXPECT_EQ(r.siteGames, r.games);  // no game was started after the play time ran out
}

TEST(Simulation, EveryFaultIsSurvived) {
    struct Case {
        Fault fault;
        bool stopsAutoPlay;
    };
    const Case cases[] = {{Fault::Cover, false}, {Fault::Minimise, true},       {Fault::CloseReopen, true},
                          {Fault::Hold, true},   {Fault::SecondBrowser, false}, {Fault::Resize, false}};
    for (const Case& c : cases) {
        SimulateOptions o = shortRun(2);
        o.faults = {c.fault};
        const SimulateReport r = runSimulation(o);
        EXPECT_TRUE(r.ok()) << faultName(c.fault) << "\n" << reportText(r);
        EXPECT_EQ(r.faultsInjected, 1) << faultName(c.fault);
        EXPECT_EQ(r.recoveries > 0, c.stopsAutoPlay) << faultName(c.fault);
        EXPECT_EQ(r.clicksOutsideGame, 0) << faultName(c.fault);
    }
}
