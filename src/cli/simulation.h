#pragma once
// Simulation: the whole program (controller, reader, engine, mouse, statistics) playing the
// practice game on the simulated desktop in virtual time, as `corvane simulate` runs it.
// Every screen read is compared with the practice game's truth for the same frame.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/board.h"
#include "model/screen_code.h"
#include "platform/types.h"

namespace corvane::sim::render {
struct FrameTruth;
}

namespace corvane::cli {

enum class ThemeChoice { Mixed, A, B };

// Things that go wrong around the game while it is played, as a user's desktop would have them.
enum class Fault { Cover, Minimise, CloseReopen, Hold, SecondBrowser, Resize };
std::optional<Fault> parseFault(const std::string& name);
const char* faultName(Fault f);

struct SimulateOptions {
    int games = 10;
    std::uint32_t seed = 1;
    int speed = 1;  // PlaySpeed 1..10
    ThemeChoice theme = ThemeChoice::Mixed;
    int noise = 0;  // uniform capture noise, levels per channel
    platform::Size pageSize{848, 600};
    int zoom = 100;
    std::vector<Fault> faults;
    std::filesystem::path framesDir;  // empty: no frames written
    bool trace = false;               // print the program's state every virtual second (stderr)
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
    std::map<std::string, int> decisions;  // what chose each played action list
    bool autoPlayStoppedAtPanel = false;   // the run ended with auto-play off at an end-of-game panel
    bool stalled = false;
    std::string stallReason;
    double readMedianUs = 0;
    double readP99Us = 0;
    double realSeconds = 0;
    double virtualSeconds = 0;
    double realSecondsPerGame = 0;
    double gamesPerRealMinute = 0;
    long peakMemoryKb = 0;

    bool ok() const {
        return !stalled && readsDiffering == 0 && (games >= gamesRequested || autoPlayStoppedAtPanel);
    }
};

// Progress while the run goes: games done, wins, real and virtual seconds.
using ProgressFn = std::function<void(const SimulateReport&)>;

SimulateReport runSimulation(const SimulateOptions& options, const ProgressFn& progress = {});

std::string reportText(const SimulateReport& r);

// One read of a frame, as it is compared with the frame's truth.
struct FrameRead {
    model::ScreenKind kind;
    const model::ScreenCode& code;
    const std::vector<model::mainType>& lowerCards;
    const std::vector<model::mainType>& upperCards;
    const std::vector<model::Lane>& lanes;
    const std::vector<platform::Point>& candidatePoints;
};
// What differs between a read and the truth of its frame (screen kind, code, cards, lanes,
// markers), as " kind Board != Menu; code ... != ...;"; empty when nothing does.
std::string differencesFromTruth(const FrameRead& read, const sim::render::FrameTruth& truth);
std::string reportJson(const SimulateReport& r);

}  // namespace corvane::cli
