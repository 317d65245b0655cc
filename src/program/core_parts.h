#pragma once
// CoreParts: the program's core as the controller and the main window use it: the services,
// the states, and the reader and chooser behind their contracts, so that tests can put
// doubles in their place. Core::parts() gives those of a real core.

#include <functional>
#include <string>

#include "model/board_state.h"
#include "model/contracts.h"
#include "model/run_state.h"
#include "platform/event_loop.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/window_system.h"

namespace corvane::program {

// The references stay valid as long as whatever handed them out (a Core, or a test's doubles).
struct CoreParts {
    platform::EventLoop& loop;  // the controller's timers: the front end's, or the simulated desktop's
    platform::Input& input;
    platform::WindowSystem& windows;
    model::RunState& run;
    model::BoardState& board;
    model::GameReader& reader;
    model::ActionChooser& chooser;
    std::function<std::string()> hintReason;  // the engine's reason for the hint shown; may be empty
    std::function<platform::WindowId()>
        gameWindow;  // the game's browser window, for bug reports; may be empty
    // The program's pseudo-random generator (click points), seeded at start-up; may be null.
    platform::Random* random = nullptr;
};

}  // namespace corvane::program
