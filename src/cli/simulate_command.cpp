// `corvane simulate`: the main job.

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/simulation_report.h"
#include "imaging/resources.h"
#include "reading/resource_pack.h"
#include "sim/desktop/faults.h"
#include "sim/simulation/simulation.h"
#include "sim/simulation/truth_player.h"

namespace corvane::cli {

namespace {

using sim::parseFault;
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
    std::string player = "program";
};

int runSimulate(SimulateArgs a) {
    SimulateOptions& o = a.options;
    if (!parseSize(a.pageSize, o.pageSize)) {
        std::cerr << "corvane simulate: --page-size: expected WxH, e.g. 848x600, got \"" << a.pageSize
                  << "\"\n";
        return 2;
    }
    o.theme = a.theme == "A"   ? ThemeChoice::A
              : a.theme == "B" ? ThemeChoice::B
              : a.theme == "C" ? ThemeChoice::C
                               : ThemeChoice::Mixed;
    if (!o.resources.empty()) {
        imaging::ResourceStore check;
        const auto errors = reading::loadPack(check, o.resources);
        for (const auto& e : errors) std::cerr << "corvane simulate: --resources: " << e << "\n";
        if (!errors.empty()) {
            std::cerr << "corvane simulate: the pack is not used; reading with the built-in pack\n";
            o.resources.clear();
        }
    }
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
    std::stringstream list(a.faults);
    for (std::string name; std::getline(list, name, ',');) {
        if (name.empty())
            continue;
        auto f = parseFault(name);
        if (!f) {
            std::cerr << "corvane simulate: --faults: unknown fault \"" << name
                      << "\" (known: cover, minimise, close-reopen, hold, second-browser, resize)\n";
            return 2;
        }
        o.faults.push_back(*f);
    }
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
    sim->add_option("--theme", args->theme, "A, B, mixed, or C (a style only a pack cut from it reads)")
        ->check(CLI::IsMember({"A", "B", "mixed", "C"}))
        ->capture_default_str();
    sim->add_option("--noise", o.noise, "pixel noise in captures, levels per channel")
        ->check(CLI::Range(0, 64));
    sim->add_option("--page-size", args->pageSize, "initial page view size, WxH")->capture_default_str();
    sim->add_option("--zoom", o.zoom, "initial browser zoom in percent")->check(CLI::Range(25, 500));
    sim->add_option("--faults", args->faults,
                    "comma list of cover, minimise, close-reopen, hold, second-browser, resize");
    sim->add_option("--frames", o.framesDir, "write every read's capture, truth and read to this folder");
    sim->add_option("--resources", o.resources,
                    "a resource pack folder (templates, pictures, fonts) the program reads with");
    sim->add_option("--player", args->player,
                    "program: the program plays; truth: a scripted player plays from the game's state "
                    "and writes labelled frames (needs --frames)")
        ->check(CLI::IsMember({"program", "truth"}))
        ->capture_default_str();
    sim->add_flag("--json", args->json, "print the report as one JSON object");
    sim->add_flag("--trace", o.trace,
                  "print the program's state every virtual second, and every click at the end");
    return {sim, [args] { return runSimulate(*args); }};
}

}  // namespace corvane::cli
