// `corvane serve-practice`: the practice game for a real browser, on 127.0.0.1 only.

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <thread>

#include "cli/commands.h"
#include "imaging/resources.h"
#include "sim/game/game.h"
#include "sim/web/practice_server.h"

namespace corvane::cli {

namespace {

struct ServeArgs {
    int port = 8848;
    std::uint32_t seed = 1;
};

int runServe(const ServeArgs& a) {
    // SIGINT and SIGTERM end the server cleanly: they are blocked here, before any thread
    // starts (threads inherit the mask), and taken by sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    imaging::ResourceStore store;
    sim::web::PracticeServer server(store, sim::game::GameConfig{}, a.seed);
    const int port = server.bind(a.port);
    if (port < 0) {
        std::cerr << "corvane serve-practice: cannot listen on 127.0.0.1:" << a.port
                  << " (in use? choose another with --port, or --port 0 for any free port)\n";
        return 1;
    }
    const pthread_t mainThread = pthread_self();
    std::atomic<bool> stopping{false};
    bool served = true;
    std::thread serving([&] {
        served = server.run();
        if (!stopping)  // serving ended on its own: wake the waiting main thread
            pthread_kill(mainThread, SIGTERM);
    });
    std::cout << "Practice game on http://127.0.0.1:" << port << "/  (seed " << a.seed << "; Ctrl+C ends it)"
              << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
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
    return {sub, [args] { return runServe(*args); }};
}

}  // namespace corvane::cli
