// `corvane serve-practice`: the practice game for a real browser, on 127.0.0.1 only.

#include <atomic>
#include <cstdint>
#include <iostream>
#include <string>
#include <thread>

#include "cli/commands.h"
#include "imaging/resources.h"
#include "platform/system.h"
#include "sim/game/game.h"
#include "sim/web/practice_server.h"

namespace corvane::cli {

namespace {

struct ServeArgs {
    int port = 8848;
    std::uint32_t seed = 1;
    std::string theme = "mixed";
};

int runServe(const ServeArgs& a) {
    // Ctrl+C (and SIGTERM, or closing the console) ends the server cleanly: the requests are
    // caught before any thread starts, and taken below.
    platform::StopRequests stopRequests;

    imaging::ResourceStore store;
    sim::game::GameConfig config;
    config.theme = sim::game::themeNamed(a.theme);  // "mixed": none, each game's seed picks A or B
    sim::web::PracticeServer server(store, config, a.seed);
    const int port = server.bind(a.port);
    if (port < 0) {
        std::cerr << "corvane serve-practice: cannot listen on 127.0.0.1:" << a.port
                  << " (in use? choose another with --port, or --port 0 for any free port)\n";
        return 1;
    }
    std::atomic<bool> stopping{false};
    bool served = true;
    std::thread serving([&] {
        served = server.run();
        if (!stopping)  // serving ended on its own: wake the waiting main thread
            stopRequests.raise();
    });
    std::cout << "Practice game on http://127.0.0.1:" << port << "/  (seed " << a.seed
              << (config.theme ? ", theme " + a.theme : std::string()) << "; Ctrl+C ends it)" << std::endl;
    stopRequests.wait();
    stopping = true;
    server.stop();
    serving.join();
    std::cout << "Practice server stopped" << std::endl;
    return served ? 0 : 1;
}

}  // namespace

Command addServePracticeCommand(CLI::App& app) {
    auto* sub = app.add_subcommand("serve-practice", "Serve the practice game to a browser on 127.0.0.1");
    auto args = std::make_shared<ServeArgs>();
    sub->add_option("--port", args->port, "Port on 127.0.0.1 (0: any free port)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    sub->add_option("--seed", args->seed, "Seed of the first game")->capture_default_str();
    sub->add_option("--theme", args->theme,
                    "Artwork: A, B, mixed (each game's seed picks A or B), or C or D (styles only a pack cut "
                    "from them reads)")
        ->check(CLI::IsMember({"A", "B", "mixed", "C", "D"}))
        ->capture_default_str();
    return {sub, [args] { return runServe(*args); }};
}

}  // namespace corvane::cli
