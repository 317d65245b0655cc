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
#include "sim/desktop/faults.h"
#include "sim/simulation/simulation.h"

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
    int w = 0, h = 0;
    char x = 0, rest = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> rest) || w < 1 || h < 1)
        return false;
    size = {w, h};
    return true;
}

struct SimulateArgs {
    SimulateOptions options;
    bool json = false;
    std::string pageSize = "848x600";
    std::string theme = "mixed";
    std::string faults;
    std::string resources;
};

int runSimulate(SimulateArgs a) {
    SimulateOptions& o = a.options;
    if (!parseSize(a.pageSize, o.pageSize)) {
        std::cerr << "corvane simulate: --page-size: expected WxH, e.g. 848x600, got \"" << a.pageSize
                  << "\"\n";
        return 2;
    }
    o.theme = a.theme == "A" ? ThemeChoice::A : a.theme == "B" ? ThemeChoice::B : ThemeChoice::Mixed;
    if (!a.resources.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(a.resources, ec)) {
            std::cerr << "corvane simulate: --resources: \"" << a.resources << "\" is not a folder\n";
            return 2;
        }
        o.resourcesFolder = a.resources;
    }
    // Plain faults keep their schedule; combined faults, faults waiting for a screen and the
    // whole matrix make a plan of steps.
    std::stringstream list(a.faults);
    bool plan = false;
    std::vector<sim::FaultStep> steps;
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
    if (plan || o.repeatFaults)
        o.faultPlan = steps;
    else
        for (const auto& step : steps) o.faults.push_back(step.first);
    const bool terminal = isatty(STDERR_FILENO) != 0;
    auto progress = [&](const SimulateReport& r) {
        if (!terminal)
            return;
        std::fprintf(stderr, "\r  games %d of %d, wins %d, %.1f s real, %.0f s virtual   ", r.games, o.games,
                     r.wins, r.realSeconds, r.virtualSeconds);
        std::fflush(stderr);
    };
    const SimulateReport report = runSimulation(o, progress);
    if (terminal)
        std::fprintf(stderr, "\r%70s\r", "");
    std::cout << (a.json ? reportJson(report) + "\n" : reportText(report));
    return report.ok() ? 0 : 1;
}

}  // namespace

Command addSimulateCommand(CLI::App& app) {
    auto args = std::make_shared<SimulateArgs>();
    SimulateOptions& o = args->options;
    auto* sim =
        app.add_subcommand("simulate", "Play the built-in practice game on a simulated desktop and report");
    sim->add_option("--games", o.games, "games to play")->check(CLI::Range(1, 100000))->capture_default_str();
    sim->add_option("--seed", o.seed, "seed of the practice game and of every random choice")
        ->capture_default_str();
    sim->add_option("--speed", o.speed, "play speed, 1 (fast) to 10 (slow)")
        ->check(CLI::Range(1, 10))
        ->capture_default_str();
    sim->add_option("--theme", args->theme, "A, B or mixed")
        ->check(CLI::IsMember({"A", "B", "mixed"}))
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
    sim->add_option("--resources", args->resources,
                    "folder whose PNG files replace the program's embedded resources (not the game's)");
    sim->add_option("--frames", o.framesDir, "write every read's capture, truth and read to this folder");
    sim->add_flag("--json", args->json, "print the report as one JSON object");
    sim->add_flag("--trace", o.trace,
                  "print the program's state every virtual second, and every click at the end");
    return {sim, [args] { return runSimulate(*args); }};
}

}  // namespace corvane::cli
