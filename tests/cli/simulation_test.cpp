/*
 * Runs the whole simulated setup through runSimulation and checks the counts in its
 * SimulateReport. Each test builds options with shortRun and changes the fields under test: play
 * again, play time, faults, fault plans, zoom, page size or time budget. It then checks the
 * report, printing reportText on failure so the run can be seen. Runs are driven by a seed, and
 * the same seed gives the same counts. Fault steps are parsed from text such as "cover+resize" or
 * "hold@prize" and must print back unchanged.
 */
#include "sim/simulation/simulation.h"

#include <gtest/gtest.h>

#include "cli/simulation_report.h"

using namespace corvane::cli;
using namespace corvane::sim;

namespace {

// Sets only the game count and the seed; every other option keeps its default until a test
// overrides it.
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
    // The game counts kept by the program must match the practice site's own counts, wins
    // included.
    EXPECT_EQ(r.siteGames, r.games);
    EXPECT_EQ(r.wins, r.siteWins);
    // Lower bounds for two games: enough reads and moves to show the games were really played.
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
    // With both switched off, the end-of-game panel is neither played through nor pressed, so
    // auto-play must stop after the first game.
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
    // Play time 0, with the over-time point moved to 40,000 virtual ms so that the limit falls
    // inside a short run.
    o.playTime = 0;
    o.playTimeOverAtMs = 40'000;
    o.pressAgain = false;
    const SimulateReport r = runSimulation(o);
    EXPECT_TRUE(r.autoPlayStoppedAtPanel) << reportText(r);
    // The run lasts past the limit but ends before all five games: the game in progress is
    // finished, then no new one starts.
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
    // stopsAutoPlay marks the faults for which recoveries > 0 is expected; each fault runs alone
    // in a two-game run.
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

// The fault matrix: faults combined in one run, and faults on the screens between boards.
TEST(Simulation, CombinedFaultsAndFaultsOnEveryScreenKindAreSurvived) {
    struct Case {
        const char* steps;
        int games;
        int faults;
    };
    // A step joined by '+' or '>' injects two faults, and one with '@' injects one fault on a
    // named screen. The games count is larger where the run must go on long enough for that screen
    // to come.
    const Case cases[] = {
        {"cover+resize", 2, 2},         {"close-reopen>second-browser", 2, 2},
        {"cover+hold", 2, 2},           {"minimise+hold", 2, 2},
        {"cover@tally", 2, 1},          {"hold@prize", 3, 1},
        {"second-browser@break", 6, 1}, {"close-reopen@tally", 2, 1},
        {"resize@prize", 3, 1},
    };
    for (const Case& c : cases) {
        SimulateOptions o = shortRun(c.games, 2);
        const auto step = parseFaultStep(c.steps);
        ASSERT_TRUE(step) << c.steps;
        // Parsing a step and naming it again must give back the same text.
        EXPECT_EQ(faultStepName(*step), c.steps);
        o.faultPlan = {*step};
        const SimulateReport r = runSimulation(o);
        EXPECT_TRUE(r.ok()) << c.steps << "\n" << reportText(r);
        EXPECT_EQ(r.faultsInjected, c.faults) << c.steps;  // the screen it waited for came
        EXPECT_EQ(r.clicksOutsideGame, 0) << c.steps;
        EXPECT_GT(r.reads, 0) << c.steps;
    }
    // A join or a screen mark with nothing after it is refused, and so is an unknown fault name.
    EXPECT_FALSE(parseFaultStep("cover+"));
    EXPECT_FALSE(parseFaultStep("cover@"));
    EXPECT_FALSE(parseFaultStep("cover+spill"));
}

// Zoom and page size through whole runs, with the faults that move and resize the window.
TEST(Simulation, WholeRunsAtOtherZoomsAndPageSizes) {
    struct Case {
        int zoom;
        corvane::platform::Size page;
    };
    for (const Case& c :
         {Case{90, {848, 600}}, Case{125, {848, 600}}, Case{100, {800, 560}}, Case{110, {1000, 700}}}) {
        SimulateOptions o = shortRun(2, 4);
        o.zoom = c.zoom;
        o.pageSize = c.page;
        // Each zoom and page size also takes a resize and a close-and-reopen, so play must go on
        // after the window changes under that geometry.
        o.faults = {Fault::Resize, Fault::CloseReopen};
        const SimulateReport r = runSimulation(o);
        EXPECT_TRUE(r.ok()) << c.zoom << " % " << c.page.width << "x" << c.page.height << "\n"
                            << reportText(r);
        EXPECT_GT(r.reads, 0);
        EXPECT_EQ(r.clicksOutsideGame, 0);
    }
}

// The whole matrix in one run, and a plan played over and over keeps faults coming.
TEST(Simulation, AllFaultsInOneRunAndRepeatedPlans) {
    SimulateOptions o = shortRun(8, 5);
    // Every fault step in one eight-game run. With repeatFaults the plan is played over and over,
    // so at least five faults are injected.
    o.faultPlan = allFaultSteps();
    o.repeatFaults = true;
    const SimulateReport r = runSimulation(o);
    EXPECT_TRUE(r.ok()) << reportText(r);
    EXPECT_EQ(r.clicksOutsideGame, 0);
    EXPECT_GE(r.faultsInjected, 5);

    SimulateOptions again = shortRun(3, 5);
    // A one-step plan holding only a Cover. Repeating must inject it at least twice in three
    // games.
    again.faultPlan = {{.first = Fault::Cover}};
    again.repeatFaults = true;
    const SimulateReport twice = runSimulation(again);
    EXPECT_TRUE(twice.ok()) << reportText(twice);
    EXPECT_GE(twice.faultsInjected, 2);  // once without repeating
}

TEST(Simulation, AGameThatDoesNotEndIsAStall) {
    SimulateOptions o = shortRun(1);
    o.virtualBudgetPerGameMs = 10'000;  // far less than a game takes
    const SimulateReport r = runSimulation(o);
    // A run that exceeds the budget is reported as a stall. A stall fails the run and makes the
    // report text say FAILED.
    EXPECT_TRUE(r.stalled);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.stallReason.find("no game ended"), std::string::npos) << r.stallReason;
    EXPECT_NE(reportText(r).find("FAILED"), std::string::npos);
}

// The break page hides the header the program finds the game by: when the game window is lost
// there, the user presses the page's button and the program goes on from the next screen.
TEST(Simulation, AProgramLostOnTheBreakPageGoesOnOnceTheUserPressesItsButton) {
    SimulateOptions o = shortRun(6, 2);
    // The window is minimised on the break page. The run must still succeed, with exactly one
    // simulated press of the page's button.
    o.faultPlan = {*parseFaultStep("minimise@break")};
    const SimulateReport r = runSimulation(o);
    EXPECT_TRUE(r.ok()) << reportText(r);
    EXPECT_EQ(r.faultsInjected, 1);
    EXPECT_EQ(r.userPresses, 1);
}
