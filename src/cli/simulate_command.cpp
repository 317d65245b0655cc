// `corvane simulate`: the main job.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/simulation_report.h"
#include "imaging/resources.h"
#include "log/log.h"
#include "reading/resource_pack.h"
#include "sim/desktop/faults.h"
#include "sim/simulation/simulation.h"
#include "sim/simulation/truth_player.h"

namespace corvane::cli {

namespace {

using sim::allFaultSteps;
using sim::parseFaultStep;
using sim::runSimulation;
using sim::SimulateOptions;
using sim::SimulateReport;
using sim::ThemeChoice;

// "848x600" -> size; false when the text is not two positive numbers joined by 'x'.
bool parseSize(const std::string& text, platform::Size& size) {
    // Parses with stream extraction, so spaces around the numbers and the separator are skipped:
    // "848 x 600" gives 848 by 600. "848x600px" fails because the last extraction into rest then
    // finds 'p', and "0x600" fails the positive check. On failure size is left untouched.
    int w = 0, h = 0;
    char x = 0, rest = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> rest) || w < 1 || h < 1)
        return false;
    size = {w, h};
    return true;
}

// Holds the text forms of options that runSimulate turns into SimulateOptions fields. The numeric
// options and flags are bound straight into options by addSimulateCommand.
struct SimulateArgs {
    SimulateOptions options;
    bool json = false;
    std::string pageSize = "848x600";
    std::string theme = "mixed";
    std::string faults;
    std::string resources;
    std::string player = "program";
};

// Takes the arguments by value, so edits to options here never reach the shared SimulateArgs the
// parser filled. Returns 2 for bad arguments, 1 when the run itself falls short, and 0 otherwise.
int runSimulate(SimulateArgs a) {
    SimulateOptions& o = a.options;
    if (!parseSize(a.pageSize, o.pageSize)) {
        std::cerr << "corvane simulate: --page-size: expected WxH, e.g. 848x600, got \"" << a.pageSize
                  << "\"\n";
        return 2;
    }
    // Any text other than A to D maps to Mixed. The parser's IsMember check already limits the
    // value to those four and "mixed".
    o.theme = a.theme == "A"   ? ThemeChoice::A
              : a.theme == "B" ? ThemeChoice::B
              : a.theme == "C" ? ThemeChoice::C
              : a.theme == "D" ? ThemeChoice::D
                               : ThemeChoice::Mixed;
    // An empty --resources means the built-in pack. A given folder is test-loaded into a throwaway
    // store. Each load error is printed, and the run then goes on without the pack instead of
    // stopping.
    if (!a.resources.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(a.resources, ec)) {
            std::cerr << "corvane simulate: --resources: \"" << a.resources << "\" is not a folder\n";
            return 2;
        }
        imaging::ResourceStore check;
        const auto errors = reading::loadPack(check, a.resources);
        for (const auto& e : errors) std::cerr << "corvane simulate: --resources: " << e << "\n";
        if (errors.empty())
            o.resourcesFolder = a.resources;
        else
            std::cerr << "corvane simulate: the pack is not used; reading with the built-in pack\n";
    }
    // The truth player skips fault parsing and the normal report. It succeeds only when it played
    // at least the requested number of games.
    if (a.player == "truth") {
        if (o.framesDir.empty()) {
            std::cerr << "corvane simulate: --player truth writes frames: give --frames DIR\n";
            return 2;
        }
        const sim::TruthPlayReport r = sim::playFromTruth(o);
        std::cout << "Games (played from the truth): " << r.games << "\nFrames written: " << r.frames
                  << " to " << o.framesDir.string() << "\n";
        return r.games >= o.games ? 0 : 1;
    }
    // Plain faults keep their schedule; combined faults, faults waiting for a screen and the
    // whole matrix make a plan of steps.
    std::stringstream list(a.faults);
    // plan becomes true when "all" appears, or when any step combines two faults (step->second) or
    // waits for a screen. Example: "cover,hold" keeps the plain faults {cover, hold}, while
    // "cover,hold+resize" sends both steps to faultPlan.
    bool plan = false;
    std::vector<sim::FaultStep> steps;
    // Splitting on ',' yields empty names for ",," or a trailing comma, and those are skipped. An
    // empty --faults therefore injects nothing.
    for (std::string name; std::getline(list, name, ',');) {
        if (name.empty())
            continue;
        if (name == "all") {
            for (const auto& step : allFaultSteps()) steps.push_back(step);
            plan = true;
            o.repeatFaults = true;
            continue;
        }
        auto step = parseFaultStep(name);
        if (!step) {
            std::cerr << "corvane simulate: --faults: unknown fault \"" << name
                      << "\" (known: cover, minimise, close-reopen, hold, second-browser, resize, all; "
                         "combined as a+b or a>b, on a screen as a@tally)\n";
            return 2;
        }
        plan = plan || step->second || !step->waitFor.empty();
        steps.push_back(*step);
    }
    // --repeat-faults on its own also sends the steps to faultPlan, even when none of them
    // combines or waits.
    if (plan || o.repeatFaults)
        o.faultPlan = steps;
    else
        for (const auto& step : steps) o.faults.push_back(step.first);
    // The trace goes through the program's log, with the simulated desktop's virtual times.
    if (o.trace)
        log::openStandardError({false});
    // The progress line rewrites itself with '\r'. It is shown only when standard error is a
    // terminal and never while tracing, since trace lines would land in the middle of it.
    const bool terminal = isatty(STDERR_FILENO) != 0 && !o.trace;
    auto progress = [&](const SimulateReport& r) {
        if (!terminal)
            return;
        std::fprintf(stderr, "\r  games %d of %d, wins %d, %.1f s real, %.0f s virtual   ", r.games, o.games,
                     r.wins, r.realSeconds, r.virtualSeconds);
        std::fflush(stderr);
    };
    const SimulateReport report = runSimulation(o, progress);
    // Blanks the progress line with 70 spaces before the report goes to standard output.
    if (terminal)
        std::fprintf(stderr, "\r%70s\r", "");
    std::cout << (a.json ? reportJson(report) + "\n" : reportText(report));
    return report.ok() ? 0 : 1;
}

}  // namespace

// args is shared with the returned callback, which keeps it alive after this function returns.
// CLI11 writes parsed values into its fields, and runSimulate reads them only when the command
// runs.
Command addSimulateCommand(CLI::App& app) {
    auto args = std::make_shared<SimulateArgs>();
    SimulateOptions& o = args->options;
    auto* sim =
        app.add_subcommand("simulate", "Play the built-in practice game on a simulated desktop and report");
    // These ranges are enforced by CLI11 at parse time, so runSimulate does not check games,
    // speed, noise or zoom again.
    sim->add_option("--games", o.games, "games to play")->check(CLI::Range(1, 100000))->capture_default_str();
    sim->add_option("--seed", o.seed, "seed of the practice game and of every random choice")
        ->capture_default_str();
    sim->add_option("--speed", o.speed, "play speed, 1 (fast) to 10 (slow)")
        ->check(CLI::Range(1, 10))
        ->capture_default_str();
    sim->add_option("--theme", args->theme, "A, B, mixed, or C or D (styles only a pack cut from them reads)")
        ->check(CLI::IsMember({"A", "B", "mixed", "C", "D"}))
        ->capture_default_str();
    sim->add_option("--noise", o.noise, "pixel noise in captures, levels per channel")
        ->check(CLI::Range(0, 64));
    sim->add_option("--page-size", args->pageSize, "initial page view size, WxH")->capture_default_str();
    sim->add_option("--zoom", o.zoom, "initial browser zoom in percent")->check(CLI::Range(25, 500));
    sim->add_option(
        "--faults", args->faults,
        "comma list of cover, minimise, close-reopen, hold, second-browser, resize; a+b plays b "
        "during a, a>b plays b after a, a@tally waits for a screen (board, tally, prize, results, "
        "break); all: every fault, alone, combined and on the tally, prize and break screens, over "
        "and over through the run");
    sim->add_flag("--repeat-faults", o.repeatFaults, "start the fault list over whenever it has run out");
    sim->add_option("--frames", o.framesDir, "write every read's capture, truth and read to this folder");
    sim->add_option("--resources", args->resources,
                    "a resource pack folder (templates, pictures, fonts) the program reads with; the "
                    "game keeps its own");
    // The rule that truth needs --frames is checked in runSimulate, not by the parser.
    sim->add_option("--player", args->player,
                    "program: the program plays; truth: a scripted player plays from the game's state "
                    "and writes labelled frames (needs --frames)")
        ->check(CLI::IsMember({"program", "truth"}))
        ->capture_default_str();
    sim->add_flag("--json", args->json, "print the report as one JSON object");
    sim->add_flag("--trace", o.trace,
                  "log the program's state every virtual second, every click at the end, and what the "
                  "program's parts report (on standard error)");
    return {sim, [args] { return runSimulate(*args); }};
}

}  // namespace corvane::cli
