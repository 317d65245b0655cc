/*
 * Builds the run and board state, capture context, game reader and engine over the platform's
 * services, and hands them out as CoreParts. The members are initialised in declaration order,
 * each from members declared before it. waitForSearch polls the run state until no move search is
 * running.
 */
#include "program/core.h"

#include <thread>

#include "engine/decision.h"

namespace corvane::program {

Core::Core(const platform::Platform& platform, imaging::ResourceStore& resources)
    : platform_(platform),
      capture_(platform_.windows, platform_.screen, resources),
      screen_(platform_, run_, board_, capture_),
      engine_(run_, board_, platform_.loop, platform_.launcher, platform_.random, platform_.shell) {}

CoreParts Core::parts() {
    return {platform_.loop,
            platform_.input,
            platform_.windows,
            run_,
            board_,
            screen_,
            engine_,
            [this] { return engine::describe(engine_.heldMove().decision); },
            [this] { return screen_.gameWindow(); },
            &platform_.random};
}

bool Core::waitForSearch(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (run_.isEngineBusy()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        // Polls every millisecond. With a zero limit it still returns true when no search is
        // running at the first check.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace corvane::program
