#pragma once
// Simulation: the whole program (controller, reader, engine, mouse, statistics) playing the
// practice game on the simulated desktop in virtual time, as `corvane simulate` runs it.
// Every screen read is compared with the practice game's truth for the same frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/types.h"
#include "sim/desktop/faults.h"

namespace corvane::sim {

enum class ThemeChoice { Mixed, A, B, C, D };

struct SimulateOptions {
    int games = 10;
    std::uint32_t seed = 1;
    int speed = 1;  // PlaySpeed 1..10
    ThemeChoice theme = ThemeChoice::Mixed;
    int noise = 0;  // uniform capture noise, levels per channel
    platform::Size pageSize{848, 600};
    int zoom = 100;
    std::vector<Fault> faults;
    // A plan of fault steps (combined faults, faults waiting for a screen: "tally", "prize",
    // "break", "board", "results"); used instead of `faults` when not empty. With
    // repeatFaults the plan starts over whenever it has run out.
    std::vector<FaultStep> faultPlan;
    bool repeatFaults = false;
    // Folder whose PNG files replace the program's embedded resources (templates, glyphs);
    // the practice game keeps drawing with its own. Empty: none.
    std::filesystem::path resourcesFolder;
    std::filesystem::path framesDir;  // empty: no frames written
    bool trace = false;               // log the program's state every virtual second (log category trace)
    // Settings the run starts with (as loaded from the settings file).
    bool alwaysPlayAgain = true;
    int playTime = 6;
    // When set, the play time runs out at this virtual time (as timer 106 would after the
    // hours PlayTime names); 0: the timer runs its course.
    std::uint64_t playTimeOverAtMs = 0;
    // Press AutoPlay again whenever it went off (as a user would after a fault); otherwise the
    // run ends the first time auto-play stops.
    bool pressAgain = true;
    // Virtual time allowed per game before the run counts as stalled.
    std::uint64_t virtualBudgetPerGameMs = 15 * 60 * 1000;
    // Virtual time without a recognised screen (after one was) before the run stops and says
    // what was recognised last.
    std::uint64_t unrecognisedLimitMs = 2 * 60 * 1000;
};

struct SimulateReport {
    int gamesRequested = 0;
    int games = 0;  // counted by the program's statistics
    int wins = 0;
    int siteGames = 0;  // finished by the practice game
    int siteWins = 0;
    int moves = 0;  // clicks the program made into the game
    int clicksOutsideGame = 0;
    int reads = 0;  // reads compared with the truth
    int readsDiffering = 0;
    std::vector<std::string> firstDifferences;
    int faultsInjected = 0;
    int recoveries = 0;                    // auto-play pressed again after a fault stopped it
    int userPresses = 0;                   // break pages the user pressed on for a lost program
    std::map<std::string, int> decisions;  // what chose each played action list
    bool autoPlayStoppedAtPanel = false;   // the run ended with auto-play off at an end-of-game panel
    bool stalled = false;
    std::string stallReason;
    // Times of the program's screen reads (the capture's copy included, the practice page's
    // drawing not).
    double readMedianUs = 0;
    double readP99Us = 0;
    double realSeconds = 0;
    double virtualSeconds = 0;
    double realSecondsPerGame = 0;
    double gamesPerRealMinute = 0;
    long peakMemoryKb = 0;  // at the end of the run
    // At the end of game kMemoryCheckGame (or of the run, when it is shorter), to compare with
    // the end of a long run.
    long peakMemoryKbEarly = 0;
    static constexpr int kMemoryCheckGame = 100;

    bool ok() const {
        return !stalled && readsDiffering == 0 && (games >= gamesRequested || autoPlayStoppedAtPanel);
    }
};

// Progress while the run goes: games done, wins, real and virtual seconds.
using ProgressFn = std::function<void(const SimulateReport&)>;

SimulateReport runSimulation(const SimulateOptions& options, const ProgressFn& progress = {});

}  // namespace corvane::sim
