// corvane: the command line of the program.

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "cli/simulation.h"

namespace {

using corvane::cli::SimulateOptions;

// "848x600" -> size; false when the text is not two positive numbers joined by 'x'.
bool parseSize(const std::string& text, corvane::platform::Size& size) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> rest) || w < 1 || h < 1)
        return false;
    size = {w, h};
    return true;
}

void addSimulate(CLI::App& app, SimulateOptions& o, bool& asJson, std::string& pageSize, std::string& theme,
                 std::string& faults) {
    auto* sim = app.add_subcommand("simulate", "Play the built-in practice game on a simulated desktop and report");
    sim->add_option("--games", o.games, "games to play")->check(CLI::Range(1, 100000))->capture_default_str();
    sim->add_option("--seed", o.seed, "seed of the practice game and of every random choice")->capture_default_str();
    sim->add_option("--speed", o.speed, "play speed, 1 (fast) to 10 (slow)")->check(CLI::Range(1, 10))->capture_default_str();
    sim->add_option("--theme", theme, "A, B or mixed")->check(CLI::IsMember({"A", "B", "mixed"}))->capture_default_str();
    sim->add_option("--noise", o.noise, "pixel noise in captures, levels per channel")->check(CLI::Range(0, 64));
    sim->add_option("--page-size", pageSize, "initial page view size, WxH")->capture_default_str();
    sim->add_option("--zoom", o.zoom, "initial browser zoom in percent")->check(CLI::Range(25, 500));
    sim->add_option("--faults", faults, "comma list of cover, minimise, close-reopen, hold, second-browser, resize");
    sim->add_option("--frames", o.framesDir, "write every read's capture, truth and read to this folder");
    sim->add_flag("--json", asJson, "print the report as one JSON object");
    sim->add_flag("--trace", o.trace, "print the program's state every virtual second");
}

int runSimulate(SimulateOptions o, bool asJson, const std::string& pageSize, const std::string& theme,
                const std::string& faults) {
    if (!parseSize(pageSize, o.pageSize)) {
        std::cerr << "corvane simulate: --page-size: expected WxH, e.g. 848x600, got \"" << pageSize << "\"\n";
        return 2;
    }
    o.theme = theme == "A" ? corvane::cli::ThemeChoice::A
              : theme == "B" ? corvane::cli::ThemeChoice::B
                             : corvane::cli::ThemeChoice::Mixed;
    std::stringstream list(faults);
    for (std::string name; std::getline(list, name, ',');) {
        if (name.empty())
            continue;
        auto f = corvane::cli::parseFault(name);
        if (!f) {
            std::cerr << "corvane simulate: --faults: unknown fault \"" << name
                      << "\" (known: cover, minimise, close-reopen, hold, second-browser, resize)\n";
            return 2;
        }
        o.faults.push_back(*f);
    }
    const bool terminal = isatty(STDERR_FILENO) != 0;
    auto progress = [&](const corvane::cli::SimulateReport& r) {
        if (!terminal)
            return;
        std::fprintf(stderr, "\r  games %d of %d, wins %d, %.1f s real, %.0f s virtual   ", r.games, o.games, r.wins,
                     r.realSeconds, r.virtualSeconds);
        std::fflush(stderr);
    };
    const auto report = corvane::cli::runSimulation(o, progress);
    if (terminal)
        std::fprintf(stderr, "\r%70s\r", "");
    std::cout << (asJson ? corvane::cli::reportJson(report) + "\n" : corvane::cli::reportText(report));
    return report.ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Corvane 3.7 - hints and auto-play for the browser card game"};
    app.set_version_flag("--version", "Corvane 3.7");
    app.require_subcommand(0, 1);

    SimulateOptions simulate;
    bool asJson = false;
    std::string pageSize = "848x600", theme = "mixed", faults;
    addSimulate(app, simulate, asJson, pageSize, theme, faults);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }
    if (app.got_subcommand("simulate"))
        return runSimulate(simulate, asJson, pageSize, theme, faults);
    std::cout << app.help();
    return 0;
}
